// One game tick: players, enemies, timed effects, hits, outcome and drawing, in that order.
#include <cmath>
#include <string>

#include "engine/battle.h"

namespace engine {

namespace {

constexpr Time SpawnCoolDown = 2.0;  // seconds between two entries at one spawn point
constexpr int AppearTicks = 12;
// A tick that comes this long after the last one ends a wait (the intro before the level,
// the question before leaving): the wait is not counted as time played.
constexpr Time LongestTickStep = 1.0;

}  // namespace

bool Battle::spawn_blocked(int x, int y) const {
    for (int e = 1; e <= enemy_slots(); ++e) {
        const Tank& t = tanks(e);
        if (t.alive && t.x == static_cast<float>(x) && t.y == static_cast<float>(y)) return true;
    }
    return false;
}

void Battle::apply_tank_stats(Tank& t, int d, bool enemy) {
    random_.reseed(now());
    const TankStats* fixed = d == 1             ? &EasyStats
                             : !enemy && d == 2 ? &MediumPlayerStats
                             : !enemy && d == 3 ? &HardPlayerStats
                                                : nullptr;
    if (fixed != nullptr) {
        t.set_stats(*fixed);
    } else if (d == 2) {
        t.max_shots = floor_to_int(random_.next() * 1.4f);
        t.power = floor_to_int(random_.next() * 1.99f);
        t.shot_speed = t.power <= 0 ? 0.3f : 0.6f;
        t.speed = random_.next() <= 0.2f ? 0.2f : 0.1f;
        t.can_cross = random_.next() <= 0.1f ? 1 : 0;
        t.armour = floor_to_int(2 * random_.next()) + 1;
    } else if (d == 3) {
        t.max_shots = floor_to_int(random_.next() * 2.7f) + 1;
        // floor(r * 1.25) is 0 or 1; adding 0.8 and rounding gives 1 or 2.
        t.power = round_to_int(std::floor(random_.next() * 1.25f) + 0.8f);
        t.shot_speed = t.power <= 0 ? 0.3f : 0.6f;
        t.speed = random_.next() <= 0.45f ? 0.2f : 0.1f;
        t.can_cross = random_.next() <= 0.25f ? 1 : 0;
        t.armour = floor_to_int(random_.next() * 4) + 1;
    }
    // Any other difficulty keeps the stats the tank has.
}

void Battle::enemy_enters(int e, int k) {
    Tank& t = tanks(e);
    t.spawn_delay = AppearTicks;
    t.alive = true;
    t.stand_on(static_cast<float>(spawn_points(k).x), static_cast<float>(spawn_points(k).y), DirUp);
    t.shielded = false;
    spawned += 1;
    apply_tank_stats(t, difficulty(), true);
    spawn_points(k).last_spawn = now();
}

Battle::Command::Command(Battle& battle) : battle_(battle), outer_(!battle.in_command_) {
    if (!outer_) return;
    battle_.command_time_ = battle_.clock_.now();
    battle_.in_command_ = true;
}

Battle::Command::~Command() {
    if (outer_) battle_.in_command_ = false;
}

void Battle::pause() {
    const Command command(*this);
    if (!paused_) {
        pause_start = now();
        paused_ = true;
        stop_engines();
    }
    report(BattleCommand::Kind::Pause, command.time());
}

void Battle::resume() {
    const Command command(*this);
    if (paused_) {
        paused_ = false;
        const Time paused = now() - pause_start;
        fort_start += paused;
        freeze_start += paused;
        last_tick += paused;
        for (int s = lowest_player_slot(); s <= enemy_slots(); ++s) shield_start(s) += paused;
    }
    report(BattleCommand::Kind::Resume, command.time());
}

void Battle::tick() {
    const Command command(*this);
    run_tick();
    report(BattleCommand::Kind::Tick, command.time());
}

void Battle::run_tick() {
    const bool over_before = game_over;
    // 0. Time played.
    if (const Time step = now() - last_tick; step >= 0 && step < LongestTickStep) {
        level_time += step;
        game_time += step;
    }
    last_tick = now();

    // 1. Players: back onto the field after a lost life, or out of lives; then their update.
    for (int s = lowest_player_slot(); s <= 0; ++s) {
        Tank& t = tanks(s);
        if (!t.alive && t.explosion_stage == 0) {
            if (t.lives > 0) {
                t.spawn_delay = AppearTicks;
                t.alive = true;
                t.stand_on(static_cast<float>(start_x(s)), static_cast<float>(start_y(s)), DirUp);
                t.shielded = true;
                shield_time(s) = 2;
                shield_on(s) = true;
                shield_start(s) = now();
                apply_tank_stats(t, difficulty(), false);
                show_spare_lives(s);
            } else if (tanks(0).lives < 1 && tanks(-1).lives < 1) {
                game_over = true;
                outcome = Outcome::OutOfLives;
                screen_.stop_timer();
            }
        }
        if (t.alive && t.spawn_delay == 0) update_player(s);
    }
    // Every key pressed so far has now been seen by a tick.
    for (int s = FirstSlot; s <= 0; ++s) keys_seen_(s) = {};

    // 2. Enemies. At most one enters per tick, and the slots after it wait for the next tick.
    for (int e = 1; e <= enemy_slots(); ++e) {
        Tank& t = tanks(e);
        if (t.alive) {
            if (t.spawn_delay != 0) continue;
            if (t.move_dir == 0 && freeze_mode != 1) {
                const int d = choose_direction(e);
                t.wanted_dir = d;
                if (d > 0) t.dir = d;
            }
            t.fire = decide_fire(e);
            update_tank(e);
        } else if (spawned < quota()) {
            const int k = draw_index(random_.next(), 3) + 1;
            const SpawnPoint& sp = spawn_points(k);
            if (t.explosion_stage == 0 && now() - sp.last_spawn > SpawnCoolDown &&
                !spawn_blocked(sp.x, sp.y)) {
                enemy_enters(e, k);
                break;
            }
        }
    }

    // 3. Base fortification.
    if (fort_on) {
        const Time elapsed = now() - fort_start;
        screen_.set_caption(BattleScreen::Caption::Fort,
                            std::to_string(whole_seconds_left(elapsed, fort_time())));
        if (elapsed > fort_time()) {
            fort_on = false;
            set_base_walls(Brick);
        }
    }

    // 4. Player shields.
    for (int s = lowest_player_slot(); s <= 0; ++s) {
        if (shield_on(s) && now() - shield_start(s) > shield_time(s)) {
            shield_on(s) = false;
            tanks(s).shielded = false;
        }
    }

    // 5. Enemy freeze.
    if (freeze_mode > 0) {
        const Time elapsed = now() - freeze_start;
        screen_.set_caption(BattleScreen::Caption::Freeze,
                            std::to_string(whole_seconds_left(elapsed, freeze_time())));
        if (elapsed > freeze_time()) freeze_mode = 0;
    }

    // 6.
    screen_.set_caption(BattleScreen::Caption::Destroyed, std::to_string(destroyed));

    // 7.
    resolve_hits();

    // 8. Outcome and drawing.
    if (game_over) {
        draw_cell(base_x, base_y);
        print_game_over();
        if (!over_before) {
            stop_engines();
            screen_.sound_cue(SoundCue::GameOver, 0);
        }
        return;
    }
    check_bonus();
    draw_tanks();
    redraw_hit_cells();
    draw_shots();
    hear_engines();
    // The level goes on after its quota is met; leaving it is the player's choice.
    if (destroyed == quota() && outcome == Outcome::Playing) outcome = Outcome::QuotaMet;
    if (destroyed == quota() && !screen_.next_enabled()) {
        screen_.enable_next();
        screen_.sound_cue(SoundCue::LevelWon, 0);
    }
}

}  // namespace engine
