// The bonus: where it lands, who takes it, what taking it gives, and what it looks like.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "draw_arena.h"

namespace {

using namespace engine;
using namespace enginetest;

void put_bonus(Arena& a, int x, int y) {
    a.w.bonus_on = true;
    a.w.bonus_x = x;
    a.w.bonus_y = y;
}

TEST(Bonus, APlayerOverlappingTheCellTakesItForTenCash) {
    struct Case {
        float x, y;
        bool takes;
    } cases[] = {
        {5, 5, true},  {4.5f, 5, true}, {5.9f, 5, true}, {5, 4.1f, true},
        {4, 5, false}, {6, 5, false},   {5, 6, false},   {4.5f, 6, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        DrawArena a;
        a.b.set_sound_on(true);
        put_bonus(a, 5, 5);
        a.place(0, c.x, c.y).cash = 20;
        a.inner.check_bonus();
        EXPECT_EQ(a.w.bonus_on, !c.takes);
        EXPECT_EQ(a.w.tanks(0).cash, c.takes ? 30 : 20);
        const std::vector<CashChange> told =
            c.takes ? std::vector<CashChange>{{0, 30}} : std::vector<CashChange>{};
        EXPECT_EQ(a.screen.cash_changes, told);
        EXPECT_EQ(a.sound.last_played(), c.takes ? a.b.sound_files()[2] : "");
        // Taken, the cell shows its ground again; left, the bonus is drawn on it.
        EXPECT_EQ(a.kept(5.5f, 5.5f), c.takes ? kBack : kBonus);
    }
}

TEST(Bonus, AnEnemyOnItNeitherTakesNorHidesIt) {
    DrawArena a;
    a.place(0, 20, 5);
    a.place(1, 8, 8);
    put_bonus(a, 8, 8);
    EXPECT_EQ(a.b.tank_on_bonus(), 1);
    a.inner.check_bonus();
    EXPECT_TRUE(a.w.bonus_on);
    EXPECT_EQ(a.kept(8.5f, 8.5f), kBonus);
    EXPECT_TRUE(a.screen.cash_changes.empty());

    a.place(0, 8, 8);
    EXPECT_EQ(a.b.tank_on_bonus(), 0) << "players come first";
    a.inner.check_bonus();
    EXPECT_FALSE(a.w.bonus_on);
    EXPECT_EQ(a.w.tanks(0).cash, 10);
    EXPECT_EQ(a.kept(8.5f, 8.5f), kBack) << "the bonus is painted over";

    a.w.tanks(0).alive = false;
    EXPECT_EQ(a.b.tank_on_bonus(), 1);
    a.w.tanks(1).alive = false;
    EXPECT_EQ(a.b.tank_on_bonus(), NoSlot);
}

// The bonus and the walls round the base find tanks the same way: live ones of the slots
// in play, players first.
TEST(TankAt, FindsTheFirstLiveTankOfTheSlotsInPlayOnTheCell) {
    struct Case {
        const char* what;
        int enemies, lowest;
        int slot;  // the one tank placed on (8, 8), besides player 1 far away
        bool alive;
        int found;
    } cases[] = {
        {"an enemy", 2, 0, 2, true, 2},
        {"an enemy of a slot not in play", 1, 0, 2, true, NoSlot},
        {"a dead enemy", 2, 0, 1, false, NoSlot},
        {"player 2 in a two-player game", 1, -1, -1, true, -1},
        {"player 2 in a one-player game", 1, 0, -1, true, NoSlot},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Arena a(c.enemies, c.lowest);
        a.place(c.slot, 7.5f, 8).alive = c.alive;
        EXPECT_EQ(a.b.tank_at(8, 8), c.found);
        EXPECT_EQ(a.b.tank_at(7, 8), c.found);
        EXPECT_EQ(a.b.tank_at(9, 8), NoSlot);
        EXPECT_EQ(a.b.tank_on_cell(8, 8), c.found != NoSlot);
        put_bonus(a, 8, 8);
        EXPECT_EQ(a.b.tank_on_bonus(), c.found);
        EXPECT_EQ(a.b.tank_at(22, 19), 0);
    }
}

TEST(Bonus, WithBothPlayersOnItPlayerTwoTakesItWithTheSoundWhenSoundIsOn) {
    for (bool sound : {true, false}) {
        SCOPED_TRACE(sound);
        Arena a(1, -1);
        a.b.set_sound_on(sound);
        a.b.set_sound_files({"impact.wav", "destroyed.wav", "bonus.wav"});
        a.sound.set_file("impact.wav");
        a.place(0, 6, 6).cash = 0;
        a.place(-1, 6, 6).cash = 25;
        put_bonus(a, 6, 6);
        a.inner.check_bonus();
        EXPECT_EQ(a.w.tanks(-1).cash, 35);
        EXPECT_EQ(a.w.tanks(0).cash, 0);
        EXPECT_EQ(a.screen.cash_changes, (std::vector<CashChange>{{-1, 35}}));
        EXPECT_EQ(a.sound.file_name(), sound ? "bonus.wav" : "impact.wav");
        EXPECT_EQ(a.sound.plays(), sound ? 1 : 0);
    }
}

TEST(Bonus, WithoutASoundPlayerItIsTakenInSilence) {
    platform::FakeClock clock;
    platform::ScriptedRandom rnd;
    RecordingScreen screen;
    Battle b(clock, rnd, screen);
    b.set_sound_on(true);
    place_tank(b, 0, 3, 3, DirUp, EasyStats);
    world_of(b).bonus_on = true;
    world_of(b).bonus_x = world_of(b).bonus_y = 3;
    BattleInternals(b).check_bonus();
    EXPECT_FALSE(world_of(b).bonus_on);
    EXPECT_EQ(world_of(b).tanks(0).cash, 10);
}

TEST(Bonus, ANewBonusErasesTheOldOneAndLandsOnEmptyGround) {
    DrawArena a;
    a.w.grid(2, 2) = Armoured;
    put_bonus(a, 3, 3);
    a.inner.check_bonus();
    ASSERT_EQ(a.kept(3.5f, 3.5f), kBonus);
    struct Draw {
        float rx, ry;
        int x, y;
    } draws[] = {
        {0.1f, 0.1f, 2, 2},      // 2.5 and 2.1: the armour, so the search goes on
        {0.99f, 0.99f, 24, 20},  // the bottom-right cell
    };
    for (const Draw& d : draws) {
        a.rnd.push(d.rx);
        a.rnd.push(d.ry);
    }
    a.inner.place_bonus();
    EXPECT_TRUE(a.w.bonus_on);
    EXPECT_EQ(a.w.bonus_x, 24);
    EXPECT_EQ(a.w.bonus_y, 20);
    EXPECT_EQ(a.rnd.remaining(), 0u);
    EXPECT_EQ(a.kept(3.5f, 3.5f), kBack) << "the old bonus is gone";
    a.inner.check_bonus();
    EXPECT_EQ(a.kept(24.5f, 20.5f), kBonus);

    // A draw at the very top of the range still lands on the field.
    a.rnd.push(1.0f);
    a.rnd.push(1.0f);
    a.inner.place_bonus();
    EXPECT_EQ(a.w.bonus_x, FieldW - 1);
    EXPECT_EQ(a.w.bonus_y, FieldH - 1);
}

// A wall raised round the base on the bonus cell (the fortification, or the brick it turns
// into) moves the bonus to other empty ground, where a player can take it.
TEST(Bonus, AWallRaisedOnTheBonusMovesItToEmptyGround) {
    for (const int code : {Armoured, Brick}) {
        SCOPED_TRACE(code);
        DrawArena a;
        put_bonus(a, 1, 19);  // beside the base at (0, 20)
        a.inner.check_bonus();
        ASSERT_EQ(a.kept(1.5f, 19.5f), kBonus);
        a.rnd.push(0.22f);  // (5, 5)
        a.rnd.push(0.27f);
        a.inner.set_base_walls(code);
        EXPECT_EQ(a.w.grid(1, 19), code);
        EXPECT_TRUE(a.w.bonus_on);
        EXPECT_EQ(a.w.bonus_x, 5);
        EXPECT_EQ(a.w.bonus_y, 5);
        a.inner.check_bonus();
        EXPECT_EQ(a.kept(1.5f, 19.5f), tile_colour(code - 1)) << "the wall, no bonus over it";
        EXPECT_EQ(a.kept(5.5f, 5.5f), kBonus);
        const int cash = a.w.tanks(0).cash;
        a.place(0, 5, 5);
        a.inner.check_bonus();
        EXPECT_EQ(a.w.tanks(0).cash, cash + 10) << "taken";
    }
}

TEST(Bonus, AFieldWithoutEmptyGroundGetsNone) {
    DrawArena a;
    for (int x = 0; x < FieldW; ++x)
        for (int y = 0; y < FieldH; ++y) a.w.grid(x, y) = Brick;
    put_bonus(a, 4, 4);
    a.inner.place_bonus();  // an empty script: any draw would throw
    EXPECT_FALSE(a.w.bonus_on);
    EXPECT_EQ(a.kept(4.5f, 4.5f), tile_colour(Brick - 1)) << "the old bonus cell shows its brick";
}

// The bonus lands only on empty ground joined to a player's start over ground a tank drives
// on or brick a weak gun wears away: a cell walled in by anything else is passed over.
TEST(Bonus, LandsOnlyWhereAPlayerCanDriveOrShootAWayTo) {
    struct Case {
        const char* what;
        int wall;
        bool lands;
    } cases[] = {
        {"brick", Brick, true},
        {"brick shot twice", Brick3, true},
        {"brick nearly gone", Brick4, true},
        {"cover", Cover, true},
        {"armour", Armoured, false},
        {"deep ground", Deep, false},
        {"solid wall", Solid, false},
        {"the ruined base", BaseRuin, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Arena a;
        // The pocket (10, 10), walled in on its four sides.
        const std::pair<int, int> walls[] = {{9, 10}, {11, 10}, {10, 9}, {10, 11}};
        for (const auto& [x, y] : walls) a.w.grid(x, y) = static_cast<std::int16_t>(c.wall);
        for (float r : {0.42f, 0.5f, 0.99f, 0.99f}) a.rnd.push(r);  // (10, 10), then (24, 20)
        a.inner.place_bonus();
        EXPECT_TRUE(a.w.bonus_on);
        EXPECT_EQ(a.w.bonus_x, c.lands ? 10 : 24);
        EXPECT_EQ(a.w.bonus_y, c.lands ? 10 : 20);
        EXPECT_EQ(a.rnd.remaining(), c.lands ? 2u : 0u);
    }
}

TEST(Bonus, CountsTheStartsOfThePlayersInPlayOnly) {
    for (int lowest : {0, -1}) {
        SCOPED_TRACE(lowest);
        Arena a(1, lowest);
        // Player 2's start (23, 18) walled in by armour: only player 2 gets there.
        const std::pair<int, int> walls[] = {{22, 18}, {24, 18}, {23, 17}, {23, 19}};
        for (const auto& [x, y] : walls) a.w.grid(x, y) = Armoured;
        for (float r : {0.94f, 0.88f, 0.02f, 0.02f}) a.rnd.push(r);  // (23, 18), then (0, 0)
        a.inner.place_bonus();
        const bool two = lowest == -1;
        EXPECT_EQ(a.w.bonus_x, two ? 23 : 0);
        EXPECT_EQ(a.w.bonus_y, two ? 18 : 0);
    }
}

TEST(Bonus, AFieldWhoseEmptyGroundNoPlayerGetsToGetsNone) {
    Arena a;
    for (int x = 0; x < FieldW; ++x)
        for (int y = 0; y < FieldH; ++y) a.w.grid(x, y) = Deep;
    // Empty ground across the water from the start (22, 19), which stands on deep ground.
    for (int x = 0; x < 5; ++x) a.w.grid(x, 3) = Empty;
    put_bonus(a, 4, 4);
    a.inner.place_bonus();  // an empty script: any draw would throw
    EXPECT_FALSE(a.w.bonus_on);

    // Once the start is joined to it over brick, the bonus lands there.
    for (int y = 4; y <= 19; ++y) a.w.grid(2, y) = Brick;
    for (int x = 3; x <= 21; ++x) a.w.grid(x, 19) = Brick;
    for (float r : {0.02f, 0.16f}) a.rnd.push(r);  // (0, 3)
    a.inner.place_bonus();
    EXPECT_TRUE(a.w.bonus_on);
    EXPECT_EQ(a.w.bonus_x, 0);
    EXPECT_EQ(a.w.bonus_y, 3);
}

// In the tick: an enemy destroyed leaves a bonus that the player drives onto and takes.
TEST(Bonus, TheTickPlacesItWhenAnEnemyFallsAndAPlayerTakesIt) {
    DrawArena a;
    a.w.freeze_mode = 1;  // the enemy stands still
    a.w.freeze_start = a.clock.now();
    Tank& p = a.place(0, 6, 8, DirRight);
    p.power = 2;
    a.place(1, 8, 8);
    a.fly(0, 1, 8.1f, 8.5f, DirRight);
    // In line with the player, the enemy fires without a draw.
    a.rnd.push(0.22f);  // the bonus: 5.5 and 4.62, cell (5, 4)
    a.rnd.push(0.22f);
    a.tick();
    EXPECT_FALSE(a.w.tanks(1).alive);
    ASSERT_TRUE(a.w.bonus_on);
    EXPECT_EQ(a.w.bonus_x, 5);
    EXPECT_EQ(a.w.bonus_y, 4);
    EXPECT_EQ(a.seen(5.5f, 4.5f), kBonus);

    // The player drives left to (5, 8), then up towards the bonus.
    p.wanted_dir = DirLeft;
    int ticks = 0;
    while (a.w.bonus_on && ticks < 200) {
        if (p.x == 5.0f) p.wanted_dir = DirUp;
        a.tick();
        ++ticks;
    }
    EXPECT_FALSE(a.w.bonus_on);
    EXPECT_EQ(p.cash, 10);
    EXPECT_EQ(p.x, 5.0f);
    EXPECT_FLOAT_EQ(p.y, 4.9f) << "taken as soon as the square touches the cell";
    EXPECT_EQ(a.screen.cash_changes, (std::vector<CashChange>{{0, 10}}));
}

TEST(Bonus, GivenAGeneratorOfItsOwnTheBonusLeavesTheBattlesDrawsAlone) {
    Arena a;
    platform::ScriptedRandom own{0.5f, 0.5f};
    a.b.set_bonus_random(own);
    a.inner.place_bonus();  // the battle's script is empty: a draw from it would throw
    EXPECT_TRUE(a.w.bonus_on);
    EXPECT_EQ(a.w.bonus_x, 12);
    EXPECT_EQ(a.w.bonus_y, 10);
    EXPECT_EQ(own.remaining(), 0u);
}

}  // namespace
