#pragma once
// Pictures of one colour each, the sizes a skin gives: what the benchmarks draw the field
// with, so that drawing costs what it costs in the game.
#include "engine/world.h"
#include "platform/core/image.h"

inline void fill_plain_pictures(engine::FieldPictures& p) {
    for (auto& img : p.tiles) img = platform::Image(28, 28, platform::rgb(0, 120, 0));
    for (auto& img : p.tank_pictures) img = platform::Image(27, 27, platform::rgb(0, 0, 200));
    for (auto& img : p.spawn_pictures) img = platform::Image(27, 27, platform::rgb(90, 90, 90));
    for (auto& img : p.explosion_pictures)
        img = platform::Image(27, 27, platform::rgb(250, 120, 0));
    for (auto& img : p.shot_pictures) img = platform::Image(10, 10, platform::rgb(250, 250, 0));
    p.impact_picture = platform::Image(10, 10, platform::rgb(255, 255, 255));
}

inline engine::FieldPictures plain_pictures() {
    engine::FieldPictures p;
    fill_plain_pictures(p);
    return p;
}
