// Firing, the flight of shots against the grid, and shots against tanks.
#include <algorithm>

#include "engine/battle.h"

namespace engine {

namespace {

constexpr Time FireInterval = 0.2;  // seconds between two shots of one tank

}  // namespace

void Battle::fire_and_fly(int s) {
    Tank& t = tanks(s);
    const int slots = t.shot_slots();

    // At most one new shot a tick, and one per interval.
    if (!(s >= 1 && freeze_mode == 1) && t.fire) {
        for (int k = 1; k <= slots; ++k) {
            Shot& shot = t.shots(k);
            if (now() - t.last_shot > FireInterval && !shot.active) {
                shot.active = true;
                shot.x = t.x + 0.5f;
                shot.y = t.y + 0.5f;
                shot.dir = t.dir;
                t.last_shot = now();
                screen_.sound_cue(SoundCue::Shot, s);
                break;
            }
        }
    }

    // Shots fly on whatever their tank may do, so a frozen enemy's shots keep going.
    for (int k = 1; k <= slots; ++k) {
        Shot& shot = t.shots(k);
        shot.hit = false;
        shot.burst = false;
        if (!shot.active) continue;

        move_by(shot.x, shot.y, shot.dir, t.shot_speed);
        // A shot past the ring is pulled back onto it. Beyond the ring (reachable only
        // through a ring that is not solid) lies solid ground, so such a shot ends at the
        // ring instead of hanging there for ever.
        const int rx = floor_to_int(shot.x);
        const int ry = floor_to_int(shot.y);
        const int cx = std::clamp(rx, -1, FieldW);
        const int cy = std::clamp(ry, -1, FieldH);
        if (cx != rx) shot.x = static_cast<float>(cx);
        if (cy != ry) shot.y = static_cast<float>(cy);
        const int code = engine::Grid::inside(rx, ry) ? grid(cx, cy) : static_cast<int>(Solid);
        const int power = t.power;

        auto stop = [&shot] {
            shot.active = false;
            shot.burst = true;
        };
        auto mark = [&shot, cx, cy] {
            shot.cell_x = cx;
            shot.cell_y = cy;
        };

        switch (code) {
            case Cover:
                if (power >= 3) {
                    grid(cx, cy) = Empty;
                    mark();
                    shot.hit = true;
                }
                break;
            case Armoured:
                mark();
                screen_.sound_cue(SoundCue::ArmourHit, s);
                if (power <= 1) {
                    stop();
                } else {
                    grid(cx, cy) = Empty;
                    shot.hit = true;
                    if (power <= 3) stop();
                }
                break;
            case Brick:
            case Brick2:
            case Brick3:
                screen_.sound_cue(SoundCue::BrickHit, s);
                if (power >= 2) {
                    grid(cx, cy) = Empty;
                } else {
                    bump(grid(cx, cy));
                    if (grid(cx, cy) == Solid) grid(cx, cy) = Brick4;
                }
                if (power < 4) stop();
                mark();
                shot.hit = true;
                break;
            case Solid:
                stop();
                mark();
                break;
            case Base:
                // Either side's shot ruins the base and ends the game; the tick still
                // finishes. No impact is drawn.
                grid(cx, cy) = BaseRuin;
                shot.active = false;
                mark();
                shot.hit = true;
                screen_.stop_timer();
                game_over = true;
                outcome = Outcome::BaseDestroyed;
                break;
            case Brick4:
                screen_.sound_cue(SoundCue::BrickHit, s);
                grid(cx, cy) = Empty;
                if (power < 4) stop();
                mark();
                shot.hit = true;
                break;
            default:
                break;  // empty, deep, ruin and marker codes: the shot flies on
        }
    }
}

namespace {

bool in_square(const Shot& shot, const Tank& t) {
    return t.x <= shot.x && shot.x <= t.x + 1 && t.y <= shot.y && shot.y <= t.y + 1;
}

}  // namespace

void Battle::resolve_hits() {
    for (int e = 1; e <= enemy_slots(); ++e) {
        for (int p = lowest_player_slot(); p <= 0; ++p) {
            Tank& enemy = tanks(e);
            Tank& player = tanks(p);
            for (int k = 1; k <= player.shot_slots(); ++k) {
                Shot& shot = player.shots(k);
                if (shot.active && enemy.alive && in_square(shot, enemy)) {
                    apply_hit(player, enemy, shot, true);
                    if (enemy.alive)
                        screen_.sound_cue(SoundCue::ArmourHit, p);
                    else
                        tally(p, {.destroyed = 1});
                }
            }
            for (int k = 1; k <= enemy.shot_slots(); ++k) {
                Shot& shot = enemy.shots(k);
                if (shot.active && player.alive && in_square(shot, player)) {
                    apply_hit(enemy, player, shot, false);
                    if (player.alive) screen_.sound_cue(SoundCue::ArmourHit, e);
                }
            }
        }
    }
}

void Battle::apply_hit(Tank& a, Tank& t, Shot& shot, bool target_is_enemy) {
    // The crossing ability is an outer layer of armour that any hit takes off first; a
    // shield keeps both, except against a power-4 shot.
    const int damage = a.power <= 1 ? 1 : 2;
    if (t.can_cross != 0) {
        if (!t.shielded) t.can_cross = 0;
    } else if (!t.shielded) {
        t.armour -= damage;
    }
    if (a.power >= 4) {
        t.armour = 0;  // and the shot flies on into further tanks
    } else {
        shot.active = false;
    }
    shot.burst = true;
    shot.cell_x = round_to_int(t.x);
    shot.cell_y = round_to_int(t.y);

    if (t.armour < 1) {
        if (target_is_enemy) place_bonus();
        t.alive = false;
        fill_box(t.old_x, t.old_y, t.old_x + 0.98f, t.old_y + 0.98f, pictures_.back_colour);
        t.explosion_stage = 6;
        if (!target_is_enemy) t.lives -= 1;
    }
}

}  // namespace engine
