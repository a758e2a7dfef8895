#include "engine/world.h"

#include <algorithm>
#include <bit>
#include <cstdint>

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

bool BattleSettings::operator==(const BattleSettings& o) const {
    const auto same_bits = [](float a, float b) {
        return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
    };
    return lowest_player_slot == o.lowest_player_slot && enemy_slots == o.enemy_slots &&
           quota == o.quota && difficulty == o.difficulty && same_bits(fort_time, o.fort_time) &&
           same_bits(freeze_time, o.freeze_time) && upgrades == o.upgrades;
}

void Battle::set_settings(const BattleSettings& settings) {
    settings_ = settings;
    set_lowest_player_slot(settings.lowest_player_slot);
    set_enemy_slots(settings.enemy_slots);
}

void Battle::set_enemy_slots(int slots) {
    settings_.enemy_slots = std::clamp(slots, 1, MaxEnemies);
}

void Battle::set_lowest_player_slot(int slot) {
    settings_.lowest_player_slot = std::clamp(slot, FirstSlot, 0);
}

int Battle::tank_at(int x, int y) const {
    for (int s = lowest_player_slot(); s <= enemy_slots(); ++s)
        if (tanks(s).alive && tanks(s).overlaps(x, y)) return s;
    return NoSlot;
}

}  // namespace engine
