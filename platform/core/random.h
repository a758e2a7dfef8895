#pragma once
#include <cstdint>
#include <deque>
#include <initializer_list>

namespace platform {

// A uniform random source in [0, 1) as single-precision numbers.
class Random {
  public:
    virtual ~Random() = default;
    virtual float next() = 0;
    // Mixes a clock reading into the state. Draws stay independent: re-seeding twice at
    // the same instant does not repeat a sequence.
    virtual void reseed(double clock_seconds) = 0;
};

// The game's generator: PCG32, the same sequence on every platform for a given seed.
class Pcg32Random : public Random {
  public:
    explicit Pcg32Random(std::uint64_t seed = 0x853c49e6748fea9bULL);
    float next() override;
    void reseed(double clock_seconds) override;
    std::uint32_t next_u32();

    // The generator's whole state. A replay keeps it from the start of a game and hands it
    // back, so that the same draws come again.
    struct State {
        std::uint64_t state = 0;
        std::uint64_t inc = 1;  // always odd
        bool operator==(const State&) const = default;
    };
    State state() const { return {state_, inc_}; }
    // Puts the generator in `s`; false, and nothing changed, for a state no generator can be
    // in (an even increment).
    bool restore(const State& s);

  private:
    std::uint64_t state_ = 0;
    std::uint64_t inc_ = 0;
};

// Hands out a script of values, for tests. Running past the end of the script is a test
// fault and throws std::out_of_range.
class ScriptedRandom : public Random {
  public:
    ScriptedRandom() = default;
    ScriptedRandom(std::initializer_list<float> values) : values_(values) {}
    void push(float v) { values_.push_back(v); }
    float next() override;
    void reseed(double) override { ++reseeds_; }
    std::size_t remaining() const { return values_.size(); }
    int reseeds() const { return reseeds_; }

  private:
    std::deque<float> values_;
    int reseeds_ = 0;
};

}  // namespace platform
