// Whole battles on the real generator: players driven by random key presses, enemies by
// their own decisions, checked after every tick against what must always hold.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "arena.h"
#include "platform/core/files.h"
#include "platform/core/random.h"

namespace {

using namespace engine;

bool on_tenths(float v) {
    return std::fabs(v * 10.0f - std::nearbyint(v * 10.0f)) < 1e-3f;
}

struct Game {
    platform::FakeClock clock{500.0};
    platform::Pcg32Random rnd;
    enginetest::RecordingScreen screen;
    Battle b{clock, rnd, screen};
    platform::Pcg32Random keys_rnd;
    // The recorded games were made while the bonus was left to the game screen and drew
    // nothing from the battle's generator. Here the bonus draws its cell from a generator of
    // its own, so every enemy decision still sees the numbers it saw when recorded; the bonus
    // itself (where it lands, who takes it, the cash) shows in no line of a record.
    platform::Pcg32Random bonus_rnd;

    Game(std::uint64_t seed, int players, int difficulty)
        : rnd(seed), keys_rnd(seed * 7 + 1), bonus_rnd(seed * 13 + 5) {
        b.set_bonus_random(bonus_rnd);
        screen.battle = &b;
        LevelRecord rec = LevelRecord::new_map();
        // Walls of every kind, some deep ground and cover; the base walled in armour that the
        // players cannot break.
        for (int x = 1; x < 24; x += 3)
            for (int y = 2; y < 18; y += 3)
                rec.grid(x, y) = static_cast<std::int16_t>(1 + (x + y) % 6);
        for (int x = 11; x <= 13; ++x) rec.grid(x, 19) = Armoured;
        rec.grid(11, 20) = rec.grid(13, 20) = Armoured;
        b.set_lowest_player_slot(1 - players);
        b.set_enemy_slots(4);
        b.quota = 12;
        b.difficulty = difficulty;
        b.load_level(true, rec);
    }

    // Now and then a player presses a direction (or lets go of the one held) and presses or
    // lets go of fire, through the battle's key commands as the game screen gives them.
    void press_keys() {
        for (int s = b.lowest_player_slot(); s <= 0; ++s) {
            const Tank& t = b.tanks(s);
            if (keys_rnd.next() < 0.1f) {
                const int dir = static_cast<int>(keys_rnd.next() * 5.0f);
                if (dir != DirNone)
                    b.key_down(Keys, key(s, dir));
                else if (t.wanted_dir != DirNone)
                    b.key_up(Keys, key(s, t.wanted_dir));
            }
            if (keys_rnd.next() < 0.1f) {
                if (t.fire)
                    b.key_up(Keys, key(s, DirNone));
                else
                    b.key_down(Keys, key(s, DirNone));
            }
        }
    }

    // Player 1 on the arrows and Space, player 2 on A, D, W, S and Control: left, right, up,
    // down, fire for each.
    static constexpr KeyTable Keys = {37, 39, 38, 40, 32, 65, 68, 87, 83, 17};
    // The key of a direction (DirNone: fire) for a player slot.
    static int key(int slot, int dir) {
        static constexpr int element[] = {4, 0, 2, 1, 3};  // none, left, up, right, down
        return Keys[static_cast<std::size_t>((slot == 0 ? 0 : 5) + element[dir])];
    }

