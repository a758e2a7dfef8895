#include <gtest/gtest.h>

#include <cmath>

#include "draw_arena.h"

namespace {

using namespace engine;
using enginetest::Arena;
using enginetest::DrawArena;
using Caption = engine::BattleScreen::Caption;

// Spawn points on the top row, all last used long ago.
void open_spawn_points(Arena& a) {
    const int xs[] = {0, 12, 24};
    for (int k = 1; k <= 3; ++k) {
        a.w.spawn_points(k).x = xs[k - 1];
        a.w.spawn_points(k).y = 0;
        a.w.spawn_points(k).last_spawn = a.clock.now() - 10;
    }
}

TEST(Tick, AnEnemyEnteringEndsTheEnemyPassForThatTick) {
    Arena a(3);
    open_spawn_points(a);
    a.b.set_quota(10);
    Tank& third = a.place(3, 5, 5, DirRight);
    third.move_dir = third.wanted_dir = DirRight;
    third.x = 5.3f;

    a.rnd.push(0.5f);  // spawn point 2
    a.b.tick();
    const Tank& first = a.w.tanks(1);
    EXPECT_TRUE(first.alive);
    EXPECT_EQ(first.x, 12.0f);
    EXPECT_EQ(first.y, 0.0f);
    EXPECT_EQ(first.dir, DirUp);
    EXPECT_EQ(a.w.spawned, 1);
    EXPECT_EQ(a.w.spawn_points(2).last_spawn, a.clock.now());
    EXPECT_FALSE(a.w.tanks(2).alive);
    EXPECT_EQ(third.x, 5.3f) << "slots after the entry are not updated";

    a.clock.advance(0.25);
    a.rnd.push(0.0f);  // slot 2 tries spawn point 1
    a.b.tick();
    EXPECT_TRUE(a.w.tanks(2).alive);
    EXPECT_EQ(a.w.tanks(2).x, 0.0f);
    EXPECT_EQ(third.x, 5.3f);
    EXPECT_EQ(a.rnd.remaining(), 0u);

    a.clock.advance(0.25);
    a.rnd.push(0.0f);  // the third enemy's decide_fire
    a.b.tick();        // both new enemies still appearing: the third moves on
    EXPECT_EQ(third.x, 5.4f);
}

TEST(Tick, SpawnPointCoolDownNeedsMoreThanTwoSeconds) {
    struct Case {
        double elapsed;
        bool enters;
    } cases[] = {{1.75, false}, {2.0, false}, {2.25, true}};
    for (const auto& c : cases) {
        Arena a;
        open_spawn_points(a);
        a.b.set_quota(5);
        a.w.spawn_points(1).last_spawn = a.clock.now() - c.elapsed;
        a.rnd.push(0.1f);  // spawn point 1; no second point is tried
        a.b.tick();
        EXPECT_EQ(a.w.tanks(1).alive, c.enters) << c.elapsed;
        EXPECT_EQ(a.w.spawned, c.enters ? 1 : 0) << c.elapsed;
        EXPECT_EQ(a.rnd.remaining(), 0u);
    }
}

TEST(Tick, ALevelStartHoldsEnemiesBackForTwoSeconds) {
    Arena a;
    a.b.load_level(true, 0, LevelRecord::new_map());
    a.b.set_quota(5);
    a.clock.advance(2.0);
    a.rnd.push(0.0f);
    a.b.tick();
    EXPECT_FALSE(a.w.tanks(1).alive);
    a.clock.advance(0.25);
    a.rnd.push(0.0f);
    a.b.tick();
    EXPECT_TRUE(a.w.tanks(1).alive);
}

TEST(Tick, OnlyALiveEnemyExactlyOnTheSpawnPointBlocksIt) {
    struct Case {
        const char* what;
        int slot;
        float x;
        bool alive;
        bool blocks;
    } cases[] = {
        {"live enemy on it", 2, 0.0f, true, true},
        {"live enemy a tenth off", 2, 0.1f, true, false},
        {"dead enemy on it", 2, 0.0f, false, false},
        {"player on it", 0, 0.0f, true, false},
    };
    for (const auto& c : cases) {
        Arena a(2);
        open_spawn_points(a);
        a.b.set_quota(5);
        Tank& t = a.place(c.slot, c.x, 0);
        t.alive = c.alive;
        t.move_dir = c.x == 0.0f ? 0 : DirRight;
        t.spawn_delay = 5;  // not updated, so it stays where it is
        EXPECT_EQ(a.inner.spawn_blocked(0, 0), c.blocks) << c.what;
        a.rnd.push(0.0f);  // slot 1 tries spawn point 1
        a.b.tick();
        EXPECT_EQ(a.w.tanks(1).alive, !c.blocks) << c.what;
    }
}

TEST(Tick, NoEnemyEntersOnceTheQuotaHasEntered) {
    Arena a(2);
    open_spawn_points(a);
    a.b.set_quota(3);
    a.w.spawned = 3;
    for (int i = 0; i < 5; ++i) {
        a.b.tick();  // an empty script: any draw would throw
        a.clock.advance(0.25);
    }
    EXPECT_FALSE(a.w.tanks(1).alive);
    EXPECT_FALSE(a.w.tanks(2).alive);

    a.w.spawned = 2;
    a.rnd.push(0.0f);
    a.b.tick();
    EXPECT_TRUE(a.w.tanks(1).alive);
    EXPECT_EQ(a.w.spawned, 3);
    a.clock.advance(0.25);
    a.b.tick();
    EXPECT_FALSE(a.w.tanks(2).alive);
}

TEST(Tick, PlayerReentersWithALifeShieldedAndAppearsForTwelveTicks) {
    Arena a;
    a.b.set_difficulty(3);
    Tank& p = a.w.tanks(0);
    p.alive = false;
    p.explosion_stage = 0;
    p.lives = 2;
    p.power = 4;  // a bought upgrade, lost on re-entry
    p.wanted_dir = DirUp;
    a.w.start_x(0) = 6;
    a.w.start_y(0) = 9;

    a.b.tick();
    EXPECT_TRUE(p.alive);
    EXPECT_EQ(p.x, 6.0f);
    EXPECT_EQ(p.y, 9.0f);
    EXPECT_EQ(p.dir, DirUp);
    EXPECT_EQ(p.lives, 2) << "a life is taken when the tank is destroyed, not here";
    EXPECT_EQ(a.screen.caption(Caption::Lives1), "1");
    EXPECT_TRUE(p.shielded);
    EXPECT_TRUE(a.w.shield_on(0));
    EXPECT_EQ(a.w.shield_time(0), 2.0f);
    EXPECT_EQ(a.w.shield_start(0), 1000.0);
    EXPECT_EQ(p.power, 1);
    EXPECT_EQ(p.max_shots, 2);
    EXPECT_EQ(p.armour, 2);
    EXPECT_EQ(p.speed, 0.2f);
    EXPECT_EQ(p.spawn_delay, 11) << "the drawing of the same tick shows the first frame";

    int ticks = 1;
    while (p.y == 9.0f && ticks < 30) {
        a.clock.advance(0.125);
        a.b.tick();
        ++ticks;
    }
    EXPECT_EQ(ticks, 13) << "moves in the tick after the twelfth appearance frame";
}

TEST(Tick, ShieldLastsMoreThanItsTime) {
    Arena a;
    a.w.shield_on(0) = true;
    a.w.tanks(0).shielded = true;
    a.w.shield_start(0) = a.clock.now();
    a.w.shield_time(0) = 2;
    a.clock.advance(2.0);
    a.b.tick();
    EXPECT_TRUE(a.w.tanks(0).shielded);
    a.clock.advance(0.25);
    a.b.tick();
    EXPECT_FALSE(a.w.tanks(0).shielded);
    EXPECT_FALSE(a.w.shield_on(0));
}

TEST(Tick, OnePlayerGameEndsInTheTickAfterTheLastExplosion) {
    Arena a;
    Tank& p = a.w.tanks(0);
    p.alive = false;
    p.lives = 0;
    p.explosion_stage = 6;
    int ticks = 0;
    while (!a.w.game_over && ticks < 20) {
        const int stage = p.explosion_stage;
        a.b.tick();
        ++ticks;
        EXPECT_EQ(a.w.game_over, stage == 0) << "tick " << ticks;
    }
    EXPECT_EQ(ticks, 7);
    EXPECT_EQ(a.screen.timer_stops, 1);
}

TEST(Tick, GameOverTickStillRunsTheEnemies) {
    DrawArena a;
    a.w.bonus_on = true;
    a.w.bonus_x = 8;
    a.w.bonus_y = 8;
    Tank& p = a.w.tanks(0);
    p.alive = false;
    p.lives = 0;
    Tank& e = a.place(1, 5, 5, DirRight);
    e.move_dir = e.wanted_dir = DirRight;
    e.x = 5.5f;
    a.rnd.push(0.0f);  // decide_fire
    a.b.tick();
    EXPECT_TRUE(a.w.game_over);
    EXPECT_EQ(a.screen.timer_stops, 1);
    EXPECT_EQ(e.x, 5.6f) << "the rest of the tick still runs";
    EXPECT_NE(a.seen(8.5f, 8.5f), enginetest::kBonus) << "and draws nothing but the base";
    EXPECT_TRUE(a.w.bonus_on);
}

TEST(Tick, TwoPlayerGameEndsWhenBothAreOutOfLives) {
    Arena a(1, -1);
    Tank& p1 = a.w.tanks(0);
    p1.alive = false;
    p1.lives = 0;
    Tank& p2 = a.place(-1, 3, 3);
    p2.lives = 1;
    for (int i = 0; i < 5; ++i) {
        a.b.tick();
        a.clock.advance(0.25);
    }
    EXPECT_FALSE(a.w.game_over) << "player 2 still plays";

    // Player 2 loses its last life. Player 1's slot, whose explosion is long over, sees
    // both players out of lives in the very next tick, while player 2 still explodes.
    p2.alive = false;
    p2.lives = 0;
    p2.explosion_stage = 5;
    a.b.tick();
    EXPECT_TRUE(a.w.game_over);
    EXPECT_EQ(p2.explosion_stage, 5) << "a game-over tick draws no explosion frame";
}

TEST(Tick, TwoPlayerGameRespawnsEachPlayerFromItsOwnStart) {
    Arena a(1, -1);
    Tank& p2 = a.w.tanks(-1);
    p2.lives = 3;
    a.b.tick();
    EXPECT_TRUE(p2.alive);
    EXPECT_EQ(p2.x, 23.0f);
    EXPECT_EQ(p2.y, 18.0f);
    EXPECT_EQ(a.screen.caption(Caption::Lives2), "2");
}

TEST(Tick, EnemyExplosionCountsOnItsLastFrameAndTurnsOnNext) {
    Arena a;
    a.b.set_quota(1);
    a.w.spawned = 1;
    Tank& e = a.w.tanks(1);
    e.explosion_stage = 6;
    e.max_shots = 1;
    a.fly(1, 1, 8.5f, 8.5f, DirDown);
    std::vector<int> destroyed;
    std::vector<std::string> label;
    for (int tick = 1; tick <= 6; ++tick) {
        a.b.tick();
        destroyed.push_back(a.w.destroyed);
        label.push_back(a.screen.caption(Caption::Destroyed));
        EXPECT_EQ(a.w.explosion_sound, tick <= 5) << tick;
        EXPECT_EQ(a.screen.next_on, tick >= 5) << tick;
        EXPECT_FALSE(e.shots(1).active);
    }
    EXPECT_EQ(destroyed, (std::vector<int>{0, 0, 0, 0, 1, 1}));
    EXPECT_EQ(label, (std::vector<std::string>{"0", "0", "0", "0", "0", "1"}));
    EXPECT_EQ(e.explosion_stage, 0);
    EXPECT_EQ(a.screen.next_enables, 1);
}

TEST(Tick, CountdownLabelsForFortificationAndFreeze) {
    struct Step {
        double at;
        const char* shows;
        bool still_on;
    } steps[] = {{0, "30", true}, {29.5, "1", true}, {30, "0", true}, {30.25, "0", false}};
    // The base stands in the bottom-left corner: three of the cells round it are field, the
    // rest border ring. They start fortified, as the shop leaves them.
    const int ring[3][2] = {{0, 19}, {1, 19}, {1, 20}};
    for (bool fort : {true, false}) {
        Arena a;
        for (const auto& c : ring) a.w.grid(c[0], c[1]) = Armoured;
        const double start = a.clock.now();
        if (fort) {
            a.w.fort_on = true;
            a.w.fort_start = start;
        } else {
            a.w.freeze_mode = 1;
            a.w.freeze_start = start;
        }
        for (const auto& s : steps) {
            a.clock.set(start + s.at);
            a.b.tick();
            EXPECT_EQ(a.screen.caption(fort ? Caption::Fort : Caption::Freeze), s.shows) << s.at;
            EXPECT_EQ(fort ? a.w.fort_on : a.w.freeze_mode == 1, s.still_on) << s.at;
            // The end of the fortification turns the walls round the base to brick.
            const int wall = fort && !s.still_on ? Brick : Armoured;
            for (const auto& c : ring) EXPECT_EQ(a.w.grid(c[0], c[1]), wall) << s.at;
            EXPECT_EQ(a.w.grid(-1, 19), Solid) << "the border ring stays";
        }
        // Once over, the fortification leaves the walls alone.
        a.w.grid(0, 19) = Armoured;
        a.clock.advance(1);
        a.b.tick();
        EXPECT_EQ(a.w.grid(0, 19), Armoured);
    }
}

TEST(TankStats, ByDifficultySideAndDraws) {
    auto up = [](float v) { return std::nextafter(v, 1.0f); };
    struct Case {
        const char* what;
        int d;
        bool enemy;
        std::vector<float> draws;  // max_shots, power, speed, can_cross, armour
        int max_shots, power;
        float shot_speed;
        int armour;
        float speed;
        int cross;
    } cases[] = {
        {"easy player", 1, false, {}, 1, 0, 0.3f, 1, 0.1f, 0},
        {"easy enemy", 1, true, {}, 1, 0, 0.3f, 1, 0.1f, 0},
        {"medium player", 2, false, {}, 1, 1, 0.6f, 1, 0.1f, 0},
        {"hard player", 3, false, {}, 2, 1, 0.6f, 2, 0.2f, 0},
        {"medium enemy, low draws", 2, true, {0, 0, 0, 0, 0}, 0, 0, 0.3f, 1, 0.2f, 1},
        {"medium enemy, on the thresholds",
         2,
         true,
         {0.99f, 0.99f, 0.2f, 0.1f, 0.99f},
         1,
         1,
         0.6f,
         2,
         0.2f,
         1},
        {"medium enemy, above the thresholds",
         2,
         true,
         {0.5f, 0.5f, up(0.2f), up(0.1f), 0.49f},
         0,
         0,
         0.3f,
         1,
         0.1f,
         0},
        {"hard enemy, low draws", 3, true, {0, 0, 0.45f, 0.25f, 0}, 1, 1, 0.6f, 1, 0.2f, 1},
        {"hard enemy, high draws",
         3,
         true,
         {0.99f, 0.9f, up(0.45f), up(0.25f), 0.99f},
         3,
         2,
         0.6f,
         4,
         0.1f,
         0},
    };
    for (const auto& c : cases) {
        Arena a;
        for (float r : c.draws) a.rnd.push(r);
        Tank t;
        a.inner.apply_tank_stats(t, c.d, c.enemy);
        EXPECT_EQ(t.max_shots, c.max_shots) << c.what;
        EXPECT_EQ(t.power, c.power) << c.what;
        EXPECT_EQ(t.shot_speed, c.shot_speed) << c.what;
        EXPECT_EQ(t.armour, c.armour) << c.what;
        EXPECT_EQ(t.speed, c.speed) << c.what;
        EXPECT_EQ(t.can_cross, c.cross) << c.what;
        EXPECT_EQ(a.rnd.remaining(), 0u) << c.what;
        EXPECT_EQ(a.rnd.reseeds(), 1) << c.what;
    }
    // Any other difficulty keeps what the tank has.
    Arena a;
    Tank t;
    t.power = 3;
    t.max_shots = 4;
    a.inner.apply_tank_stats(t, 7, true);
    EXPECT_EQ(t.power, 3);
    EXPECT_EQ(t.max_shots, 4);
}

}  // namespace
