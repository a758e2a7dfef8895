// Replays: recorded from whole games, written and read back, refused when damaged, and
// played back tick for tick into a battle of their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <iostream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/replay.h"
#include "platform/core/files.h"
#include "tests/engine/whole_game.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace engine;
using enginetest::RecordingScreen;
using enginetest::set_upgrade;
using enginetest::world_of;
using Kind = ReplayEvent::Kind;

ReplayEvent event_of(Kind kind, int slot = 0, int value = 0) {
    ReplayEvent e;
    e.kind = kind;
    e.slot = slot;
    e.value = value;
    return e;
}

// Plays the whole replay; the first tick that did not match (0 for none) and the ticks.
struct Played {
    int first_mismatch = 0;
    int ticks = 0;
};

Played play_all(ReplayPlayer& player) {
    Played p;
    while (!player.finished()) {
        const ReplayStep step = player.step();
        if (!step.ticked) break;
        ++p.ticks;
        EXPECT_EQ(step.tick, p.ticks);
        if (!step.matched && p.first_mismatch == 0) p.first_mismatch = step.tick;
    }
    return p;
}

// Three seconds of a two-player game, recorded from before its level starts.
Replay short_game() {
    ReplayRecorder recorder;
    enginetest::WholeGame g(808, 2, 2, &recorder);
    for (int tick = 0; tick < 60; ++tick) {
        g.press_keys();
        g.b.tick();
        g.clock.advance(0.05);
    }
    recorder.stop();
    return recorder.replay();
}

// The check value made anew, as a tool that mends a file would.
platform::Bytes resealed(platform::Bytes b) {
    const std::uint32_t crc = replay_crc(b.data(), b.size() - 4);
    for (int i = 0; i < 4; ++i)
        b[b.size() - 4 + static_cast<std::size_t>(i)] = (crc >> (8 * i)) & 0xFF;
    return b;
}

// The replay as a file of an older version holds it: the start state in that version's
// layout and each tick's checksum of the world in it, as the game of that version recorded
// them (versions 1 and 2 hold no results).
Replay as_version(const Replay& replay, int version) {
    Replay old = replay;
    old.version = version;
    RecordingScreen screen;
    ReplayPlayer player(replay, screen);
    EXPECT_EQ(player.problem(), "");
    old.start_state = player.battle().save_state(version);
    std::size_t next = 0;
    while (!player.finished()) {
        if (!player.step().ticked) break;
        while (old.events[next].kind != Kind::Tick) ++next;
        old.events[next++].checksum = replay_checksum(player.battle(), version);
    }
    return old;
}

// The older versions kept beside the recorded games: each folder and its version.
struct OldVersion {
    const char* folder;
    int version;
};
constexpr OldVersion OldVersions[] = {{"version1/", 1}, {"version2/", 2}};

// Each recorded game is stored as a replay beside its trace. The harness must record the
// same replay again, and the stored one must play back, every checksum and every line of the
// trace as recorded. A copy of each as every older version of the file wrote it must read as
// that version's replay of the same game and play back too, every tick checked in its own
// layout. BULWARK_RECORD_REPLAYS=1 records them anew, with the traces and the copies.
TEST(RecordedReplays, TheHarnessRecordsThemAgainAndTheyPlayBackAsTheirTraces) {
    const bool record = enginetest::recording_anew();
    // The trace as the harness writes it, from a replay played back, the level started
    // before the first tick; every tick must match.
    const auto played_trace = [](const Replay& replay) {
        RecordingScreen screen;
        ReplayPlayer player(replay, screen);
        EXPECT_EQ(player.problem(), "");
        EXPECT_EQ(player.play_to_next_tick().events.size(), 1u);
        std::string played;
        for (int tick = 0;; ++tick) {
            if (tick % 50 == 0 || world_of(player.battle()).game_over) {
                played += enginetest::trace_block(player.battle(), tick);
                if (world_of(player.battle()).game_over) break;
            }
            const ReplayStep step = player.step();
            if (!step.ticked) break;
            EXPECT_TRUE(step.matched) << "tick " << step.tick;
            if (!step.matched) break;
        }
        EXPECT_TRUE(player.finished());
        EXPECT_EQ(player.first_mismatch(), 0);
        EXPECT_EQ(player.ticks_played(), replay.tick_count());
        return played;
    };
    for (const auto& game : enginetest::RecordedGames) {
        SCOPED_TRACE(game.name);
        ReplayRecorder recorder;
        const std::string recorded_trace = enginetest::trace(game, &recorder);
        const std::string path = enginetest::recorded_path(game, ".replay");
        if (record) {
            std::string error;
            ASSERT_TRUE(write_replay(path, recorder.replay(), &error)) << error;
            // Version 1 can hold only a shop of its own size; the copies made with one stay.
            for (const OldVersion& old : OldVersions) {
                if (old.version == 1 && ShopItemCount != ShopItemsOfVersion1) continue;
                ASSERT_TRUE(write_replay(enginetest::recorded_path(game, ".replay", old.folder),
                                         as_version(recorder.replay(), old.version), &error))
                    << error;
            }
            continue;
        }
        std::string error;
        const auto stored = read_replay(path, &error);
        ASSERT_TRUE(stored) << error;
        EXPECT_EQ(stored->version, ReplayVersion);
        EXPECT_EQ(*stored, recorder.replay()) << "the harness records another game than " << path;
        // Written again, it is the same file byte for byte.
        EXPECT_EQ(platform::files::read_all(path), replay_to_bytes(recorder.replay()));

        const auto trace = platform::files::read_all(enginetest::recorded_path(game, ".txt"));
        ASSERT_TRUE(trace);
        const std::string played = played_trace(*stored);
        EXPECT_EQ(played, std::string(trace->begin(), trace->end()));
        EXPECT_EQ(played, recorded_trace);

        for (const OldVersion& version : OldVersions) {
            SCOPED_TRACE(version.folder);
            const std::string old_path = enginetest::recorded_path(game, ".replay", version.folder);
            const auto old = read_replay(old_path, &error);
            if (version.version == 1 && ShopItemCount != ShopItemsOfVersion1) {
                // A shop with other items cannot replay them: refused, saying so.
                EXPECT_FALSE(old);
                EXPECT_NE(error.find("a shop of " + std::to_string(ShopItemsOfVersion1) + " items"),
                          std::string::npos)
                    << error;
                continue;
            }
            ASSERT_TRUE(old) << error;
            EXPECT_EQ(old->version, version.version);
            const Replay expected = as_version(*stored, version.version);
            EXPECT_EQ(*old, expected) << old_path;
            EXPECT_EQ(platform::files::read_all(old_path), replay_to_bytes(expected));
            EXPECT_EQ(played_trace(*old), played);
        }
    }
    if (record) GTEST_SKIP() << "recorded the replays anew";
}

