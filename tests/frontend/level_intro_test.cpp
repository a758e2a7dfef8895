#include <gtest/gtest.h>

#include "front_fixture.h"

namespace {

using namespace fronttest;
namespace setting = context::setting;

class LevelIntroTest : public FrontEndTest {};

TEST_F(LevelIntroTest, ShowsTheLevelThenRevealsTheGameAndStartsItsTickAfterTheInterval) {
    settings[setting::IntroMs] = 800;
    start();
    menu().hide();
    ASSERT_EQ(fe->screens.level_intro, &intro());
    intro().show_level(12);
    EXPECT_TRUE(intro().visible());
    EXPECT_EQ(intro().level_caption().caption(), "Level");
    EXPECT_EQ(intro().level_number().caption(), "12");
    // Two digits fit in full.
    EXPECT_LE(app.fonts().text_width("12", intro().level_number().font()),
              intro().level_number().form_rect().w);

    app.advance_time(0.79);
    EXPECT_FALSE(game->form().visible());
    EXPECT_FALSE(game->tick_timer().enabled());

    app.advance_time(0.02);
    EXPECT_TRUE(game->form().visible());
    EXPECT_TRUE(game->tick_timer().enabled());
    EXPECT_TRUE(game->field().has_focus());
    EXPECT_FALSE(intro().visible());
    EXPECT_FALSE(intro().intro_timer().enabled());

    // Once per showing.
    game->tick_timer().set_enabled(false);
    app.advance_time(2);
    EXPECT_FALSE(game->tick_timer().enabled());
}

TEST_F(LevelIntroTest, StandsWhereTheFullSizeScreensStand) {
    start();
    ctx.screen_position.left = -300;
    ctx.screen_position.top = 150;
    menu().hide();
    intro().show_level(1);
    EXPECT_EQ(intro().left(), -300);
    EXPECT_EQ(intro().top(), 150);
}

}  // namespace
