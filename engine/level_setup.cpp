// Level set-up, world side: a level record becomes the live field.
#include <filesystem>

#include "engine/battle.h"

namespace engine {

namespace {

constexpr int LevelCash = 15;  // for each player in play when a level is won

}  // namespace

void Battle::reset_world() {
    set_enemy_slots(MaxEnemies);
    tanks = {};
    shield_on = {};
    shield_start = {};
    shield_time = {};
    grid = {};
    game_over = false;
    level_tally = {};
    game_tally = {};
    level_time = game_time = last_tick = 0;
    outcome = Outcome::Playing;
    select_armour();
    report(BattleCommand::Kind::ResetWorld);
}

bool Battle::load_level(bool new_game, int level_no, const std::string& map_file,
                        const std::string& levels_file, std::string* error) {
    level = level_no;
    const auto record =
        map_file.empty() ? read_level(levels_file, level_no, error) : read_map(map_file, error);
    if (!record) return false;
    load_level(
        new_game, level_no, *record,
        map_file.empty() ? std::string() : std::filesystem::path(map_file).filename().string());
    return true;
}

void Battle::load_level(bool new_game, int level_no, const LevelRecord& record,
                        std::string_view map_name) {
    const Command command(*this);
    level = level_no;
    game_over = false;
    paused_ = false;
    outcome = Outcome::Playing;
    level_tally = {};
    level_time = 0;
    last_tick = now();
    stop_engines();

    grid = record.grid;
    base_x = record.base.x;
    base_y = record.base.y;
    start_x(0) = record.start[0].x;
    start_y(0) = record.start[0].y;
    start_x(-1) = record.start[1].x;
    start_y(-1) = record.start[1].y;
    for (int k = 1; k <= 3; ++k) {
        spawn_points(k).x = record.spawn[k - 1].x;
        spawn_points(k).y = record.spawn[k - 1].y;
    }
    // No enemy enters in the first two seconds of a level.
    for (int k = 1; k <= 3; ++k) spawn_points(k).last_spawn = now();

    explosion_sound = false;
    fort_on = false;
    freeze_mode = 0;
    spawned = 0;
    destroyed = 0;

    // A shield still running at the end of the last level ends with it.
    for (int s = lowest_player_slot(); s <= enemy_slots(); ++s) {
        shield_on(s) = false;
        if (s <= 0) tanks(s).shielded = false;
    }
    for (int s = lowest_player_slot(); s <= enemy_slots(); ++s) {
        Tank& t = tanks(s);
        if (s > 0) {
            t.alive = false;
            shield_on(s) = false;
            // An explosion left over from the last level would be drawn on the new field and
            // counted against its quota.
            t.explosion_stage = 0;
        }
        for (int k = 1; k <= 4; ++k) {
            t.shots(k).active = false;
            t.shots(k).hit = false;
            t.shots(k).burst = false;
        }
    }
    if (new_game) {
        for (int s = -1; s <= 0; ++s) {
            tanks(s).lives = 3;
            tanks(s).alive = false;
            tanks(s).cash = 0;
        }
        game_tally = {};
        game_time = 0;
    }
    // With one player, player 2 never enters the field.
    if (lowest_player_slot() == 0) tanks(-1).lives = 0;

    // A player who survived the last level moves to the new start cell, standing: a step
    // left unfinished would go on from there without a wall test, into a wall. It is drawn
    // from there too: the first erase of a tank still appearing would otherwise clear the
    // square where it stood on the last level, over the new field.
    for (int s = -1; s <= 0; ++s)
        tanks(s).stand_on(static_cast<float>(start_x(s)), static_cast<float>(start_y(s)));
    bonus_on = false;
    select_armour();
    BattleCommand started;
    started.kind = BattleCommand::Kind::LevelStart;
    started.time = command.time();
    started.value = level;
    started.new_game = new_game;
    started.record = &record;
    started.map_name = map_name;
    report(started);
}

LevelAdvance Battle::next_level(int level_count) {
    if (game_over) {
        report(BattleCommand::Kind::NextLevel, 0, 0, level_count);
        return {level, highest_level};
    }
    level += 1;
    for (int s = lowest_player_slot(); s <= 0; ++s) {
        tanks(s).cash += LevelCash;
        tally(s, {.cash_earned = LevelCash});
        screen_.cash_changed(s);
    }
    if (level > level_count) level = level_count;
    if (highest_level < level) highest_level = level;
    report(BattleCommand::Kind::NextLevel, 0, 0, level_count);
    return {level, highest_level};
}

}  // namespace engine
