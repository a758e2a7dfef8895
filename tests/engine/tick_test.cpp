#include <gtest/gtest.h>

#include <cmath>

#include "arena.h"

namespace {

using namespace engine;
using enginetest::Arena;
using Label = engine::BattleScreen::Label;

// Spawn points on the top row, all last used long ago.
void SpawnPoints(Arena& a) {
    const int xs[] = {0, 12, 24};
    for (int k = 1; k <= 3; ++k) {
        a.b.SpawnPt(k).X = xs[k - 1];
        a.b.SpawnPt(k).Y = 0;
        a.b.SpawnPt(k).LastSpawn = a.clock.now() - 10;
    }
}

TEST(Tick, AnEnemyEnteringEndsTheEnemyPassForThatTick) {
    Arena a(3);
    SpawnPoints(a);
    a.b.MaxTank = 10;
    Tank& third = a.Place(3, 5, 5, DirRight);
    third.MoveDir = third.WantDir = DirRight;
    third.X = 5.3f;

    a.rnd.push(0.5f);  // spawn point 2
    a.b.Timer1_Timer();
    const Tank& first = a.b.Tnk(1);
    EXPECT_TRUE(first.Alive);
    EXPECT_EQ(first.X, 12.0f);
    EXPECT_EQ(first.Y, 0.0f);
    EXPECT_EQ(first.Dir, DirUp);
    EXPECT_EQ(a.b.Spawned, 1);
    EXPECT_EQ(a.b.SpawnPt(2).LastSpawn, a.clock.now());
    EXPECT_FALSE(a.b.Tnk(2).Alive);
    EXPECT_EQ(third.X, 5.3f) << "slots after the entry are not updated";

    a.clock.advance(0.25);
    a.rnd.push(0.0f);  // slot 2 tries spawn point 1
    a.b.Timer1_Timer();
    EXPECT_TRUE(a.b.Tnk(2).Alive);
    EXPECT_EQ(a.b.Tnk(2).X, 0.0f);
    EXPECT_EQ(third.X, 5.3f);
    EXPECT_EQ(a.rnd.remaining(), 0u);

    a.clock.advance(0.25);
    a.rnd.push(0.0f);    // the third enemy's DecideFire
    a.b.Timer1_Timer();  // both new enemies still appearing: the third moves on
    EXPECT_EQ(third.X, 5.4f);
}

TEST(Tick, SpawnPointCoolDownNeedsMoreThanTwoSeconds) {
    struct Case {
        double elapsed;
        bool enters;
    } cases[] = {{1.75, false}, {2.0, false}, {2.25, true}};
    for (const auto& c : cases) {
        Arena a;
        SpawnPoints(a);
        a.b.MaxTank = 5;
        a.b.SpawnPt(1).LastSpawn = a.clock.now() - c.elapsed;
        a.rnd.push(0.1f);  // spawn point 1; no second point is tried
        a.b.Timer1_Timer();
        EXPECT_EQ(a.b.Tnk(1).Alive, c.enters) << c.elapsed;
        EXPECT_EQ(a.b.Spawned, c.enters ? 1 : 0) << c.elapsed;
        EXPECT_EQ(a.rnd.remaining(), 0u);
    }
}

TEST(Tick, ALevelStartHoldsEnemiesBackForTwoSeconds) {
    Arena a;
    a.b.LoadLevel(true, LevelRecord::new_map());
    a.b.MaxTank = 5;
    a.clock.advance(2.0);
    a.rnd.push(0.0f);
    a.b.Timer1_Timer();
    EXPECT_FALSE(a.b.Tnk(1).Alive);
    a.clock.advance(0.25);
    a.rnd.push(0.0f);
    a.b.Timer1_Timer();
    EXPECT_TRUE(a.b.Tnk(1).Alive);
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
        SpawnPoints(a);
        a.b.MaxTank = 5;
        Tank& t = a.Place(c.slot, c.x, 0);
        t.Alive = c.alive;
        t.MoveDir = c.x == 0.0f ? 0 : DirRight;
        t.SpawnDelay = 5;  // not updated, so it stays where it is
        EXPECT_EQ(a.b.SpawnBlocked(0, 0), c.blocks) << c.what;
        a.rnd.push(0.0f);  // slot 1 tries spawn point 1
        a.b.Timer1_Timer();
        EXPECT_EQ(a.b.Tnk(1).Alive, !c.blocks) << c.what;
    }
}

