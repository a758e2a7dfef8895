// Drawing the field: tanks layered with the tiles under and over them, the appearance and
// explosion animations (whose counters live here), cells that shots changed, shots and
// impacts, and the sounds tied to explosions and impacts.
#include "engine/battle.h"

namespace engine {

namespace {

constexpr float BoxSize = 0.98f;

// A cell is 28 pixels of the skin's pictures_.
constexpr float PixelSize = 1.0f / 28;

// A player's pip: five pixels square, its colour inside a dark rim.
platform::Image make_pip(platform::Colour colour) {
    platform::Image pip(5, 5, PipRim);
    pip.fill_rect(1, 1, 3, 3, colour);
    return pip;
}

const platform::Image& pip_picture(int slot) {
    static const platform::Image pips[2] = {make_pip(Player1Colour), make_pip(Player2Colour)};
    return pips[slot == 0 ? 0 : 1];
}

}  // namespace

void Battle::fill_box(float x1, float y1, float x2, float y2, platform::Colour c) {
    if (surface_ != nullptr) surface_->fill_box(x1, y1, x2, y2, c);
}

void Battle::outline_box(float x1, float y1, float x2, float y2, platform::Colour c) {
    if (surface_ != nullptr) surface_->outline_box(x1, y1, x2, y2, c);
}

void Battle::draw_picture(const platform::Image& picture, float x, float y) {
    if (surface_ != nullptr) surface_->draw_picture(picture, x, y);
}

void Battle::play_sound(int which) {
    sound_player_->set_file(sound_files_[static_cast<std::size_t>(which)]);
    sound_player_->play();
}

void Battle::print_game_over() {
    if (surface_ == nullptr) return;
    surface_->set_point(3, 8, pictures_.back_colour);
    surface_->print_text("Game Over");
}

void Battle::draw_cell(int x, int y) {
    const int code = cell_at(x, y);
    if (code != Empty) {
        if (code >= 1 && code <= 15)
            draw_picture(pictures_.tiles[static_cast<std::size_t>(code - 1)], static_cast<float>(x),
                         static_cast<float>(y));
    } else {
        fill_box(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x) + BoxSize,
                 static_cast<float>(y) + BoxSize, pictures_.back_colour);
    }
}

void Battle::erase_square(float x, float y) {
    fill_box(x, y, x + BoxSize, y + BoxSize, pictures_.back_colour);
    for (int cx : {floor_to_int(x), ceil_to_int(x)})
        for (int cy : {floor_to_int(y), ceil_to_int(y)}) draw_cell(cx, cy);
}

void Battle::draw_field() {
    if (surface_ != nullptr) surface_->clear();
    for (int s = lowest_player_slot(); s <= enemy_slots(); ++s)
        if (tanks(s).alive) draw_tank_sprite(s);
    for (int x = 0; x < FieldW; ++x)
        for (int y = 0; y < FieldH; ++y) draw_cell(x, y);
}

void Battle::draw_tanks() {
    for (int s = lowest_player_slot(); s <= enemy_slots(); ++s) {
        Tank& t = tanks(s);
        if (t.alive) {
            move_tank_sprite(s);
        } else if (t.explosion_stage > 1) {
            // The tank-destroyed sound starts with the first frame, is not restarted while it
            // plays and cuts off any other sound.
            if (sound_wanted() && !(sound_player_->file_name() == sound_files_[1] &&
                                    sound_player_->length() > sound_player_->position()))
                play_sound(1);
            if (t.explosion_stage <= 6)
                draw_picture(
                    pictures_.explosion_pictures[static_cast<std::size_t>(t.explosion_stage - 2)],
                    t.x, t.y);
            // An enemy counts as destroyed when its last explosion frame is shown.
            if (s >= 1 && t.explosion_stage == 2) destroyed += 1;
            t.explosion_stage -= 1;
            explosion_sound = true;
            for (int k = 1; k <= t.shot_slots(); ++k) t.shots(k).active = false;
        } else if (t.explosion_stage == 1) {
            draw_cell(floor_to_int(t.x), floor_to_int(t.y));
            draw_cell(ceil_to_int(t.x), ceil_to_int(t.y));
            t.explosion_stage = 0;
            explosion_sound = false;
        }
    }
}

void Battle::move_tank_sprite(int s) {
    const Tank& t = tanks(s);
    fill_box(t.old_x, t.old_y, t.old_x + BoxSize, t.old_y + BoxSize, pictures_.back_colour);

    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool standing = false;
    if (t.move_dir == DirLeft || t.move_dir == DirRight) {
        x1 = floor_to_int(t.x);
        x2 = ceil_to_int(t.x);
        y1 = y2 = round_to_int(t.y);
    } else if (t.move_dir == DirUp || t.move_dir == DirDown) {
        x1 = x2 = round_to_int(t.x);
        y1 = floor_to_int(t.y);
        y2 = ceil_to_int(t.y);
    } else if (t.x == t.old_x && t.y == t.old_y) {
        standing = true;
    } else if (t.x != t.old_x) {
        // The step ended in this tick: the cell it left and the cell it reached.
        x1 = floor_to_int(t.old_x);
        x2 = ceil_to_int(t.old_x);
        y1 = y2 = round_to_int(t.y);
    } else {
        x1 = x2 = round_to_int(t.x);
        y1 = floor_to_int(t.old_y);
        y2 = ceil_to_int(t.old_y);
    }
    draw_tank(x1, y1, x2, y2, s, standing);
}

