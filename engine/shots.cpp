// Firing, the flight of shots against the grid, and shots against tanks.
#include <algorithm>
#include <cmath>

#include "engine/battle.h"

namespace engine {

namespace {

constexpr Time FireInterval = 0.2;  // seconds between two shots of one tank

int Floor(float v) {
    return static_cast<int>(std::floor(v));
}

}  // namespace

int Battle::ShotCell(int s, int k) {
    Shot& shot = Tnk(s).Shot(k);
    int cx = Floor(shot.X);
    int cy = Floor(shot.Y);
    if (cx < -1) {
        shot.X = -1;
        cx = -1;
    }
    if (cx > FieldW) {
        shot.X = GridW;
        cx = FieldW;
    }
    if (cy < -1) {
        shot.Y = -1;
        cy = -1;
    }
    if (cy > FieldH) {
        shot.Y = GridH;
        cy = FieldH;
    }
    return Grid(cx, cy);
}

void Battle::FireAndFly(int s) {
    Tank& t = Tnk(s);
    const int slots = t.ShotSlots();

    // At most one new shot a tick, and one per interval.
    if (!(s >= 1 && StopMode == 1) && t.Fire) {
        for (int k = 1; k <= slots; ++k) {
            Shot& shot = t.Shot(k);
            if (now() - t.LastShot > FireInterval && !shot.Active) {
                shot.Active = true;
                shot.X = t.X + 0.5f;
                shot.Y = t.Y + 0.5f;
                shot.Dir = t.Dir;
                t.LastShot = now();
                break;
            }
        }
    }

    // Shots fly on whatever their tank may do, so a frozen enemy's shots keep going.
    for (int k = 1; k <= slots; ++k) {
        Shot& shot = t.Shot(k);
        shot.Hit = false;
        shot.Burst = false;
        if (!shot.Active) continue;

        MoveBy(shot.X, shot.Y, shot.Dir, t.ShotSpeed);
        // The cell is taken before ShotCell pulls the shot back into the ring. Beyond the
        // ring (reachable only through a ring that is not solid) lies solid ground, so such
        // a shot ends at the ring instead of hanging there for ever.
        const int rx = Floor(shot.X);
        const int ry = Floor(shot.Y);
        const bool beyond = !engine::Grid::inside(rx, ry);
        const int cx = std::clamp(rx, -1, FieldW);
        const int cy = std::clamp(ry, -1, FieldH);
        int code = ShotCell(s, k);
        if (beyond) code = Solid;
        const int P = t.Power;

        auto stop = [&shot] {
            shot.Active = false;
            shot.Burst = true;
        };
        auto mark = [&shot, cx, cy] {
            shot.CellX = cx;
            shot.CellY = cy;
        };

        switch (code) {
            case Cover:
                if (P >= 3) {
                    Grid(cx, cy) = Empty;
                    mark();
                    shot.Hit = true;
                }
                break;
            case Armoured:
                mark();
                if (P <= 1) {
                    stop();
                } else {
                    Grid(cx, cy) = Empty;
                    shot.Hit = true;
                    if (P <= 3) stop();
                }
                break;
            case Brick:
            case Brick2:
            case Brick3:
                if (P >= 2) {
                    Grid(cx, cy) = Empty;
                } else {
                    Bump(Grid(cx, cy));
                    if (Grid(cx, cy) == Solid) Grid(cx, cy) = Brick4;
                }
                if (P < 4) stop();
                mark();
                shot.Hit = true;
                break;
            case Solid:
                stop();
                mark();
                break;
            case Base:
                // Either side's shot ruins the base and ends the game; the tick still
                // finishes. No impact is drawn.
                Grid(cx, cy) = BaseRuin;
                shot.Active = false;
                mark();
                shot.Hit = true;
                screen_.StopTimer();
                GameOver = true;
                break;
            case Brick4:
                Grid(cx, cy) = Empty;
                if (P < 4) stop();
                mark();
                shot.Hit = true;
                break;
            default:
                break;  // empty, deep, ruin and marker codes: the shot flies on
        }
    }
}

namespace {

bool InSquare(const Shot& shot, const Tank& t) {
    return t.X <= shot.X && shot.X <= t.X + 1 && t.Y <= shot.Y && shot.Y <= t.Y + 1;
}

}  // namespace

void Battle::ResolveHits() {
    for (int e = 1; e <= N(); ++e) {
        for (int p = NTnk(); p <= 0; ++p) {
            Tank& enemy = Tnk(e);
            Tank& player = Tnk(p);
            for (int k = 1; k <= player.ShotSlots(); ++k) {
                Shot& shot = player.Shot(k);
                if (shot.Active && enemy.Alive && InSquare(shot, enemy))
                    ApplyHit(player, enemy, shot, true);
            }
            for (int k = 1; k <= enemy.ShotSlots(); ++k) {
                Shot& shot = enemy.Shot(k);
                if (shot.Active && player.Alive && InSquare(shot, player))
                    ApplyHit(enemy, player, shot, false);
            }
        }
    }
}

void Battle::ApplyHit(Tank& a, Tank& t, Shot& shot, bool target_is_enemy) {
    // The crossing ability is an outer layer of armour that any hit takes off first; a
    // shield keeps both, except against a power-4 shot.
    const int damage = a.Power <= 1 ? 1 : 2;
    if (t.CanCross != 0) {
        if (!t.Shielded) t.CanCross = 0;
    } else if (!t.Shielded) {
        t.Armour -= damage;
    }
    if (a.Power >= 4) {
        t.Armour = 0;  // and the shot flies on into further tanks
    } else {
        shot.Active = false;
    }
    shot.Burst = true;
    shot.CellX = static_cast<int>(std::nearbyint(t.X));
    shot.CellY = static_cast<int>(std::nearbyint(t.Y));

    if (t.Armour < 1) {
        if (target_is_enemy) screen_.PlaceBonus();
        t.Alive = false;
        FillBox(t.OldX, t.OldY, t.OldX + 0.98f, t.OldY + 0.98f, Pics.BackColour);
        t.ExplStage = 6;
        if (!target_is_enemy) t.Lives -= 1;
    }
}

}  // namespace engine
