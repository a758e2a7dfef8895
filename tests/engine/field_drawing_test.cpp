#include <gtest/gtest.h>

#include "draw_arena.h"

namespace {

using namespace engine;
using namespace enginetest;

TEST(FieldDrawing, AppearanceShowsFramesFiveToZeroTwiceEach) {
    DrawArena a;
    Tank& p = a.place(0, 5, 5);
    p.spawn_delay = 12;
    std::vector<Colour> seen;
    for (int i = 0; i < 13; ++i) {
        a.tick();
        seen.push_back(a.seen(5.5f, 5.5f));
    }
    const std::vector<Colour> want = {
        spawn_colour(5), spawn_colour(5), spawn_colour(4), spawn_colour(4), spawn_colour(3),
        spawn_colour(3), spawn_colour(2), spawn_colour(2), spawn_colour(1), spawn_colour(1),
        spawn_colour(0), spawn_colour(0), tank_colour(1)};  // armour 1, facing up
    EXPECT_EQ(seen, want);
}

TEST(FieldDrawing, CoverHidesAStandingTankWhoseAppearanceThenNeverEnds) {
    DrawArena a;
    a.w.grid(5, 5) = Cover;
    Tank& p = a.place(0, 5, 5);
    p.spawn_delay = 12;
    p.wanted_dir = DirUp;
    for (int i = 0; i < 20; ++i) a.tick();
    EXPECT_EQ(a.seen(5.5f, 5.5f), tile_colour(0));
    EXPECT_EQ(p.spawn_delay, 12);
    EXPECT_EQ(p.y, 5.0f) << "it never becomes active";
}

TEST(FieldDrawing, DeepGroundLiesUnderAMovingTankAndIsRepaintedOnArrival) {
    DrawArena a;
    a.w.grid(5, 5) = Deep;
    a.b.draw_field();
    Tank& p = a.place(0, 5, 5, DirRight);
    p.can_cross = 1;  // drawn with its blue outline
    p.wanted_dir = DirRight;
    for (int i = 0; i < 3; ++i) a.tick();
    ASSERT_FLOAT_EQ(p.x, 5.3f);
    EXPECT_EQ(a.seen(5.1f, 5.5f), tile_colour(1)) << "the part it left shows deep ground";
    EXPECT_EQ(a.seen(5.6f, 5.5f), tank_colour(2)) << "armour 1 facing right";
    EXPECT_EQ(a.seen(5.3f, 5.3f), CrossingOutline);
    for (int i = 0; i < 7; ++i) a.tick();
    ASSERT_EQ(p.x, 6.0f);
    EXPECT_EQ(a.seen(5.5f, 5.5f), tile_colour(1));
    EXPECT_EQ(a.seen(6.5f, 5.5f), tank_colour(2));
}

// In the tick a step ends, the square erased where the tank was last drawn reaches a tenth of
// a cell into the cell it left: that cell's ground is drawn again over the strip.
TEST(FieldDrawing, TheArrivalTickRepaintsTheStripOfTheCellLeft) {
    struct Case {
        const char* what;
        int dir;
        int left_x, left_y;      // the cell the tank leaves, deep ground
        float strip_x, strip_y;  // a point of it that the last erase covers
    } cases[] = {
        {"right", DirRight, 5, 5, 5.95f, 5.5f},
        {"left", DirLeft, 5, 5, 5.02f, 5.5f},
        {"down", DirDown, 5, 5, 5.5f, 5.95f},
        {"up", DirUp, 5, 5, 5.5f, 5.02f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawArena a;
        a.w.grid(c.left_x, c.left_y) = Deep;
        a.b.draw_field();
        Tank& p = a.place(0, static_cast<float>(c.left_x), static_cast<float>(c.left_y), c.dir);
        p.wanted_dir = c.dir;
        for (int i = 0; i < 9; ++i) a.tick();
        ASSERT_NE(p.move_dir, 0) << "a tenth of a cell to go";
        p.wanted_dir = 0;
        a.tick();
        ASSERT_EQ(p.move_dir, 0) << "arrived";
        EXPECT_EQ(a.seen(c.strip_x, c.strip_y), tile_colour(1));
        EXPECT_EQ(a.kept(c.strip_x, c.strip_y), tile_colour(1));
    }
}

TEST(FieldDrawing, CoverIsDrawnOverTheHalfOfATankInsideIt) {
    DrawArena a;
    a.w.grid(6, 5) = Cover;
    a.b.draw_field();
    Tank& p = a.place(0, 5, 5, DirRight);
    p.wanted_dir = DirRight;
    for (int i = 0; i < 4; ++i) a.tick();
    EXPECT_EQ(a.seen(5.6f, 5.5f), tank_colour(2));
    EXPECT_EQ(a.seen(6.2f, 5.5f), tile_colour(0));
}

TEST(FieldDrawing, ShotsShowForOneFrameAndHideOverCover) {
    DrawArena a;
    a.w.grid(10, 5) = Cover;
    a.b.draw_field();
    a.place(0, 2, 5, DirRight);
    Shot& s = a.fly(0, 1, 9.0f, 5.5f, DirRight);
    a.tick();  // 9.3
    EXPECT_EQ(a.seen(s.x, s.y), shot_colour(2)) << "power 0 draws as power 1, flying right";
    EXPECT_EQ(a.kept(s.x, s.y), kBack) << "shots are not part of the persistent image";
    a.tick();  // 9.6
    a.tick();  // 9.9
    a.tick();  // 10.2, over the cover
    ASSERT_EQ(static_cast<int>(s.x), 10);
    EXPECT_EQ(a.seen(s.x, s.y), tile_colour(0));
    EXPECT_EQ(a.seen(9.9f, 5.5f), kBack) << "the last frame's shot is gone";
    for (int i = 0; i < 3; ++i) a.tick();  // 11.1
    EXPECT_EQ(a.seen(s.x, s.y), shot_colour(2));
}

TEST(FieldDrawing, WallHitRepaintsTheCellAndDrawsTheImpact) {
    DrawArena a;
    a.w.grid(7, 5) = Brick;
    a.b.draw_field();
    a.place(0, 2, 5, DirRight);
    a.fly(0, 1, 6.9f, 5.5f, DirRight);
    a.tick();
    EXPECT_EQ(a.w.grid(7, 5), Brick2);
    EXPECT_EQ(a.kept(7.5f, 5.5f), tile_colour(Brick2 - 1));
    // Flying right, the impact sits at the left edge of the cell it reached.
    EXPECT_EQ(a.seen(6.95f, 5.5f), kImpact);
}

TEST(FieldDrawing, ImpactSoundForPlayersOnlyAndNeverDuringAnExplosion) {
    struct Case {
        const char* what;
        int shooter;
        bool exploding;
        bool busy;
        bool plays;
    } cases[] = {
        {"player shot", 0, false, false, true},
        {"enemy shot", 1, false, false, false},
        {"player shot during an explosion", 0, true, false, false},
        {"player shot while a sound plays", 0, false, true, false},
    };
    for (const auto& c : cases) {
        DrawArena a(2);
        a.b.set_sound_on(true);
        a.w.grid(7, 5) = Brick;
        a.w.freeze_mode = 1;  // the enemy neither chooses nor fires
        a.w.freeze_start = a.clock.now();
        a.place(0, 2, 6);
        Tank& e = a.place(1, 0, 2);  // in the base column: no draw for decide_fire
        (void)e;
        if (c.exploding) {
            a.w.explosion_sound = true;
            a.w.tanks(2).explosion_stage = 6;  // a later slot's explosion keeps explosion_sound on
        }
        if (c.busy) {
            a.sound.playing_for(3);
            a.sound.set_file("sound/bonus.wav");
            a.sound.play();
        }
        const int before = a.sound.plays();
        a.fly(c.shooter, 1, 6.9f, 5.5f, DirRight);
        a.tick();
        const bool impact =
            a.sound.plays() > before && a.sound.last_played() == a.b.sound_files()[0];
        EXPECT_EQ(impact, c.plays) << c.what;
    }
}

TEST(FieldDrawing, ExplosionSoundStartsWithTheFirstFrameAndIsNotRestarted) {
    DrawArena a;
    a.b.set_sound_on(true);
    a.sound.playing_for(2);
    Tank& e = a.w.tanks(1);
    e.x = 8;
    e.y = 8;
    e.explosion_stage = 6;
    std::vector<Colour> frames;
    for (int i = 0; i < 6; ++i) {
        a.tick();
        frames.push_back(a.seen(8.5f, 8.5f));
    }
    EXPECT_EQ(a.sound.plays(), 1);
    EXPECT_EQ(a.sound.last_played(), a.b.sound_files()[1]);
    EXPECT_EQ(frames,
              (std::vector<Colour>{explosion_colour(4), explosion_colour(3), explosion_colour(2),
                                   explosion_colour(1), explosion_colour(0), kBack}));
}

TEST(FieldDrawing, DestroyedTankExplodesInTheSameTick) {
    DrawArena a;
    Tank& p = a.place(0, 2, 5);
    p.power = 2;
    Tank& e = a.place(1, 8, 8);
    a.w.freeze_mode = 1;
    a.w.freeze_start = a.clock.now();
    a.rnd.push(0.0f);  // decide_fire
    a.tick();
    EXPECT_EQ(a.seen(8.5f, 8.5f), tank_colour(1));
    a.fly(0, 1, 8.5f, 8.2f, DirDown);
    a.rnd.push(0.0f);
    a.rnd.push(0.5f);  // the bonus, on (12, 10)
    a.rnd.push(0.5f);
    a.tick();
    EXPECT_FALSE(e.alive);
    EXPECT_EQ(a.seen(8.5f, 8.5f), explosion_colour(4));
    EXPECT_EQ(a.seen(12.5f, 10.5f), kBonus) << "the bonus shows in the same tick";
}

TEST(FieldDrawing, AnExplosionBetweenTwoCellsIsClearedFromBoth) {
    // Destroyed mid-step, a tank's explosion covers part of the next cell too.
    struct Case {
        float x, y;              // where it exploded
        float later_x, later_y;  // a point of the second cell that the explosion covered
    } cases[] = {{8.5f, 8, 9.3f, 8.5f}, {8, 8.5f, 8.5f, 9.3f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        DrawArena a;
        Tank& e = a.w.tanks(1);
        e.x = e.old_x = c.x;
        e.y = e.old_y = c.y;
        e.explosion_stage = 6;
        a.tick();
        ASSERT_EQ(a.seen(c.later_x, c.later_y), explosion_colour(4));
        for (int i = 0; i < 5; ++i) a.tick();
        EXPECT_EQ(e.explosion_stage, 0);
        EXPECT_EQ(a.seen(c.x + 0.1f, c.y + 0.1f), kBack);
        EXPECT_EQ(a.seen(c.later_x, c.later_y), kBack) << "the second cell is repainted too";
    }
}

TEST(FieldDrawing, ADestroyedTankIsErasedWhereItWasLastDrawn) {
    // An enemy stepping right is drawn at 8.1; in the next tick it moves on to 8.2 and is hit.
    DrawArena a;
    Tank& e = a.place(1, 8, 8, DirRight);
    e.wanted_dir = e.move_dir = DirRight;
    a.rnd.push(0.0f);  // decide_fire: hold
    a.tick();
    ASSERT_FLOAT_EQ(e.x, 8.1f);
    ASSERT_EQ(a.seen(8.15f, 8.5f), tank_colour(2));
    a.fly(0, 1, 8.8f, 8.5f, DirLeft);
    a.rnd.push(0.0f);  // decide_fire
    a.rnd.push(0.5f);  // the bonus the enemy leaves, on (12, 10)
    a.rnd.push(0.5f);
    a.tick();
    ASSERT_FALSE(e.alive);
    ASSERT_FLOAT_EQ(e.x, 8.2f);
    EXPECT_EQ(a.seen(8.5f, 8.5f), explosion_colour(4));
    EXPECT_EQ(a.seen(8.15f, 8.5f), kBack) << "no strip of the tank is left beside its explosion";
}

TEST(FieldDrawing, TanksAreDrawnOverTheBonus) {
    // An enemy standing on the bonus is seen, not the bonus under it.
    DrawArena a;
    a.w.freeze_mode = 1;
    a.w.freeze_start = a.clock.now();
    a.place(1, 8, 8);
    a.w.bonus_on = true;
    a.w.bonus_x = a.w.bonus_y = 8;
    a.rnd.push(0.0f);  // decide_fire
    a.tick();
    ASSERT_TRUE(a.w.bonus_on);
    EXPECT_EQ(a.seen(8.5f, 8.5f), tank_colour(1));

    // A player driving onto it takes it and is seen where the bonus was.
    a.w.bonus_x = 5;
    a.w.bonus_y = 5;
    Tank& p = a.place(0, 6, 5, DirLeft);
    p.wanted_dir = DirLeft;
    a.rnd.push(0.0f);
    a.tick();
    ASSERT_FALSE(a.w.bonus_on);
    ASSERT_FLOAT_EQ(p.x, 5.9f);
    EXPECT_EQ(a.seen(5.95f, 5.5f), tank_colour(0)) << "armour 1 facing left";
    EXPECT_EQ(a.seen(5.5f, 5.5f), kBack) << "the bonus is gone";
}

// Each player's tank carries pips of its own colour in its four corners, at every armour
// grade and facing; no enemy has them, the skin's pictures stay as they are, and the pips go
// with the tank.
TEST(FieldDrawing, PlayersTanksCarryTheirOwnPipsAndNoEnemyHasAny) {
    const float corners[] = {3.0f / 28, 23.0f / 28};
    for (int slot : {0, -1, 1}) {
        for (int armour = 1; armour <= 4; ++armour) {
            for (int dir = DirLeft; dir <= DirDown; ++dir) {
                SCOPED_TRACE(testing::Message()
                             << "slot " << slot << " armour " << armour << " dir " << dir);
                DrawArena a(1, -1);
                const FieldPictures pictures = a.b.pictures();
                a.w.freeze_mode = 1;
                a.w.freeze_start = a.clock.now();
                Tank& t = a.place(slot, 5, 5, dir);
                t.armour = armour;
                a.rnd.push(0.0f);  // an enemy's fire decision
                a.tick();
                const Colour body = tank_colour((armour - 1) * 4 + dir - 1);
                const Colour pip = slot <= 0 ? player_colour(slot) : body;
                for (float cx : corners)
                    for (float cy : corners) EXPECT_EQ(a.seen(5 + cx, 5 + cy), pip);
                EXPECT_EQ(a.seen(5.5f, 5.5f), body);
                EXPECT_TRUE(a.b.pictures().tank_pictures == pictures.tank_pictures);

                if (slot > 0) continue;
                // A step on to the next cell leaves none behind.
                t.wanted_dir = dir;
                for (int i = 0; i < 10; ++i) a.tick();
                ASSERT_EQ(t.move_dir, 0);
                for (float cx : corners)
                    for (float cy : corners) EXPECT_EQ(a.seen(5 + cx, 5 + cy), kBack);
            }
        }
    }
    EXPECT_NE(player_colour(0), player_colour(-1));
}

// With a skin that holds them, each player drives its own tank, of its own armour grade and
// facing, while the enemies keep the skin's tanks; a skin without them gives the players the
// enemies' tanks.
TEST(FieldDrawing, PlayersDriveTheirOwnTanksWhenTheSkinHoldsThem) {
    auto own_colour = [](int slot, int k) { return rgb(slot == 0 ? 220 : 30, 180 + k, 40); };
    struct Case {
        int slot, armour, dir;
        bool own_pictures;
    };
    const Case cases[] = {{0, 1, DirUp, true},     {0, 4, DirLeft, true},  {-1, 2, DirDown, true},
                          {-1, 3, DirRight, true}, {1, 3, DirRight, true}, {0, 2, DirDown, false},
                          {-1, 1, DirUp, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "slot " << c.slot << " armour " << c.armour << " dir "
                                        << c.dir << (c.own_pictures ? "" : ", classic skin"));
        DrawArena a(1, -1);
        if (c.own_pictures)
            for (int player = 0; player < 2; ++player)
                for (int k = 0; k < 16; ++k)
                    a.inner.pictures().player_tank_pictures[static_cast<std::size_t>(player)]
                                                           [static_cast<std::size_t>(k)] =
                        Image(27, 27, own_colour(player == 0 ? 0 : -1, k));
        a.w.freeze_mode = 1;
        a.w.freeze_start = a.clock.now();
        Tank& t = a.place(c.slot, 5, 5, c.dir);
        t.armour = c.armour;
        a.rnd.push(0.0f);  // an enemy's fire decision
        a.tick();
        const int k = (c.armour - 1) * 4 + c.dir - 1;
        const bool own = c.own_pictures && c.slot <= 0;
        EXPECT_EQ(a.seen(5.5f, 5.5f), own ? own_colour(c.slot, k) : tank_colour(k));
    }
}

TEST(FieldDrawing, GameOverDrawsOnlyTheRuinedBase) {
    DrawArena a;
    Tank& p = a.place(0, 0, 17, DirDown);
    a.tick();
    EXPECT_EQ(a.seen(0.5f, 17.05f), tank_colour(3));  // armour 1 facing down
    a.fly(0, 1, 0.5f, 19.9f, DirDown);
    p.wanted_dir = DirDown;
    a.tick();
    EXPECT_TRUE(a.w.game_over);
    EXPECT_EQ(p.y, 17.1f);
    EXPECT_EQ(a.seen(0.5f, 20.5f), tile_colour(BaseRuin - 1));
    EXPECT_EQ(a.seen(0.5f, 17.05f), tank_colour(3)) << "the tank is not redrawn at its new place";
    EXPECT_EQ(a.seen(0.5f, 18.05f), kBack);
}

}  // namespace
