// Net games on real sockets: two sessions over ENet on 127.0.0.1 playing scripted inputs to
// the same replay, directly and through the shaped relay on a bad link; a third game is turned
// away; addresses as the player types them.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "net/enet_link.h"
#include "tests/net/same_game.h"

namespace {

using namespace nettest;
using State = Session::State;

// Two games on this machine, each ticking on the real clock; bounded by `seconds`.
struct TwoRealGames {
    platform::SystemClock clock;
    std::unique_ptr<EnetLink> host_link, guest_link;
    engine::SilentScreen host_screen, guest_screen;
    std::unique_ptr<Session> host, guest;
    ScriptedPlayer host_player{41}, guest_player{42};

    TwoRealGames(std::uint16_t guest_port_override, int last_frame,
                 const std::function<std::uint16_t(std::uint16_t)>& route = {}) {
        std::string error;
        host_link = EnetLink::host(0, &error, "127.0.0.1");
        if (!host_link) ADD_FAILURE() << error;
        if (!host_link) return;
        std::uint16_t port = host_link->port();
        if (route) port = route(port);
        if (guest_port_override != 0) port = guest_port_override;
        guest_link = EnetLink::join({"127.0.0.1", port}, &error);
        if (!guest_link) ADD_FAILURE() << error;
        if (!guest_link) return;
        SessionOptions o;
        o.identity = test_identity();
        o.match.last_frame = last_frame;
        o.role = Role::Host;
        host = std::make_unique<Session>(*host_link, clock, o, test_levels(), host_screen);
        o.role = Role::Guest;
        guest = std::make_unique<Session>(*guest_link, clock, o, test_levels(), guest_screen);
        host->host_game(new_game(31, 20));
    }

    void give(Session& s, ScriptedPlayer& p) {
        if (s.match() == nullptr) return;
        for (const InputEvent& e :
             p.frame(s.match()->flow(), player_of(s.role()), s.match()->frame() + 1))
            s.local(e);
    }

