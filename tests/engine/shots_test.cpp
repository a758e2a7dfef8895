#include <gtest/gtest.h>

#include "arena.h"

namespace {

using namespace engine;
using enginetest::Arena;

struct Outcome {
    int cell;  // the code the cell holds afterwards
    bool active, hit, burst;
};
constexpr Outcome Fly(int code) {
    return {code, true, false, false};
}
constexpr Outcome Stop(int code) {
    return {code, false, false, true};
}  // wall stays
constexpr Outcome Break(int code) {
    return {code, false, true, true};
}  // changed, stops
constexpr Outcome Through(int code) {
    return {code, true, true, false};
}  // changed, on
constexpr Outcome Ruin{BaseRuin, false, true, false};

// One shot of power 0..4 reaching a cell of every code.
const Outcome kShotVsCell[16][5] = {
    /* 0 Empty    */ {Fly(0), Fly(0), Fly(0), Fly(0), Fly(0)},
    /* 1 Cover    */ {Fly(1), Fly(1), Fly(1), Through(0), Through(0)},
    /* 2 Deep     */ {Fly(2), Fly(2), Fly(2), Fly(2), Fly(2)},
    /* 3 Armoured */ {Stop(3), Stop(3), Break(0), Break(0), Through(0)},
    /* 4 Brick    */ {Break(5), Break(5), Break(0), Break(0), Through(0)},
    /* 5 Brick2   */ {Break(6), Break(6), Break(0), Break(0), Through(0)},
    /* 6 Brick3   */ {Break(10), Break(10), Break(0), Break(0), Through(0)},
    /* 7 Solid    */ {Stop(7), Stop(7), Stop(7), Stop(7), Stop(7)},
    /* 8 Base     */ {Ruin, Ruin, Ruin, Ruin, Ruin},
    /* 9 BaseRuin */ {Fly(9), Fly(9), Fly(9), Fly(9), Fly(9)},
    /* 10 Brick4  */ {Break(0), Break(0), Break(0), Break(0), Through(0)},
    /* 11         */ {Fly(11), Fly(11), Fly(11), Fly(11), Fly(11)},
    /* 12         */ {Fly(12), Fly(12), Fly(12), Fly(12), Fly(12)},
    /* 13         */ {Fly(13), Fly(13), Fly(13), Fly(13), Fly(13)},
    /* 14         */ {Fly(14), Fly(14), Fly(14), Fly(14), Fly(14)},
    /* 15         */ {Fly(15), Fly(15), Fly(15), Fly(15), Fly(15)},
};

TEST(Shots, ShotAgainstEveryCellCodeAndPower) {
    for (int code = 0; code <= 15; ++code) {
        for (int power = 0; power <= 4; ++power) {
            Arena a;
            Tank& t = a.Place(0, 2, 5, DirRight);
            t.Power = power;
            a.b.Grid(7, 5) = static_cast<std::int16_t>(code);
            Shot& s = a.Fly(0, 1, 6.9f, 5.5f, DirRight);
            s.CellX = s.CellY = -5;
            a.b.UpdateTank(0);

            const Outcome& want = kShotVsCell[code][power];
            const std::string where =
                "code " + std::to_string(code) + " power " + std::to_string(power);
            EXPECT_EQ(a.b.Grid(7, 5), want.cell) << where;
            EXPECT_EQ(s.Active, want.active) << where;
            EXPECT_EQ(s.Hit, want.hit) << where;
            EXPECT_EQ(s.Burst, want.burst) << where;
            EXPECT_FLOAT_EQ(s.X, 7.2f) << where;
            if (want.hit || want.burst || code == Base) {
                EXPECT_EQ(s.CellX, 7) << where;
                EXPECT_EQ(s.CellY, 5) << where;
            }
            const bool base = code == Base;
            EXPECT_EQ(a.b.GameOver, base) << where;
            EXPECT_EQ(a.screen.timer_stops, base ? 1 : 0) << where;
        }
    }
}

TEST(Shots, WeakShotsWearBrickDownInFourHits) {
    Arena a;
    Tank& t = a.Place(0, 2, 5, DirRight);
    a.b.Grid(7, 5) = Brick;
    for (int want : {Brick2, Brick3, Brick4, Empty}) {
        Shot& s = a.Fly(0, 1, 6.9f, 5.5f, DirRight);
        a.b.UpdateTank(0);
        EXPECT_EQ(a.b.Grid(7, 5), want);
        EXPECT_FALSE(s.Active);
        EXPECT_TRUE(s.Hit);
        EXPECT_TRUE(s.Burst);
    }
    // The flags live for one tick: the next flight step clears them.
    a.b.UpdateTank(0);
    EXPECT_FALSE(t.Shot(1).Hit);
    EXPECT_FALSE(t.Shot(1).Burst);
}

TEST(Shots, FiringStartsAtTheCentreAndRespectsInterval) {
    Arena a;
    Tank& t = a.Place(0, 4, 6, DirUp);
    t.MaxShots = 3;
    t.Fire = true;
    a.b.UpdateTank(0);
    EXPECT_TRUE(t.Shot(1).Active);
    EXPECT_FLOAT_EQ(t.Shot(1).X, 4.5f);
    EXPECT_FLOAT_EQ(t.Shot(1).Y, 6.5f - 0.3f) << "a new shot flies in the tick it is fired";
    EXPECT_EQ(t.Shot(1).Dir, DirUp);
    EXPECT_EQ(t.LastShot, 1000.0);

    a.clock.advance(0.125);
    a.b.UpdateTank(0);
    EXPECT_FALSE(t.Shot(2).Active) << "0.2 s must pass between shots";
    a.clock.advance(0.125);
    a.b.UpdateTank(0);
    EXPECT_TRUE(t.Shot(2).Active);
    EXPECT_FALSE(t.Shot(3).Active) << "one shot per tick";
}

TEST(Shots, SlotsAboveMaxShotsAreNotTouched) {
    Arena a;
    Tank& t = a.Place(0, 4, 6, DirUp);
    t.MaxShots = 1;
    Shot& beyond = a.Fly(0, 2, 4.5f, 3.5f, DirUp);
    beyond.Hit = true;
    a.b.UpdateTank(0);
    EXPECT_EQ(beyond.Y, 3.5f);
    EXPECT_TRUE(beyond.Hit);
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
        a.Place(0, 20, 15);
        Tank& e = a.Place(1, 10, 5);
        Shot& s = a.Fly(0, 1, c.x, c.y, DirRight);
        a.b.ResolveHits();
        EXPECT_EQ(e.Alive, !c.hits) << c.x << "," << c.y;
        EXPECT_EQ(s.Active, !c.hits) << c.x << "," << c.y;
    }
}

