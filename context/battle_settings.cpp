#include "context/battle_settings.h"

namespace context {

void apply_settings(const Record& settings, engine::Battle& battle) {
    battle.sound_on = settings[setting::SoundOn] != 0;
    battle.highest_level = settings[setting::HighestLevel];
    // The record holds 0 for one player and 1 for two.
    set_players(battle, settings[setting::TwoPlayers] + 1);
    battle.set_enemy_slots(settings[setting::EnemySlots]);
    battle.quota = settings[setting::EnemiesPerLevel];
    battle.difficulty = settings[setting::Difficulty];
}

}  // namespace context
