// The match: frames on a virtual clock, inputs before their frame in player order, lockstep
// and rollback ending in the same confirmed game, snapshots that bring the whole world back,
// the shared pause with its count-in, and Next from either player.
#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <utility>

#include "tests/net/same_game.h"

namespace {

using namespace nettest;
using Kind = InputEvent::Kind;

// A screen that counts what it hears, and whether each player's engine hums.
struct HeardScreen : engine::SilentScreen {
    void sound_cue(engine::SoundCue cue, int slot) override {
        ++heard[cue];
        if (cue == engine::SoundCue::EngineRuns || cue == engine::SoundCue::EngineStops)
            humming[static_cast<std::size_t>(-slot)] = cue == engine::SoundCue::EngineRuns;
    }
    std::map<engine::SoundCue, int> heard;
    std::array<bool, 2> humming{};
};

// Two matches, host and guest, each hearing the other's inputs `lag` frames after it played
// them, as a link of that many frames would bring them.
struct MatchPair {
    HeardScreen host_screen, guest_screen;
    std::unique_ptr<Match> host, guest;
    ScriptedPlayer host_player, guest_player;
    int lag;
    bool scripted = true;
    // What each side sent, in flight to the other: the frame it is delivered after, and the
    // frame and input.
    struct InFlight {
        int deliver_after;
        int frame;
        FrameInput input;
    };
    std::deque<InFlight> to_guest, to_host;
    int sent_host = 0, sent_guest = 0;

    MatchPair(int lag_frames, MatchOptions options, Start start = new_game(5), bool pauses = false)
        : host_player(31, pauses), guest_player(32, pauses), lag(lag_frames) {
        options.local = Role::Host;
        host = std::make_unique<Match>(start, options, test_levels(), host_screen);
        options.local = Role::Guest;
        guest = std::make_unique<Match>(start, options, test_levels(), guest_screen);
    }

    void give(Match& m, ScriptedPlayer& p) {
        if (!scripted) return;
        for (const InputEvent& e : p.frame(m.flow(), player_of(m.local_role()), m.frame() + 1))
            m.local(e);
    }

    // Sends what each side has stamped and not yet sent, and delivers what is due.
    void exchange(int now) {
        const auto send = [&](Match& from, int& sent, std::deque<InFlight>& queue) {
            for (; sent < from.local_inputs().known(); ++sent)
                queue.push_back({now + lag, sent + 1, from.local_inputs().get(sent + 1)});
        };
        send(*host, sent_host, to_guest);
        send(*guest, sent_guest, to_host);
        // What was delivered is acknowledged to the sender, which forgets what it no longer
        // needs, as a session's packets make it.
        const auto deliver = [now](Match& to, Match& from, std::deque<InFlight>& queue) {
            while (!queue.empty() && queue.front().deliver_after <= now) {
                to.remote(queue.front().frame, queue.front().input);
                queue.pop_front();
            }
            from.acked(to.remote_inputs().known());
        };
        deliver(*guest, *host, to_guest);
        deliver(*host, *guest, to_host);
    }

    // Runs `steps` steps: each side takes its inputs and advances once, then they exchange.
    void run(int steps) {
        for (int i = 0; i < steps; ++i) {
            ++clock_;
            give(*host, host_player);
            give(*guest, guest_player);
            host->advance();
            guest->advance();
            exchange(clock_);
        }
    }

