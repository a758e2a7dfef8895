#include <gtest/gtest.h>

#include "arena.h"

namespace {

using namespace engine;
using enginetest::Arena;

struct Outcome {
    int cell;  // the code the cell holds afterwards
    bool active, hit, burst;
};
constexpr Outcome flies(int code) {
    return {code, true, false, false};
}
constexpr Outcome stops(int code) {
    return {code, false, false, true};
}  // wall stays
constexpr Outcome breaks(int code) {
    return {code, false, true, true};
}  // changed, stops
constexpr Outcome goes_through(int code) {
    return {code, true, true, false};
}  // changed, on
constexpr Outcome Ruin{BaseRuin, false, true, false};

// One shot of power 0..4 reaching a cell of every code.
const Outcome kShotVsCell[16][5] = {
    /* 0 Empty    */ {flies(0), flies(0), flies(0), flies(0), flies(0)},
    /* 1 Cover    */ {flies(1), flies(1), flies(1), goes_through(0), goes_through(0)},
    /* 2 Deep     */ {flies(2), flies(2), flies(2), flies(2), flies(2)},
    /* 3 Armoured */ {stops(3), stops(3), breaks(0), breaks(0), goes_through(0)},
    /* 4 Brick    */ {breaks(5), breaks(5), breaks(0), breaks(0), goes_through(0)},
    /* 5 Brick2   */ {breaks(6), breaks(6), breaks(0), breaks(0), goes_through(0)},
    /* 6 Brick3   */ {breaks(10), breaks(10), breaks(0), breaks(0), goes_through(0)},
    /* 7 Solid    */ {stops(7), stops(7), stops(7), stops(7), stops(7)},
    /* 8 Base     */ {Ruin, Ruin, Ruin, Ruin, Ruin},
    /* 9 BaseRuin */ {flies(9), flies(9), flies(9), flies(9), flies(9)},
    /* 10 Brick4  */ {breaks(0), breaks(0), breaks(0), breaks(0), goes_through(0)},
    /* 11         */ {flies(11), flies(11), flies(11), flies(11), flies(11)},
    /* 12         */ {flies(12), flies(12), flies(12), flies(12), flies(12)},
    /* 13         */ {flies(13), flies(13), flies(13), flies(13), flies(13)},
    /* 14         */ {flies(14), flies(14), flies(14), flies(14), flies(14)},
    /* 15         */ {flies(15), flies(15), flies(15), flies(15), flies(15)},
};

TEST(Shots, ShotAgainstEveryCellCodeAndPower) {
    for (int code = 0; code <= 15; ++code) {
        for (int power = 0; power <= 4; ++power) {
            Arena a;
            Tank& t = a.place(0, 2, 5, DirRight);
            t.power = power;
            a.w.grid(7, 5) = static_cast<std::int16_t>(code);
            Shot& s = a.fly(0, 1, 6.9f, 5.5f, DirRight);
            s.cell_x = s.cell_y = -5;
            a.inner.update_tank(0);

            const Outcome& want = kShotVsCell[code][power];
            const std::string where =
                "code " + std::to_string(code) + " power " + std::to_string(power);
            EXPECT_EQ(a.w.grid(7, 5), want.cell) << where;
            EXPECT_EQ(s.active, want.active) << where;
            EXPECT_EQ(s.hit, want.hit) << where;
            EXPECT_EQ(s.burst, want.burst) << where;
            EXPECT_FLOAT_EQ(s.x, 7.2f) << where;
            if (want.hit || want.burst || code == Base) {
                EXPECT_EQ(s.cell_x, 7) << where;
                EXPECT_EQ(s.cell_y, 5) << where;
            }
            const bool base = code == Base;
            EXPECT_EQ(a.w.game_over, base) << where;
            EXPECT_EQ(a.screen.timer_stops, base ? 1 : 0) << where;
        }
    }
}

TEST(Shots, WeakShotsWearBrickDownInFourHits) {
    Arena a;
    Tank& t = a.place(0, 2, 5, DirRight);
    a.w.grid(7, 5) = Brick;
    for (int want : {Brick2, Brick3, Brick4, Empty}) {
        Shot& s = a.fly(0, 1, 6.9f, 5.5f, DirRight);
        a.inner.update_tank(0);
        EXPECT_EQ(a.w.grid(7, 5), want);
        EXPECT_FALSE(s.active);
        EXPECT_TRUE(s.hit);
        EXPECT_TRUE(s.burst);
    }
    // The flags live for one tick: the next flight step clears them.
    a.inner.update_tank(0);
    EXPECT_FALSE(t.shots(1).hit);
    EXPECT_FALSE(t.shots(1).burst);
}

TEST(Shots, FiringStartsAtTheCentreAndRespectsInterval) {
    Arena a;
    Tank& t = a.place(0, 4, 6, DirUp);
    t.max_shots = 3;
    t.fire = true;
    a.inner.update_tank(0);
    EXPECT_TRUE(t.shots(1).active);
    EXPECT_FLOAT_EQ(t.shots(1).x, 4.5f);
    EXPECT_FLOAT_EQ(t.shots(1).y, 6.5f - 0.3f) << "a new shot flies in the tick it is fired";
    EXPECT_EQ(t.shots(1).dir, DirUp);
    EXPECT_EQ(t.last_shot, 1000.0);

    a.clock.advance(0.125);
    a.inner.update_tank(0);
    EXPECT_FALSE(t.shots(2).active) << "0.2 s must pass between shots";
    a.clock.advance(0.125);
    a.inner.update_tank(0);
    EXPECT_TRUE(t.shots(2).active);
    EXPECT_FALSE(t.shots(3).active) << "one shot per tick";
}

TEST(Shots, ASecondShotNeedsMoreThanTwoTenthsOfASecond) {
    struct Case {
        double after;  // seconds since the first shot
        bool fires;
    } cases[] = {{0.19, false}, {0.21, true}};
    for (const auto& c : cases) {
        Arena a;
        Tank& t = a.place(0, 4, 6, DirUp);
        t.max_shots = 2;
        t.fire = true;
        a.inner.update_tank(0);
        ASSERT_TRUE(t.shots(1).active);
        a.clock.advance(c.after);
        a.inner.update_tank(0);
        EXPECT_EQ(t.shots(2).active, c.fires) << c.after << " s after the first";
    }
}

TEST(Shots, SlotsAboveTheShotCountAreNotTouched) {
    Arena a;
    Tank& t = a.place(0, 4, 6, DirUp);
    t.max_shots = 1;
    Shot& beyond = a.fly(0, 2, 4.5f, 3.5f, DirUp);
    beyond.hit = true;
    a.inner.update_tank(0);
    EXPECT_EQ(beyond.y, 3.5f);
    EXPECT_TRUE(beyond.hit);
}

// Whether a player shot at (x, y) hits an enemy standing on (10, 5).
TEST(Hits, ShotOnTheEdgeOfASquareHits) {
    struct Case {
        float x, y;
        bool hits;
    } cases[] = {
        {10.0f, 5.5f, true}, {11.0f, 5.5f, true},  {10.5f, 5.0f, true},  {10.5f, 6.0f, true},
        {9.9f, 5.5f, false}, {11.1f, 5.5f, false}, {10.5f, 4.9f, false}, {10.5f, 6.1f, false},
    };
    for (const auto& c : cases) {
        Arena a;
        a.place(0, 20, 15);
        Tank& e = a.place(1, 10, 5);
        Shot& s = a.fly(0, 1, c.x, c.y, DirRight);
        if (c.hits) {
            a.rnd.push(0.5f);  // the bonus the destroyed enemy leaves
            a.rnd.push(0.5f);
        }
        a.inner.resolve_hits();
        EXPECT_EQ(e.alive, !c.hits) << c.x << "," << c.y;
        EXPECT_EQ(s.active, !c.hits) << c.x << "," << c.y;
    }
}

TEST(Hits, CrossingLayerAbsorbsAWeakHit) {
    Arena a;
    Tank& p = a.place(0, 20, 15);
    p.power = 1;
    Tank& e = a.place(1, 10, 5);
    e.can_cross = 1;
    Shot& s = a.fly(0, 1, 10.5f, 5.5f, DirUp);
    a.inner.resolve_hits();
    EXPECT_TRUE(e.alive);
    EXPECT_EQ(e.can_cross, 0);
    EXPECT_EQ(e.armour, 1);
    EXPECT_FALSE(s.active);
    EXPECT_TRUE(s.burst);
    EXPECT_FALSE(a.w.bonus_on) << "an enemy still alive leaves no bonus";

    a.fly(0, 1, 10.5f, 5.5f, DirUp);
    a.rnd.push(0.5f);  // the bonus cell: (12, 10)
    a.rnd.push(0.5f);
    a.inner.resolve_hits();
    EXPECT_FALSE(e.alive);
    EXPECT_EQ(e.explosion_stage, 6);
    EXPECT_TRUE(a.w.bonus_on) << "a destroyed enemy places a bonus";
    EXPECT_EQ(a.w.bonus_x, 12);
    EXPECT_EQ(a.w.bonus_y, 10);
    EXPECT_EQ(a.rnd.remaining(), 0u);
}

TEST(Hits, ShieldHoldsExceptAgainstPowerFour) {
    // A shield keeps the armour and the crossing layer over it.
    struct Case {
        int power;
        bool crossing;
        bool destroyed;
        bool shot_flies_on;
    } cases[] = {{0, false, false, false}, {1, false, false, false}, {3, false, false, false},
                 {4, false, true, true},   {0, true, false, false},  {1, true, false, false},
                 {3, true, false, false},  {4, true, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "power " << c.power << " crossing " << c.crossing);
        Arena a;
        Tank& p = a.place(0, 10, 5);
        p.shielded = true;
        p.armour = 2;
        p.lives = 2;
        p.can_cross = c.crossing ? 1 : 0;
        Tank& e = a.place(1, 3, 3);
        e.power = c.power;
        Shot& s = a.fly(1, 1, 10.5f, 5.5f, DirDown);
        a.inner.resolve_hits();
        EXPECT_EQ(p.alive, !c.destroyed);
        EXPECT_EQ(p.armour, c.destroyed ? 0 : 2);
        EXPECT_EQ(p.lives, c.destroyed ? 1 : 2);
        EXPECT_EQ(p.can_cross, c.crossing ? 1 : 0) << "the crossing layer is kept";
        EXPECT_EQ(s.active, c.shot_flies_on);
        EXPECT_FALSE(a.w.bonus_on) << "a destroyed player places no bonus";
    }
}

TEST(Hits, StrongShotTakesTwoArmourAndImpactLandsOnTheTargetCell) {
    Arena a;
    Tank& p = a.place(0, 20, 15);
    p.power = 2;
    Tank& e = a.place(1, 10, 5);
    e.armour = 3;
    e.x = 10.5f;  // half-way between cells: rounds to the even one
    Shot& s = a.fly(0, 1, 11.0f, 5.5f, DirRight);
    a.inner.resolve_hits();
    EXPECT_EQ(e.armour, 1);
    EXPECT_TRUE(e.alive);
    EXPECT_EQ(s.cell_x, 10);
    EXPECT_EQ(s.cell_y, 5);
}

TEST(Hits, TwoShotsInOneEnemyInOneTick) {
    struct Case {
        int armour;
        int armour_after;
        bool second_active;
    } cases[] = {{1, 0, true}, {3, 1, false}};
    for (const auto& c : cases) {
        Arena a;
        Tank& p = a.place(0, 20, 15);
        p.max_shots = 2;
        Tank& e = a.place(1, 10, 5);
        e.armour = c.armour;
        Shot& s1 = a.fly(0, 1, 10.2f, 5.5f, DirRight);
        Shot& s2 = a.fly(0, 2, 10.8f, 5.5f, DirRight);
        const bool destroyed = c.armour_after < 1;
        if (destroyed) {
            a.rnd.push(0.5f);  // one bonus, on (12, 10); a second would run out of draws
            a.rnd.push(0.5f);
        }
        a.inner.resolve_hits();
        EXPECT_FALSE(s1.active);
        EXPECT_EQ(s2.active, c.second_active) << "the second applies only to a live enemy";
        EXPECT_EQ(e.armour, c.armour_after);
        EXPECT_EQ(a.w.bonus_on, destroyed);
        EXPECT_EQ(a.rnd.remaining(), 0u);
    }
}

TEST(Hits, PowerFourShotGoesThroughTanksAndWalls) {
    Arena a(2);
    Tank& p = a.place(0, 2, 5, DirRight);
    p.power = 4;
    p.shot_speed = 0.6f;
    a.place(1, 5, 5);
    a.place(2, 8, 5);
    a.w.grid(7, 5) = Armoured;
    a.w.grid(11, 5) = Solid;
    Shot& s = a.fly(0, 1, 3.0f, 5.5f, DirRight);
    for (float r : {0.1f, 0.1f, 0.9f, 0.9f}) a.rnd.push(r);  // bonuses on (2, 2), (22, 18)
    for (int i = 0; i < 20 && s.active; ++i) {
        a.inner.update_tank(0);
        a.inner.resolve_hits();
    }
    EXPECT_FALSE(a.w.tanks(1).alive);
    EXPECT_FALSE(a.w.tanks(2).alive);
    EXPECT_EQ(a.w.grid(7, 5), Empty);
    EXPECT_EQ(a.rnd.remaining(), 0u) << "one bonus for each enemy";
    EXPECT_TRUE(a.w.bonus_on);
    EXPECT_EQ(a.w.bonus_x, 22) << "the second bonus takes the place of the first";
    EXPECT_EQ(a.w.bonus_y, 18);
    EXPECT_FALSE(s.active);
    EXPECT_EQ(s.cell_x, 11) << "only the solid wall stopped it";
}

TEST(Hits, NoShotHurtsItsOwnSide) {
    Arena a(2, -1);
    a.place(0, 10, 5);
    Tank& p2 = a.place(-1, 12, 5);
    a.fly(0, 1, 12.5f, 5.5f, DirRight);
    a.place(1, 3, 3);
    Tank& e2 = a.place(2, 6, 6);
    a.fly(1, 1, 6.5f, 6.5f, DirRight);
    a.inner.resolve_hits();
    EXPECT_TRUE(p2.alive);
    EXPECT_TRUE(e2.alive);
}

// A shot into the base ends the game whichever side fired it, and that tick draws only the
// ruined base and the text: a player on the bonus does not take it.
TEST(Hits, BaseHitEndsTheGameFromEitherSide) {
    for (int shooter : {0, 1}) {
        Arena a;
        a.w.freeze_mode = 1;  // the enemy neither chooses nor fires; its shot flies on
        a.w.freeze_start = a.clock.now();
        a.place(0, 5, 10);
        a.w.bonus_on = true;
        a.w.bonus_x = 5;
        a.w.bonus_y = 10;
        Tank& e = a.place(1, 0, 3);  // in the base column: fires without a draw
        (void)e;
        a.fly(shooter, 1, 0.5f, 19.9f, DirDown);
        a.b.tick();
        EXPECT_TRUE(a.w.game_over) << shooter;
        EXPECT_EQ(a.w.grid(0, 20), BaseRuin) << shooter;
        EXPECT_EQ(a.screen.timer_stops, 1) << shooter;
        EXPECT_TRUE(a.w.bonus_on) << "nothing else happens in the game-over tick";
        EXPECT_EQ(a.w.tanks(0).cash, 0);
        EXPECT_TRUE(a.screen.cash_changes.empty());
    }
}

}  // namespace