    // Ticks both every 20 ms until both confirmed `frame`.
    bool play_to(int frame, double seconds) {
        if (!host || !guest) return false;
        const double until = clock.now() + seconds;
        double next_tick = clock.now();
        while (clock.now() < until) {
            host->service();
            guest->service();
            if (clock.now() >= next_tick) {
                next_tick += 0.020;
                give(*host, host_player);
                host->tick();
                give(*guest, guest_player);
                guest->tick();
            }
            if (host->match() && guest->match() && host->match()->confirmed_frame() >= frame &&
                guest->match()->confirmed_frame() >= frame)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
};

TEST(EnetGame, TwoGamesOnThisMachinePlayTheSameGame) {
    TwoRealGames games(0, 250);
    ASSERT_TRUE(games.play_to(250, 30))
        << games.host->status_line() << " / " << games.guest->status_line();
    EXPECT_EQ(games.host->state(), State::Playing);
    EXPECT_EQ(games.guest->state(), State::Playing);
    expect_same_game(*games.host->match(), *games.guest->match());
    EXPECT_GT(games.host->round_trip_ms(), 0);
    EXPECT_LT(games.host->round_trip_ms(), 100);
    // A packet a frame each way, some 50 bytes with ENet's headers: a few KB a second.
    const double seconds = games.host->match()->frame() * 0.020;
    EXPECT_LT(games.host_link->bytes_sent() / seconds, 6000);
    EXPECT_GT(games.host_link->bytes_sent() / seconds, 500);
}

TEST(EnetGame, ThroughTheShapedRelayOnABadLinkTheGameStaysTheSame) {
    std::unique_ptr<ShapedRelay> relay;
    const LinkProfile bad{50, 20, 0.05, 0, 0};
    TwoRealGames games(0, 200, [&](std::uint16_t host_port) -> std::uint16_t {
        std::string error;
        relay = ShapedRelay::start(0, {"127.0.0.1", host_port}, bad, bad, 17, &error);
        if (!relay) ADD_FAILURE() << error;
        return relay ? relay->port() : host_port;
    });
    ASSERT_TRUE(relay);
    ASSERT_TRUE(games.play_to(200, 40))
        << games.host->status_line() << " / " << games.guest->status_line();
    expect_same_game(*games.host->match(), *games.guest->match());
    // The relay did as it was told: some datagrams lost each way, the round trip some 100 ms.
    EXPECT_GT(relay->counts(true).lost, 0);
    EXPECT_GT(relay->counts(false).lost, 0);
    EXPECT_NEAR(games.guest->round_trip_ms(), 100, 50);
    EXPECT_GT(games.guest->match()->input_delay(), 2);
}

TEST(EnetGame, AThirdGameIsTurnedAwayWhileTheGuestPlays) {
    TwoRealGames games(0, 60);
    ASSERT_TRUE(games.play_to(30, 20));
    std::string error;
    auto third = EnetLink::join({"127.0.0.1", games.host_link->port()}, &error);
    ASSERT_TRUE(third) << error;
    bool turned_away = false;
    for (int i = 0; i < 3000 && !turned_away; ++i) {
        games.host->service();
        games.guest->service();
        while (auto e = third->poll())
            if (e->kind == LinkEvent::Kind::Disconnected) turned_away = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(turned_away);
    EXPECT_EQ(games.host->state(), State::Playing);
}

// The question goes to 127.0.0.1 here; the game asks the local network's broadcast address.
TEST(EnetGame, AJoiningGameFindsTheHostsThatAnswerOnTheirPorts) {
    std::string error;
    auto answering = EnetLink::host(0, &error, "127.0.0.1");
    auto silent = EnetLink::host(0, &error, "127.0.0.1");
    // Any machine may answer, with any words: they are listed as one short line of text.
    auto strange = EnetLink::host(0, &error, "127.0.0.1");
    ASSERT_TRUE(answering && silent && strange) << error;
    answering->set_answer("level 3, hard");
    strange->set_answer("\x1b[2J\nlevel 1" + std::string(400, 'z'));
    auto finder = HostFinder::start({{"127.0.0.1", answering->port()},
                                     {"127.0.0.1", silent->port()},
                                     {"127.0.0.1", strange->port()}},
                                    &error);
    ASSERT_TRUE(finder) << error;
    std::vector<FoundHost> found;
    for (int i = 0; i < 1000 && found.size() < 2; ++i) {
        answering->poll();
        silent->poll();
        strange->poll();
        found = finder->poll();
        if (i % 200 == 199) finder->ask();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(found.size(), 2u);
    if (found[0].address.port != answering->port()) std::swap(found[0], found[1]);
    EXPECT_EQ(found[0].address.host, "127.0.0.1");
    EXPECT_EQ(found[0].address.port, answering->port());
    EXPECT_EQ(found[0].words, "level 3, hard");
    EXPECT_EQ(found[1].address.port, strange->port());
    EXPECT_EQ(found[1].words, "\\x1B[2J\\x0Alevel 1zzzzzzzzzzzzzzzzzzz...");
    // Asked again, the same host is listed once.
    finder->ask();
    for (int i = 0; i < 100; ++i) {
        answering->poll();
        strange->poll();
        found = finder->poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(found.size(), 2u);
    EXPECT_EQ(HostFinder::broadcast()[0].port, DefaultPort);
}

TEST(Address, ReadsHostAndPortAsTheyAreTyped) {
    struct Case {
        const char* text;
        const char* host;
        int port;  // 0: refused
    };
    const Case cases[] = {{"192.168.1.20", "192.168.1.20", DefaultPort},
                          {"192.168.1.20:6000", "192.168.1.20", 6000},
                          {"localhost:1", "localhost", 1},
                          {"host:65535", "host", 65535},
                          {"host:65536", "", 0},
                          {"host:0", "", 0},
                          {"host:", "", 0},
                          {"host:x1", "", 0},
                          {":5029", "", 0},
                          {"", "", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        const auto a = parse_address(c.text, &error);
        if (c.port == 0) {
            EXPECT_FALSE(a);
            EXPECT_FALSE(error.empty());
            continue;
        }
        ASSERT_TRUE(a) << error;
        EXPECT_EQ(a->host, c.host);
        EXPECT_EQ(a->port, c.port);
    }
}

}  // namespace
