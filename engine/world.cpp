#include "engine/world.h"

#include <algorithm>

#include "engine/battle.h"

namespace engine {

int turn_left(int d) {
    return d == 1 ? 4 : d - 1;
}

int turn_right(int d) {
    return d == 4 ? 1 : d + 1;
}

int reverse(int d) {
    return d < 3 ? d + 2 : d - 2;
}

bool step_cell(int x, int y, int d, int& out_x, int& out_y) {
    switch (d) {
        case DirLeft:
            out_x = x - 1;
            out_y = y;
            return true;
        case DirUp:
            out_x = x;
            out_y = y - 1;
            return true;
        case DirRight:
            out_x = x + 1;
            out_y = y;
            return true;
        case DirDown:
            out_x = x;
            out_y = y + 1;
            return true;
        default:
            return false;
    }
}

int relative_direction(int a, int b) {
    return a - b > 0 ? a - b : a - b + 4;
}

void bump(std::int16_t& v) {
    ++v;
}

void move_by(float& x, float& y, int d, float step) {
    switch (d) {
        case DirLeft:
            x = x - step;
            break;
        case DirUp:
            y = y - step;
            break;
        case DirRight:
            x = x + step;
            break;
        case DirDown:
            y = y + step;
            break;
        default:
            break;
    }
}

Battle::Battle(platform::Clock& clock, platform::Random& random, BattleScreen& screen,
               platform::DrawSurface* surface, platform::SoundPlayer* sound)
    : clock_(clock),
      random_(random),
      bonus_random_(&random),
      screen_(screen),
      surface_(surface),
      sound_player_(sound) {
    reset_world();
}

Battle::~Battle() {
    if (log_ != nullptr) log_->battle_gone(*this);
}

void Battle::set_enemy_slots(int slots) {
    enemy_slots_ = std::clamp(slots, 1, MaxEnemies);
}

void Battle::set_lowest_player_slot(int slot) {
    lowest_player_slot_ = std::clamp(slot, FirstSlot, 0);
}

int Battle::tank_at(int x, int y) const {
    for (int s = lowest_player_slot(); s <= enemy_slots(); ++s)
        if (tanks(s).alive && tanks(s).overlaps(x, y)) return s;
    return NoSlot;
}

}  // namespace engine
