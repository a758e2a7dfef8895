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

bool OnTenths(float v) {
    return std::fabs(v * 10.0f - std::nearbyint(v * 10.0f)) < 1e-3f;
}

struct Game {
    platform::FakeClock clock{500.0};
    platform::Pcg32Random rnd;
    enginetest::RecordingScreen screen;
    Battle b{clock, rnd, screen};
    platform::Pcg32Random keys_rnd;

    Game(std::uint64_t seed, int players, int difficulty) : rnd(seed), keys_rnd(seed * 7 + 1) {
        LevelRecord rec = LevelRecord::new_map();
        // Walls of every kind, some deep ground and cover; the base walled in armour that the
        // players cannot break.
        for (int x = 1; x < 24; x += 3)
            for (int y = 2; y < 18; y += 3)
                rec.grid(x, y) = static_cast<std::int16_t>(1 + (x + y) % 6);
        for (int x = 11; x <= 13; ++x) rec.grid(x, 19) = Armoured;
        rec.grid(11, 20) = rec.grid(13, 20) = Armoured;
        b.SetNTnk(1 - players);
        b.SetN(4);
        b.MaxTank = 12;
        b.Difc = difficulty;
        b.LoadLevel(true, rec);
    }

    void PressKeys() {
        for (int s = b.NTnk(); s <= 0; ++s) {
            Tank& t = b.Tnk(s);
            if (keys_rnd.next() < 0.1f) t.WantDir = static_cast<int>(keys_rnd.next() * 5.0f);
            if (keys_rnd.next() < 0.1f) t.Fire = !t.Fire;
        }
    }

    void Check(int tick) {
        for (int s = b.NTnk(); s <= b.N(); ++s) {
            const Tank& t = b.Tnk(s);
            if (!t.Alive) continue;
            const std::string who = "tick " + std::to_string(tick) + " slot " + std::to_string(s);
            ASSERT_TRUE(OnTenths(t.X) && OnTenths(t.Y)) << who << " at " << t.X << "," << t.Y;
            if (t.MoveDir == 0) {
                ASSERT_EQ(t.X, std::floor(t.X)) << who;
                ASSERT_EQ(t.Y, std::floor(t.Y)) << who;
            }
            ASSERT_GE(t.Armour, 1) << who;
            ASSERT_LE(t.Armour, 4) << who;
            ASSERT_GE(t.Dir, 1) << who;
            ASSERT_LE(t.Dir, 4) << who;
            // A tank only ever covers ground it may stand on.
            for (int x : {static_cast<int>(std::floor(t.X)), static_cast<int>(std::ceil(t.X))})
                for (int y :
                     {static_cast<int>(std::floor(t.Y)), static_cast<int>(std::ceil(t.Y))}) {
                    const int code = b.CellAt(x, y);
                    ASSERT_TRUE(code == Empty || code == Cover || code == Deep)
                        << who << " covers (" << x << "," << y << ") code " << code;
                }
            for (int k = 1; k <= t.ShotSlots(); ++k) {
                const Shot& shot = t.Shot(k);
                if (!shot.Active) continue;
                ASSERT_TRUE(shot.X >= -1 && shot.X < 26 && shot.Y >= -1 && shot.Y < 22) << who;
            }
        }
        ASSERT_LE(b.Destroyed, b.Spawned);
        ASSERT_LE(b.Spawned, b.MaxTank);
    }
};

TEST(BattleRun, InvariantsHoldThroughWholeGames) {
    int games_over = 0, destroyed = 0;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        Game r(seed, 1 + static_cast<int>(seed % 2), 1 + static_cast<int>(seed % 3));
        int tick = 0;
        for (; tick < 6000 && !r.b.GameOver; ++tick) {
            r.PressKeys();
            r.b.Timer1_Timer();
            r.clock.advance(0.05);
            r.Check(tick);
            if (::testing::Test::HasFatalFailure()) return;
        }
        games_over += r.b.GameOver ? 1 : 0;
        destroyed += r.b.Destroyed;
        EXPECT_EQ(r.screen.timer_stops, r.b.GameOver ? 1 : 0) << seed;
    }
    // The battles really were fought.
    EXPECT_GT(games_over, 0);
    EXPECT_GT(destroyed, 0);
}

// A record of one game: every 50 ticks the counters, every tank and a checksum of the grid.
std::string Trace(std::uint64_t seed, int players, int difficulty) {
    Game r(seed, players, difficulty);
    std::ostringstream out;
    for (int tick = 0; tick <= 3000; ++tick) {
        if (tick % 50 == 0 || r.b.GameOver) {
            std::uint32_t grid = 0;
            for (std::size_t i = 0; i < r.b.Grid.cells.size(); ++i)
                grid = grid * 31 + static_cast<std::uint32_t>(r.b.Grid.cells[i]);
            char line[96];
            std::snprintf(line, sizeof line, "tick %d destroyed %d spawned %d over %d grid %08x\n",
                          tick, r.b.Destroyed, r.b.Spawned, r.b.GameOver ? 1 : 0, grid);
            out << line;
            for (int s = r.b.NTnk(); s <= r.b.N(); ++s) {
                const Tank& t = r.b.Tnk(s);
                int shots = 0;
                for (int k = 1; k <= 4; ++k) shots += t.Shot(k).Active ? 1 : 0;
                std::snprintf(line, sizeof line,
                              "  %2d alive %d at %.1f,%.1f dir %d armour %d lives %d shots %d\n", s,
                              t.Alive ? 1 : 0, static_cast<double>(t.X), static_cast<double>(t.Y),
                              t.Dir, t.Armour, t.Lives, shots);
                out << line;
            }
            if (r.b.GameOver) break;
        }
        r.PressKeys();
        r.b.Timer1_Timer();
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
        const std::string actual = Trace(c.seed, c.players, c.difficulty);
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
