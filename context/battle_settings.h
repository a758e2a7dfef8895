#pragma once
#include "context/settings.h"
#include "engine/battle.h"

namespace context {

// One or two players, as the battle counts them: its lowest player slot is 0 with one player
// and -1 with two.
inline int players_of(const engine::Battle& battle) {
    return 1 - battle.lowest_player_slot();
}
inline void set_players(engine::Battle& battle, int players) {
    battle.set_lowest_player_slot(1 - players);
}

// Gives the battle what the settings record holds for it: sound, the highest level reached,
// one or two players, the enemy slots, the enemies of a level and the difficulty. The tick
// and the intro's time are the screens' timers, set apart.
void apply_settings(const Record& settings, engine::Battle& battle);

}  // namespace context
