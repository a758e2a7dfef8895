// Any packets from the other game, into a net game in play. The first byte picks the side:
// a host that has let a guest in, or a guest that has its host's Start. The rest is a script
// of what happens next: ticks, the local player's inputs, packets of the fuzzer's bytes, and
// the link dropping and coming back. Whatever comes, the session never faults, every message
// it sends is one the other game reads, and its match never plays the confirmed battle
// ahead of the live one.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <optional>
#include <string>

#include "engine/battle.h"
#include "net/match.h"
#include "net/protocol.h"
#include "net/session.h"
#include "platform/core/clock.h"
#include "tests/net/net_fixture.h"

namespace {

using net::Bytes;
using net::LinkEvent;

// The most ticks one input plays: enough for the waits (3 s quiet, 45 s alone) to come.
constexpr int MaxTicks = 1200;
constexpr int TickMs = 50;

// The other end, played by the fuzzer: what it hands up is the script's; what the session
// sends must read back as a message.
class ScriptedLink : public net::Link {
  public:
    void send(net::Channel, const Bytes& bytes) override {
        if (!net::decode(bytes)) std::abort();
    }
    std::optional<LinkEvent> poll() override {
        if (in.empty()) return std::nullopt;
        LinkEvent e = std::move(in.front());
        in.pop_front();
        return e;
    }
    bool connected() const override { return up; }
    void close() override { up = false; }
    void reconnect() override {}

    void arrive(net::Channel channel, Bytes bytes) {
        in.push_back({LinkEvent::Kind::Received, channel, std::move(bytes)});
    }
    void set_up(bool now) {
        up = now;
        in.push_back({now ? LinkEvent::Kind::Connected : LinkEvent::Kind::Disconnected,
                      net::Channel::Reliable,
                      {}});
    }

    std::deque<LinkEvent> in;
    bool up = false;
};

// A local input the game itself could give: a key of the five, an item of the shop.
net::InputEvent local_input(std::uint8_t op) {
    using Kind = net::InputEvent::Kind;
    const auto kind = static_cast<Kind>(op % (net::LastEventKind + 1));
    const int v = (op >> 3) & 7;
    std::uint8_t value = 0;
    if (kind == Kind::Press || kind == Kind::Release) value = static_cast<std::uint8_t>(v % 5);
    if (kind == Kind::SelectItem) value = static_cast<std::uint8_t>(1 + v);
    return {kind, value};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const net::Role role = (data[0] & 1) != 0 ? net::Role::Guest : net::Role::Host;
    platform::FakeClock clock(0.0);
    ScriptedLink link;
    engine::SilentScreen screen;
    net::SessionOptions options;
    options.role = role;
    options.identity = nettest::test_identity();
    net::Session session(link, clock, options, nettest::test_levels(), screen);

    // The handshake as the other game makes it.
    link.set_up(true);
    static const net::Start game = nettest::new_game(7);
    link.arrive(net::Channel::Reliable,
                net::encode(net::Hello{nettest::test_identity(), net::other(role)}));
    if (role == net::Role::Host)
        session.host_game(game);
    else
        link.arrive(net::Channel::Reliable, net::encode(game));
    session.service();
    if (session.match() == nullptr) std::abort();

    int ticks = 0;
    for (std::size_t at = 1; at < size;) {
        const std::uint8_t op = data[at++];
        if (op < 0x40) {
            for (int i = 0; i <= op && ticks < MaxTicks; ++i, ++ticks) {
                clock.advance(TickMs / 1000.0);
                session.tick();
            }
        } else if (op < 0x80) {
            session.local(local_input(op));
        } else if (op < 0xC0) {
            std::size_t n = at < size ? data[at++] : 0;
            if (at < size) n |= static_cast<std::size_t>(data[at++]) << 8;
            n = std::min(n, size - at);
            link.arrive((op & 1) != 0 ? net::Channel::Unreliable : net::Channel::Reliable,
                        Bytes(data + at, data + at + n));
            at += n;
            session.service();
        } else {
            link.set_up(op >= 0xE0);
            session.service();
        }
    }

    if (const net::Match* m = session.match())
        if (m->confirmed_frame() > m->frame() || m->confirmed_frame() < 0) std::abort();
    if (session.status_line().find('\n') != std::string::npos) std::abort();
    return 0;
}
