#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "front_fixture.h"
#include "platform/core/keycodes.h"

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

// An arrow steps one level as it is pressed, however short the press; held, it repeats
// after a short delay as a held key does, every 50 ms, and wraps round Custom.
TEST_F(MainMenuTest, AnArrowStepsOnceAPressAndRepeatsWhenHeld) {
    struct Case {
        MenuItem arrow;
        int from_clicks;                 // clicks on Level from 3 before pressing
        std::vector<std::string> shown;  // on the press, after the delay, then every 50 ms
    };
    settings[setting::HighestLevel] = 3;
    for (const Case& c : {Case{MenuItem::NextLevel, 0, {"Custom", "1", "2", "3"}},
                          Case{MenuItem::PreviousLevel, 2, {"Custom", "3", "2", "1"}}}) {
        SCOPED_TRACE(c.arrow == MenuItem::NextLevel ? "right arrow from 3" : "left arrow from 1");
        start();
        for (int i = 0; i < c.from_clicks; ++i) click(item(MenuItem::Level));
        press(item(c.arrow));
        EXPECT_EQ(menu().pressed_item(), c.arrow);
        std::vector<std::string> seen = {level_shown()};
        app.advance_time(0.39);
        EXPECT_EQ(level_shown(), seen.front()) << "before the delay";
        app.advance_time(0.01);
        seen.push_back(level_shown());
        for (std::size_t i = 2; i < c.shown.size(); ++i) {
            app.advance_time(0.05);
            seen.push_back(level_shown());
        }
        EXPECT_EQ(seen, c.shown);
        release(item(c.arrow));
        const std::string stopped = level_shown();
        app.advance_time(0.5);
        EXPECT_EQ(level_shown(), stopped);
        fe.reset();
    }
}

TEST_F(MainMenuTest, AClickOrAShortPressOnAnArrowStepsExactlyOnce) {
    settings[setting::HighestLevel] = 9;
    levels = 9;
    start();
    ASSERT_EQ(level_shown(), "9");
    click(item(MenuItem::PreviousLevel));
    EXPECT_EQ(level_shown(), "8");
    press(item(MenuItem::PreviousLevel));  // a press of 100 ms
    app.advance_time(0.1);
    release(item(MenuItem::PreviousLevel));
    EXPECT_EQ(level_shown(), "7");
    app.advance_time(1);
    EXPECT_EQ(level_shown(), "7");
    // A quick second click steps again.
    int x = 0, y = 0;
    App::centre_of(item(MenuItem::NextLevel), x, y);
    app.double_click(x, y);
    EXPECT_EQ(level_shown(), "9");
}

TEST_F(MainMenuTest, CustomNeedsAMapFileBeforeStart) {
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

    // Cancelled next time: the file is forgotten and Start is off until a map is picked,
    // rather than starting a game without one.
    click(item(MenuItem::Load));
    dialog->close_with("");
    EXPECT_EQ(ctx.custom_map, "");
    EXPECT_FALSE(item(MenuItem::StartGame).enabled());
    click(item(MenuItem::StartGame));
    EXPECT_TRUE(game->levels.empty());
    EXPECT_TRUE(menu().visible());
    // Leaving Custom and coming back asks for a file again.
    click(item(MenuItem::Level));
    click(item(MenuItem::Level));
    EXPECT_EQ(level_shown(), "Custom");
    EXPECT_FALSE(item(MenuItem::StartGame).enabled());
    // A map picked turns it on.
    click(item(MenuItem::Load));
    dialog->close_with(map);
    EXPECT_TRUE(item(MenuItem::StartGame).enabled());
}

