// Any bytes as a packet from the other game: refused with a line, or read into a message that
// writes back as the same bytes. A Start read is played: a match made from it either names
// its problem or plays some frames without a fault, whatever the other game sent.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <variant>

#include "net/match.h"
#include "net/protocol.h"

namespace {

constexpr int MaxFrames = 60;

void try_start(const net::Start& start) {
    engine::SilentScreen screen;
    net::MatchOptions options;
    options.sync_test = true;
    const auto levels = [](int) { return std::optional(engine::LevelRecord::new_map()); };
    net::Match match(start, options, levels, screen);
    for (int f = 1; f <= MaxFrames && match.problem().empty(); ++f) {
        match.remote(start.frame + f, {});
        match.advance();
    }
    // A sync test that finds a difference is a fault of the match, whatever the start.
    if (match.problem().find("played differently") != std::string::npos) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const platform::Bytes bytes(data, data + size);
    std::string error;
    const auto message = net::decode(bytes, &error);
    if (!message) {
        if (error.empty() || error.find('\n') != std::string::npos) std::abort();
        return 0;
    }
    if (net::encode(*message) != bytes) {
        // A number may be written longer than it needs; read again, it must stay the same.
        const auto again = net::decode(net::encode(*message));
        if (!again || net::encode(*again) != net::encode(*message)) std::abort();
    }
    if (const auto* start = std::get_if<net::Start>(&*message)) try_start(*start);
    return 0;
}
