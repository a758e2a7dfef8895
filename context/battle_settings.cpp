#include "context/battle_settings.h"

namespace context {

void apply_settings(const Record& settings, engine::Battle& battle) {
    battle.set_sound_on(settings[setting::SoundOn] != 0);
    battle.set_highest_level(settings[setting::HighestLevel]);
    // The record holds 0 for one player and 1 for two.
    set_players(battle, settings[setting::TwoPlayers] + 1);
    battle.set_enemy_slots(settings[setting::EnemySlots]);
    battle.set_quota(settings[setting::EnemiesPerLevel]);
    battle.set_difficulty(settings[setting::Difficulty]);
}

}  // namespace context
