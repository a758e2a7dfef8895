// The bonus: a cash box left where chance puts it when an enemy is destroyed, on ground a
// player can get to, taken by the first player to drive onto it.
#include "engine/battle.h"
#include "engine/reach.h"

namespace engine {

namespace {

constexpr int BonusCash = 10;

}  // namespace

void Battle::place_bonus() {
    // The old bonus cell as its ground now is, so a stale position never paints a wall over.
    draw_cell(bonus_x, bonus_y);
    // Only empty ground that a player can get to from a start (see open_way) holds the
    // bonus; a field without any gets none (the search would never end).
    ReachedCells reached;
    for (int s = lowest_player_slot(); s <= 0; ++s)
        reached.spread_from(grid, start_x(s), start_y(s));
    const auto can_hold = [&](int x, int y) { return grid(x, y) == Empty && reached(x, y); };
    bool any = false;
    for (int x = 0; x < FieldW && !any; ++x)
        for (int y = 0; y < FieldH && !any; ++y) any = can_hold(x, y);
    if (!any) {
        bonus_on = false;
        return;
    }
    bonus_on = true;
    do {
        bonus_x = draw_index(bonus_random_->next(), FieldW);
        bonus_y = draw_index(bonus_random_->next(), FieldH);
    } while (!can_hold(bonus_x, bonus_y));
}

void Battle::check_bonus() {
    if (!bonus_on) return;
    const int s = tank_on_bonus();
    if (s == -1 || s == 0) {
        bonus_on = false;
        if (sound_wanted()) play_sound(2);
        draw_cell(bonus_x, bonus_y);
        tanks(s).cash += BonusCash;
        tally(s, {.cash_earned = BonusCash});
        screen_.cash_changed(s);
    }
    // An enemy on the bonus neither takes it nor hides it.
    if (bonus_on)
        draw_picture(pictures_.bonus_picture, static_cast<float>(bonus_x),
                     static_cast<float>(bonus_y));
}

}  // namespace engine
