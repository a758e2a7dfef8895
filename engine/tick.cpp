// One game tick: players, enemies, timed effects, hits, outcome and drawing, in that order.
#include <cmath>
#include <string>

#include "engine/battle.h"

namespace engine {

namespace {

constexpr Time SpawnCoolDown = 2.0;  // seconds between two entries at one spawn point
constexpr int AppearTicks = 12;

// Whole seconds left of an effect, rounded up: "30" at its start, "0" at its end.
std::string SecondsLeft(Time elapsed, float length) {
    const int left = -static_cast<int>(std::floor(elapsed - static_cast<Time>(length)));
    return std::to_string(left);
}

}  // namespace

bool Battle::SpawnBlocked(int x, int y) const {
    for (int e = 1; e <= N(); ++e) {
        const Tank& t = Tnk(e);
        if (t.Alive && t.X == static_cast<float>(x) && t.Y == static_cast<float>(y)) return true;
    }
    return false;
}

void Battle::ApplyTankStats(Tank& t, int d, bool enemy) {
    rnd_.reseed(now());
    // The fixed rows of the table: easy for everybody, medium and hard for the players.
    struct Stats {
        int MaxShots, Power;
        float ShotSpeed;
        int Armour;
        float Speed;
    };
    static constexpr Stats Easy{1, 0, 0.3f, 1, 0.1f}, MediumPlayer{1, 1, 0.6f, 1, 0.1f},
        HardPlayer{2, 1, 0.6f, 2, 0.2f};
    const Stats* fixed = d == 1             ? &Easy
                         : !enemy && d == 2 ? &MediumPlayer
                         : !enemy && d == 3 ? &HardPlayer
                                            : nullptr;
    if (fixed != nullptr) {
        t.MaxShots = fixed->MaxShots;
        t.Power = fixed->Power;
        t.ShotSpeed = fixed->ShotSpeed;
        t.Armour = fixed->Armour;
        t.Speed = fixed->Speed;
        t.CanCross = 0;
    } else if (d == 2) {
        t.MaxShots = static_cast<int>(std::floor(rnd_.next() * 1.4f));
        t.Power = static_cast<int>(std::floor(rnd_.next() * 1.99f));
        t.ShotSpeed = t.Power <= 0 ? 0.3f : 0.6f;
        t.Speed = rnd_.next() <= 0.2f ? 0.2f : 0.1f;
        t.CanCross = rnd_.next() <= 0.1f ? 1 : 0;
        t.Armour = static_cast<int>(std::floor(2 * rnd_.next())) + 1;
    } else if (d == 3) {
        t.MaxShots = static_cast<int>(std::floor(rnd_.next() * 2.7f)) + 1;
        // Int(Rnd * 1.25) is 0 or 1; adding 0.8 and rounding gives 1 or 2.
        t.Power = static_cast<int>(std::nearbyint(std::floor(rnd_.next() * 1.25f) + 0.8f));
        t.ShotSpeed = t.Power <= 0 ? 0.3f : 0.6f;
        t.Speed = rnd_.next() <= 0.45f ? 0.2f : 0.1f;
        t.CanCross = rnd_.next() <= 0.25f ? 1 : 0;
        t.Armour = static_cast<int>(std::floor(rnd_.next() * 4)) + 1;
    }
    // Any other difficulty keeps the stats the tank has.
}

void Battle::EnemyEnters(int e, int k) {
    Tank& t = Tnk(e);
    t.SpawnDelay = AppearTicks;
    t.Alive = true;
    t.X = static_cast<float>(SpawnPt(k).X);
    t.Y = static_cast<float>(SpawnPt(k).Y);
    t.OldX = t.X;
    t.OldY = t.Y;
    t.Dir = DirUp;
    t.MoveDir = 0;
    t.Shielded = false;
    Spawned += 1;
    ApplyTankStats(t, Difc, true);
    SpawnPt(k).LastSpawn = now();
}

void Battle::Timer1_Timer() {
    // 1. Players: back onto the field after a lost life, or out of lives; then their update.
    for (int s = NTnk(); s <= 0; ++s) {
        Tank& t = Tnk(s);
        if (!t.Alive && t.ExplStage == 0) {
            if (t.Lives > 0) {
                t.SpawnDelay = AppearTicks;
                t.Alive = true;
                t.X = static_cast<float>(StartX(s));
                t.Y = static_cast<float>(StartY(s));
                t.OldX = t.X;
                t.OldY = t.Y;
                t.MoveDir = 0;
                t.Dir = DirUp;
                t.Shielded = true;
                ShieldTime(s) = 2;
                Shield(s) = true;
                ShieldStart(s) = now();
                ApplyTankStats(t, Difc, false);
                screen_.SetCaption(
                    s == 0 ? BattleScreen::Label::Lives1 : BattleScreen::Label::Lives2,
                    std::to_string(t.Lives - 1));
            } else if (Tnk(0).Lives < 1 && Tnk(-1).Lives < 1) {
                GameOver = true;
                screen_.StopTimer();
            }
        }
        if (t.Alive && t.SpawnDelay == 0) UpdateTank(s);
    }

    // 2. Enemies. At most one enters per tick, and the slots after it wait for the next tick.
    for (int e = 1; e <= N(); ++e) {
        Tank& t = Tnk(e);
        if (t.Alive) {
            if (t.SpawnDelay != 0) continue;
            if (t.MoveDir == 0 && StopMode != 1) {
                const int d = ChooseDir(e);
                t.WantDir = d;
                if (d > 0) t.Dir = d;
            }
            t.Fire = DecideFire(e);
            UpdateTank(e);
        } else if (Spawned < MaxTank) {
            int k = static_cast<int>(std::floor(rnd_.next() * 3.0f)) + 1;
            if (k > 3) k = 3;
            const SpawnPoint& sp = SpawnPt(k);
            if (t.ExplStage == 0 && now() - sp.LastSpawn > SpawnCoolDown &&
                !SpawnBlocked(sp.X, sp.Y)) {
                EnemyEnters(e, k);
                break;
            }
        }
    }

    // 3. Base fortification.
    if (FortOn) {
        const Time elapsed = now() - FortStart;
        screen_.SetCaption(BattleScreen::Label::Fort, SecondsLeft(elapsed, FortTime));
        if (elapsed > FortTime) {
            FortOn = false;
            screen_.SetBaseWalls(Brick);
        }
    }

    // 4. Player shields.
    for (int s = NTnk(); s <= 0; ++s) {
        if (Shield(s) && now() - ShieldStart(s) > ShieldTime(s)) {
            Shield(s) = false;
            Tnk(s).Shielded = false;
        }
    }

    // 5. Enemy freeze.
    if (StopMode > 0) {
        const Time elapsed = now() - StopStart;
        screen_.SetCaption(BattleScreen::Label::Freeze, SecondsLeft(elapsed, StopTime));
        if (elapsed > StopTime) StopMode = 0;
    }

    // 6.
    screen_.SetCaption(BattleScreen::Label::Destroyed, std::to_string(Destroyed));

    // 7.
    ResolveHits();

    // 8. Outcome and drawing.
    if (GameOver) {
        DrawCell(BaseX, BaseY);
        PrintGameOver();
        return;
    }
    screen_.CheckBonus();
    DrawTanks(1);
    RedrawHitCells();
    DrawB();
    // The level goes on after its quota is met; leaving it is the player's choice.
    if (Destroyed == MaxTank && !screen_.NextEnabled()) screen_.EnableNext();
}

}  // namespace engine
