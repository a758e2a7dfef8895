#pragma once
// The arena drawing on its surface, every picture a box of its own colour, so that a test
// can tell from a pixel what was drawn there.
#include "arena.h"

namespace enginetest {

using engine::FieldPictures;
using platform::Colour;
using platform::Image;
using platform::rgb;

constexpr Colour kBack = rgb(1, 2, 3);
inline Colour tile_colour(int i) {
    return rgb(10 + i, 200, 0);
}
inline Colour tank_colour(int i) {
    return rgb(10 + i, 0, 200);
}
inline Colour spawn_colour(int i) {
    return rgb(100 + i, 50, 50);
}
inline Colour explosion_colour(int i) {
    return rgb(150 + i, 60, 60);
}
inline Colour shot_colour(int i) {
    return rgb(200 + i, 70, 70);
}
constexpr Colour kImpact = rgb(250, 250, 1);
constexpr Colour kBonus = rgb(240, 10, 240);

struct DrawArena : Arena {
    explicit DrawArena(int enemies = 1, int lowest_slot = 0) : Arena(enemies, lowest_slot, true) {
        FieldPictures& p = inner.pictures();
        for (int i = 0; i < 15; ++i)
            p.tiles[static_cast<std::size_t>(i)] = Image(28, 28, tile_colour(i));
        for (int i = 0; i < 16; ++i) {
            p.tank_pictures[static_cast<std::size_t>(i)] = Image(27, 27, tank_colour(i));
            p.shot_pictures[static_cast<std::size_t>(i)] = Image(10, 10, shot_colour(i));
        }
        for (int i = 0; i < 6; ++i)
            p.spawn_pictures[static_cast<std::size_t>(i)] = Image(27, 27, spawn_colour(i));
        for (int i = 0; i < 5; ++i)
            p.explosion_pictures[static_cast<std::size_t>(i)] = Image(27, 27, explosion_colour(i));
        p.impact_picture = Image(10, 10, kImpact);
        p.bonus_picture = Image(28, 28, kBonus);
        p.back_colour = kBack;
        surface.set_back_colour(kBack);
        b.set_sound_files({"sound/bomb.wav", "sound/tnkdes.wav", "sound/bonus.wav"});
        b.draw_field();
    }
    Colour seen(float x, float y) const { return surface.read_pixel(x, y); }
    Colour kept(float x, float y) const {
        return surface.persistent().pixel(surface.to_px_x(x), surface.to_px_y(y));
    }
    void tick() {
        b.tick();
        clock.advance(0.125);
    }
};

}  // namespace enginetest
