#include <gtest/gtest.h>

#include "front_fixture.h"

namespace {

using namespace fronttest;
namespace setting = frontend::setting;

class LevelIntro : public FrontEndTest {};

TEST_F(LevelIntro, ShowsTheLevelThenRevealsTheGameAndStartsItsTickAfterTheInterval) {
    settings[setting::IntroMs] = 800;
    start();
    menu().hide();
    ASSERT_TRUE(frontend::ShowLevelIntro);
    frontend::ShowLevelIntro(12);
    EXPECT_TRUE(intro().visible());
    EXPECT_EQ(intro().Label1->caption(), "Level");
    EXPECT_EQ(intro().Label2->caption(), "12");
    // Two digits fit in full.
    EXPECT_LE(app.fonts().text_width("12", intro().Label2->font()), intro().Label2->form_rect().w);

    app.advance_time(0.79);
    EXPECT_FALSE(game->form().visible());
    EXPECT_FALSE(game->Timer1().enabled());

    app.advance_time(0.02);
    EXPECT_TRUE(game->form().visible());
    EXPECT_TRUE(game->Timer1().enabled());
    EXPECT_TRUE(game->Pic1().has_focus());
    EXPECT_FALSE(intro().visible());
    EXPECT_FALSE(intro().Timer1->enabled());

    // Once per showing.
    game->Timer1().set_enabled(false);
    app.advance_time(2);
    EXPECT_FALSE(game->Timer1().enabled());
}

TEST_F(LevelIntro, StandsWhereTheFullSizeScreensStand) {
    start();
    frontend::ScreenLeft = -300;
    frontend::ScreenTop = 150;
    menu().hide();
    frontend::ShowLevelIntro(1);
    EXPECT_EQ(intro().left(), -300);
    EXPECT_EQ(intro().top(), 150);
}

}  // namespace