    int clock_ = 0;
};

MatchOptions options(Mode mode, int delay = 2, int last_frame = 0) {
    MatchOptions o;
    o.mode = mode;
    o.input_delay = delay;
    o.last_frame = last_frame;
    return o;
}

TEST(Match, SyncTestGoesBackEightFramesAfterEveryFrameAndFindsEveryWorldTheSame) {
    MatchOptions o = options(Mode::Rollback, 2);
    o.sync_test = true;
    MatchPair pair(0, o, new_game(77, 50, 4), true);
    pair.run(3000);
    for (Match* m : {pair.host.get(), pair.guest.get()}) {
        EXPECT_EQ(m->problem(), "");
        EXPECT_GE(m->frame(), 2900);
        // Every frame after the eighth went back and played again.
        EXPECT_GE(m->stats().rollbacks, m->frame() - 10);
    }
    // The script wins a level, pauses and shops: the snapshots were tried on all of it.
    EXPECT_GE(pair.host->level(), 2)
        << pair.host->confirmed_battle().world().destroyed << " destroyed";
    expect_same_game(*pair.host, *pair.guest);
}

// Why a snapshot holds the generator: the battle's state alone does not bring the world back,
// since the enemies draw their decisions from it.
TEST(Match, TheBattleStateWithoutTheGeneratorPartsFromTheWorldWithinAFewTicks) {
    platform::FakeClock clock(100);
    platform::Pcg32Random random(9);
    engine::SilentScreen screen;
    engine::Battle battle(clock, random, screen);
    battle.set_settings(new_game(9).settings);
    battle.load_level(true, 1, test_level(1));
    for (int i = 0; i < 40; ++i) {
        clock.advance(0.05);
        battle.tick();
    }
    const platform::Bytes state = battle.save_state();
    const auto generator = random.state();
    const auto play = [&](int ticks) {
        for (int i = 0; i < ticks; ++i) {
            clock.advance(0.05);
            battle.tick();
        }
        return battle.checksum();
    };
    const engine::Time at = clock.now();
    const std::uint32_t ahead = play(6);
    // Back with the generator: the same six ticks.
    ASSERT_TRUE(battle.load_state(state));
    random.restore(generator);
    clock.set(at);
    EXPECT_EQ(play(6), ahead);
    // Back without it: the generator is six ticks on, and the world parts.
    ASSERT_TRUE(battle.load_state(state));
    clock.set(at);
    EXPECT_NE(play(6), ahead);
}

TEST(Match, LockstepAndRollbackOnAnyLagEndInTheSameConfirmedGame) {
    struct Case {
        Mode mode;
        int lag;
    };
    const Case cases[] = {{Mode::Lockstep, 0}, {Mode::Lockstep, 1}, {Mode::Lockstep, 4},
                          {Mode::Rollback, 0}, {Mode::Rollback, 1}, {Mode::Rollback, 3},
                          {Mode::Rollback, 7}};
    constexpr int Frames = 600;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode == Mode::Lockstep ? "lockstep" : "rollback") + ", lag " +
                     std::to_string(c.lag));
        MatchPair pair(c.lag, options(c.mode, 2, Frames));
        pair.run(Frames * 3);
        ASSERT_EQ(pair.host->confirmed_frame(), Frames);
        ASSERT_EQ(pair.guest->confirmed_frame(), Frames);
        expect_same_game(*pair.host, *pair.guest);
        for (Match* m : {pair.host.get(), pair.guest.get()}) {
            EXPECT_EQ(m->problem(), "");
            if (c.mode == Mode::Lockstep) {
                EXPECT_EQ(m->stats().predicted_frames, 0);
                EXPECT_EQ(m->stats().rollbacks, 0);
            } else if (c.lag > 2) {
                // Inputs later than the delay are guessed, and wrong guesses played again.
                EXPECT_GT(m->stats().predicted_frames, 0);
                EXPECT_GT(m->stats().rollbacks, 0);
            }
        }
    }
}

// Each side's screen hears its live battle as a local game's screen hears its own: on a link
// that needs no guess every sound of the confirmed game, and after wrong guesses played again
// (silently) each engine humming or not as the game now stands.
TEST(Match, TheScreenHearsTheLiveBattleAndEachEngineAsItStandsAfterGoingBack) {
    constexpr int Frames = 600;
    for (const int lag : {0, 3, 7}) {
        SCOPED_TRACE("lag " + std::to_string(lag));
        MatchPair pair(lag, options(Mode::Rollback, 2, Frames));
        pair.run(Frames * 3);
        ASSERT_EQ(pair.host->confirmed_frame(), Frames);
        HeardScreen played;
        play_back(pair.host->replay(), played);
        ASSERT_GT(played.heard[engine::SoundCue::Shot], 0);
        ASSERT_GT(played.heard[engine::SoundCue::EngineRuns], 0);
        for (const HeardScreen* s : {&pair.host_screen, &pair.guest_screen}) {
            if (lag == 0) {
                EXPECT_EQ(s->heard, played.heard);
            }
            EXPECT_GT(s->heard.at(engine::SoundCue::Shot), 0);
            EXPECT_EQ(s->humming, played.humming);
        }
        if (lag > 2) {
            EXPECT_GT(pair.host->stats().rollbacks, 0);
        }
    }
}

