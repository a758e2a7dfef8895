#include <gtest/gtest.h>

#include <algorithm>

#include "front_fixture.h"

namespace {

using namespace fronttest;
using frontend::MenuItem;
using platform::rgb;
using platform::ui::PixelRect;
namespace setting = context::setting;

class MainMenuTest : public FrontEndTest {
  protected:
    platform::ui::Label& item(MenuItem i) { return menu().item(i); }
    std::string level_shown() { return menu().level_value().caption(); }
};

TEST_F(MainMenuTest, LevelItemStepsThroughARingFromCustomToTheHighestLevel) {
    settings[setting::HighestLevel] = 3;
    start();
    EXPECT_EQ(level_shown(), "3");
    std::vector<std::string> seen;
    for (int i = 0; i < 5; ++i) {
        click(item(MenuItem::Level));
        seen.push_back(level_shown());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Custom", "1", "2", "3", "Custom"}));
}

TEST_F(MainMenuTest, HeldArrowsStepEveryFiftyMillisecondsAndWrap) {
    struct Case {
        MenuItem arrow;
        int from_clicks;  // clicks on Level from 3 before holding
        std::vector<std::string> ticks;
    };
    settings[setting::HighestLevel] = 3;
    for (const Case& c : {Case{MenuItem::NextLevel, 0, {"Custom", "1", "2"}},
                          Case{MenuItem::PreviousLevel, 2, {"Custom", "3", "2"}}}) {
        SCOPED_TRACE(c.arrow == MenuItem::NextLevel ? "right arrow from 3" : "left arrow from 1");
        start();
        for (int i = 0; i < c.from_clicks; ++i) click(item(MenuItem::Level));
        const std::string before = level_shown();
        click(item(c.arrow));  // a click alone never steps
        EXPECT_EQ(level_shown(), before);
        press(item(c.arrow));
        EXPECT_EQ(menu().pressed_item(), c.arrow);
        std::vector<std::string> seen;
        for (std::size_t i = 0; i < c.ticks.size(); ++i) {
            app.advance_time(0.05);
            seen.push_back(level_shown());
        }
        EXPECT_EQ(seen, c.ticks);
        release(item(c.arrow));
        const std::string stopped = level_shown();
        app.advance_time(0.5);
        EXPECT_EQ(level_shown(), stopped);
        fe.reset();
    }
}

TEST_F(MainMenuTest, CustomNeedsAMapFileBeforeStartAndKeepsStartOnceOneWasPicked) {
    settings[setting::HighestLevel] = 1;
    start();
    EXPECT_TRUE(item(MenuItem::StartGame).enabled());
    EXPECT_FALSE(item(MenuItem::Load).enabled());
    click(item(MenuItem::Level));
    ASSERT_EQ(level_shown(), "Custom");
    EXPECT_FALSE(item(MenuItem::StartGame).enabled());
    EXPECT_TRUE(item(MenuItem::Load).enabled());

    click(item(MenuItem::Load));
    EXPECT_TRUE(dialog->form().visible());
    EXPECT_TRUE(dialog->form().is_modal());
    EXPECT_EQ(dialog->title, "Open Map");
    EXPECT_FALSE(dialog->is_save);
    // While the dialog is up the menu gets no clicks.
    click(item(MenuItem::Level));
    EXPECT_EQ(level_shown(), "Custom");
    const std::string map = ctx.paths.maps_dir() + "/castle.map";
    dialog->close_with(map);
    EXPECT_EQ(ctx.custom_map, map);
    EXPECT_TRUE(item(MenuItem::StartGame).enabled());

    // Cancelled next time: the file is forgotten but Start stays as it was.
    click(item(MenuItem::Load));
    dialog->close_with("");
    EXPECT_EQ(ctx.custom_map, "");
    EXPECT_TRUE(item(MenuItem::StartGame).enabled());
    // Leaving Custom and coming back asks for a file again.
    click(item(MenuItem::Level));
    click(item(MenuItem::Level));
    EXPECT_EQ(level_shown(), "Custom");
    EXPECT_FALSE(item(MenuItem::StartGame).enabled());
}

TEST_F(MainMenuTest, StartGameSavesShowsTheIntroAndBuildsTheLevelWithThePlayerCount) {
    struct Case {
        std::int16_t stored_two_players;
        int player_clicks;
        int want_players;
    };
    settings[setting::HighestLevel] = 4;
    for (const Case c :
         {Case{0, 0, 1}, Case{0, 1, 2}, Case{1, 0, 2}, Case{1, 1, 1}, Case{0, 2, 1}}) {
        SCOPED_TRACE(testing::Message()
                     << "stored " << c.stored_two_players << ", " << c.player_clicks << " clicks");
        settings[setting::TwoPlayers] = c.stored_two_players;
        start();
        for (int i = 0; i < c.player_clicks; ++i) click(item(MenuItem::Players));
        EXPECT_EQ(menu().players_value().caption(), std::to_string(c.want_players));
        click(item(MenuItem::Level));  // 4 -> Custom
        click(item(MenuItem::Level));  // -> 1
        click(item(MenuItem::Level));  // -> 2
        game->battle().highest_level = 4;
        click(item(MenuItem::StartGame));

        EXPECT_EQ(stored(4), 4);
        EXPECT_EQ(stored(6), c.want_players - 1);
        EXPECT_EQ(stored(16), 5);        // the level count found at start-up
        EXPECT_EQ(stored(18), 777);      // kept as read
        EXPECT_EQ(stored(24), keys[2]);  // the key table untouched
        EXPECT_EQ(game->battle().lowest_player_slot(), 1 - c.want_players);
        EXPECT_EQ(game->battle().level, 2);
        EXPECT_EQ(game->levels, (std::vector<LevelCall>{{true, 2, ""}}));
        EXPECT_EQ(game->intro_visible_at_load, (std::vector<bool>{true}));
        EXPECT_TRUE(intro().visible());
        EXPECT_EQ(intro().level_number().caption(), "2");
        EXPECT_FALSE(menu().visible());
        EXPECT_EQ(item(MenuItem::StartGame).fore_colour(),
                  menu().colours().normal_colour(MenuItem::StartGame));
        fe.reset();
    }
}

TEST_F(MainMenuTest, StartingACustomMapPlaysItAsLevelZero) {
    settings[setting::HighestLevel] = 2;
    start();
    click(item(MenuItem::Level));
    click(item(MenuItem::Load));
    dialog->close_with(ctx.paths.maps_dir() + "/mine.map");
    click(item(MenuItem::StartGame));
    EXPECT_EQ(game->levels,
              (std::vector<LevelCall>{{true, 0, ctx.paths.maps_dir() + "/mine.map"}}));
    EXPECT_EQ(game->battle().level, 0);
    EXPECT_EQ(intro().level_number().caption(), "0");
}

TEST_F(MainMenuTest, QuitWritesTheSettingsEvenUnchangedAndUnloadsEveryScreen) {
    settings[setting::HighestLevel] = 3;
    settings[setting::LevelCount] = 0;
    start();
    // The file as shipped differs from what Quit writes only in the level count.
    click(item(MenuItem::QuitGame));
    EXPECT_EQ(stored(4), 3);
    EXPECT_EQ(stored(6), 0);
    EXPECT_EQ(stored(16), 5);
    for (Form* f : {&game->form(), &editor->form(), static_cast<Form*>(&intro()), &dialog->form(),
                    static_cast<Form*>(&options()), static_cast<Form*>(&menu())})
        EXPECT_FALSE(f->loaded()) << f->name();
}

TEST_F(MainMenuTest, MapEditorAndOptionsReplaceTheMenu) {
    start();
    click(item(MenuItem::MapEditor));
    EXPECT_EQ(editor->inits, (std::vector<bool>{true}));
    EXPECT_FALSE(menu().visible());
    editor->form().hide();
    menu().show();
    click(item(MenuItem::Options));
    EXPECT_TRUE(options().visible());
    EXPECT_FALSE(menu().visible());
}

TEST_F(MainMenuTest, AboutBoxIsModalAndGoesAwayWithOK) {
    start();
    click(item(MenuItem::About));
    frontend::AboutBox* about = menu().about_box();
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->is_modal());
    EXPECT_EQ(about->game_name().caption(), "Bulwark");
    EXPECT_EQ(about->version().caption(),
              std::string("Version ") + BULWARK_VERSION + " for " + BULWARK_SYSTEM);
    EXPECT_EQ(about->credits().caption(), "Programmed and designed by the Bulwark team");
    EXPECT_EQ(about->width(), 3630);
    EXPECT_EQ(about->height(), 3270);

    // OK's colours: pressed red, green under the pointer, its own colour once released
    // (here away from it, so the box stays); the box clears the green.
    const platform::Colour ok = about->ok().fore_colour();
    const PixelRect box = app.form_screen_rect(*about);
    press(about->ok());
    EXPECT_EQ(about->ok().fore_colour(), platform::colours::Red);
    app.mouse_up(box.x + 10, box.y + 100, platform::ui::LeftButton);
    EXPECT_EQ(about->ok().fore_colour(), ok);
    ASSERT_NE(menu().about_box(), nullptr);
    hover(about->ok());
    EXPECT_EQ(about->ok().fore_colour(), platform::colours::Green);
    app.mouse_move(box.x + 10, box.y + 100);
    EXPECT_EQ(about->ok().fore_colour(), ok);

    click(about->ok());
    EXPECT_EQ(menu().about_box(), nullptr);
    // The menu takes clicks again.
    click(item(MenuItem::Players));
    EXPECT_EQ(menu().players(), 2);
}

// The About box is dragged by anything on it but OK, and keeps a grab of itself in the window
// however far the pointer goes.
TEST_F(MainMenuTest, TheAboutBoxIsDraggedButNeverOutOfTheWindow) {
    start();
    click(item(MenuItem::About));
    frontend::AboutBox* about = menu().about_box();
    ASSERT_NE(about, nullptr);
    const float left = about->left(), top = about->top();
    PixelRect box = app.form_screen_rect(*about);
    app.mouse_down(box.x + 10, box.y + 100, platform::ui::LeftButton);
    app.mouse_move(box.x + 40, box.y + 80);
    app.mouse_up(box.x + 40, box.y + 80, platform::ui::LeftButton);
    EXPECT_EQ(about->left(), left + 30 * 15);
    EXPECT_EQ(about->top(), top - 20 * 15);
    for (const platform::ui::Control* handle :
         {static_cast<const platform::ui::Control*>(&about->credits()),
          static_cast<const platform::ui::Control*>(&about->heading())}) {
        for (const auto& [dx, dy] : {std::pair{3000, 3000}, {-3000, -3000}}) {
            int x = 0, y = 0;
            App::centre_of(*handle, x, y);
            app.mouse_down(x, y, platform::ui::LeftButton);
            app.mouse_move(x + dx, y + dy);
            app.mouse_up(x + dx, y + dy, platform::ui::LeftButton);
            box = app.form_screen_rect(*about);
            EXPECT_GE(std::min(box.x + box.w, 800) - std::max(box.x, 0), context::GrabPx)
                << handle->name() << " " << dx;
            EXPECT_GE(box.y, 0) << handle->name() << " " << dx;
            EXPECT_LE(box.y + context::GrabPx, 600) << handle->name() << " " << dx;
        }
    }
    ASSERT_EQ(menu().about_box(), about);
    EXPECT_TRUE(about->visible());
}

TEST_F(MainMenuTest, ItemsLightUpOnlyWithNoButtonHeldAndTheBackgroundClearsThem) {
    start();
    platform::ui::Label& players = item(MenuItem::Players);
    const platform::Colour normal = players.fore_colour();
    hover(players);
    EXPECT_EQ(players.fore_colour(), platform::colours::Green);
    app.mouse_move(20, 580);  // the background
    EXPECT_EQ(players.fore_colour(), normal);

    press(players);
    EXPECT_EQ(players.fore_colour(), rgb(150, 0, 0));
    hover(players);  // with the button held
    EXPECT_EQ(players.fore_colour(), rgb(150, 0, 0));
    release(players);
    EXPECT_EQ(players.fore_colour(), normal);
    EXPECT_EQ(menu().pressed_item(), std::nullopt);
}

TEST_F(MainMenuTest, DraggingTheBackgroundMovesEveryFullSizeScreen) {
    start();
    const float left = ctx.screen_position.left;
    app.mouse_down(20, 580, platform::ui::LeftButton);
    app.mouse_move(40, 580);
    app.mouse_up(40, 580, platform::ui::LeftButton);
    EXPECT_EQ(ctx.screen_position.left, left + 300);
    click(item(MenuItem::Options));
    EXPECT_EQ(options().left(), left + 300);
    // The right button does not drag.
    options().hide();
    menu().show();
    app.mouse_down(20, 580, platform::ui::RightButton);
    app.mouse_move(60, 580);
    app.mouse_up(60, 580, platform::ui::RightButton);
    EXPECT_EQ(ctx.screen_position.left, left + 300);
}

}  // namespace
