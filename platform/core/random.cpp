#include "platform/core/random.h"

#include <bit>
#include <stdexcept>

namespace platform {

Pcg32Random::Pcg32Random(std::uint64_t seed) {
    inc_ = (0xda3e39cb94b95bdbULL << 1u) | 1u;
    state_ = 0;
    next_u32();
    state_ += seed;
    next_u32();
}

std::uint32_t Pcg32Random::next_u32() {
    const std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<int>(old >> 59u);
    return std::rotr(xorshifted, rot);
}

float Pcg32Random::next() {
    // 24 random bits give every float in [0, 1) on a 2^-24 grid, never 1.0.
    return static_cast<float>(next_u32() >> 8) * (1.0f / 16777216.0f);
}

void Pcg32Random::reseed(double clock_seconds) {
    // Mix the reading in rather than restart from it, so that two re-seeds at the same
    // instant do not replay the same draws.
    state_ ^= std::bit_cast<std::uint64_t>(clock_seconds) * 0x9E3779B97F4A7C15ULL;
    next_u32();
}

bool Pcg32Random::restore(const State& s) {
    if ((s.inc & 1u) == 0) return false;
    state_ = s.state;
    inc_ = s.inc;
    return true;
}

float ScriptedRandom::next() {
    if (values_.empty()) throw std::out_of_range("ScriptedRandom: script exhausted");
    const float v = values_.front();
    values_.pop_front();
    return v;
}

}  // namespace platform
