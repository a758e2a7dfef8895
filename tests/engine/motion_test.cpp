#include <gtest/gtest.h>

#include "arena.h"

namespace {

using namespace engine;
using enginetest::Arena;

// Updates until the tank stands on a whole cell again; returns the updates it took.
int updates_until_standing(Arena& a, int slot, int limit = 50) {
    for (int n = 1; n <= limit; ++n) {
        a.inner.update_tank(slot);
        if (a.w.tanks(slot).move_dir == 0) return n;
    }
    return -1;
}

TEST(Motion, AStepEndsOnlyOnAWholeCell) {
    struct Case {
        float x, y;
        bool ends;
    } cases[] = {{5, 5, true},     {0, -1, true},     {5.1f, 5, false},
                 {5, 4.9f, false}, {-0.5f, 3, false}, {25, 21, true}};
    for (const auto& c : cases) {
        Tank t;
        t.x = c.x;
        t.y = c.y;
        t.move_dir = DirDown;
        t.end_step_on_whole_cell();
        EXPECT_EQ(t.move_dir, c.ends ? 0 : DirDown) << c.x << ", " << c.y;
        EXPECT_EQ(is_whole(c.x) && is_whole(c.y), c.ends);
    }
}

TEST(Motion, TurningCostsOneTickThenTheStepStarts) {
    for (float speed : {0.1f, 0.2f}) {
        Arena a;
        Tank& t = a.place(0, 5, 5, DirRight);
        t.speed = speed;
        t.wanted_dir = DirUp;
        a.inner.update_tank(0);
        EXPECT_EQ(t.dir, DirUp);
        EXPECT_EQ(t.move_dir, 0);
        EXPECT_EQ(t.y, 5.0f);
        a.inner.update_tank(0);
        EXPECT_EQ(t.move_dir, DirUp);
        EXPECT_FLOAT_EQ(t.y, 5.0f - speed);
        EXPECT_EQ(t.x, 5.0f);
    }
}

TEST(Motion, AStepEndsExactlyOnTheNextCell) {
    struct Case {
        float speed;
        int ticks;
    } cases[] = {{0.1f, 10}, {0.2f, 5}};
    for (const auto& c : cases) {
        Arena a;
        Tank& t = a.place(0, 3, 4, DirRight);
        t.speed = c.speed;
        t.wanted_dir = DirRight;
        // Twenty cells in a row: the rounding to tenths leaves no drift.
        for (int cell = 1; cell <= 20; ++cell) {
            EXPECT_EQ(updates_until_standing(a, 0), c.ticks) << c.speed << " cell " << cell;
            EXPECT_EQ(t.x, 3.0f + static_cast<float>(cell));
        }
        EXPECT_EQ(t.y, 4.0f);
    }
}

TEST(Motion, ReversalMidStepHeadsBackAtOnce) {
    Arena a;
    Tank& t = a.place(0, 3, 4, DirRight);
    t.wanted_dir = DirRight;
    for (int i = 0; i < 4; ++i) a.inner.update_tank(0);
    ASSERT_EQ(t.x, 3.4f);
    // A wall in the cell it came from makes no difference: no test on the way back.
    a.w.grid(2, 4) = Brick;
    t.wanted_dir = DirLeft;
    EXPECT_EQ(updates_until_standing(a, 0), 4);
    EXPECT_EQ(t.x, 3.0f);
    EXPECT_EQ(t.dir, DirLeft);
}

TEST(Motion, PerpendicularRequestWaitsForTheStepToEnd) {
    Arena a;
    Tank& t = a.place(0, 3, 4, DirRight);
    t.wanted_dir = DirRight;
    for (int i = 0; i < 4; ++i) a.inner.update_tank(0);
    t.wanted_dir = DirUp;
    EXPECT_EQ(updates_until_standing(a, 0), 6);
    EXPECT_EQ(t.x, 4.0f);
    EXPECT_EQ(t.dir, DirRight);
    a.inner.update_tank(0);  // now the turn, on the spot
    EXPECT_EQ(t.dir, DirUp);
    EXPECT_EQ(t.y, 4.0f);
}

TEST(Motion, TankFacingAWallStays) {
    Arena a;
    a.w.grid(6, 5) = Brick;
    Tank& t = a.place(0, 5, 5, DirRight);
    t.wanted_dir = DirRight;
    for (int i = 0; i < 5; ++i) {
        a.inner.update_tank(0);
        EXPECT_EQ(t.x, 5.0f);
        EXPECT_EQ(t.old_x, t.x);
        EXPECT_EQ(t.move_dir, 0);
    }
}

TEST(Motion, BorderRingKeepsTanksOnTheField) {
    Arena a;
    Tank& t = a.place(0, 0, 5, DirLeft);
    t.wanted_dir = DirLeft;
    EXPECT_FALSE(a.inner.can_advance(0));
    a.inner.update_tank(0);
    EXPECT_EQ(t.x, 0.0f);
}

TEST(Motion, CanAdvanceByCellCodeAndCrossing) {
    for (int cross = 0; cross <= 1; ++cross) {
        for (int code = 0; code <= 15; ++code) {
            Arena a;
            Tank& t = a.place(1, 5, 5, DirDown);
            t.can_cross = cross;
            t.wanted_dir = DirDown;
            a.w.grid(5, 6) = static_cast<std::int16_t>(code);
            const bool want = code == Empty || code == Cover || (code == Deep && cross == 1);
            EXPECT_EQ(a.inner.can_advance(1), want) << "code " << code << " can_cross " << cross;
        }
    }
    Arena a;
    Tank& t = a.place(1, 5, 5, DirDown);
    for (int d : {0, 5, -1}) {
        t.wanted_dir = d;
        EXPECT_FALSE(a.inner.can_advance(1)) << d;
    }
}

TEST(Motion, CrossingTankEntersDeepGroundOthersStopInFront) {
    for (int cross = 0; cross <= 1; ++cross) {
        Arena a;
        a.w.grid(5, 4) = Deep;
        Tank& t = a.place(0, 5, 5, DirUp);
        t.can_cross = cross;
        t.wanted_dir = DirUp;
        updates_until_standing(a, 0, 12);
        EXPECT_EQ(t.y, cross == 1 ? 4.0f : 5.0f) << cross;
    }
}

TEST(Motion, FrozenEnemiesKeepTheirPlaceAndTheirShotsFlyOn) {
    Arena a;
    a.w.freeze_mode = 1;
    Tank& e = a.place(1, 5, 5, DirRight);
    e.wanted_dir = DirRight;
    e.move_dir = DirRight;
    e.x = 5.3f;
    e.fire = true;
    e.max_shots = 2;
    Shot& s = a.fly(1, 1, 8.0f, 5.5f, DirRight);
    Tank& p = a.place(0, 10, 10, DirUp);
    p.wanted_dir = DirUp;

    a.inner.update_tank(1);
    a.inner.update_tank(0);
    EXPECT_EQ(e.x, 5.3f);
    EXPECT_EQ(e.move_dir, DirRight);
    EXPECT_FALSE(e.shots(2).active) << "a frozen enemy does not fire";
    EXPECT_FLOAT_EQ(s.x, 8.3f);
    EXPECT_FLOAT_EQ(p.y, 9.9f);

    a.w.freeze_mode = 0;
    a.inner.update_tank(1);
    EXPECT_EQ(e.x, 5.4f);
    EXPECT_TRUE(e.shots(2).active);
}

}  // namespace
