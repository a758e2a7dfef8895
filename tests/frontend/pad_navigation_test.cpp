// The front end with a game pad alone: the d-pad moves over the items as the arrows do,
// South picks as Enter does and East backs out as Esc does, on the menu, the About box, the
// options screen and the level intro; and a pad plugged in while the menu shows.
#include <gtest/gtest.h>

#include "front_fixture.h"
#include "platform/core/keycodes.h"

namespace {

using namespace fronttest;
using frontend::MenuItem;
using frontend::OptionsItem;
using platform::ui::PadButton;
namespace setting = context::setting;

class PadNavigationTest : public FrontEndTest {
  protected:
    void press(PadButton b, int pad = 0) { app.press_pad(pad, b); }
    void on(MenuItem i) {
        EXPECT_EQ(menu().highlighted(), i);
        EXPECT_EQ(menu().item(i).fore_colour(), platform::colours::Green);
    }
};

TEST_F(PadNavigationTest, EitherPadDrivesTheMenuAsTheArrowsEnterAndEscDo) {
    settings[setting::HighestLevel] = 3;
    start();
    on(MenuItem::StartGame);
    press(PadButton::Down);
    on(menu_item_after(MenuItem::StartGame, 1));
    press(PadButton::Down, 1);  // the second pad too
    on(menu_item_after(MenuItem::StartGame, 2));
    for (int k = 2; k < downs_to(MenuItem::Level); ++k) press(PadButton::Down);
    on(MenuItem::Level);
    press(PadButton::Right);  // 3 -> Custom
    EXPECT_EQ(menu().level_value().caption(), "Custom");
    press(PadButton::Left);
    EXPECT_EQ(menu().level_value().caption(), "3");
    for (int k = 0; k < downs_to(MenuItem::Level); ++k) press(PadButton::Up);
    on(MenuItem::StartGame);
    press(PadButton::Up);  // round to the bottom
    on(frontend::menu_key_order().back());
    ASSERT_EQ(menu().highlighted(), MenuItem::About);

    // The buttons that stand for no key do nothing here.
    for (PadButton b : {PadButton::West, PadButton::North, PadButton::Start,
                        PadButton::LeftShoulder, PadButton::RightShoulder, PadButton::RightTrigger})
        press(b);
    on(MenuItem::About);
    EXPECT_EQ(menu().about_box(), nullptr);

    press(PadButton::South);
    ASSERT_NE(menu().about_box(), nullptr);
    press(PadButton::East);  // the box goes, the menu stays
    EXPECT_EQ(menu().about_box(), nullptr);
    EXPECT_TRUE(menu().visible());
    press(PadButton::Down);
    press(PadButton::South);
    EXPECT_EQ(game->levels, (std::vector<LevelCall>{{true, 3, ""}}));
    EXPECT_FALSE(menu().visible());
}

TEST_F(PadNavigationTest, TheOptionsScreenIsDrivenAndLeftWithThePad) {
    start();
    for (int k = 0; k < downs_to(MenuItem::Options); ++k) press(PadButton::Down);
    on(MenuItem::Options);
    press(PadButton::South);
    ASSERT_TRUE(options().visible());
    EXPECT_EQ(options().highlighted(), OptionsItem::Sound);
    press(PadButton::South);  // sound off
    EXPECT_EQ(options().sound_value().caption(), "");
    const auto general = frontend::options_column(frontend::OptionsColumn::General);
    while (options().highlighted() != OptionsItem::Difficulty &&
           options().highlighted() != general.back())
        press(PadButton::Down);
    press(PadButton::South);
    EXPECT_EQ(options().difficulty_value().caption(), "Hard");
    press(PadButton::East);  // Cancel: nothing kept
    EXPECT_FALSE(options().visible());
    EXPECT_TRUE(menu().visible());
    EXPECT_TRUE(game->battle().sound_on());
}

TEST_F(PadNavigationTest, SouthStartsTheLevelFromItsIntroAndEastGoesBack) {
    settings[setting::IntroMs] = 3000;
    struct Case {
        PadButton button;
        bool plays;
    };
    for (const Case c : {Case{PadButton::South, true}, Case{PadButton::East, false}}) {
        SCOPED_TRACE(platform::ui::pad_button_name(c.button));
        start();
        app.click(menu().item(MenuItem::StartGame));
        ASSERT_TRUE(intro().visible());
        app.advance_time(0.1);
        press(c.button);
        EXPECT_FALSE(intro().visible());
        EXPECT_EQ(game->form().visible(), c.plays);
        EXPECT_EQ(game->tick_timer().enabled(), c.plays);
        EXPECT_EQ(menu().visible(), !c.plays);
        fe.reset();
    }
}

TEST_F(PadNavigationTest, APadPluggedInOverTheMenuIsToldAndTheMenuGoesOn) {
    start();
    press(PadButton::Down);
    const platform::Image before = app.compose();
    app.pad_connected(0, "Test Pad", true);
    EXPECT_EQ(app.notice(), "Pad 1 connected: Test Pad");
    const platform::ui::PixelRect r = app.notice_rect();
    const platform::Image shown = app.compose();
    EXPECT_FALSE(shown.sub_image(r.x, r.y, r.w, r.h) == before.sub_image(r.x, r.y, r.w, r.h));
    // The menu still has the keys and the highlight.
    press(PadButton::Down);
    on(frontend::menu_key_order()[2]);
    app.advance_time(platform::ui::App::NoticeSeconds + 0.1);
    EXPECT_EQ(app.notice(), "");
    const platform::Image after = app.compose();
    EXPECT_TRUE(after.sub_image(r.x, r.y, r.w, r.h) == before.sub_image(r.x, r.y, r.w, r.h));
}

}  // namespace