TEST(Tick, NoEnemyEntersOnceTheQuotaHasEntered) {
    Arena a(2);
    SpawnPoints(a);
    a.b.MaxTank = 3;
    a.b.Spawned = 3;
    for (int i = 0; i < 5; ++i) {
        a.b.Timer1_Timer();  // an empty script: any draw would throw
        a.clock.advance(0.25);
    }
    EXPECT_FALSE(a.b.Tnk(1).Alive);
    EXPECT_FALSE(a.b.Tnk(2).Alive);

    a.b.Spawned = 2;
    a.rnd.push(0.0f);
    a.b.Timer1_Timer();
    EXPECT_TRUE(a.b.Tnk(1).Alive);
    EXPECT_EQ(a.b.Spawned, 3);
    a.clock.advance(0.25);
    a.b.Timer1_Timer();
    EXPECT_FALSE(a.b.Tnk(2).Alive);
}

TEST(Tick, PlayerReentersWithALifeShieldedAndAppearsForTwelveTicks) {
    Arena a;
    a.b.Difc = 3;
    Tank& p = a.b.Tnk(0);
    p.Alive = false;
    p.ExplStage = 0;
    p.Lives = 2;
    p.Power = 4;  // a bought upgrade, lost on re-entry
    p.WantDir = DirUp;
    a.b.StartX(0) = 6;
    a.b.StartY(0) = 9;

    a.b.Timer1_Timer();
    EXPECT_TRUE(p.Alive);
    EXPECT_EQ(p.X, 6.0f);
    EXPECT_EQ(p.Y, 9.0f);
    EXPECT_EQ(p.Dir, DirUp);
    EXPECT_EQ(p.Lives, 2) << "a life is taken when the tank is destroyed, not here";
    EXPECT_EQ(a.screen.Caption(Label::Lives1), "1");
    EXPECT_TRUE(p.Shielded);
    EXPECT_TRUE(a.b.Shield(0));
    EXPECT_EQ(a.b.ShieldTime(0), 2.0f);
    EXPECT_EQ(a.b.ShieldStart(0), 1000.0);
    EXPECT_EQ(p.Power, 1);
    EXPECT_EQ(p.MaxShots, 2);
    EXPECT_EQ(p.Armour, 2);
    EXPECT_EQ(p.Speed, 0.2f);
    EXPECT_EQ(p.SpawnDelay, 11) << "the drawing of the same tick shows the first frame";

    int ticks = 1;
    while (p.Y == 9.0f && ticks < 30) {
        a.clock.advance(0.125);
        a.b.Timer1_Timer();
        ++ticks;
    }
    EXPECT_EQ(ticks, 13) << "moves in the tick after the twelfth appearance frame";
}

TEST(Tick, ShieldLastsMoreThanItsTime) {
    Arena a;
    a.b.Shield(0) = true;
    a.b.Tnk(0).Shielded = true;
    a.b.ShieldStart(0) = a.clock.now();
    a.b.ShieldTime(0) = 2;
    a.clock.advance(2.0);
    a.b.Timer1_Timer();
    EXPECT_TRUE(a.b.Tnk(0).Shielded);
    a.clock.advance(0.25);
    a.b.Timer1_Timer();
    EXPECT_FALSE(a.b.Tnk(0).Shielded);
    EXPECT_FALSE(a.b.Shield(0));
}

TEST(Tick, OnePlayerGameEndsInTheTickAfterTheLastExplosion) {
    Arena a;
    Tank& p = a.b.Tnk(0);
    p.Alive = false;
    p.Lives = 0;
    p.ExplStage = 6;
    int ticks = 0;
    while (!a.b.GameOver && ticks < 20) {
        const int stage = p.ExplStage;
        a.b.Timer1_Timer();
        ++ticks;
        EXPECT_EQ(a.b.GameOver, stage == 0) << "tick " << ticks;
    }
    EXPECT_EQ(ticks, 7);
    EXPECT_EQ(a.screen.timer_stops, 1);
}

TEST(Tick, GameOverTickStillRunsTheEnemies) {
    Arena a;
    Tank& p = a.b.Tnk(0);
    p.Alive = false;
    p.Lives = 0;
    Tank& e = a.Place(1, 5, 5, DirRight);
    e.MoveDir = e.WantDir = DirRight;
    e.X = 5.5f;
    a.rnd.push(0.0f);  // DecideFire
    a.b.Timer1_Timer();
    EXPECT_TRUE(a.b.GameOver);
    EXPECT_EQ(a.screen.timer_stops, 1);
    EXPECT_EQ(e.X, 5.6f) << "the rest of the tick still runs";
    EXPECT_EQ(a.screen.bonus_checks, 0) << "and draws nothing but the base";
}

