// The field as it stands, drawn anew without moving the world on: what a net game shows after
// playing again on what it now knows. The drawing counts appearances on, so the world is put
// back as it was once it is drawn.
#include "engine/battle.h"

namespace engine {

void Battle::redraw_field() {
    if (surface_ == nullptr) return;
    const platform::Bytes before = save_state();
    const bool sound = sound_on_;
    sound_on_ = false;
    surface_->clear();
    for (int x = 0; x < FieldW; ++x)
        for (int y = 0; y < FieldH; ++y) draw_cell(x, y);
    if (bonus_on)
        draw_picture(pictures_.bonus_picture, static_cast<float>(bonus_x),
                     static_cast<float>(bonus_y));
    for (int s = lowest_player_slot(); s <= enemy_slots(); ++s)
        if (tanks(s).alive) draw_tank_in_place(s);
    draw_shots();
    sound_on_ = sound;
    load_state(before);
}

}  // namespace engine
