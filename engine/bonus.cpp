// The bonus: a cash box left where chance puts it when an enemy is destroyed, taken by the
// first player to drive onto it.
#include "engine/battle.h"

namespace engine {

namespace {

constexpr int BonusCash = 10;

}  // namespace

void Battle::place_bonus() {
    // The old bonus cell as its ground now is, so a stale position never paints a wall over.
    draw_cell(bonus_x, bonus_y);
    // A field without empty ground gets no bonus (the search would never end).
    bool any_empty = false;
    for (int x = 0; x < FieldW && !any_empty; ++x)
        for (int y = 0; y < FieldH && !any_empty; ++y) any_empty = grid(x, y) == Empty;
    if (!any_empty) {
        bonus_on = false;
        return;
    }
    bonus_on = true;
    do {
        bonus_x = draw_index(bonus_random_->next(), FieldW);
        bonus_y = draw_index(bonus_random_->next(), FieldH);
    } while (grid(bonus_x, bonus_y) != Empty);
}

void Battle::check_bonus() {
    if (!bonus_on) return;
    const int s = tank_on_bonus();
    if (s == -1 || s == 0) {
        bonus_on = false;
        if (sound_wanted()) play_sound(2);
        draw_cell(bonus_x, bonus_y);
        tanks(s).cash += BonusCash;
        screen_.cash_changed(s);
    }
    // An enemy on the bonus neither takes it nor hides it.
    if (bonus_on)
        draw_picture(pictures_.bonus_picture, static_cast<float>(bonus_x),
                     static_cast<float>(bonus_y));
}

}  // namespace engine