    void check(int tick) {
        for (int s = b.lowest_player_slot(); s <= b.enemy_slots(); ++s) {
            const Tank& t = b.tanks(s);
            if (!t.alive) continue;
            const std::string who = "tick " + std::to_string(tick) + " slot " + std::to_string(s);
            ASSERT_TRUE(on_tenths(t.x) && on_tenths(t.y)) << who << " at " << t.x << "," << t.y;
            if (t.move_dir == 0) {
                ASSERT_EQ(t.x, std::floor(t.x)) << who;
                ASSERT_EQ(t.y, std::floor(t.y)) << who;
            }
            ASSERT_GE(t.armour, 1) << who;
            ASSERT_LE(t.armour, 4) << who;
            ASSERT_GE(t.dir, 1) << who;
            ASSERT_LE(t.dir, 4) << who;
            // A tank only ever covers ground it may stand on.
            for (int x : {static_cast<int>(std::floor(t.x)), static_cast<int>(std::ceil(t.x))})
                for (int y :
                     {static_cast<int>(std::floor(t.y)), static_cast<int>(std::ceil(t.y))}) {
                    const int code = b.cell_at(x, y);
                    ASSERT_TRUE(code == Empty || code == Cover || code == Deep)
                        << who << " covers (" << x << "," << y << ") code " << code;
                }
            for (int k = 1; k <= t.shot_slots(); ++k) {
                const Shot& shot = t.shots(k);
                if (!shot.active) continue;
                ASSERT_TRUE(shot.x >= -1 && shot.x < 26 && shot.y >= -1 && shot.y < 22) << who;
            }
        }
        ASSERT_LE(b.destroyed, b.spawned);
        ASSERT_LE(b.spawned, b.quota);
        // The bonus lies on empty ground, and cash comes only from bonuses.
        if (b.bonus_on) {
            ASSERT_TRUE(Grid::visible(b.bonus_x, b.bonus_y));
            ASSERT_EQ(b.grid(b.bonus_x, b.bonus_y), Empty) << b.bonus_x << "," << b.bonus_y;
        }
        for (int s = b.lowest_player_slot(); s <= 0; ++s) {
            ASSERT_GE(b.tanks(s).cash, 0);
            ASSERT_EQ(b.tanks(s).cash % 10, 0);
        }
    }
};

TEST(BattleRun, InvariantsHoldThroughWholeGames) {
    int games_over = 0, destroyed = 0, bonuses_taken = 0;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        Game r(seed, 1 + static_cast<int>(seed % 2), 1 + static_cast<int>(seed % 3));
        int tick = 0;
        for (; tick < 6000 && !r.b.game_over; ++tick) {
            r.press_keys();
            r.b.tick();
            r.clock.advance(0.05);
            r.check(tick);
            if (::testing::Test::HasFatalFailure()) return;
        }
        games_over += r.b.game_over ? 1 : 0;
        destroyed += r.b.destroyed;
        const int taken = (r.b.tanks(0).cash + r.b.tanks(-1).cash) / 10;
        EXPECT_EQ(static_cast<int>(r.screen.cash_changes.size()), taken) << seed;
        // Each bonus taken shows the player 10 more than the last one did.
        int shown[2] = {0, 0};
        for (const auto& change : r.screen.cash_changes) {
            int& before = shown[-change.slot];
            EXPECT_EQ(change.cash, before + 10) << seed;
            before = change.cash;
        }
        bonuses_taken += taken;
        EXPECT_EQ(r.screen.timer_stops, r.b.game_over ? 1 : 0) << seed;
    }
    // The battles really were fought.
    EXPECT_GT(games_over, 0);
    EXPECT_GT(destroyed, 0);
    EXPECT_GT(bonuses_taken, 0);
}

// A record of one game: every 50 ticks the counters, every tank and a checksum of the grid.
std::string trace(std::uint64_t seed, int players, int difficulty) {
    Game r(seed, players, difficulty);
    std::ostringstream out;
    for (int tick = 0; tick <= 3000; ++tick) {
        if (tick % 50 == 0 || r.b.game_over) {
            std::uint32_t grid = 0;
            for (std::size_t i = 0; i < r.b.grid.cells.size(); ++i)
                grid = grid * 31 + static_cast<std::uint32_t>(r.b.grid.cells[i]);
            char line[96];
            std::snprintf(line, sizeof line, "tick %d destroyed %d spawned %d over %d grid %08x\n",
                          tick, r.b.destroyed, r.b.spawned, r.b.game_over ? 1 : 0, grid);
            out << line;
            for (int s = r.b.lowest_player_slot(); s <= r.b.enemy_slots(); ++s) {
                const Tank& t = r.b.tanks(s);
                int shots = 0;
                for (int k = 1; k <= 4; ++k) shots += t.shots(k).active ? 1 : 0;
                std::snprintf(line, sizeof line,
                              "  %2d alive %d at %.1f,%.1f dir %d armour %d lives %d shots %d\n", s,
                              t.alive ? 1 : 0, static_cast<double>(t.x), static_cast<double>(t.y),
                              t.dir, t.armour, t.lives, shots);
                out << line;
            }
            if (r.b.game_over) break;
        }
        r.press_keys();
        r.b.tick();
        r.clock.advance(0.05);
    }
    return out.str();
}

// Recorded games must replay exactly: any change to a rule of the battle shows here as the
// first line that differs. After a change that is meant, record them anew with
//   BULWARK_RECORD_REPLAYS=1 build/tests/engine/engine_tests --gtest_filter='*Replay*'
TEST(BattleRun, RecordedGamesReplayExactly) {
    struct Case {
        const char* name;
        std::uint64_t seed;
        int players, difficulty;
    };
    const Case cases[] = {{"one-player-easy", 101, 1, 1},
                          {"two-players-medium", 202, 2, 2},
                          {"two-players-hard", 303, 2, 3}};
    const bool record = std::getenv("BULWARK_RECORD_REPLAYS") != nullptr;
    for (const auto& c : cases) {
        const std::string path = std::string(BULWARK_REPLAY_DIR) + "/" + c.name + ".txt";
        const std::string actual = trace(c.seed, c.players, c.difficulty);
        if (record) {
            platform::files::write_atomic(path, platform::Bytes(actual.begin(), actual.end()));
            continue;
        }
        const auto stored = platform::files::read_all(path);
        ASSERT_TRUE(stored) << "no recorded game " << path;
        std::istringstream want(std::string(stored->begin(), stored->end())), got(actual);
        std::string w, g;
        int line = 0;
        while (std::getline(want, w)) {
            ++line;
            if (!std::getline(got, g)) g = "<end of game>";
            ASSERT_EQ(g, w) << c.name << " line " << line << " differs from " << path;
        }
        ASSERT_FALSE(std::getline(got, g)) << c.name << " goes on past its record: " << g;
    }
    if (record) GTEST_SKIP() << "recorded the games anew";
}

}  // namespace