// Replays opens the dialog on the replays folder; the picked replay plays on the game screen
// in place of the menu, one the game screen refuses leaves the menu saying why, and Cancel
// plays nothing.
TEST_F(MainMenuTest, ReplaysPlaysThePickedReplayOrSaysWhyItCannot) {
    start();
    const std::string file = ctx.paths.replays_dir() + "/mine.replay";

    click(item(MenuItem::Replays));
    ASSERT_TRUE(dialog->form().visible());
    EXPECT_TRUE(dialog->form().is_modal());
    EXPECT_EQ(dialog->mode, context::MapDialogMode::OpenReplay);
    dialog->close_with("");
    EXPECT_TRUE(game->replays.empty());
    EXPECT_TRUE(menu().visible());

    game->replay_problem = "mine.replay: the replay is cut short (at byte 3000)";
    click(item(MenuItem::Replays));
    dialog->close_with(file);
    EXPECT_EQ(game->replays, std::vector<std::string>{file});
    EXPECT_TRUE(menu().visible());
    EXPECT_FALSE(game->form().visible());
    ASSERT_TRUE(menu().message().visible());
    EXPECT_NE(menu().message().caption().find("cut short"), std::string::npos)
        << menu().message().caption();

    game->replay_problem.clear();
    click(item(MenuItem::Replays));
    dialog->close_with(file);
    EXPECT_EQ(game->replays.size(), 2u);
    EXPECT_TRUE(game->form().visible());
    EXPECT_FALSE(menu().visible());

    // Back on the menu, what the game screen has to say is shown once.
    game->form().hide();
    game->note_for_menu = "Replay saved as \"mine\".";
    menu().show();
    ASSERT_TRUE(menu().message().visible());
    EXPECT_EQ(menu().message().caption(), "Replay saved as \"mine\".");
    EXPECT_TRUE(game->note_for_menu.empty());
    menu().hide();
    menu().show();
    EXPECT_FALSE(menu().message().visible());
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
        game->battle().set_highest_level(4);
        click(item(MenuItem::StartGame));

        EXPECT_EQ(stored(4), 4);
        EXPECT_EQ(stored(6), c.want_players - 1);
        EXPECT_EQ(stored(16), 5);        // the level count found at start-up
        EXPECT_EQ(stored(18), 777);      // kept as read
        EXPECT_EQ(stored(24), keys[2]);  // the key table untouched
        EXPECT_EQ(game->battle().lowest_player_slot(), 1 - c.want_players);
        EXPECT_EQ(world_of(game->battle()).level, 2);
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

// Practice plays any level of the set, beyond the highest reached, with its own level and
// arrows; the game knows it is a practice, and Start Game afterwards is a game again.
TEST_F(MainMenuTest, PracticeReachesEveryLevelOfTheSetAndStartsAPractice) {
    settings[setting::HighestLevel] = 2;
    levels = 5;
    start();
    auto practice_shown = [&] { return menu().practice_value().caption(); };
    EXPECT_EQ(practice_shown(), "3") << "the level after the highest reached";
    std::vector<std::string> seen;
    for (int k = 0; k < 4; ++k) {
        click(item(MenuItem::NextPracticeLevel));
        seen.push_back(practice_shown());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"4", "5", "1", "2"})) << "a ring of the level set";
    press_until(MenuItem::Practice, platform::vk::Down);
    app.press_key(platform::vk::Left);
    app.press_key(platform::vk::Left);
    EXPECT_EQ(practice_shown(), "5");
    EXPECT_EQ(level_shown(), "2") << "the level of Start Game stays";
    // Held, a practice arrow repeats as the level's does.
    press(item(MenuItem::PreviousPracticeLevel));
    EXPECT_EQ(practice_shown(), "4");
    app.advance_time(0.4);
    EXPECT_EQ(practice_shown(), "3");
    release(item(MenuItem::PreviousPracticeLevel));
    app.advance_time(0.5);
    EXPECT_EQ(practice_shown(), "3");

    hover(item(MenuItem::Practice));
    app.press_key(platform::vk::Return);
    EXPECT_TRUE(ctx.practice);
    EXPECT_EQ(game->levels, (std::vector<LevelCall>{{true, 3, ""}}));
    EXPECT_EQ(world_of(game->battle()).level, 3);
    EXPECT_TRUE(intro().visible());
    EXPECT_EQ(intro().level_number().caption(), "3");
    EXPECT_FALSE(menu().visible());
    EXPECT_EQ(stored(4), 2) << "the highest level reached as it was";

    game->form().hide();
    intro().hide();
    menu().show();
    EXPECT_EQ(practice_shown(), "3") << "kept for the next practice";
    click(item(MenuItem::StartGame));
    EXPECT_FALSE(ctx.practice);
    EXPECT_EQ(game->levels.back(), (LevelCall{true, 2, ""}));
}