// ---- games with everything a player does

// How the clock moves between ticks: by a steady 50 ms, by whole milliseconds around 50 as
// the game's tick timer does (read through a MillisecondClock), or by readings that are no
// whole count of anything.
enum class ClockKind { Steady, Milliseconds, Irregular };

constexpr KeyTable KeysA = {37, 39, 38, 40, 32, 65, 68, 87, 83, 17};
constexpr KeyTable KeysB = {100, 102, 104, 98, 96, 74, 76, 73, 75, 16};

// Two players (or one) on three levels with cheap shop items: random keys, shop steps and
// purchases, pauses with purchases in them, Next when a level is won (the quota growing
// with each), a restart after a lost game, the key table changed half way. Recorded from
// before the screen's world reset.
struct FullGame {
    platform::FakeClock source{200.0};
    platform::MillisecondClock ms{source};
    ClockKind clock_kind;
    platform::Pcg32Random rnd, keys_rnd;
    RecordingScreen screen;
    Battle b;
    ReplayRecorder recorder;
    std::vector<LevelRecord> levels;
    KeyTable keys = KeysA;
    int bought = 0, pauses = 0, levels_won = 0, restarts = 0;

    FullGame(std::uint64_t seed, int players, int difficulty, ClockKind kind)
        : clock_kind(kind),
          rnd(seed),
          keys_rnd(seed * 3 + 1),
          b(kind == ClockKind::Milliseconds ? static_cast<platform::Clock&>(ms) : source, rnd,
            screen) {
        screen.battle = &b;
        for (int n = 0; n < 3; ++n) levels.push_back(level(n));
        b.set_lowest_player_slot(1 - players);
        b.set_difficulty(difficulty);
        b.set_fort_time(6);
        b.set_freeze_time(4);
        UpgradeTable cheap = b.upgrades();
        for (std::size_t i = 0; i < cheap.size(); ++i) cheap[i].cost = static_cast<int>(i % 4) * 5;
        b.set_upgrades(cheap);
        std::string error;
        EXPECT_TRUE(recorder.start(b, &error)) << error;
        b.reset_world();
        b.set_enemy_slots(3);
        b.set_quota(3);
        b.load_level(true, 1, levels[0], "first.map");
    }

    static LevelRecord level(int n) {
        LevelRecord rec = LevelRecord::new_map();
        for (int x = 1 + n; x < 24; x += 3 + n)
            for (int y = 2; y < 18; y += 3)
                rec.grid(x, y) = static_cast<std::int16_t>(1 + (x + y + n) % 6);
        for (int x = 11; x <= 13; ++x) rec.grid(x, 19) = Armoured;
        rec.grid(11, 20) = rec.grid(13, 20) = Armoured;
        return rec;
    }

    void press_keys() {
        enginetest::press_random_keys(b, keys, keys_rnd);
        // Now and then a key that is none of the players'.
        if (keys_rnd.next() < 0.01f) b.key_down(keys, 80);
    }

    void shop() {
        for (int s = b.lowest_player_slot(); s <= 0; ++s) {
            const float r = keys_rnd.next();
            if (r < 0.01f) {
                b.select_next_item(s);
            } else if (r < 0.015f) {
                b.select_previous_item(s);
            } else if (r < 0.02f) {
                b.select_item(s, static_cast<ShopItem>(1 + static_cast<int>(r * 1000) % 10));
            } else if (r < 0.03f) {
                if (b.buy(s) == Purchase::Bought) ++bought;
            }
        }
    }

    void advance() {
        switch (clock_kind) {
            case ClockKind::Steady:
                source.advance(0.05);
                break;
            case ClockKind::Milliseconds:
                source.advance(0.047 + 0.006 * keys_rnd.next());
                break;
            case ClockKind::Irregular:
                source.advance(0.05 + 1e-7 * keys_rnd.next());
                break;
        }
    }

    void play(int ticks) {
        for (int tick = 0; tick < ticks; ++tick) {
            if (tick == ticks / 2) keys = KeysB;
            press_keys();
            shop();
            if (keys_rnd.next() < 0.004f && !world_of(b).game_over) {
                b.pause();
                source.advance(1.0 + 3 * keys_rnd.next());
                b.select_item(0, ShopItem::Freeze);
                if (b.buy(0) == Purchase::Bought) ++bought;
                b.resume();
                ++pauses;
            }
            if (world_of(b).destroyed >= b.quota() && !world_of(b).game_over) {
                const LevelAdvance next = b.next_level(3);
                b.set_quota(b.quota() + 1);
                source.advance(1.5);  // the level's intro
                b.load_level(false, next.level, levels[static_cast<std::size_t>(next.level - 1)]);
                ++levels_won;
            }
            if (world_of(b).game_over) {
                if (restarts == 2) break;
                source.advance(2);
                const int level = b.world().level;
                b.load_level(true, level, levels[static_cast<std::size_t>(level - 1)]);
                ++restarts;
            }
            b.tick();
            advance();
        }
        recorder.stop();
    }
};