void Battle::draw_tank(int x1, int y1, int x2, int y2, int s, bool standing) {
    const Tank& t = tanks(s);
    if (standing) {
        // Cover hides a tank standing in it; deep ground lies under it.
        const int c = cell_at(round_to_int(t.x), round_to_int(t.y));
        if (c == Empty) {
            draw_tank_sprite(s);
        } else if (c == Cover) {
            draw_picture(pictures_.tiles[0], t.x, t.y);
        } else if (c == Deep) {
            draw_picture(pictures_.tiles[1], t.x, t.y);
            draw_tank_sprite(s);
        }
        return;
    }
    const int a = cell_at(x1, y1);
    const int b = cell_at(x2, y2);
    const float fx1 = static_cast<float>(x1), fy1 = static_cast<float>(y1);
    const float fx2 = static_cast<float>(x2), fy2 = static_cast<float>(y2);
    if (a == Deep) draw_picture(pictures_.tiles[1], fx1, fy1);
    if (b == Deep) draw_picture(pictures_.tiles[1], fx2, fy2);
    if (!(a == Cover && b == Cover)) draw_tank_sprite(s);
    if (a == Cover) draw_picture(pictures_.tiles[0], fx1, fy1);
    if (b == Cover) draw_picture(pictures_.tiles[0], fx2, fy2);
}

void Battle::draw_tank_sprite(int s) {
    Tank& t = tanks(s);
    if (t.spawn_delay > 0) {
        // 12 and 11 show frame 5, ..., 2 and 1 show frame 0; only drawing counts it down.
        draw_picture(
            pictures_.spawn_pictures[static_cast<std::size_t>((t.spawn_delay + 1) / 2 - 1)], t.x,
            t.y);
        t.spawn_delay -= 1;
        return;
    }
    const int pic = (t.armour - 1) * 4 + t.dir - 1;
    if (pic >= 0 && pic < 16) {
        const auto k = static_cast<std::size_t>(pic);
        const platform::Image* own =
            s <= 0 ? &pictures_.player_tank_pictures[s == 0 ? 0 : 1][k] : nullptr;
        draw_picture(own != nullptr && !own->empty() ? *own : pictures_.tank_pictures[k], t.x, t.y);
    }
    if (t.can_cross != 0) outline_box(t.x, t.y, t.x + BoxSize, t.y + BoxSize, CrossingOutline);
    if (t.shielded) outline_box(t.x + 0.02f, t.y + 0.02f, t.x + 0.92f, t.y + 0.92f, ShieldOutline);
    // A player's tank carries pips in its four corners, the same whatever way it faces, so
    // that each player tells his tank from the enemies' and from the other player's.
    if (s <= 0) {
        for (float dx : {1 * PixelSize, 21 * PixelSize})
            for (float dy : {1 * PixelSize, 21 * PixelSize})
                draw_picture(pip_picture(s), t.x + dx, t.y + dy);
    }
}

void Battle::redraw_hit_cells() {
    for (int s = lowest_player_slot(); s <= enemy_slots(); ++s) {
        const Tank& t = tanks(s);
        for (int k = 1; k <= t.shot_slots(); ++k)
            if (t.shots(k).hit) draw_cell(t.shots(k).cell_x, t.shots(k).cell_y);
    }
}

bool Battle::sound_playing() const {
    const double pos = sound_player_->position();
    return pos != 0 && sound_player_->length() != pos;
}

void Battle::draw_shots() {
    if (surface_ != nullptr) surface_->set_layer(platform::DrawSurface::Layer::VisibleOnly);
    for (int s = lowest_player_slot(); s <= enemy_slots(); ++s) {
        const Tank& t = tanks(s);
        for (int k = 1; k <= t.shot_slots(); ++k) {
            const Shot& shot = t.shots(k);
            // Shots over cover are hidden.
            if (shot.active && t.alive &&
                cell_at(floor_to_int(shot.x), floor_to_int(shot.y)) != Cover)
                draw_shot(s, k);
            if (!shot.burst) continue;
            // An impact never interrupts another sound, nor sounds during an explosion.
            if (s <= 0 && !explosion_sound && sound_wanted() && !sound_playing()) play_sound(0);
            const float cx = static_cast<float>(shot.cell_x);
            const float cy = static_cast<float>(shot.cell_y);
            switch (shot.dir) {
                case DirLeft:
                    draw_picture(pictures_.impact_picture, cx + 0.9f, cy + 0.4f);
                    break;
                case DirUp:
                    draw_picture(pictures_.impact_picture, cx + 0.4f, cy + 0.9f);
                    break;
                case DirRight:
                    draw_picture(pictures_.impact_picture, cx - 0.1f, cy + 0.4f);
                    break;
                case DirDown:
                    draw_picture(pictures_.impact_picture, cx + 0.4f, cy - 0.1f);
                    break;
                default:
                    break;
            }
        }
    }
    if (surface_ != nullptr) surface_->set_layer(platform::DrawSurface::Layer::Persistent);
}

void Battle::draw_shot(int s, int k) {
    const Tank& t = tanks(s);
    const Shot& shot = t.shots(k);
    const int p = t.power == 0 ? 1 : t.power;
    const int pic = (p - 1) * 4 + shot.dir - 1;
    if (pic >= 0 && pic < 16)
        draw_picture(pictures_.shot_pictures[static_cast<std::size_t>(pic)], shot.x - 0.18f,
                     shot.y - 0.18f);
}

}  // namespace engine
