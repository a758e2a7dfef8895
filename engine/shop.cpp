// The shop's commands and the walls round the base that its fortification raises.
#include "engine/battle.h"

namespace engine {

bool Battle::tank_on_cell(int x, int y) const {
    for (int s = lowest_player_slot(); s <= enemy_slots(); ++s)
        if (tanks(s).alive && tanks(s).overlaps(x, y)) return true;
    return false;
}

void Battle::set_base_walls(int code) {
    static constexpr int Ring[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0},
                                       {1, 1},   {0, 1},  {-1, 1}, {-1, 0}};
    for (const auto& d : Ring) {
        const int x = base_x + d[0], y = base_y + d[1];
        // The border ring stays, and so does a cell under a tank.
        if (!engine::Grid::inside(x, y) || grid(x, y) == Solid || tank_on_cell(x, y)) continue;
        grid(x, y) = static_cast<std::int16_t>(code);
        draw_cell(x, y);
    }
}

}  // namespace engine