TEST(FullGames, RecordedAndPlayedBackIntoAFreshBattleMatchEveryTick) {
    struct Case {
        std::uint64_t seed;
        int players, difficulty;
        ClockKind clock;
    };
    const Case cases[] = {{11, 2, 2, ClockKind::Steady},
                          {12, 2, 3, ClockKind::Milliseconds},
                          {13, 1, 3, ClockKind::Irregular},
                          {14, 2, 1, ClockKind::Milliseconds},
                          {15, 1, 2, ClockKind::Steady}};
    int bought = 0, pauses = 0, levels_won = 0, restarts = 0;
    std::map<Kind, int> kinds;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        FullGame g(c.seed, c.players, c.difficulty, c.clock);
        g.play(6000);
        const Replay& replay = g.recorder.replay();
        for (const ReplayEvent& e : replay.events) ++kinds[e.kind];

        // Written and read back, it is the same replay.
        std::string error;
        const auto back = replay_from_bytes(replay_to_bytes(replay), "game", &error);
        ASSERT_TRUE(back) << error;
        ASSERT_EQ(*back, replay);

        RecordingScreen screen;
        ReplayPlayer player(*back, screen);
        screen.battle = &player.battle();
        ASSERT_EQ(player.problem(), "");
        EXPECT_EQ(player.tick_count(), replay.tick_count());
        const Played played = play_all(player);
        EXPECT_EQ(played.first_mismatch, 0);
        EXPECT_EQ(player.first_mismatch(), 0);
        EXPECT_EQ(played.ticks, replay.tick_count());
        EXPECT_GT(played.ticks, 1000);
        // The battle played back is the recorded one, and its screen heard the same.
        EXPECT_EQ(player.battle().save_state(), g.b.save_state());
        EXPECT_EQ(replay_checksum(player.battle()), replay_checksum(g.b));
        EXPECT_EQ(screen.cash_changes, g.screen.cash_changes);
        EXPECT_EQ(screen.captions, g.screen.captions);
        EXPECT_EQ(screen.timer_stops, g.screen.timer_stops);
        EXPECT_EQ(screen.next_enables, g.screen.next_enables);

        bought += g.bought;
        pauses += g.pauses;
        levels_won += g.levels_won;
        restarts += g.restarts;
    }
    // The games did what they are there for.
    EXPECT_GT(bought, 20);
    EXPECT_GT(pauses, 5);
    EXPECT_GT(levels_won, 2);
    EXPECT_GT(restarts, 0);
    for (int k = 0; k <= static_cast<int>(Kind::KeyTable); ++k)
        EXPECT_GT(kinds[static_cast<Kind>(k)], 0) << "no event of kind " << k;
}

// What each part of a replay costs: a tick five bytes on a steady clock and at most six on
// the game's millisecond one, a key two, a level start its record and a few more. A minute
// of play is 1200 ticks.
TEST(ReplaySize, ATickIsFiveOrSixBytesAKeyTwo) {
    Replay base = short_game();
    base.events.resize(1);  // the level start
    base.key_tables.clear();
    const auto size_with = [&base](const std::function<void(Replay&)>& add) {
        Replay r = base;
        add(r);
        return static_cast<long>(replay_to_bytes(r).size());
    };
    const auto ticks = [](Replay& r, int n, const std::function<Time(int)>& time) {
        for (int i = 0; i < n; ++i) {
            ReplayEvent e;
            e.kind = Kind::Tick;
            e.time = time(i);
            e.checksum = 0x9E3779B9u * static_cast<std::uint32_t>(i);
            r.events.push_back(e);
        }
    };
    std::vector<Time> steady{3000.0}, jitter{3000.0};
    platform::Pcg32Random rnd(9);
    for (int i = 1, ms = 3000000; i < 1400; ++i) {
        steady.push_back(steady.back() + 0.05);
        ms += 47 + static_cast<int>(rnd.next() * 7);
        jitter.push_back(ms / 1000.0);
    }
    const auto reading = [](const std::vector<Time>& times) {
        return [&times](int i) { return times[static_cast<std::size_t>(i)]; };
    };
    // 200 ticks first, so that the tick count at the end takes two bytes in both.
    const long two = size_with([&](Replay& r) { ticks(r, 200, reading(steady)); });
    const long steady_minute = size_with([&](Replay& r) { ticks(r, 1400, reading(steady)); });
    EXPECT_EQ(steady_minute - two, 1200 * 5);
    const long ms_two =
        size_with([&](Replay& r) { ticks(r, 2, [&](int i) { return jitter[i]; }); });
    const long ms_minute =
        size_with([&](Replay& r) { ticks(r, 1202, [&](int i) { return jitter[i]; }); });
    EXPECT_LE(ms_minute - ms_two, 1200 * 6);
    EXPECT_GT(ms_minute - ms_two, 1200 * 5);

    const long keys = size_with([](Replay& r) {
        r.key_tables.push_back(KeysA);
        r.events.push_back(event_of(Kind::KeyTable));
        for (int i = 0; i < 100; ++i) r.events.push_back(event_of(Kind::KeyDown, 0, 37));
    });
    const long table = size_with([](Replay& r) {
        r.key_tables.push_back(KeysA);
        r.events.push_back(event_of(Kind::KeyTable));
    });
    EXPECT_EQ(keys - table, 200);

    const long level = size_with([](Replay& r) {
        ReplayEvent e = event_of(Kind::LevelStart, 0, 12);
        e.time = r.events.front().time + 20;
        r.events.push_back(e);
        r.levels.push_back({LevelRecord::new_map(), "a.map"});
    });
    EXPECT_LE(level - size_with([](Replay&) {}), 633 + 16);

    // The suite's recorded games, whose players press some eight keys a second: what the
    // game adds to a replay each minute, past its start and first level.
    for (const auto& game : enginetest::RecordedGames) {
        ReplayRecorder recorder;
        enginetest::trace(game, &recorder);
        Replay start = recorder.replay();
        start.events.resize(1);
        const double minutes = recorder.replay().tick_count() / 1200.0;
        const double kb = static_cast<double>(replay_to_bytes(recorder.replay()).size() -
                                              replay_to_bytes(start).size()) /
                          1024;
        EXPECT_LT(kb / minutes, 7.5) << game.name;
        std::cout << game.name << ": " << kb / minutes << " KB a minute, "
                  << replay_to_bytes(start).size() << " bytes to start\n";
    }
}

// ---- playback that parts from the game

// The replay played with a rule's threshold changed: in the settings it starts with and in
// every change of them it holds.
Replay with_settings_changed(Replay replay, const std::function<void(Battle&)>& change) {
    platform::FakeClock clock;
    platform::Pcg32Random rnd;
    RecordingScreen screen;
    Battle scratch(clock, rnd, screen);
    EXPECT_TRUE(scratch.load_state(replay.start_state));
    change(scratch);
    replay.start_state = scratch.save_state();
    for (BattleSettings& s : replay.settings) {
        scratch.set_settings(s);
        change(scratch);
        s = scratch.settings();
    }
    return replay;
}

