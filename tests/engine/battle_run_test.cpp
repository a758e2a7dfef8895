// Whole battles on the real generator: players driven by random key presses, enemies by
// their own decisions, checked after every tick against what must always hold.
#include <gtest/gtest.h>

#include <cmath>

#include "arena.h"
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

}  // namespace