namespace {

using namespace engine;
using enginetest::Arena;

// A hand-made map may leave its border ring open: nothing then leaves the grid.
TEST(OpenBorder, ShotsEndAtTheRingAndTanksStayInIt) {
    Arena a;
    a.w.grid(-1, 5) = Empty;
    Tank& t = a.place(0, 0, 5, DirLeft);
    t.wanted_dir = DirLeft;
    for (int i = 0; i < 30; ++i) a.inner.update_tank(0);
    EXPECT_EQ(t.x, -1.0f) << "into the open ring cell and no further";

    Shot& s = a.fly(0, 1, -0.8f, 5.5f, DirLeft);
    a.inner.update_tank(0);
    EXPECT_FALSE(s.active);
    EXPECT_TRUE(s.burst);
    EXPECT_EQ(s.cell_x, -1);
    EXPECT_EQ(s.x, -1.0f);
    EXPECT_EQ(a.w.grid(-1, 5), Empty);
}

// On every side a shot that flies past an open ring cell is pulled back onto it and bursts
// there; the ring cell stays open.
TEST(OpenBorder, AShotPastTheRingOnAnySideEndsOnIt) {
    const float w = static_cast<float>(FieldW), h = static_cast<float>(FieldH);
    struct Case {
        const char* side;
        int ring_x, ring_y;
        float x, y;
        int dir;
        float end_x, end_y;
    };
    const Case cases[] = {
        {"left", -1, 5, -0.8f, 5.5f, DirLeft, -1.0f, 5.5f},
        {"right", FieldW, 5, w + 0.8f, 5.5f, DirRight, w, 5.5f},
        {"top", 7, -1, 7.5f, -0.8f, DirUp, 7.5f, -1.0f},
        {"bottom", 7, FieldH, 7.5f, h + 0.8f, DirDown, 7.5f, h},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        Arena a;
        a.w.grid(c.ring_x, c.ring_y) = Empty;
        a.place(0, 10, 10, DirUp);
        Shot& s = a.fly(0, 1, c.x, c.y, c.dir);
        a.inner.update_tank(0);
        EXPECT_FALSE(s.active);
        EXPECT_TRUE(s.burst);
        EXPECT_EQ(s.cell_x, c.ring_x);
        EXPECT_EQ(s.cell_y, c.ring_y);
        EXPECT_EQ(s.x, c.end_x);
        EXPECT_EQ(s.y, c.end_y);
        EXPECT_EQ(a.w.grid(c.ring_x, c.ring_y), Empty);
    }
}

}  // namespace