TEST(ChangedRules, PlaybackReportsTheFirstTickThatDiffers) {
    // A game in which player 1 fortifies the base and player 2 freezes the enemies at tick
    // 100, the two items given away.
    ReplayRecorder recorder;
    enginetest::WholeGame g(707, 2, 2, &recorder);
    set_upgrade(g.b, ShopItem::Fortify, {"Fortify", 0});
    set_upgrade(g.b, ShopItem::Freeze, {"Freeze", 0});
    for (int tick = 0; tick < 1200; ++tick) {
        if (tick == 100) {
            g.b.select_item(0, ShopItem::Fortify);
            ASSERT_EQ(g.b.buy(0), Purchase::Bought);
            g.b.select_item(-1, ShopItem::Freeze);
            ASSERT_EQ(g.b.buy(-1), Purchase::Bought);
        }
        g.press_keys();
        g.b.tick();
        g.clock.advance(0.05);
    }
    recorder.stop();
    const Replay& replay = recorder.replay();

    // The first tick at which `seconds` have gone since the purchases: the tick that ends an
    // effect of that length.
    const auto tick_after = [&replay](float seconds) {
        Time bought = -1;
        int tick = 0;
        for (const ReplayEvent& e : replay.events) {
            if (e.kind == Kind::Buy && bought < 0) bought = e.time;
            if (e.kind != Kind::Tick) continue;
            ++tick;
            if (bought >= 0 && e.time - bought > static_cast<Time>(seconds)) return tick;
        }
        return 0;
    };
    struct Case {
        const char* what;
        std::function<void(Battle&)> change;
        int first_different_tick;
    };
    const Case cases[] = {
        {"the fortification lasting 3 s", [](Battle& b) { b.set_fort_time(3); }, tick_after(3)},
        {"the freeze lasting 12.5 s", [](Battle& b) { b.set_freeze_time(12.5f); },
         tick_after(12.5f)},
        {"the freeze lasting as long", [](Battle& b) { b.set_freeze_time(30); }, 0},
        {"the fortification at a price",
         [](Battle& b) {
             set_upgrade(b, ShopItem::Fortify, {"Fortify", 32767});
         },
         101},
        {"the shots at a price",
         [](Battle& b) {
             set_upgrade(b, ShopItem::Shots, {"Shots", 1});
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingScreen screen;
        ReplayPlayer player(with_settings_changed(replay, c.change), screen);
        ASSERT_EQ(player.problem(), "");
        const Played played = play_all(player);
        EXPECT_EQ(played.first_mismatch, c.first_different_tick);
        EXPECT_EQ(player.first_mismatch(), c.first_different_tick);
        EXPECT_EQ(played.ticks, 1200) << "playback goes on past a difference";
    }
    EXPECT_GT(tick_after(3), 101);
    EXPECT_LT(tick_after(12.5f), 1200);
}

// ---- files

std::string error_of(const platform::Bytes& bytes) {
    std::string error;
    const auto replay = replay_from_bytes(bytes, "game.replay", &error);
    return replay ? std::string("<read>") : error;
}

// Bytes inserted where the end mark is.
platform::Bytes with_event_bytes(platform::Bytes b, std::initializer_list<std::uint8_t> event) {
    b.insert(b.end() - 6, event);
    return resealed(b);
}

TEST(ReplayFiles, TheCheckValueIsTheZipCrc32) {
    struct Case {
        std::string bytes;
        std::uint32_t crc;
    } cases[] = {{"", 0}, {"a", 0xE8B7BE43u}, {"123456789", 0xCBF43926u}};
    for (const Case& c : cases) {
        const auto* data = reinterpret_cast<const std::uint8_t*>(c.bytes.data());
        EXPECT_EQ(replay_crc(data, c.bytes.size()), c.crc) << c.bytes;
    }
}

TEST(ReplayFiles, DamagedFilesAreRefusedWithWhatIsWrong) {
    const Replay good = short_game();
    const platform::Bytes bytes = replay_to_bytes(good);
    ASSERT_EQ(error_of(bytes), "<read>");
    // Where the level record starts: after its size, 633 as a varint.
    const auto record_at = [&bytes] {
        for (std::size_t i = 40; i + 1 < bytes.size(); ++i)
            if (bytes[i] == 0xF9 && bytes[i + 1] == 0x04) return i + 2;
        return std::size_t{0};
    }();
    ASSERT_GT(record_at, 0u);
    const auto cut = [&bytes](std::size_t n) {
        return platform::Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
    };
    const auto patched = [&bytes](std::size_t at, std::uint8_t v) {
        platform::Bytes b = bytes;
        b[at] = v;
        return b;
    };
    const auto edited = [&good](const std::function<void(Replay&)>& edit) {
        Replay r = good;
        edit(r);
        return replay_to_bytes(r);
    };
    const auto settings_with = [&edited](const std::function<void(BattleSettings&)>& edit) {
        return edited([&edit](Replay& r) {
            BattleSettings s;
            edit(s);
            r.settings.push_back(s);
            r.events.push_back(event_of(Kind::Settings));
        });
    };
    const auto event = [&edited](ReplayEvent e) {
        return edited([e](Replay& r) { r.events.push_back(e); });
    };
    const auto tick_at = [](Time t) {
        ReplayEvent e;
        e.kind = Kind::Tick;
        e.time = t;
        return e;
    };
    platform::Bytes too_big(MaxReplayBytes + 1);
    std::copy(bytes.begin(), bytes.end(), too_big.begin());
    const std::string newer_version =
        "is a replay of version " + std::to_string(ReplayVersion + 1) +
        ", made by a newer Bulwark; this one reads version " + std::to_string(ReplayVersion);
    const std::string beyond_the_shop = "shop item " + std::to_string(ShopItemCount + 1) +
                                        " is out of range (1 to " + std::to_string(ShopItemCount) +
                                        ")";
    const std::string other_shop = "is a replay of a shop of " + std::to_string(ShopItemCount + 1) +
                                   " items; this Bulwark's shop has " +
                                   std::to_string(ShopItemCount);

    struct Case {
        const char* what;
        platform::Bytes bytes;
        const char* message;
    };
    const Case cases[] = {
        {"nothing", {}, "is not a Bulwark replay"},
        {"a picture", {'B', 'M', 0, 0, 0, 0}, "is not a Bulwark replay"},
        {"another magic", patched(8, 'R'), "is not a Bulwark replay"},
        {"too big", too_big, "holds 4194305 bytes, more than a replay (4194304)"},
        {"a newer version", resealed(patched(15, ReplayVersion + 1)), newer_version.c_str()},
        {"another shop", resealed(patched(16, ShopItemCount + 1)), other_shop.c_str()},
        {"cut in the shop's size", cut(16), "the replay is cut short (at byte 16)"},
        {"version 0", resealed(patched(15, 0)), "the replay is damaged: it gives version 0"},
        {"cut in the version", cut(15), "the replay is cut short (at byte 15)"},
        {"cut in the generator", cut(20), "the replay is cut short (at byte 20)"},
        {"cut in the battle state", cut(60), "the replay is cut short (at byte 60)"},
        {"cut in the level record", cut(record_at + 100), "the replay is cut short"},
        {"cut in the last tick", cut(bytes.size() - 8), "the replay is cut short"},
        {"cut before the end", cut(bytes.size() - 6), "the replay is cut short"},
        {"cut in the check value", cut(bytes.size() - 2), "the replay is cut short"},
        {"a byte changed", patched(bytes.size() - 9, bytes[bytes.size() - 9] ^ 0x10),
         "the replay is damaged: its check value does not match its bytes"},
        {"a byte more",
         [&] {
             platform::Bytes b = bytes;
             b.push_back(0);
             return b;
         }(),
         "the replay is damaged: it runs on for 1 bytes past its end"},
        {"the tick count", resealed(patched(bytes.size() - 5, bytes[bytes.size() - 5] + 1)),
         "ticks and holds 60"},
        {"an unknown event", with_event_bytes(bytes, {14 * 4}),
         "an event of kind 14, which there is none of"},
        {"a key with a time", with_event_bytes(bytes, {4 * 4 + 1, 2}),
         "an event of kind 4 with time form 1"},
        {"a fourth time form", with_event_bytes(bytes, {3 * 4 + 3}),
         "an event of kind 3 with time form 3"},
        {"a record of 632 bytes",
         [&] {
             platform::Bytes b = bytes;
             b[record_at - 2] = 0xF8;
             b.erase(b.begin() + static_cast<std::ptrdiff_t>(record_at));
             return resealed(b);
         }(),
         "a level record of 632 bytes (a level is 633)"},
        {"a record that is no level", resealed(patched(record_at, 16)),
         "a level record cannot be used: the wall round the field holds an unknown kind of "
         "ground (code 16)"},
        {"a generator that is none", resealed(patched(25, bytes[25] ^ 1)),
         "the battle's generator has an even increment"},
        {"a state cut short", edited([](Replay& r) { r.start_state.pop_back(); }),
         "the replay is damaged: the battle's state is cut short"},
        {"a state out of range", edited([](Replay& r) {
             platform::FakeClock clock;
             platform::Pcg32Random rnd;
             RecordingScreen screen;
             Battle b(clock, rnd, screen);
             world_of(b).tanks(1).armour = 500;
             r.start_state = b.save_state();
         }),
         "the battle's state is damaged: tank 1: armour 500 is out of range (-100 to 100)"},
        {"results out of range", edited([](Replay& r) {
             platform::FakeClock clock;
             platform::Pcg32Random rnd;
             RecordingScreen screen;
             Battle b(clock, rnd, screen);
             world_of(b).level_tally(0).destroyed = -3;
             r.start_state = b.save_state();
         }),
         "the battle's state is damaged: results of player slot 0: enemies destroyed -3 is out "
         "of range (0 to 1000000000)"},
        {"a state of version 2 in a file of version 3",
         edited([](Replay& r) { r.start_state = as_version(r, 2).start_state; }),
         "the replay is damaged: the battle's state is cut short"},
        {"a state of version 3 in a file of version 2", edited([](Replay& r) { r.version = 2; }),
         "the replay is damaged: the battle's state is damaged: it runs on for"},
        {"enemy slots", settings_with([](BattleSettings& s) { s.enemy_slots = 7; }),
         "enemy slots 7 is out of range (1 to 4)"},
        {"a player slot", settings_with([](BattleSettings& s) { s.lowest_player_slot = -2; }),
         "lowest player slot -2 is out of range (-1 to 0)"},
        {"a price", settings_with([](BattleSettings& s) { s.upgrades[2].cost = 40000; }),
         "price 40000 is out of range (0 to 32767)"},
        {"a length", settings_with([](BattleSettings& s) {
             s.fort_time = std::numeric_limits<float>::quiet_NaN();
         }),
         "fortify time nan is out of range"},
        {"a length too long", settings_with([](BattleSettings& s) { s.freeze_time = 2e6f; }),
         "freeze time 2000000.000000 is out of range (-1000000.000000 to 1000000.000000)"},
        {"a mark that is no flag", resealed(patched(33, 2)),
         "the bonus generator's mark 2 is out of range (0 or 1)"},
        {"a shop slot", event(event_of(Kind::SelectNext, 1)),
         "player slot 1 is out of range (-1 to 0)"},
        {"a shop item", event(event_of(Kind::SelectItem, 0, ShopItemCount + 1)),
         beyond_the_shop.c_str()},
        {"a level number", event(event_of(Kind::NextLevel, 0, 2000000000)),
         "level count 2000000000 is out of range"},
        {"a reading that is none", event(tick_at(std::numeric_limits<double>::quiet_NaN())),
         "a clock reading of nan s is out of range"},
        {"a reading in a thousand years", event(tick_at(3.2e10)),
         "a clock reading of 32000000000.000000 s is out of range"},
        {"a reading going back", event(tick_at(500.0)),
         "a clock reading of 500.000000 s comes after one of 502.950000 s"},
        {"a key without its table", edited([](Replay& r) {
             r.events = {event_of(Kind::KeyDown, 0, 37)};
             r.key_tables.clear();
             r.levels.clear();
             r.settings.clear();
         }),
         "a key comes before any key table"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string error = error_of(c.bytes);
        EXPECT_EQ(error.rfind("game.replay: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

using ReplayFile = testsupport::TempDirTest;

TEST_F(ReplayFile, WrittenAndReadBackIsTheSameReplay) {
    const Replay replay = short_game();
    std::string error;
    ASSERT_TRUE(write_replay(path("a.replay"), replay, &error)) << error;
    const auto back = read_replay(path("a.replay"), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, replay);
    EXPECT_EQ(bytes_of("a.replay"), replay_to_bytes(replay));
    // Nothing is left beside it.
    EXPECT_EQ(platform::files::list(dir_.string(), "*").size(), 1u);

    EXPECT_FALSE(read_replay(path("none.replay"), &error));
    EXPECT_NE(error.find(path("none.replay")), std::string::npos) << error;
    EXPECT_FALSE(read_replay(dir_.string(), &error));
    EXPECT_NE(error.find(dir_.string()), std::string::npos) << error;
    const platform::Bytes whole = bytes_of("a.replay");
    put("cut.replay", platform::Bytes(whole.begin(), whole.end() - 3));
    EXPECT_FALSE(read_replay(path("cut.replay"), &error));
    EXPECT_EQ(error, path("cut.replay") + ": the replay is cut short (at byte " +
                         std::to_string(replay_to_bytes(replay).size() - 3) + ")");
}

TEST(ReplayFiles, EveryReadingIsKeptExactlyWhateverItsForm) {
    Replay replay = short_game();
    // Never going back, as a steady clock's; -0.0 comes where adding the step gives +0.0.
    const Time readings[] = {
        -1e8,      -1.0,    -0.5,    -0.0,    0.0,   1e-300,
        0.1 + 0.2, 123.456, 123.457, 123.457, 500.0, std::nextafter(500.0, 501.0),
        1000.0,    1000.05, 1000.1,  1000.15, 1e8};
    replay.events.clear();
    for (Time t : readings) {
        ReplayEvent e;
        e.kind = Kind::Pause;
        e.time = t;
        replay.events.push_back(e);
    }
    std::string error;
    const auto back = replay_from_bytes(replay_to_bytes(replay), "x", &error);
    ASSERT_TRUE(back) << error;
    ASSERT_EQ(back->events.size(), std::size(readings));
    for (std::size_t i = 0; i < std::size(readings); ++i)
        EXPECT_EQ(std::bit_cast<std::uint64_t>(back->events[i].time),
                  std::bit_cast<std::uint64_t>(readings[i]))
            << readings[i];
}

TEST(ReplayFiles, ASettingsEventKeepsEveryValueAndWritesANegativePriceAsNothing) {
    Replay replay = short_game();
    BattleSettings s;
    s.lowest_player_slot = -1;
    s.enemy_slots = 2;
    s.quota = -7;
    s.difficulty = 1000;
    s.fort_time = -0.0f;
    s.freeze_time = 0.1f;
    s.upgrades[0] = {"", 0};
    s.upgrades[4] = {std::string(300, 'x'), MaxPrice};
    s.upgrades[9].cost = -5;
    replay.settings.push_back(s);
    replay.events.push_back(event_of(Kind::Settings));
    std::string error;
    const auto back = replay_from_bytes(replay_to_bytes(replay), "x", &error);
    ASSERT_TRUE(back) << error;
    ASSERT_EQ(back->settings.size(), replay.settings.size());
    BattleSettings want = s;
    want.upgrades[9].cost = 0;
    EXPECT_EQ(back->settings.back(), want);
    EXPECT_TRUE(std::signbit(back->settings.back().fort_time));
}

// ---- the recorder

TEST(ReplayRecorder, RecordsOnlyABattleWhoseDrawsItCanKeep) {
    enginetest::Arena scripted;
    ReplayRecorder recorder;
    std::string error;
    EXPECT_FALSE(recorder.start(scripted.b, &error));
    EXPECT_NE(error.find("cannot be saved"), std::string::npos) << error;
    EXPECT_EQ(scripted.b.replay_log(), nullptr);
    EXPECT_FALSE(recorder.recording());

    enginetest::WholeGame game(1, 1, 1);
    platform::ScriptedRandom bonus;
    game.b.set_bonus_random(bonus);
    EXPECT_FALSE(recorder.start(game.b, &error));
    game.b.set_bonus_random(game.bonus_rnd);
    EXPECT_TRUE(recorder.start(game.b, &error)) << error;

    ReplayRecorder other;
    EXPECT_FALSE(other.start(game.b, &error));
    EXPECT_NE(error.find("recorded already"), std::string::npos) << error;
    EXPECT_EQ(game.b.replay_log(), &recorder);

    recorder.stop();
    world_of(game.b).tanks(1).spawn_delay = 40;
    EXPECT_FALSE(ReplayRecorder().start(game.b, &error));
    EXPECT_NE(error.find("tank 1: appearance 40"), std::string::npos) << error;
}

TEST(ReplayRecorder, KeepsSettingsAndKeyTablesOnlyWhenTheyChange) {
    enginetest::WholeGame game(2, 2, 2);
    ReplayRecorder recorder;
    ASSERT_TRUE(recorder.start(game.b));
    Battle& b = game.b;
    b.tick();
    b.key_down(KeysA, 37);
    b.key_up(KeysA, 37);
    b.set_quota(40);
    b.set_difficulty(3);
    b.key_down(KeysA, 38);
    b.key_down(KeysB, 100);
    b.tick();
    // A reset gives four enemy slots: the settings it leaves come before it.
    b.set_enemy_slots(2);
    b.reset_world();
    b.tick();
    b.set_enemy_slots(3);
    b.tick();

    std::vector<Kind> kinds;
    for (const ReplayEvent& e : recorder.replay().events) kinds.push_back(e.kind);
    const std::vector<Kind> want = {
        Kind::Tick,    Kind::KeyTable, Kind::KeyDown, Kind::KeyUp, Kind::Settings,
        Kind::KeyDown, Kind::KeyTable, Kind::KeyDown, Kind::Tick,  Kind::ResetWorld,
        Kind::Tick,    Kind::Settings, Kind::Tick};
    EXPECT_EQ(kinds, want);
    ASSERT_EQ(recorder.replay().settings.size(), 2u);
    EXPECT_EQ(recorder.replay().settings[0].quota, 40);
    EXPECT_EQ(recorder.replay().settings[0].difficulty, 3);
    EXPECT_EQ(recorder.replay().settings[1].enemy_slots, 3);
    EXPECT_EQ(recorder.replay().key_tables, (std::vector<KeyTable>{KeysA, KeysB}));

    // Stopped, it records no more; started again, it begins a new replay.
    recorder.stop();
    EXPECT_EQ(b.replay_log(), nullptr);
    b.tick();
    EXPECT_EQ(recorder.replay().events.size(), want.size());
    ASSERT_TRUE(recorder.start(b));
    EXPECT_TRUE(recorder.replay().events.empty());
    EXPECT_EQ(recorder.replay().start_state, b.save_state());
}

TEST(ReplayRecorder, OutlivesItsBattle) {
    ReplayRecorder recorder;
    {
        enginetest::WholeGame game(3, 1, 1);
        ASSERT_TRUE(recorder.start(game.b));
        game.b.tick();
    }
    EXPECT_FALSE(recorder.recording());
    recorder.stop();
    EXPECT_EQ(recorder.replay().tick_count(), 1);
}

TEST(ReplayRecorder, CutsAMapNameNoFileCanHave) {
    enginetest::WholeGame game(4, 1, 1);
    ReplayRecorder recorder;
    ASSERT_TRUE(recorder.start(game.b));
    game.b.load_level(true, 0, LevelRecord::new_map(), std::string(5000, 'm'));
    ASSERT_EQ(recorder.replay().levels.size(), 1u);
    EXPECT_EQ(recorder.replay().levels[0].map_name, std::string(4096, 'm'));
    EXPECT_TRUE(replay_from_bytes(replay_to_bytes(recorder.replay()), "x"));
}

// ---- the player

TEST(ReplayPlayer, EachStepPlaysTheEventsUpToTheNextTick) {
    const Replay replay = short_game();
    RecordingScreen screen;
    ReplayPlayer player(replay, screen);
    ASSERT_EQ(player.problem(), "");
    EXPECT_EQ(player.tick_count(), 60);
    std::size_t played = 0;
    while (!player.finished()) {
        const ReplayStep step = player.step();
        ASSERT_TRUE(step.ticked);
        ASSERT_FALSE(step.events.empty());
        EXPECT_EQ(step.events.back().kind, Kind::Tick);
        for (std::size_t i = 0; i + 1 < step.events.size(); ++i)
            EXPECT_NE(step.events[i].kind, Kind::Tick);
        EXPECT_EQ(&step.events.front(), &player.replay().events[played]);
        played += step.events.size();
    }
    EXPECT_EQ(played, replay.events.size());
    EXPECT_EQ(player.ticks_played(), 60);
    // The first step started the level.
    EXPECT_EQ(player.replay().events.front().kind, Kind::LevelStart);
    // Past the end a step plays nothing.
    const ReplayStep after = player.step();
    EXPECT_FALSE(after.ticked);
    EXPECT_TRUE(after.events.empty());
    EXPECT_EQ(after.tick, 60);
}

TEST(ReplayPlayer, PlaysNothingOfAReplayNoFileCouldHold) {
    const Replay good = short_game();
    struct Case {
        const char* what;
        std::function<void(Replay&)> spoil;
        const char* problem;
    };
    const Case cases[] = {
        {"a level start without its record", [](Replay& r) { r.levels.clear(); },
         "its events and their records do not agree"},
        {"a key table too many", [](Replay& r) { r.key_tables.push_back({}); },
         "its events and their records do not agree"},
        {"a settings event without its settings",
         [](Replay& r) { r.events.insert(r.events.begin() + 1, event_of(Kind::Settings)); },
         "its events and their records do not agree"},
        {"a shop item out of range",
         [](Replay& r) {
             r.events.insert(r.events.begin() + 1, event_of(Kind::SelectItem, 0, 300));
         },
         "shop item 44 is out of range"},
        {"a state that is none", [](Replay& r) { r.start_state.resize(3); },
         "the battle's state is cut short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Replay replay = good;
        c.spoil(replay);
        RecordingScreen screen;
        ReplayPlayer player(replay, screen);
        EXPECT_NE(player.problem().find(c.problem), std::string::npos) << player.problem();
        EXPECT_TRUE(player.finished());
        const ReplayStep step = player.step();
        EXPECT_FALSE(step.ticked);
        EXPECT_TRUE(step.events.empty());
        // Started again, it refuses the replay again.
        const auto again = player.from_start(screen);
        EXPECT_EQ(again->problem(), player.problem());
        EXPECT_TRUE(again->finished());
    }
}

TEST(Replays, AreConsistentWithARecordForEachEventThatCallsForOne) {
    const Replay good = short_game();
    EXPECT_TRUE(good.consistent());
    EXPECT_TRUE(Replay{}.consistent());
    struct Case {
        const char* what;
        std::function<void(Replay&)> change;
        bool consistent;
    };
    const Case cases[] = {
        {"no level records", [](Replay& r) { r.levels.clear(); }, false},
        {"a level record too many", [](Replay& r) { r.levels.push_back(r.levels.back()); }, false},
        {"a settings event without its settings",
         [](Replay& r) { r.events.push_back(event_of(Kind::Settings)); }, false},
        {"settings without their event", [](Replay& r) { r.settings.emplace_back(); }, false},
        {"a key table without its event", [](Replay& r) { r.key_tables.push_back({}); }, false},
        {"an event and its record",
         [](Replay& r) {
             r.events.push_back(event_of(Kind::KeyTable));
             r.key_tables.push_back({});
         },
         true},
        {"events without records", [](Replay& r) { r.events.push_back(event_of(Kind::Tick)); },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Replay replay = good;
        c.change(replay);
        EXPECT_EQ(replay.consistent(), c.consistent);
    }
}

TEST_F(ReplayFile, OpenedFromItsFileItPlaysAsTheReplayItselfAndSoDoesItsRestart) {
    const Replay replay = short_game();
    std::string error;
    ASSERT_TRUE(write_replay(path("a.replay"), replay, &error)) << error;
    RecordingScreen screen;
    const auto opened = ReplayPlayer::open(path("a.replay"), screen, nullptr, nullptr, &error);
    ASSERT_TRUE(opened) << error;
    EXPECT_EQ(opened->problem(), "");
    EXPECT_EQ(opened->replay(), replay);
    EXPECT_EQ(opened->tick_count(), replay.tick_count());
    ReplayPlayer made(replay, screen);
    EXPECT_EQ(opened->battle().save_state(), made.battle().save_state());
    // Half way through, a restart plays from the start again.
    for (int i = 0; i < 30; ++i) {
        const ReplayStep a = opened->step(), b = made.step();
        ASSERT_TRUE(a.ticked && a.matched) << a.tick;
        EXPECT_EQ(opened->battle().save_state(), made.battle().save_state()) << a.tick;
        EXPECT_EQ(a.tick, b.tick);
    }
    const auto again = opened->from_start(screen);
    EXPECT_EQ(again->problem(), "");
    EXPECT_EQ(again->ticks_played(), 0);
    EXPECT_EQ(again->replay(), replay);
    const Played played = play_all(*again);
    EXPECT_EQ(played.first_mismatch, 0);
    EXPECT_EQ(played.ticks, replay.tick_count());
    EXPECT_EQ(opened->ticks_played(), 30);

    // What read_replay refuses, open refuses in the same words.
    const platform::Bytes whole = bytes_of("a.replay");
    put("cut.replay", platform::Bytes(whole.begin(), whole.end() - 3));
    for (const std::string name : {"cut.replay", "none.replay"}) {
        SCOPED_TRACE(name);
        std::string read_error, open_error;
        EXPECT_FALSE(read_replay(path(name), &read_error));
        EXPECT_EQ(ReplayPlayer::open(path(name), screen, nullptr, nullptr, &open_error), nullptr);
        EXPECT_EQ(open_error, read_error);
        EXPECT_NE(open_error.find(path(name)), std::string::npos) << open_error;
    }
}

// ---- what a list shows

TEST(ReplaySummary, GivesThePlayersTheLevelsAndTheTimePlayed) {
    FullGame g(31, 2, 3, ClockKind::Milliseconds);
    g.play(3000);
    const Replay& replay = g.recorder.replay();
    const ReplaySummary s = summarize(replay);
    EXPECT_EQ(s.players, 2);
    EXPECT_EQ(s.difficulty, 3);
    EXPECT_EQ(s.first_level, 1);
    EXPECT_EQ(s.first_map, "first.map");
    EXPECT_EQ(s.level_starts, 1 + g.levels_won + g.restarts);
    EXPECT_EQ(s.ticks, replay.tick_count());
    // Ticks of 47 to 53 ms, less those after a pause, an intro or a restart.
    const int gaps = g.pauses + g.levels_won + g.restarts;
    EXPECT_LE(s.seconds, 0.053 * s.ticks);
    EXPECT_GE(s.seconds, 0.047 * (s.ticks - 1 - gaps));

    // The last level started is the one the game ended on, a level of the set.
    ASSERT_GT(s.level_starts, 1);
    EXPECT_EQ(s.last_level, world_of(g.b).level);
    EXPECT_EQ(s.last_map, "");

    const ReplaySummary one = summarize(short_game());
    EXPECT_EQ(one.players, 2);
    EXPECT_EQ(one.first_level, 0);
    EXPECT_EQ(one.first_map, "");
    EXPECT_EQ(one.last_level, 0);
    EXPECT_EQ(one.last_map, "");
    EXPECT_EQ(one.level_starts, 1);
    EXPECT_NEAR(one.seconds, 59 * 0.05, 1e-9);
}

TEST(ReplaySummary, GivesTheFirstAndTheLastLevelStarted) {
    struct Start {
        int level;
        const char* map;  // null: a level start without its record
    };
    struct Case {
        const char* what;
        std::vector<Start> starts;
        int first_level;
        std::string first_map;
        int last_level;
        std::string last_map;
    };
    const Case cases[] = {
        {"no level", {}, 0, "", 0, ""},
        {"one level", {{3, ""}}, 3, "", 3, ""},
        {"a run of levels", {{1, ""}, {2, ""}, {2, ""}, {3, ""}}, 1, "", 3, ""},
        {"two maps", {{0, "a.map"}, {0, "b.map"}}, 0, "a.map", 0, "b.map"},
        {"a map, then a level", {{0, "a.map"}, {4, ""}}, 0, "a.map", 4, ""},
        {"a last start without its record", {{0, "a.map"}, {5, nullptr}}, 0, "a.map", 5, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Replay replay;
        for (const Start& start : c.starts) {
            ReplayEvent e = event_of(Kind::LevelStart, 0, start.level);
            replay.events.push_back(e);
            replay.events.push_back(event_of(Kind::Tick));
            if (start.map != nullptr) replay.levels.push_back({LevelRecord::new_map(), start.map});
        }
        const ReplaySummary s = summarize(replay);
        EXPECT_EQ(s.level_starts, static_cast<int>(c.starts.size()));
        EXPECT_EQ(s.first_level, c.first_level);
        EXPECT_EQ(s.first_map, c.first_map);
        EXPECT_EQ(s.last_level, c.last_level);
        EXPECT_EQ(s.last_map, c.last_map);
    }
}

TEST(ReplayPlayer, NamesTheMapOfTheLevelLastStarted) {
    ReplayRecorder recorder;
    enginetest::WholeGame g(77, 1, 1, &recorder);
    const char* const maps[] = {"a.map", "", "b.map"};
    g.b.tick();
    for (const char* map : maps) {
        g.clock.advance(0.05);
        g.b.load_level(false, 0, LevelRecord::new_map(), map);
        g.b.tick();
    }
    recorder.stop();
    EXPECT_STREQ(ReplayEnding, ".replay");

    RecordingScreen screen;
    ReplayPlayer player(recorder.replay(), screen);
    ASSERT_EQ(player.problem(), "");
    EXPECT_EQ(player.level_map_name(), "") << "before any level";
    ASSERT_TRUE(player.step().ticked);
    EXPECT_EQ(player.level_map_name(), "") << "a level of the set";
    for (const char* map : maps) {
        const ReplayStep step = player.step();
        ASSERT_TRUE(step.ticked);
        EXPECT_EQ(step.events.front().kind, Kind::LevelStart);
        EXPECT_EQ(player.level_map_name(), map);
    }
    EXPECT_TRUE(player.finished());
    EXPECT_EQ(player.from_start(screen)->level_map_name(), "");
}

}  // namespace