TEST(Match, TheConfirmedReplayPlaysBackTickForTickToTheSameWorld) {
    MatchPair pair(3, options(Mode::Rollback, 2, 500), new_game(12), true);
    pair.run(1500);
    ASSERT_EQ(pair.host->confirmed_frame(), 500);
    // Through a file's bytes, as the Replays list would play it.
    auto read = engine::replay_from_bytes(engine::replay_to_bytes(pair.host->replay()), "net");
    ASSERT_TRUE(read);
    engine::SilentScreen screen;
    const auto played = play_back(*read, screen);
    const engine::ReplayPlayer& player = *played;
    EXPECT_EQ(player.first_mismatch(), 0);
    EXPECT_GT(player.ticks_played(), 250);  // the paused frames do not tick
    EXPECT_LT(player.ticks_played(), 500);
    EXPECT_EQ(engine::replay_checksum(player.battle()),
              engine::replay_checksum(pair.host->confirmed_battle()));
}

TEST(Match, InputsLandBeforeTheirFramesTickPlayerOneFirstAtTheFramesClockReading) {
    MatchPair pair(0, options(Mode::Rollback, 2));
    pair.scripted = false;
    pair.run(10);
    pair.guest->local({Kind::SelectNext, 0});
    pair.host->local({Kind::SelectNext, 0});
    pair.host->local({Kind::Buy, 0});
    // Stamped now, played two frames on.
    const int frame = pair.host->frame() + 1 + 2;
    pair.run(6);
    const engine::Replay& r = pair.host->replay();
    using E = engine::ReplayEvent::Kind;
    std::vector<std::pair<E, int>> before_tick;
    int ticks = 0;
    for (const engine::ReplayEvent& e : r.events) {
        if (e.kind == E::Tick) {
            ++ticks;
            if (ticks == frame) {
                // The frame's clock: the start plus `frame` ticks of 50 ms.
                EXPECT_EQ(e.time, (100'000 + frame * 50) / 1000.0);
                break;
            }
            before_tick.clear();
            continue;
        }
        before_tick.emplace_back(e.kind, e.slot);
        if (e.kind == E::Buy) {
            EXPECT_EQ(e.time, (100'000 + frame * 50) / 1000.0);
        }
    }
    EXPECT_EQ(before_tick, (std::vector<std::pair<E, int>>{
                               {E::SelectNext, 0}, {E::Buy, 0}, {E::SelectNext, -1}}));
    EXPECT_EQ(pair.host->battle().selected_item(0), pair.guest->battle().selected_item(0));
    EXPECT_EQ(pair.guest->battle().selected_item(-1), engine::ShopItem::Gun);
}

TEST(Match, APauseHoldsBothBattlesUntilBothPlayersAreReadyThenCountsIn) {
    MatchPair pair(1, options(Mode::Rollback, 2));
    pair.scripted = false;
    pair.run(20);
    pair.host->local({Kind::Pause, 0});
    pair.run(5);
    for (Match* m : {pair.host.get(), pair.guest.get()}) ASSERT_TRUE(m->flow().paused);
    const std::uint32_t frozen = engine::replay_checksum(pair.host->battle());
    pair.host->local({Kind::Pause, 0});  // ready
    pair.run(30);
    EXPECT_TRUE(pair.guest->flow().paused);
    EXPECT_TRUE(pair.guest->flow().ready[0]);
    EXPECT_EQ(pair.guest->flow().resume_at, 0);
    EXPECT_EQ(engine::replay_checksum(pair.host->battle()), frozen);
    pair.guest->local({Kind::Pause, 0});
    pair.run(5);
    const int resume_at = pair.host->flow().resume_at;
    ASSERT_NE(resume_at, 0);
    EXPECT_EQ(pair.guest->flow().resume_at, resume_at);
    EXPECT_EQ(pair.host->count_in_frames(), 60);  // 3 s of 50 ms frames
    while (pair.host->frame() < resume_at - 1) pair.run(1);
    EXPECT_TRUE(pair.host->flow().paused);
    pair.run(1);
    EXPECT_FALSE(pair.host->flow().paused);
    pair.run(5);
    EXPECT_FALSE(pair.guest->flow().paused);
    EXPECT_NE(engine::replay_checksum(pair.host->battle()), frozen);
    expect_same_game(*pair.host, *pair.guest);
}

TEST(Match, NextFromEitherPlayerStartsTheNextLevelOnBothOnceTheLevelIsWon) {
    {
        MatchPair early(2, options(Mode::Rollback, 2), new_game(3, 50, 3));
        early.scripted = false;
        early.host->local({Kind::Next, 0});  // before the level is won: nothing
        early.run(10);
        EXPECT_EQ(early.host->level(), 1);
        EXPECT_EQ(early.guest->confirmed_battle().world().level, 1);
    }
    // A quota of none: the level is won at its first tick.
    MatchPair pair(2, options(Mode::Rollback, 2), new_game(3, 50, 0));
    pair.scripted = false;
    pair.run(10);
    ASSERT_TRUE(pair.host->flow().next_on);
    pair.guest->local({Kind::Next, 0});
    pair.host->local({Kind::Next, 0});  // the same frame: the first press advances both
    pair.run(12);
    for (Match* m : {pair.host.get(), pair.guest.get()}) {
        EXPECT_EQ(m->level(), 2);
        EXPECT_EQ(m->confirmed_battle().world().level, 2);
        EXPECT_EQ(m->confirmed_battle().world().tanks(0).cash, 15);
        EXPECT_EQ(m->confirmed_battle().world().tanks(-1).cash, 15);
    }
    const auto levels = pair.host->take_confirmed_levels();
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0].start.record, test_level(2));
    EXPECT_TRUE(pair.host->take_level_started());
    expect_same_game(*pair.host, *pair.guest);
}

TEST(Match, AHostLeftAloneLetsGoOfTheGuestsKeysAndSaysForBothThatItIsReady) {
    MatchPair pair(1, options(Mode::Rollback, 2));
    pair.scripted = false;
    pair.run(30);  // the tanks have appeared
    pair.guest->local({Kind::Press, static_cast<std::uint8_t>(Control::Up)});
    pair.guest->local({Kind::Press, static_cast<std::uint8_t>(Control::Fire)});
    pair.run(6);
    ASSERT_EQ(pair.host->confirmed_battle().world().tanks(-1).wanted_dir, engine::DirUp);
    pair.host->remote_gone();
    for (int i = 0; i < 10; ++i) pair.host->advance();
    // Once the inputs heard from the player gone are played, their tank lets go of its keys.
    EXPECT_EQ(pair.host->confirmed_battle().world().tanks(-1).wanted_dir, 0);
    EXPECT_FALSE(pair.host->confirmed_battle().world().tanks(-1).fire);
    pair.host->local({Kind::Pause, 0});
    for (int i = 0; i < 5; ++i) pair.host->advance();
    ASSERT_TRUE(pair.host->flow().paused);
    pair.host->local({Kind::Pause, 0});
    for (int i = 0; i < 5; ++i) pair.host->advance();
    EXPECT_NE(pair.host->flow().resume_at, 0);
    for (int i = 0; i < 70; ++i) pair.host->advance();
    EXPECT_FALSE(pair.host->flow().paused);
    EXPECT_EQ(pair.host->confirmed_frame(), pair.host->frame());
}

TEST(Match, InputsOfFramesFarBeyondTheGameAreNotKeptAndPlayGoesOn) {
    // A packet may name any frame up to the protocol's limit (2 000 000 000). Only a frame
    // two games could be playing is kept: for one further on, room was made for every frame
    // up to it, and the last frame a packet can name took all the machine's memory.
    MatchPair pair(1, options(Mode::Rollback, 2, 60));
    pair.run(20);
    Match& host = *pair.host;
    const int known = host.remote_inputs().known();
    ASSERT_GT(known, 10);
    FrameInput press;
    press.add({Kind::Press, static_cast<std::uint8_t>(Control::Up)});
    struct Case {
        int frame;
        bool kept;
    };
    const Case cases[] = {
        {known + InputTimeline::MaxAhead, true},
        {known + InputTimeline::MaxAhead + 1, false},
        {known + 50'000, false},
    };
    for (const Case& c : cases) {
        host.remote(c.frame, press);
        EXPECT_EQ(host.remote_inputs().has(c.frame), c.kept) << "frame " << c.frame;
    }
    // The frames near at hand still come in, and both games play on to the same end.
    pair.run(60);
    EXPECT_EQ(host.confirmed_frame(), 60);
    expect_same_game(host, *pair.guest);
}

}  // namespace
