// F1 over each front-end screen: the key help shows, the key that takes it away does
// nothing else, and the screen goes on as it was.
#include <gtest/gtest.h>

#include <functional>

#include "context/key_help.h"
#include "front_fixture.h"
#include "platform/core/keycodes.h"

namespace {

using namespace fronttest;
using frontend::MenuItem;
using frontend::OptionsItem;
namespace vk = platform::vk;

class KeyHelpOnScreensTest : public FrontEndTest {
  protected:
    // F1 on `screen`, which shows the help; then `closing_key` takes it away.
    void f1_then(context::Screen& screen, int closing_key) {
        app.press_key(vk::F1);
        ASSERT_NE(screen.key_help(), nullptr) << screen.name();
        EXPECT_TRUE(screen.key_help()->visible()) << screen.name();
        EXPECT_TRUE(screen.key_help()->is_modal()) << screen.name();
        // The players' keys as they are in use, by their names.
        const auto& rows = screen.key_help()->rows();
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows.front().player_1, "Left");
        EXPECT_EQ(rows.front().player_2, "A");
        app.press_key(closing_key);
        app.do_events();
        EXPECT_EQ(screen.key_help(), nullptr) << screen.name();
    }
};

TEST_F(KeyHelpOnScreensTest, OnTheMenuEnterOnlyTakesTheHelpAway) {
    start();
    ASSERT_EQ(menu().highlighted(), MenuItem::StartGame);  // Enter would start
    f1_then(menu(), vk::Return);
    EXPECT_TRUE(game->levels.empty());
    EXPECT_TRUE(menu().visible());
    EXPECT_EQ(menu().highlighted(), MenuItem::StartGame);
    app.press_key(vk::Return);
    EXPECT_EQ(game->levels.size(), 1u);
}

TEST_F(KeyHelpOnScreensTest, OnTheOptionsTheEditsAndTheWaitForAKeyGoOn) {
    start();
    menu().hide();
    options().show();
    app.click(options().item(OptionsItem::Sound));
    app.click(options().item(OptionsItem::Player1Left));
    f1_then(options(), vk::Escape);  // Esc would cancel the wait, and then the screen
    EXPECT_TRUE(options().visible());
    EXPECT_EQ(options().capture_item(), OptionsItem::Player1Left);
    EXPECT_EQ(options().sound_value().caption(), "");
    app.press_key('Q');
    EXPECT_EQ(options().bound_key(OptionsItem::Player1Left).caption(), "Q");
}

TEST_F(KeyHelpOnScreensTest, OverTheIntroPlayWaitsForTheHelpToGo) {
    settings[context::setting::IntroMs] = 1000;
    start();
    app.click(menu().item(MenuItem::StartGame));
    ASSERT_TRUE(intro().visible());
    app.advance_time(0.5);
    app.press_key(vk::F1);
    ASSERT_NE(intro().key_help(), nullptr);
    app.advance_time(3);
    EXPECT_FALSE(game->tick_timer().enabled()) << "play started under the help";
    app.press_key(vk::Space);  // Space would start at once
    app.do_events();
    EXPECT_EQ(intro().key_help(), nullptr);
    EXPECT_TRUE(intro().visible());
    app.advance_time(0.99);
    EXPECT_FALSE(game->tick_timer().enabled());
    app.advance_time(0.02);
    EXPECT_TRUE(game->tick_timer().enabled());
}

TEST_F(KeyHelpOnScreensTest, OverTheAboutBoxTheBoxStays) {
    start();
    app.click(menu().item(MenuItem::About));
    ASSERT_NE(menu().about_box(), nullptr);
    f1_then(*menu().about_box(), vk::Return);
    ASSERT_NE(menu().about_box(), nullptr);
    EXPECT_TRUE(menu().about_box()->visible());
    app.press_key(vk::Return);
    EXPECT_EQ(menu().about_box(), nullptr);
}

}  // namespace
