#include <gtest/gtest.h>

#include "front_fixture.h"
#include "platform/core/keycodes.h"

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

// Enter or Space starts the level at once; Esc on an intro the menu started goes back to the
// menu without playing, and on an intro between levels starts the level (the game's own Exit
// asks before a game is left).
TEST_F(LevelIntroTest, TheKeyboardSkipsTheIntroOrBacksOutToTheMenu) {
    struct Case {
        const char* what;
        int key;
        bool from_menu;
        bool plays;
    };
    settings[setting::IntroMs] = 3000;
    for (const Case c : {Case{"Enter", platform::vk::Return, true, true},
                         Case{"Space", platform::vk::Space, false, true},
                         Case{"Esc from the menu", platform::vk::Escape, true, false},
                         Case{"Esc between levels", platform::vk::Escape, false, true}}) {
        SCOPED_TRACE(c.what);
        start();
        if (c.from_menu) {
            app.click(menu().item(frontend::MenuItem::StartGame));
        } else {
            menu().hide();
            game->form().show();
            intro().show_level(2);
        }
        ASSERT_TRUE(intro().visible());
        app.advance_time(0.1);
        app.press_key(c.key);
        EXPECT_FALSE(intro().visible());
        EXPECT_FALSE(intro().intro_timer().enabled());
        EXPECT_EQ(game->form().visible(), c.plays);
        EXPECT_EQ(game->tick_timer().enabled(), c.plays);
        EXPECT_EQ(menu().visible(), !c.plays);
        app.advance_time(5);
        EXPECT_EQ(game->tick_timer().enabled(), c.plays);
        fe.reset();
    }
}

}  // namespace
