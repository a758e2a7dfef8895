// Two sessions over links in memory on one fake clock: the handshake and its refusals, whole
// games on every link of the table ending in the same replay, the waits when a link goes
// quiet, a guest joining again, leaving, and a desync caught and both replays saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "tests/net/same_game.h"
#include "tests/support/calendar.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace nettest;
using State = Session::State;

SessionOptions plain(Mode mode = Mode::Rollback) {
    SessionOptions o;
    o.identity = test_identity();
    o.match.mode = mode;
    return o;
}

LinkProfile link(double delay, double jitter = 0, double loss = 0) {
    return {delay, jitter, loss, 0, 0};
}

// ---- the handshake

TEST(Handshake, TheProbeIsTheSameOnEveryRunAndTheIdentityFollowsTheFiles) {
    EXPECT_EQ(determinism_probe(), determinism_probe());
    EXPECT_NE(determinism_probe(), 0u);
    const Identity a = make_identity("1.2.1", {1, 2, 3}, engine::built_in_upgrades());
    engine::UpgradeTable dearer = engine::built_in_upgrades();
    dearer[3].cost += 1;
    const Identity b = make_identity("1.2.1", {1, 2, 4}, dearer);
    EXPECT_NE(a.levels_crc, b.levels_crc);
    EXPECT_NE(a.upgrades_crc, b.upgrades_crc);
    EXPECT_EQ(a.probe, b.probe);
    EXPECT_EQ(refusal(a, a), "");
}

