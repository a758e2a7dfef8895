// Any bytes as a replay: refused with one line naming the source, or read into a replay that
// writes back as the same replay and plays back, drawn, into a battle of its own without a
// fault. Each input is tried as it is and again with its last four bytes made its check
// value, so that the fuzzer gets past the check to the events.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

#include "engine/replay.h"
#include "platform/core/surface.h"

namespace {

// At most this many ticks of a replay are played: enough for every event of a small input.
constexpr int MaxTicks = 400;

void try_replay(const platform::Bytes& bytes) {
    std::string error;
    auto replay = engine::replay_from_bytes(bytes, "fuzz", &error);
    if (!replay) {
        if (error.rfind("fuzz: ", 0) != 0 || error.find('\n') != std::string::npos) std::abort();
        return;
    }
    const auto again = engine::replay_from_bytes(engine::replay_to_bytes(*replay), "again");
    if (!again || !(*again == *replay)) std::abort();

    engine::SilentScreen screen;
    platform::DrawSurface surface(50, 42);
    surface.set_scale(0, 0, engine::FieldW, engine::FieldH);
    engine::ReplayPlayer player(std::move(*replay), screen, &surface);
    // What was read from a file always plays.
    if (!player.problem().empty()) std::abort();
    while (!player.finished() && player.ticks_played() < MaxTicks) {
        const engine::ReplayStep step = player.step();
        if (step.tick != player.ticks_played()) std::abort();
    }
    // Started again, it plays the same replay from its start.
    const auto restarted = player.from_start(screen, &surface);
    if (!restarted->problem().empty() || restarted->ticks_played() != 0 ||
        !(restarted->replay() == player.replay()))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::Bytes bytes(data, data + size);
    try_replay(bytes);
    if (size >= 4) {
        const std::uint32_t crc = engine::replay_crc(bytes.data(), size - 4);
        for (std::size_t i = 0; i < 4; ++i)
            bytes[size - 4 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
        try_replay(bytes);
    }
    return 0;
}
