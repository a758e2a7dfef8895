// Whole battles on the real generator: players driven by random key presses, enemies by
// their own decisions, checked after every tick against what must always hold.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/files.h"
#include "platform/core/random.h"
#include "tests/engine/whole_game.h"

namespace {

using namespace engine;
using enginetest::world_of;

bool on_tenths(float v) {
    return std::fabs(v * 10.0f - std::nearbyint(v * 10.0f)) < 1e-3f;
}

struct Game : enginetest::WholeGame {
    using WholeGame::WholeGame;

    void check(int tick) {
        for (int s = b.lowest_player_slot(); s <= b.enemy_slots(); ++s) {
            const Tank& t = world_of(b).tanks(s);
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
        ASSERT_LE(world_of(b).destroyed, world_of(b).spawned);
        ASSERT_LE(world_of(b).spawned, b.quota());
        // The bonus lies on empty ground, and cash comes only from bonuses.
        if (world_of(b).bonus_on) {
            ASSERT_TRUE(Grid::visible(world_of(b).bonus_x, world_of(b).bonus_y));
            ASSERT_EQ(world_of(b).grid(world_of(b).bonus_x, world_of(b).bonus_y), Empty)
                << world_of(b).bonus_x << "," << world_of(b).bonus_y;
        }
        for (int s = b.lowest_player_slot(); s <= 0; ++s) {
            ASSERT_GE(world_of(b).tanks(s).cash, 0);
            ASSERT_EQ(world_of(b).tanks(s).cash % 10, 0);
        }
    }
};

TEST(BattleRun, InvariantsHoldThroughWholeGames) {
    int games_over = 0, destroyed = 0, bonuses_taken = 0;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        Game r(seed, 1 + static_cast<int>(seed % 2), 1 + static_cast<int>(seed % 3));
        int tick = 0;
        for (; tick < 6000 && !world_of(r.b).game_over; ++tick) {
            r.press_keys();
            r.b.tick();
            r.clock.advance(0.05);
            r.check(tick);
            if (::testing::Test::HasFatalFailure()) return;
        }
        games_over += world_of(r.b).game_over ? 1 : 0;
        destroyed += world_of(r.b).destroyed;
        const int taken = (world_of(r.b).tanks(0).cash + world_of(r.b).tanks(-1).cash) / 10;
        EXPECT_EQ(static_cast<int>(r.screen.cash_changes.size()), taken) << seed;
        // Each bonus taken shows the player 10 more than the last one did.
        int shown[2] = {0, 0};
        for (const auto& change : r.screen.cash_changes) {
            int& before = shown[-change.slot];
            EXPECT_EQ(change.cash, before + 10) << seed;
            before = change.cash;
        }
        bonuses_taken += taken;
        EXPECT_EQ(r.screen.timer_stops, world_of(r.b).game_over ? 1 : 0) << seed;
    }
    // The battles really were fought.
    EXPECT_GT(games_over, 0);
    EXPECT_GT(destroyed, 0);
    EXPECT_GT(bonuses_taken, 0);
}

// Recorded games must replay exactly: any change to a rule of the battle shows here as the
// first line that differs. After a change that is meant, record them anew with
//   BULWARK_RECORD_REPLAYS=1 build/tests/engine/engine_tests --gtest_filter='*Replay*'
TEST(BattleRun, RecordedGamesReplayExactly) {
    const bool record = enginetest::recording_anew();
    for (const auto& c : enginetest::RecordedGames) {
        const std::string path = enginetest::recorded_path(c, ".txt");
        const std::string actual = enginetest::trace(c);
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