TEST(Hits, CrossingLayerAbsorbsAWeakHit) {
    Arena a;
    Tank& p = a.Place(0, 20, 15);
    p.Power = 1;
    Tank& e = a.Place(1, 10, 5);
    e.CanCross = 1;
    Shot& s = a.Fly(0, 1, 10.5f, 5.5f, DirUp);
    a.b.ResolveHits();
    EXPECT_TRUE(e.Alive);
    EXPECT_EQ(e.CanCross, 0);
    EXPECT_EQ(e.Armour, 1);
    EXPECT_FALSE(s.Active);
    EXPECT_TRUE(s.Burst);
    EXPECT_EQ(a.screen.bonus_places, 0);

    a.Fly(0, 1, 10.5f, 5.5f, DirUp);
    a.b.ResolveHits();
    EXPECT_FALSE(e.Alive);
    EXPECT_EQ(e.ExplStage, 6);
    EXPECT_EQ(a.screen.bonus_places, 1) << "a destroyed enemy places a bonus";
}

TEST(Hits, ShieldHoldsExceptAgainstPowerFour) {
    struct Case {
        int power;
        bool destroyed;
        bool shot_flies_on;
    } cases[] = {{0, false, false}, {1, false, false}, {3, false, false}, {4, true, true}};
    for (const auto& c : cases) {
        Arena a;
        Tank& p = a.Place(0, 10, 5);
        p.Shielded = true;
        p.Armour = 2;
        p.Lives = 2;
        Tank& e = a.Place(1, 3, 3);
        e.Power = c.power;
        Shot& s = a.Fly(1, 1, 10.5f, 5.5f, DirDown);
        a.b.ResolveHits();
        EXPECT_EQ(p.Alive, !c.destroyed) << c.power;
        EXPECT_EQ(p.Armour, c.destroyed ? 0 : 2) << c.power;
        EXPECT_EQ(p.Lives, c.destroyed ? 1 : 2) << c.power;
        EXPECT_EQ(s.Active, c.shot_flies_on) << c.power;
        EXPECT_EQ(a.screen.bonus_places, 0) << "a destroyed player places no bonus";
    }
}

TEST(Hits, StrongShotTakesTwoArmourAndImpactLandsOnTheTargetCell) {
    Arena a;
    Tank& p = a.Place(0, 20, 15);
    p.Power = 2;
    Tank& e = a.Place(1, 10, 5);
    e.Armour = 3;
    e.X = 10.5f;  // half-way between cells: rounds to the even one
    Shot& s = a.Fly(0, 1, 11.0f, 5.5f, DirRight);
    a.b.ResolveHits();
    EXPECT_EQ(e.Armour, 1);
    EXPECT_TRUE(e.Alive);
    EXPECT_EQ(s.CellX, 10);
    EXPECT_EQ(s.CellY, 5);
}

