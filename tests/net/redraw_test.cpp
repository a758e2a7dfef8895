// Drawing the field anew after going back: every tank where it stands, and the world as it
// was. The battle's own level-start drawing would clear the tanks and count their appearances
// on, which is why the net game does not use it there.
#include <gtest/gtest.h>

#include "platform/core/surface.h"
#include "tests/net/same_game.h"

namespace {

using namespace nettest;

TEST(Redraw, TheFieldDrawnAnewShowsTheTanksAndMovesNothingOn) {
    platform::DrawSurface surface(700, 588);
    surface.set_scale(0, 0, engine::FieldW, engine::FieldH);
    engine::SilentScreen screen;
    MatchOptions o;
    o.local = Role::Host;
    Match match(new_game(2), o, test_levels(), screen, &surface);
    engine::FieldPictures pictures;
    const platform::Colour tank = platform::rgb(0, 0, 200);
    for (auto& img : pictures.tiles) img = platform::Image(28, 28, platform::rgb(0, 120, 0));
    for (auto& img : pictures.tank_pictures) img = platform::Image(27, 27, tank);
    for (auto& img : pictures.spawn_pictures) img = platform::Image(27, 27, tank);
    match.battle().set_pictures(pictures);
    for (int f = 1; f <= 40; ++f) {
        match.remote(f, {});
        ASSERT_TRUE(match.advance());
    }
    const engine::Tank& player = match.battle().world().tanks(0);
    ASSERT_TRUE(player.alive);
    // The middle of player 1's tank.
    const float x = player.x + 0.5f, y = player.y + 0.5f;
    const platform::Bytes before = match.battle().save_state();

    match.battle().draw_field();
    EXPECT_NE(surface.read_pixel(x, y), tank);  // the level start's drawing: no tanks
    ASSERT_TRUE(match.battle().load_state(before));

    match.redraw();
    EXPECT_EQ(surface.read_pixel(x, y), tank);
    EXPECT_EQ(match.battle().save_state(), before);
}

}  // namespace
