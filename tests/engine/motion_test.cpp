#include <gtest/gtest.h>

#include "arena.h"

namespace {

using namespace engine;
using enginetest::Arena;

// Updates until the tank stands on a whole cell again; returns the updates it took.
int UpdatesUntilStanding(Arena& a, int slot, int limit = 50) {
    for (int n = 1; n <= limit; ++n) {
        a.b.UpdateTank(slot);
        if (a.b.Tnk(slot).MoveDir == 0) return n;
    }
    return -1;
}

TEST(Motion, TurningCostsOneTickThenTheStepStarts) {
    for (float speed : {0.1f, 0.2f}) {
        Arena a;
        Tank& t = a.Place(0, 5, 5, DirRight);
        t.Speed = speed;
        t.WantDir = DirUp;
        a.b.UpdateTank(0);
        EXPECT_EQ(t.Dir, DirUp);
        EXPECT_EQ(t.MoveDir, 0);
        EXPECT_EQ(t.Y, 5.0f);
        a.b.UpdateTank(0);
        EXPECT_EQ(t.MoveDir, DirUp);
        EXPECT_FLOAT_EQ(t.Y, 5.0f - speed);
        EXPECT_EQ(t.X, 5.0f);
    }
}

TEST(Motion, AStepEndsExactlyOnTheNextCell) {
    struct Case {
        float speed;
        int ticks;
    } cases[] = {{0.1f, 10}, {0.2f, 5}};
    for (const auto& c : cases) {
        Arena a;
        Tank& t = a.Place(0, 3, 4, DirRight);
        t.Speed = c.speed;
        t.WantDir = DirRight;
        // Twenty cells in a row: the rounding to tenths leaves no drift.
        for (int cell = 1; cell <= 20; ++cell) {
            EXPECT_EQ(UpdatesUntilStanding(a, 0), c.ticks) << c.speed << " cell " << cell;
            EXPECT_EQ(t.X, 3.0f + static_cast<float>(cell));
        }
        EXPECT_EQ(t.Y, 4.0f);
    }
}

TEST(Motion, ReversalMidStepHeadsBackAtOnce) {
    Arena a;
    Tank& t = a.Place(0, 3, 4, DirRight);
    t.WantDir = DirRight;
    for (int i = 0; i < 4; ++i) a.b.UpdateTank(0);
    ASSERT_EQ(t.X, 3.4f);
    // A wall in the cell it came from makes no difference: no test on the way back.
    a.b.Grid(2, 4) = Brick;
    t.WantDir = DirLeft;
    EXPECT_EQ(UpdatesUntilStanding(a, 0), 4);
    EXPECT_EQ(t.X, 3.0f);
    EXPECT_EQ(t.Dir, DirLeft);
}

TEST(Motion, PerpendicularRequestWaitsForTheStepToEnd) {
    Arena a;
    Tank& t = a.Place(0, 3, 4, DirRight);
    t.WantDir = DirRight;
    for (int i = 0; i < 4; ++i) a.b.UpdateTank(0);
    t.WantDir = DirUp;
    EXPECT_EQ(UpdatesUntilStanding(a, 0), 6);
    EXPECT_EQ(t.X, 4.0f);
    EXPECT_EQ(t.Dir, DirRight);
    a.b.UpdateTank(0);  // now the turn, on the spot
    EXPECT_EQ(t.Dir, DirUp);
    EXPECT_EQ(t.Y, 4.0f);
}

TEST(Motion, TankFacingAWallStays) {
    Arena a;
    a.b.Grid(6, 5) = Brick;
    Tank& t = a.Place(0, 5, 5, DirRight);
    t.WantDir = DirRight;
    for (int i = 0; i < 5; ++i) {
        a.b.UpdateTank(0);
        EXPECT_EQ(t.X, 5.0f);
        EXPECT_EQ(t.OldX, t.X);
        EXPECT_EQ(t.MoveDir, 0);
    }
}

TEST(Motion, BorderRingKeepsTanksOnTheField) {
    Arena a;
    Tank& t = a.Place(0, 0, 5, DirLeft);
    t.WantDir = DirLeft;
    EXPECT_FALSE(a.b.CanAdvance(0));
    a.b.UpdateTank(0);
    EXPECT_EQ(t.X, 0.0f);
}

TEST(Motion, CanAdvanceByCellCodeAndCrossing) {
    for (int cross = 0; cross <= 1; ++cross) {
        for (int code = 0; code <= 15; ++code) {
            Arena a;
            Tank& t = a.Place(1, 5, 5, DirDown);
            t.CanCross = cross;
            t.WantDir = DirDown;
            a.b.Grid(5, 6) = static_cast<std::int16_t>(code);
            const bool want = code == Empty || code == Cover || (code == Deep && cross == 1);
            EXPECT_EQ(a.b.CanAdvance(1), want) << "code " << code << " CanCross " << cross;
        }
    }
    Arena a;
    Tank& t = a.Place(1, 5, 5, DirDown);
    for (int d : {0, 5, -1}) {
        t.WantDir = d;
        EXPECT_FALSE(a.b.CanAdvance(1)) << d;
    }
}

TEST(Motion, CrossingTankEntersDeepGroundOthersStopInFront) {
    for (int cross = 0; cross <= 1; ++cross) {
        Arena a;
        a.b.Grid(5, 4) = Deep;
        Tank& t = a.Place(0, 5, 5, DirUp);
        t.CanCross = cross;
        t.WantDir = DirUp;
        UpdatesUntilStanding(a, 0, 12);
        EXPECT_EQ(t.Y, cross == 1 ? 4.0f : 5.0f) << cross;
    }
}

TEST(Motion, FrozenEnemiesKeepTheirPlaceAndTheirShotsFlyOn) {
    Arena a;
    a.b.StopMode = 1;
    Tank& e = a.Place(1, 5, 5, DirRight);
    e.WantDir = DirRight;
    e.MoveDir = DirRight;
    e.X = 5.3f;
    e.Fire = true;
    e.MaxShots = 2;
    Shot& s = a.Fly(1, 1, 8.0f, 5.5f, DirRight);
    Tank& p = a.Place(0, 10, 10, DirUp);
    p.WantDir = DirUp;

    a.b.UpdateTank(1);
    a.b.UpdateTank(0);
    EXPECT_EQ(e.X, 5.3f);
    EXPECT_EQ(e.MoveDir, DirRight);
    EXPECT_FALSE(e.Shot(2).Active) << "a frozen enemy does not fire";
    EXPECT_FLOAT_EQ(s.X, 8.3f);
    EXPECT_FLOAT_EQ(p.Y, 9.9f);

    a.b.StopMode = 0;
    a.b.UpdateTank(1);
    EXPECT_EQ(e.X, 5.4f);
    EXPECT_TRUE(e.Shot(2).Active);
}

}  // namespace