TEST_F(MainMenuTest, WithoutALevelSetThereIsNothingToPractise) {
    settings[setting::HighestLevel] = 0;
    levels = 0;
    start();
    EXPECT_FALSE(item(MenuItem::Practice).enabled());
    EXPECT_EQ(menu().practice_value().caption(), "-");
    click(item(MenuItem::NextPracticeLevel));
    click(item(MenuItem::Practice));
    EXPECT_TRUE(game->levels.empty());
    EXPECT_TRUE(menu().visible());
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
    EXPECT_EQ(world_of(game->battle()).level, 0);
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

// Values the game cannot use are played as their defaults, and Quit writes the file back as
// it was read but for the level count: a highest level above the level set too.
TEST_F(MainMenuTest, QuitKeepsTheValuesTheGameCouldNotUseAsTheFileHeldThem) {
    for (const std::int16_t highest : {0, 9}) {
        SCOPED_TRACE("highest level " + std::to_string(highest));
        settings[setting::TickMs] = 0;
        settings[setting::IntroMs] = 0;
        settings[setting::EnemiesPerLevel] = 0;
        settings[setting::HighestLevel] = highest;
        settings[setting::LevelCount] = 5;
        start();
        EXPECT_EQ(intro().intro_timer().interval(),
                  context::default_settings().settings[setting::IntroMs]);
        EXPECT_EQ(game->battle().world().highest_level, highest == 0 ? 1 : 5);
        click(item(MenuItem::QuitGame));
        EXPECT_EQ(bytes_of("data/Settings.ini"), settings_bytes());
        fe.reset();
    }
}

// When the settings cannot be written, Start Game and Quit Game say so on the menu, in full
// and inside the window, and stay; the same item again goes ahead without them. The message
// goes after a few seconds, and with it the second chance.
TEST_F(MainMenuTest, ASaveThatFailsIsShownOnTheMenuBeforeStartOrQuitGoAhead) {
    struct Case {
        MenuItem item;
        const char* again;
    };
    settings[setting::HighestLevel] = 2;
    for (const Case c : {Case{MenuItem::StartGame, "Start Game again"},
                         Case{MenuItem::QuitGame, "Quit Game again"}}) {
        SCOPED_TRACE(c.again);
        start();
        std::filesystem::remove(path("data/Settings.ini"));
        std::filesystem::create_directories(dir_ / "data" / "Settings.ini" / "keep");
        click(item(c.item));
        platform::ui::Label& message = menu().message();
        ASSERT_TRUE(message.visible());
        std::string read = message.caption();
        std::replace(read.begin(), read.end(), '\n', ' ');
        EXPECT_NE(read.find("not saved"), std::string::npos) << read;
        EXPECT_NE(message.caption().find("Settings.ini"), std::string::npos) << read;
        EXPECT_NE(read.find(c.again), std::string::npos) << read;
        const PixelRect r = message.form_rect();
        EXPECT_LE(r.y + r.h, 600);
        EXPECT_LE(
            static_cast<int>(message.lines().size()) * app.fonts().line_height(message.font()),
            r.h);
        for (const std::string& line : message.lines())
            EXPECT_LE(app.fonts().text_width(line, message.font()), r.w) << line;
        EXPECT_TRUE(menu().visible());
        EXPECT_TRUE(menu().loaded());
        EXPECT_TRUE(game->levels.empty());

        // Gone after a while; the next press tries again and stops again.
        app.advance_time(10);
        EXPECT_FALSE(message.visible());
        click(item(c.item));
        EXPECT_TRUE(message.visible());
        EXPECT_TRUE(menu().visible());
        // Pressed again while it shows: it goes ahead.
        click(item(c.item));
        if (c.item == MenuItem::StartGame) {
            EXPECT_EQ(game->levels.size(), 1u);
            EXPECT_FALSE(menu().visible());
        } else {
            EXPECT_FALSE(menu().loaded());
        }
        std::filesystem::remove_all(dir_ / "data" / "Settings.ini");
        fe.reset();
    }
}

// The menu with the keyboard alone: arrows and Tab move a highlight in the hover colour over
// the items that can be used, starting on Start Game, Left and Right step the level, Enter
// picks, Esc does nothing.
TEST_F(MainMenuTest, TheKeyboardAloneDrivesTheMenu) {
    namespace vk = platform::vk;
    settings[setting::HighestLevel] = 3;
    start();
    const platform::Colour lit = platform::colours::Green;
    auto on = [&](MenuItem i) {
        EXPECT_EQ(menu().highlighted(), i);
        EXPECT_EQ(item(i).fore_colour(), lit) << item(i).caption();
    };
    const std::vector<MenuItem> order = frontend::menu_key_order();
    on(MenuItem::StartGame);  // lit from the start: the first key moves on from it
    app.press_key(vk::Down);
    on(menu_item_after(MenuItem::StartGame, 1));
    EXPECT_EQ(item(MenuItem::StartGame).fore_colour(),
              menu().colours().normal_colour(MenuItem::StartGame));
    press_until(MenuItem::Level, vk::Tab);
    on(MenuItem::Level);
    app.press_key(vk::Right);  // 3 -> Custom
    EXPECT_EQ(level_shown(), "Custom");
    app.press_key(vk::Left);
    app.press_key(vk::Left);
    EXPECT_EQ(level_shown(), "2");
    ASSERT_FALSE(item(MenuItem::Load).enabled());
    app.press_key(vk::Down);  // Load is off away from Custom: passed over
    on(menu_item_after(MenuItem::Level, 1));
    EXPECT_NE(menu().highlighted(), MenuItem::Load);
    press_until(MenuItem::Players, vk::Down);
    app.press_key(vk::Return);
    EXPECT_EQ(menu().players(), 2);
    press_until(MenuItem::Level, vk::Up);
    app.press_key(vk::Right);
    app.press_key(vk::Right);  // Custom: Start is off and Load is on
    ASSERT_EQ(level_shown(), "Custom");
    app.press_key(vk::Down);
    on(MenuItem::Load);
    // Up past the top, over Start Game, to the last item.
    ASSERT_FALSE(item(MenuItem::StartGame).enabled());
    for (MenuItem i = MenuItem::Load; i != order.front();) {
        const auto at = std::find(order.begin(), order.end(), i);
        i = *(at - 1);
        if (item(i).enabled()) app.press_key(vk::Up);
    }
    app.press_key(vk::Up);
    on(order.back());
    app.press_key(vk::Tab, platform::ui::ShiftMask);
    on(menu_item_after(order.back(), -1));

    // Esc asks nothing and does nothing.
    const platform::Bytes before = bytes_of("data/Settings.ini");
    app.press_key(vk::Escape);
    EXPECT_TRUE(menu().visible());
    EXPECT_TRUE(menu().loaded());
    EXPECT_EQ(menu().about_box(), nullptr);
    EXPECT_EQ(bytes_of("data/Settings.ini"), before);

    press_until(MenuItem::About, vk::Down);
    app.press_key(vk::Return);
    ASSERT_NE(menu().about_box(), nullptr);
    app.press_key(vk::Return);  // OK
    EXPECT_EQ(menu().about_box(), nullptr);
    press_until(MenuItem::Level, vk::Up);
    app.press_key(vk::Left);  // Custom -> 3
    press_until(MenuItem::StartGame, vk::Up);
    app.press_key(vk::Return);
    EXPECT_EQ(game->levels, (std::vector<LevelCall>{{true, 3, ""}}));
    EXPECT_FALSE(menu().visible());
}

// Counted presses land where they are counted: the menu opens lit on Start Game, so n
// presses of Down and Enter pick the n-th item after it, and Enter alone starts the game.
TEST_F(MainMenuTest, CountedPressesFromTheStartPickTheItemCounted) {
    settings[setting::HighestLevel] = 2;
    struct Case {
        MenuItem item;
        std::function<bool()> picked;
    };
    const Case cases[] = {
        {MenuItem::StartGame, [&] { return game->levels.size() == 1; }},
        {MenuItem::MapEditor, [&] { return editor->inits.size() == 1; }},
        {MenuItem::Players, [&] { return menu().players() == 2; }},
        {MenuItem::Options, [&] { return options().visible(); }},
        {MenuItem::Replays, [&] { return dialog->form().visible(); }},
        {MenuItem::About, [&] { return menu().about_box() != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(frontend::menu_row(c.item).caption);
        start();
        EXPECT_EQ(menu().highlighted(), MenuItem::StartGame);
        const int downs = downs_to(c.item);
        for (int k = 0; k < downs; ++k) app.press_key(platform::vk::Down);
        app.press_key(platform::vk::Return);
        EXPECT_TRUE(c.picked());
        fe.reset();
    }
}

// Each time the menu comes back from another screen it is lit on Start Game again (on the
// first item that can be used when Start Game is off); back from a dialog over it, it stays
// where it was.
TEST_F(MainMenuTest, TheHighlightStartsOnStartGameEachTimeTheMenuComesBack) {
    settings[setting::HighestLevel] = 2;
    start();
    for (int k = 0; k < downs_to(MenuItem::Options); ++k) app.press_key(platform::vk::Down);
    app.press_key(platform::vk::Return);
    ASSERT_TRUE(options().visible());
    app.press_key(platform::vk::Escape);
    ASSERT_TRUE(menu().visible());
    EXPECT_EQ(menu().highlighted(), MenuItem::StartGame);
    EXPECT_EQ(item(MenuItem::Options).fore_colour(),
              menu().colours().normal_colour(MenuItem::Options));

    for (int k = 0; k < downs_to(MenuItem::About); ++k) app.press_key(platform::vk::Down);
    app.press_key(platform::vk::Return);
    ASSERT_NE(menu().about_box(), nullptr);
    app.press_key(platform::vk::Return);
    EXPECT_EQ(menu().highlighted(), MenuItem::About);

    // No level reached: "Custom" without a map, so Start Game is off.
    fe.reset();
    settings[setting::HighestLevel] = 0;
    levels = 0;
    start();
    ASSERT_FALSE(item(MenuItem::StartGame).enabled());
    EXPECT_EQ(menu().highlighted(), frontend::menu_key_order()[1]);
}

// Once the pointer has taken the highlight away, the keys go on from where it was: Down
// moves to the next item, Enter only shows it again.
TEST_F(MainMenuTest, AfterThePointerTheKeysGoOnFromWhereTheHighlightWas) {
    start();
    hover(item(MenuItem::Options));
    app.mouse_move(20, 580);
    ASSERT_EQ(menu().highlighted(), std::nullopt);
    app.press_key(platform::vk::Down);
    EXPECT_EQ(menu().highlighted(), MenuItem::Replays);
    app.mouse_move(20, 580);
    app.press_key(platform::vk::Return);
    EXPECT_EQ(menu().highlighted(), MenuItem::Replays);
    EXPECT_FALSE(dialog->form().visible());
    app.press_key(platform::vk::Return);
    EXPECT_TRUE(dialog->form().visible());
}

// The pointer and the keyboard share one highlight: the keys go on from where the pointer
// left it, and the pointer on the background takes it away.
TEST_F(MainMenuTest, ThePointerAndTheKeysShareTheHighlight) {
    start();
    hover(item(MenuItem::Options));
    EXPECT_EQ(menu().highlighted(), MenuItem::Options);
    app.press_key(platform::vk::Down);
    EXPECT_EQ(menu().highlighted(), MenuItem::Replays) << "Replays stands right of Options";
    app.press_key(platform::vk::Down);
    EXPECT_EQ(menu().highlighted(), MenuItem::QuitGame);
    EXPECT_EQ(item(MenuItem::Options).fore_colour(),
              menu().colours().normal_colour(MenuItem::Options));
    EXPECT_EQ(item(MenuItem::Replays).fore_colour(),
              menu().colours().normal_colour(MenuItem::Replays));
    app.mouse_move(20, 580);
    EXPECT_EQ(menu().highlighted(), std::nullopt);
    EXPECT_EQ(item(MenuItem::QuitGame).fore_colour(),
              menu().colours().normal_colour(MenuItem::QuitGame));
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

// The About box with the keyboard: the arrows and Tab light OK, and Enter, Space or Esc take
// it, leaving the menu as it was.
TEST_F(MainMenuTest, TheAboutBoxClosesFromTheKeyboard) {
    start();
    for (const int key : {platform::vk::Return, platform::vk::Space, platform::vk::Escape}) {
        click(item(MenuItem::About));
        frontend::AboutBox* about = menu().about_box();
        ASSERT_NE(about, nullptr);
        app.press_key(platform::vk::Tab);
        EXPECT_EQ(about->ok().fore_colour(), platform::colours::Green);
        app.press_key(key);
        EXPECT_EQ(menu().about_box(), nullptr) << key;
        EXPECT_TRUE(menu().visible()) << key;
        EXPECT_TRUE(game->levels.empty()) << key;
    }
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