TEST(Tick, TwoPlayerGameEndsWhenBothAreOutOfLives) {
    Arena a(1, -1);
    Tank& p1 = a.b.Tnk(0);
    p1.Alive = false;
    p1.Lives = 0;
    Tank& p2 = a.Place(-1, 3, 3);
    p2.Lives = 1;
    for (int i = 0; i < 5; ++i) {
        a.b.Timer1_Timer();
        a.clock.advance(0.25);
    }
    EXPECT_FALSE(a.b.GameOver) << "player 2 still plays";

    // Player 2 loses its last life. Player 1's slot, whose explosion is long over, sees
    // both players out of lives in the very next tick, while player 2 still explodes.
    p2.Alive = false;
    p2.Lives = 0;
    p2.ExplStage = 5;
    a.b.Timer1_Timer();
    EXPECT_TRUE(a.b.GameOver);
    EXPECT_EQ(p2.ExplStage, 5) << "a game-over tick draws no explosion frame";
}

TEST(Tick, TwoPlayerGameRespawnsEachPlayerFromItsOwnStart) {
    Arena a(1, -1);
    Tank& p2 = a.b.Tnk(-1);
    p2.Lives = 3;
    a.b.Timer1_Timer();
    EXPECT_TRUE(p2.Alive);
    EXPECT_EQ(p2.X, 23.0f);
    EXPECT_EQ(p2.Y, 18.0f);
    EXPECT_EQ(a.screen.Caption(Label::Lives2), "2");
}

TEST(Tick, EnemyExplosionCountsOnItsLastFrameAndTurnsOnNext) {
    Arena a;
    a.b.MaxTank = 1;
    a.b.Spawned = 1;
    Tank& e = a.b.Tnk(1);
    e.ExplStage = 6;
    e.MaxShots = 1;
    a.Fly(1, 1, 8.5f, 8.5f, DirDown);
    std::vector<int> destroyed;
    std::vector<std::string> label;
    for (int tick = 1; tick <= 6; ++tick) {
        a.b.Timer1_Timer();
        destroyed.push_back(a.b.Destroyed);
        label.push_back(a.screen.Caption(Label::Destroyed));
        EXPECT_EQ(a.b.ExplSound, tick <= 5) << tick;
        EXPECT_EQ(a.screen.next_enabled, tick >= 5) << tick;
        EXPECT_FALSE(e.Shot(1).Active);
    }
    EXPECT_EQ(destroyed, (std::vector<int>{0, 0, 0, 0, 1, 1}));
    EXPECT_EQ(label, (std::vector<std::string>{"0", "0", "0", "0", "0", "1"}));
    EXPECT_EQ(e.ExplStage, 0);
    EXPECT_EQ(a.screen.next_enables, 1);
}

TEST(Tick, CountdownLabelsForFortificationAndFreeze) {
    struct Step {
        double at;
        const char* shows;
        bool still_on;
    } steps[] = {{0, "30", true}, {29.5, "1", true}, {30, "0", true}, {30.25, "0", false}};
    for (bool fort : {true, false}) {
        Arena a;
        const double start = a.clock.now();
        if (fort) {
            a.b.FortOn = true;
            a.b.FortStart = start;
        } else {
            a.b.StopMode = 1;
            a.b.StopStart = start;
        }
        for (const auto& s : steps) {
            a.clock.set(start + s.at);
            a.b.Timer1_Timer();
            EXPECT_EQ(a.screen.Caption(fort ? Label::Fort : Label::Freeze), s.shows) << s.at;
            EXPECT_EQ(fort ? a.b.FortOn : a.b.StopMode == 1, s.still_on) << s.at;
        }
        EXPECT_EQ(a.screen.base_walls, fort ? std::vector<int>{Brick} : std::vector<int>{});
    }
}

TEST(ApplyTankStats, ByDifficultySideAndDraws) {
    auto up = [](float v) { return std::nextafter(v, 1.0f); };
    struct Case {
        const char* what;
        int d;
        bool enemy;
        std::vector<float> draws;  // MaxShots, Power, Speed, CanCross, Armour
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
        a.b.ApplyTankStats(t, c.d, c.enemy);
        EXPECT_EQ(t.MaxShots, c.max_shots) << c.what;
        EXPECT_EQ(t.Power, c.power) << c.what;
        EXPECT_EQ(t.ShotSpeed, c.shot_speed) << c.what;
        EXPECT_EQ(t.Armour, c.armour) << c.what;
        EXPECT_EQ(t.Speed, c.speed) << c.what;
        EXPECT_EQ(t.CanCross, c.cross) << c.what;
        EXPECT_EQ(a.rnd.remaining(), 0u) << c.what;
        EXPECT_EQ(a.rnd.reseeds(), 1) << c.what;
    }
    // Any other difficulty keeps what the tank has.
    Arena a;
    Tank t;
    t.Power = 3;
    t.MaxShots = 4;
    a.b.ApplyTankStats(t, 7, true);
    EXPECT_EQ(t.Power, 3);
    EXPECT_EQ(t.MaxShots, 4);
}

}  // namespace