TEST(Hits, TwoShotsInOneEnemyInOneTick) {
    struct Case {
        int armour;
        int armour_after;
        bool second_active;
    } cases[] = {{1, 0, true}, {3, 1, false}};
    for (const auto& c : cases) {
        Arena a;
        Tank& p = a.Place(0, 20, 15);
        p.MaxShots = 2;
        Tank& e = a.Place(1, 10, 5);
        e.Armour = c.armour;
        Shot& s1 = a.Fly(0, 1, 10.2f, 5.5f, DirRight);
        Shot& s2 = a.Fly(0, 2, 10.8f, 5.5f, DirRight);
        a.b.ResolveHits();
        EXPECT_FALSE(s1.Active);
        EXPECT_EQ(s2.Active, c.second_active) << "the second applies only to a live enemy";
        EXPECT_EQ(e.Armour, c.armour_after);
        EXPECT_EQ(a.screen.bonus_places, c.armour_after < 1 ? 1 : 0);
    }
}

TEST(Hits, PowerFourShotGoesThroughTanksAndWalls) {
    Arena a(2);
    Tank& p = a.Place(0, 2, 5, DirRight);
    p.Power = 4;
    p.ShotSpeed = 0.6f;
    a.Place(1, 5, 5);
    a.Place(2, 8, 5);
    a.b.Grid(7, 5) = Armoured;
    a.b.Grid(11, 5) = Solid;
    Shot& s = a.Fly(0, 1, 3.0f, 5.5f, DirRight);
    for (int i = 0; i < 20 && s.Active; ++i) {
        a.b.UpdateTank(0);
        a.b.ResolveHits();
    }
    EXPECT_FALSE(a.b.Tnk(1).Alive);
    EXPECT_FALSE(a.b.Tnk(2).Alive);
    EXPECT_EQ(a.b.Grid(7, 5), Empty);
    EXPECT_EQ(a.screen.bonus_places, 2);
    EXPECT_FALSE(s.Active);
    EXPECT_EQ(s.CellX, 11) << "only the solid wall stopped it";
}

TEST(Hits, NoShotHurtsItsOwnSide) {
    Arena a(2, -1);
    a.Place(0, 10, 5);
    Tank& p2 = a.Place(-1, 12, 5);
    a.Fly(0, 1, 12.5f, 5.5f, DirRight);
    a.Place(1, 3, 3);
    Tank& e2 = a.Place(2, 6, 6);
    a.Fly(1, 1, 6.5f, 6.5f, DirRight);
    a.b.ResolveHits();
    EXPECT_TRUE(p2.Alive);
    EXPECT_TRUE(e2.Alive);
}

// A shot into the base ends the game whichever side fired it, and that tick draws only the
// ruined base and the text.
TEST(Hits, BaseHitEndsTheGameFromEitherSide) {
    for (int shooter : {0, 1}) {
        Arena a;
        a.b.StopMode = 1;  // the enemy neither chooses nor fires; its shot flies on
        a.b.StopStart = a.clock.now();
        a.Place(0, 5, 10);
        Tank& e = a.Place(1, 0, 3);  // in the base column: fires without a draw
        (void)e;
        a.Fly(shooter, 1, 0.5f, 19.9f, DirDown);
        a.b.Timer1_Timer();
        EXPECT_TRUE(a.b.GameOver) << shooter;
        EXPECT_EQ(a.b.Grid(0, 20), BaseRuin) << shooter;
        EXPECT_EQ(a.screen.timer_stops, 1) << shooter;
        EXPECT_EQ(a.screen.bonus_checks, 0) << "nothing else is drawn in the game-over tick";
    }
}

}  // namespace

namespace {

using namespace engine;
using enginetest::Arena;

// A hand-made map may leave its border ring open: nothing then leaves the grid.
TEST(OpenBorder, ShotsEndAtTheRingAndTanksStayInIt) {
    Arena a;
    a.b.Grid(-1, 5) = Empty;
    Tank& t = a.Place(0, 0, 5, DirLeft);
    t.WantDir = DirLeft;
    for (int i = 0; i < 30; ++i) a.b.UpdateTank(0);
    EXPECT_EQ(t.X, -1.0f) << "into the open ring cell and no further";

    Shot& s = a.Fly(0, 1, -0.8f, 5.5f, DirLeft);
    a.b.UpdateTank(0);
    EXPECT_FALSE(s.Active);
    EXPECT_TRUE(s.Burst);
    EXPECT_EQ(s.CellX, -1);
    EXPECT_EQ(s.X, -1.0f);
    EXPECT_EQ(a.b.Grid(-1, 5), Empty);
}

}  // namespace