TEST(Handshake, EachMismatchIsRefusedWithOneSentenceOnBothSides) {
    struct Case {
        const char* what;
        void (*change)(Identity&);
        const char* sentence;
    };
    const Case cases[] = {
        {"protocol", [](Identity& id) { id.protocol = ProtocolVersion + 1; },
         "The host's game speaks network version 1 and the guest's version 2: both players need "
         "the same version of Bulwark."},
        {"version", [](Identity& id) { id.game_version = "0.9"; },
         "The host plays Bulwark test and the guest Bulwark 0.9: both players need the same "
         "version."},
        // A version is the other game's word: shown as text, and not kilobytes of it.
        {"version not text",
         [](Identity& id) { id.game_version = "0.9\x1b[2J\n" + std::string(3000, 'x'); },
         "The host plays Bulwark test and the guest Bulwark 0.9\\x1B[2J\\x0A"
         "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...: both players "
         "need the same version."},
        {"level set", [](Identity& id) { id.levels_crc ^= 1; },
         "The host's levels differ from the guest's: both players need the same level set."},
        {"shop", [](Identity& id) { id.upgrades_crc ^= 1; },
         "The host's shop differs from the guest's: both players need the same items and "
         "prices."},
        {"probe", [](Identity& id) { id.probe ^= 1; },
         "The host's game plays a test battle differently from the guest's: these two builds of "
         "Bulwark cannot play together."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SessionOptions guest = plain();
        c.change(guest.identity);
        TwoGames games(link(30), 1, plain(), guest, new_game(1));
        games.run(1.0);
        EXPECT_EQ(games.host.state(), State::Refused);
        EXPECT_EQ(games.guest.state(), State::Refused);
        EXPECT_EQ(games.host.status_line(), c.sentence);
        EXPECT_EQ(games.guest.status_line(), c.sentence);
        EXPECT_EQ(games.host.match(), nullptr);
        EXPECT_EQ(games.guest.match(), nullptr);
    }
}

TEST(Handshake, ARefusalFromTheOtherMachineIsShownAsOneLineOfText) {
    // What another game (another version, or none of ours) sends as its reason.
    platform::FakeClock clock(0.0);
    MemoryLinkPair links(clock, link(0), link(0), 1);
    engine::SilentScreen screen;
    SessionOptions options = plain();
    options.role = Role::Guest;
    Session guest(links.b(), clock, options, test_levels(), screen);
    const std::string words = "\x1b[31mGo away\r\n" + std::string(4000, 'y');
    for (int i = 0; i < 200 && guest.state() != State::Refused; ++i) {
        clock.advance(0.001);
        while (links.a().poll()) {
        }
        if (i == 10) links.a().send(Channel::Reliable, encode(Refuse{words}));
        guest.service();
    }
    ASSERT_EQ(guest.state(), State::Refused);
    const std::string line = guest.status_line();
    EXPECT_EQ(line.rfind("\\x1B[31mGo away\\x0D\\x0Ayyy", 0), 0u) << line;
    EXPECT_LT(line.size(), 300u);
    EXPECT_EQ(line.substr(line.size() - 3), "...");
    for (const char c : line) EXPECT_GE(static_cast<unsigned char>(c), 0x20) << line;
}

TEST(Handshake, TwoHostsAreRefusedAndAMatchingGuestIsLetIn) {
    {
        SessionOptions other_host = plain();
        TwoGames games(link(10), 1, plain(), plain(), new_game(1));
        // The guest's side claims to host too.
        Session second(games.links.b(), games.clock, other_host, test_levels(), games.guest_screen);
        for (int i = 0; i < 200; ++i) {
            games.clock.advance(0.001);
            games.host.service();
            second.service();
        }
        EXPECT_EQ(games.host.status_line(), "Both games are hosting: one player must join.");
    }
    TwoGames games(link(10), 1, plain(), plain(), new_game(1));
    EXPECT_EQ(games.host.status_line(), "Waiting for player 2 to join");
    games.run(0.5);
    EXPECT_EQ(games.host.state(), State::Playing);
    EXPECT_EQ(games.guest.state(), State::Playing);
    ASSERT_NE(games.guest.match(), nullptr);
    EXPECT_EQ(games.guest.match()->local_role(), Role::Guest);
    EXPECT_EQ(games.guest.status_line(), "");
}

// ---- whole games

std::vector<LinkProfile> link_table() {
    std::vector<LinkProfile> table;
    for (double delay : {0.0, 50.0, 150.0})
        for (double loss : {0.0, 0.05, 0.20})
            for (double jitter : {0.0, 20.0}) table.push_back(link(delay, jitter, loss));
    return table;
}

TEST(NetGame, EveryLinkOfTheTablePlaysTheSameGameOnBothSides) {
    constexpr int Frames = 300;
    for (const LinkProfile& p : link_table()) {
        SCOPED_TRACE(p.describe());
        SessionOptions o = plain();
        o.match.last_frame = Frames;
        TwoGames games(p, 3, o, o, new_game(21));
        ASSERT_TRUE(games.play_to(Frames, 120)) << games.host.status_line();
        EXPECT_EQ(games.host.state(), State::Playing) << games.host.status_line();
        EXPECT_EQ(games.guest.state(), State::Playing) << games.guest.status_line();
        expect_same_game(*games.host.match(), *games.guest.match());
        // Checks were exchanged: the last frame of each ten compared on both sides.
        EXPECT_EQ(games.host.out_of_sync_at(), 0);
        // The delay follows the round trip: two frames near, more far.
        const int delay = games.host.match()->input_delay();
        if (p.delay_ms >= 150) {
            EXPECT_GE(delay, 4);
        } else if (p.delay_ms == 0) {
            EXPECT_EQ(delay, 2);
        }
        EXPECT_LE(delay, 6);
    }
}

TEST(NetGame, LockstepOnAFarLossyLinkWaitsButNeverGuesses) {
    SessionOptions o = plain(Mode::Lockstep);
    o.match.last_frame = 200;
    TwoGames games(link(150, 20, 0.05), 4, o, o, new_game(8));
    ASSERT_TRUE(games.play_to(200, 120));
    expect_same_game(*games.host.match(), *games.guest.match());
    for (Session* s : {&games.host, &games.guest}) {
        EXPECT_EQ(s->match()->stats().predicted_frames, 0);
        EXPECT_EQ(s->match()->stats().rollbacks, 0);
        EXPECT_GT(s->match()->stats().stalls, 0);
        EXPECT_NEAR(s->round_trip_ms(), 300, 40);
    }
}

// ---- quiet links, joining again, leaving

TEST(NetGame, AQuietLinkMakesBothWaitAndTheGameGoesOnWhenItComesBack) {
    TwoGames games(link(30), 5, plain(), plain(), new_game(5));
    games.run(3);
    ASSERT_EQ(games.host.state(), State::Playing);
    const int frame = games.host.match()->frame();
    games.links.set_profiles(link(30, 0, 1.0), link(30, 0, 1.0));  // every datagram lost
    games.run(3.5);
    EXPECT_EQ(games.host.state(), State::Waiting);
    EXPECT_EQ(games.guest.state(), State::Waiting);
    EXPECT_EQ(games.host.status_line(), "Waiting for player 2 \u2026 45 s");
    EXPECT_EQ(games.guest.status_line(), "Waiting for player 1 \u2026 45 s");
    games.run(10);
    EXPECT_EQ(games.host.status_line(), "Waiting for player 2 \u2026 35 s");
    // Neither played far past the last inputs it had.
    EXPECT_LE(games.host.match()->frame(), frame + 3 * 20 + 8);
    games.links.set_profiles(link(30), link(30));
    games.run(2);
    EXPECT_EQ(games.host.state(), State::Playing);
    EXPECT_EQ(games.guest.state(), State::Playing);
    games.run(5);
    EXPECT_GT(games.host.match()->confirmed_frame(), frame + 100);
    EXPECT_EQ(games.host.out_of_sync_at(), 0);
}

TEST(NetGame, AfterTheWaitTheHostPlaysOnAloneAndTheGuestIsTold) {
    TwoGames games(link(30), 6, plain(), plain(), new_game(6));
    games.run(2);
    games.links.set_profiles(link(30, 0, 1.0), link(30, 0, 1.0));
    games.run(3 + 45 + 1);
    EXPECT_EQ(games.host.state(), State::Alone);
    EXPECT_EQ(games.host.status_line(), "Player 2 left");
    EXPECT_EQ(games.guest.state(), State::Left);
    EXPECT_EQ(games.guest.status_line(), "Player 1 left");
    const int frame = games.host.match()->frame();
    games.run(2);
    EXPECT_GE(games.host.match()->confirmed_frame(), frame + 35);
}

TEST(NetGame, AGuestWhoseConnectionDroppedJoinsAgainFromTheHostsGame) {
    TwoGames games(link(40, 10, 0.02), 7, plain(), plain(), new_game(7));
    games.run(4);
    const int before = games.host.match()->confirmed_frame();
    games.links.drop();
    games.run(0.02, [&] { return games.host.state() == State::Waiting; });
    EXPECT_EQ(games.host.state(), State::Waiting);
    games.run(3);  // the guest connects again at once
    ASSERT_EQ(games.host.state(), State::Playing) << games.host.status_line();
    ASSERT_EQ(games.guest.state(), State::Playing) << games.guest.status_line();
    // The guest's battle starts where the host's confirmed one was.
    EXPECT_GE(games.guest.match()->confirmed_frame(), before);
    games.run(10);
    EXPECT_GT(games.guest.match()->confirmed_frame(), before + 150);
    EXPECT_EQ(games.host.out_of_sync_at(), 0);
    EXPECT_EQ(games.guest.out_of_sync_at(), 0);
    const int common =
        std::min(games.host.match()->confirmed_frame(), games.guest.match()->confirmed_frame());
    const int checked = common / Match::CheckEvery * Match::CheckEvery;
    ASSERT_TRUE(games.host.match()->checksum_at(checked));
    EXPECT_EQ(games.host.match()->checksum_at(checked), games.guest.match()->checksum_at(checked));
}

TEST(NetGame, AGuestWhoLeavesIsToldOfOnTheHostsScreenAndTheHostPlaysOn) {
    TwoGames games(link(20), 8, plain(), plain(), new_game(8));
    games.run(2);
    games.guest.leave();
    games.run(0.5);
    EXPECT_EQ(games.host.state(), State::Alone);
    EXPECT_EQ(games.host.status_line(), "Player 2 left");
    const int frame = games.host.match()->confirmed_frame();
    games.run(1);
    EXPECT_GE(games.host.match()->confirmed_frame(), frame + 15);
}

// ---- out of sync

// Changes the first key press of one frame in every packet that carries it, as a link that
// damaged it unseen would: the guest then plays another game than the host.
class TamperingLink : public Link {
  public:
    explicit TamperingLink(Link& inner) : inner_(inner) {}
    void send(Channel channel, const Bytes& bytes) override { inner_.send(channel, bytes); }
    bool connected() const override { return inner_.connected(); }
    void close() override { inner_.close(); }
    void reconnect() override { inner_.reconnect(); }
    std::optional<LinkEvent> poll() override {
        auto e = inner_.poll();
        if (!e || e->kind != LinkEvent::Kind::Received || e->channel != Channel::Unreliable)
            return e;
        auto m = decode(e->bytes);
        auto* inputs = m ? std::get_if<Inputs>(&*m) : nullptr;
        if (inputs == nullptr) return e;
        for (std::size_t i = 0; i < inputs->frames.size(); ++i) {
            const int frame = inputs->first_frame + static_cast<int>(i);
            FrameInput& f = inputs->frames[i];
            const bool press = f.count > 0 && f.events[0].kind == InputEvent::Kind::Press;
            if (damaged_ == 0 && frame > 60 && press) damaged_ = frame;
            if (frame == damaged_)
                f.events[0].value = static_cast<std::uint8_t>((f.events[0].value + 1) % 4);
        }
        e->bytes = encode(*m);
        return e;
    }
    int damaged() const { return damaged_; }

  private:
    Link& inner_;
    int damaged_ = 0;
};

class NetGameFiles : public testsupport::TempDirTest {};

TEST_F(NetGameFiles, ADesyncStopsBothAndEachSavesBothReplays) {
    platform::FakeClock clock(0);
    MemoryLinkPair links(clock, link(30), link(30), 9);
    TamperingLink guest_link(links.b());
    engine::SilentScreen host_screen, guest_screen;
    SessionOptions host_options = plain(), guest_options = plain();
    host_options.role = Role::Host;
    guest_options.role = Role::Guest;
    const auto christmas = [] { return testsupport::local_time(2026, 12, 24, 12, 21); };
    host_options.local_time = guest_options.local_time = christmas;
    host_options.replays_dir = path("host");
    guest_options.replays_dir = path("guest");
    Session host(links.a(), clock, host_options, test_levels(), host_screen);
    Session guest(guest_link, clock, guest_options, test_levels(), guest_screen);
    host.host_game(new_game(9));
    ScriptedPlayer host_player(1), guest_player(2);
    for (int ms = 1; ms <= 20'000 && host.state() != State::OutOfSync; ++ms) {
        clock.advance(0.001);
        for (auto [s, p] : {std::pair{&host, &host_player}, std::pair{&guest, &guest_player}}) {
            if (ms % 50 == (s == &host ? 0 : 20)) {
                if (s->match() != nullptr)
                    for (const InputEvent& e : p->frame(s->match()->flow(), player_of(s->role()),
                                                        s->match()->frame() + 1))
                        s->local(e);
                s->tick();
            }
            s->service();
        }
    }
    for (int i = 0; i < 2000; ++i) {  // the replays cross
        clock.advance(0.001);
        host.tick();
        guest.tick();
    }
    ASSERT_NE(guest_link.damaged(), 0);
    for (Session* s : {&host, &guest}) {
        ASSERT_EQ(s->state(), State::OutOfSync);
        // Found at the first check after the damaged frame.
        EXPECT_GT(s->out_of_sync_at(), guest_link.damaged());
        EXPECT_LE(s->out_of_sync_at(), guest_link.damaged() + 2 * Match::CheckEvery);
        EXPECT_EQ(s->status_line(), "Out of sync at tick " + std::to_string(s->out_of_sync_at()) +
                                        " \u2014 both replays saved");
    }
    EXPECT_EQ(host.out_of_sync_at(), guest.out_of_sync_at());
    for (const char* side : {"host", "guest"}) {
        for (const char* whose : {"host", "guest"}) {
            const std::string file =
                path(side) + "/2026-12-24 12.21 net desync " + whose + ".replay";
            SCOPED_TRACE(file);
            std::string error;
            ASSERT_TRUE(engine::read_replay(file, &error)) << error;
        }
        const auto own =
            engine::read_replay(path(side) + "/2026-12-24 12.21 net desync host.replay");
        const auto other =
            engine::read_replay(path(side) + "/2026-12-24 12.21 net desync guest.replay");
        // The two games parted: their replays hold other ticks.
        EXPECT_FALSE(*own == *other);
    }
    EXPECT_EQ(host.own_replay_saved(), path("host") + "/2026-12-24 12.21 net desync host.replay");
}

}  // namespace
