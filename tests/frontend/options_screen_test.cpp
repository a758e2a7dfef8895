#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "front_fixture.h"
#include "platform/core/keycodes.h"

namespace {

using namespace fronttest;
using frontend::OptionsItem;
namespace setting = context::setting;

class OptionsScreenTest : public FrontEndTest {
  protected:
    void open() {
        start();
        menu().hide();
        options().show();
    }
    platform::ui::Label& item(OptionsItem i) { return options().item(i); }
    platform::ui::Label& key_name(OptionsItem i) { return options().bound_key(i); }
    bool skin_file_written() const { return bytes_of("skins/skin.ini") != platform::Bytes{'\n'}; }
};

TEST_F(OptionsScreenTest, ShowsTheBindingsBesideTheirItemsInTheScreensOrder) {
    open();
    // Binding n edits key slot key_slot(binding(n)): the screen's rows are Left, Right, Up,
    // Down, Shoot.
    const std::vector<std::string> want = {"Left",  "Up", "Right", "Down", "Space",
                                           "Shift", "A",  "S",     "D",    "W"};
    for (int n = 0; n < frontend::BindingCount; ++n) {
        const OptionsItem i = frontend::binding(n);
        EXPECT_EQ(key_name(i).caption(), want[static_cast<std::size_t>(n)]) << "item " << n;
        EXPECT_EQ(key_name(i).top(), item(i).top()) << "item " << n;
    }
    EXPECT_EQ(item(OptionsItem::Player1Up).caption(), "Up");
    EXPECT_EQ(item(OptionsItem::Player2Shoot).caption(), "Shoot");
    EXPECT_EQ(options().difficulty_value().caption(), "Medium");
    EXPECT_EQ(options().sound_value().caption(), "a");
    EXPECT_EQ(options().skin_value().caption(), "(Default)");
}

TEST_F(OptionsScreenTest, CapturedKeyIsShownAndSavedAtItsPlaceInTheKeyTable) {
    open();
    press(item(OptionsItem::Player1Up));  // Player 1 Up waits for a key
    EXPECT_EQ(options().capture_item(), OptionsItem::Player1Up);
    EXPECT_EQ(item(OptionsItem::Player1Up).fore_colour(), platform::colours::Red);
    release(item(OptionsItem::Player1Up));

    // Keys without a name, and codes above the table, leave it waiting.
    for (int code : {1, 3, 201, 254}) {
        app.press_key(code);
        EXPECT_EQ(options().capture_item(), OptionsItem::Player1Up) << code;
        EXPECT_EQ(key_name(OptionsItem::Player1Up).caption(), "Up") << code;
    }
    app.press_key(65);
    EXPECT_EQ(options().capture_item(), std::nullopt);
    EXPECT_EQ(key_name(OptionsItem::Player1Up).caption(), "A");
    EXPECT_EQ(item(OptionsItem::Player1Up).fore_colour(),
              options().colours().normal_colour(OptionsItem::Player1Up));
    // A key with nothing waiting does nothing.
    app.press_key(66);
    EXPECT_EQ(key_name(OptionsItem::Player1Up).caption(), "A");

    // Pressing another item moves the wait; a key another binding holds is swapped.
    press(item(OptionsItem::Player2Down));
    release(item(OptionsItem::Player2Down));
    press(item(OptionsItem::Player2Shoot));
    release(item(OptionsItem::Player2Shoot));
    EXPECT_EQ(item(OptionsItem::Player2Down).fore_colour(),
              options().colours().normal_colour(OptionsItem::Player2Down));
    app.press_key(65);
    EXPECT_EQ(key_name(OptionsItem::Player2Shoot).caption(), "A");
    EXPECT_EQ(key_name(OptionsItem::Player1Up).caption(), "Shift");
    EXPECT_EQ(key_name(OptionsItem::Player2Down).caption(), "S");

    press(item(OptionsItem::Player1Up));
    release(item(OptionsItem::Player1Up));
    app.press_key(38);
    EXPECT_EQ(key_name(OptionsItem::Player1Up).caption(), "Up");
    click(item(OptionsItem::Ok));
    EXPECT_EQ(stored(24), 38);  // Player 1 Up
    EXPECT_EQ(stored(38), 65);  // Player 2 Shoot
    EXPECT_EQ(stored(36), 83);  // Player 2 Down as it was
    EXPECT_EQ(ctx.keys[context::key::P2Fire], 65);
    EXPECT_TRUE(menu().visible());
    EXPECT_FALSE(options().visible());
}

// Names of two words fit beside their item on one line, as large as they fit: "Page Down"
// reads whole rather than as "Page".
TEST_F(OptionsScreenTest, EveryKeyNameIsReadWholeBesideItsItem) {
    std::string table;
    for (int k = 1; k <= 200; ++k) {
        const std::vector<std::pair<int, const char*>> long_names = {
            {20, "Caps Lock"},    {34, "Page Down"}, {44, "Print Screen"},
            {145, "Scroll Lock"}, {144, "Num Lock"}, {65, "A"}};
        std::string name;
        for (const auto& [code, n] : long_names)
            if (code == k) name = n;
        table += name + "\n";
    }
    put("data/buttons.dat", table);
    open();
    for (const int code : {20, 34, 44, 145, 144, 65}) {
        for (const OptionsItem i : {OptionsItem::Player1Shoot, OptionsItem::Player2Up}) {
            press(item(i));
            release(item(i));
            app.press_key(code);
            platform::ui::Label& k = key_name(i);
            EXPECT_EQ(k.lines().size(), 1u) << k.caption();
            EXPECT_LE(app.fonts().text_width(k.caption(), k.font()), k.form_rect().w)
                << k.caption();
            // A short name keeps the design size, a long one is never set below 8 points.
            if (code == 65) {
                EXPECT_EQ(k.font().size_pt, 15.75f);
            }
            EXPECT_GE(k.font().size_pt, 8.0f) << k.caption();
        }
    }
}

// While an item waits for a key, Esc gives up the wait and leaves the key as it was.
TEST_F(OptionsScreenTest, EscapeCancelsTheWaitForAKey) {
    open();
    press(item(OptionsItem::Player2Left));
    release(item(OptionsItem::Player2Left));
    app.press_key(platform::vk::Escape);
    EXPECT_EQ(options().capture_item(), std::nullopt);
    EXPECT_EQ(key_name(OptionsItem::Player2Left).caption(), "A");
    EXPECT_NE(item(OptionsItem::Player2Left).fore_colour(), platform::colours::Red);
    EXPECT_TRUE(options().visible());  // the wait is what Esc cancels, not the screen
    app.press_key('Q');
    EXPECT_EQ(key_name(OptionsItem::Player2Left).caption(), "A");
}

// A key another action holds is swapped: the other action takes the key this one had, so no
// key ever does two things. P stays the pause key and is refused.
TEST_F(OptionsScreenTest, AKeyHeldElsewhereIsSwappedAndPStaysThePauseKey) {
    open();
    press(item(OptionsItem::Player1Shoot));
    release(item(OptionsItem::Player1Shoot));
    app.press_key('W');  // player 2 up's key
    EXPECT_EQ(key_name(OptionsItem::Player1Shoot).caption(), "W");
    EXPECT_EQ(key_name(OptionsItem::Player2Up).caption(), "Space");

    press(item(OptionsItem::Player1Left));
    release(item(OptionsItem::Player1Left));
    app.press_key(platform::vk::P);
    EXPECT_EQ(options().capture_item(), OptionsItem::Player1Left);
    EXPECT_EQ(key_name(OptionsItem::Player1Left).caption(), "Left");
    app.press_key(platform::vk::Escape);

    click(item(OptionsItem::Ok));
    EXPECT_EQ(stored(28), 'W');  // player 1 shoot
    EXPECT_EQ(stored(34), ' ');  // player 2 up
    EXPECT_EQ(stored(20), 37);   // player 1 left as it was
}

// Once the key is taken the item is no longer red: in its own colour, or lit while the
// pointer is on it.
TEST_F(OptionsScreenTest, TheItemIsNotLeftRedOnceItsKeyIsTaken) {
    open();
    const OptionsItem i = OptionsItem::Player2Down;
    click(item(i));
    EXPECT_EQ(item(i).fore_colour(), platform::colours::Red);
    app.press_key('K');
    EXPECT_EQ(key_name(i).caption(), "K");
    EXPECT_NE(item(i).fore_colour(), platform::colours::Red);
    hover(item(i));
    EXPECT_EQ(item(i).fore_colour(), platform::colours::Green);
    app.mouse_move(20, 20);
    EXPECT_EQ(item(i).fore_colour(), options().colours().normal_colour(i));
    // Red is for the press: the other items are lit again once it is let go.
    for (const OptionsItem other : {OptionsItem::Sound, OptionsItem::Difficulty}) {
        press(item(other));
        EXPECT_EQ(item(other).fore_colour(), platform::colours::Red);
        release(item(other));
        EXPECT_EQ(item(other).fore_colour(), options().colours().normal_colour(other));
    }
}

// The line under the frames says what the screen waits for and what the last key did, each
// message on one line inside the window.
TEST_F(OptionsScreenTest, ThePromptSaysWhatTheScreenWaitsForAndWhatAKeyDid) {
    open();
    platform::ui::Label& prompt = options().prompt();
    const std::string idle = prompt.caption();
    EXPECT_NE(idle.find("P pauses the game"), std::string::npos) << idle;
    struct Step {
        const char* what;
        std::function<void()> act;
        std::string says;
    };
    const Step steps[] = {
        {"a binding picked",
         [&] {
             press(item(OptionsItem::Player1Left));
             release(item(OptionsItem::Player1Left));
         },
         "Press a key for player 1 left (Esc cancels)"},
        {"P pressed", [&] { app.press_key(platform::vk::P); },
         "P is the pause key: press another key for player 1 left (Esc cancels)"},
        {"a key without a name", [&] { app.press_key(platform::vk::F1 + 3); },
         "That key has no name here and cannot be used: press another (Esc cancels)"},
        {"player 2's up key", [&] { app.press_key('W'); },
         "Swapped: player 1 left is now W, player 2 up is now Left."},
        {"a shop key picked", [&] { click(item(OptionsItem::Player2Buy)); },
         "Press a key for player 2 buy (Esc cancels)"},
        {"Esc", [&] { app.press_key(platform::vk::Escape); }, idle},
        {"a free key",
         [&] {
             click(item(OptionsItem::Player1Down));
             app.press_key('J');
         },
         idle},
    };
    for (const Step& st : steps) {
        st.act();
        EXPECT_EQ(prompt.caption(), st.says) << st.what;
        EXPECT_EQ(prompt.lines().size(), 1u) << st.what;
        EXPECT_LE(app.fonts().text_width(prompt.caption(), prompt.font()), prompt.form_rect().w)
            << st.what;
    }
    EXPECT_LE(prompt.form_rect().y + prompt.form_rect().h, 600);
}

// A key's name beside its item is background to the pointer: moving onto it takes the
// item's light away, and a drag from it moves the screens.
TEST_F(OptionsScreenTest, TheNamesBesideTheItemsAreBackgroundToThePointer) {
    open();
    const OptionsItem i = OptionsItem::Player1Up;
    hover(item(i));
    EXPECT_EQ(item(i).fore_colour(), platform::colours::Green);
    hover(key_name(i));
    EXPECT_EQ(item(i).fore_colour(), options().colours().normal_colour(i));
    EXPECT_EQ(options().highlighted(), std::nullopt);
    const float left = ctx.screen_position.left;
    int x = 0, y = 0;
    App::centre_of(key_name(i), x, y);
    app.mouse_down(x, y, platform::ui::LeftButton);
    app.mouse_move(x + 10, y);
    app.mouse_up(x + 10, y, platform::ui::LeftButton);
    EXPECT_EQ(ctx.screen_position.left, left + 150);
}

TEST_F(OptionsScreenTest, AClickOnTheBackgroundEndsTheWait) {
    open();
    press(item(OptionsItem::Player1Left));
    release(item(OptionsItem::Player1Left));
    app.click(20, 20);
    EXPECT_EQ(options().capture_item(), std::nullopt);
    app.press_key(65);
    EXPECT_EQ(key_name(OptionsItem::Player1Left).caption(), "Left");
    // Its red goes with the next move over the background.
    EXPECT_EQ(item(OptionsItem::Player1Left).fore_colour(), platform::colours::Red);
    app.mouse_move(30, 20);
    EXPECT_EQ(item(OptionsItem::Player1Left).fore_colour(),
              options().colours().normal_colour(OptionsItem::Player1Left));
}

TEST_F(OptionsScreenTest, SoundAndDifficultyAreSavedOnOK) {
    open();
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i) {
        click(item(OptionsItem::Difficulty));
        names.push_back(options().difficulty_value().caption());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Hard", "Easy", "Medium"}));
    click(item(OptionsItem::Difficulty));
    click(item(OptionsItem::Sound));
    EXPECT_EQ(options().sound_value().caption(), "");
    click(item(OptionsItem::Ok));
    EXPECT_EQ(stored(0), 0);
    EXPECT_EQ(stored(14), 3);
    EXPECT_FALSE(game->battle().sound_on());
    EXPECT_EQ(game->battle().difficulty(), 3);

    menu().hide();
    options().show();
    EXPECT_EQ(options().sound_value().caption(), "");
    click(item(OptionsItem::Sound));
    click(item(OptionsItem::Ok));
    EXPECT_EQ(stored(0), -1);
    EXPECT_TRUE(game->battle().sound_on());
}

TEST_F(OptionsScreenTest, CancelWritesNothingAndForgetsTheEdits) {
    open();
    const platform::Bytes before = bytes_of("data/Settings.ini");
    press(item(OptionsItem::Player1Left));
    release(item(OptionsItem::Player1Left));
    app.press_key(65);
    click(item(OptionsItem::Difficulty));
    click(item(OptionsItem::Sound));
    click(item(OptionsItem::Skin));
    click(item(OptionsItem::Cancel));
    EXPECT_EQ(bytes_of("data/Settings.ini"), before);
    EXPECT_TRUE(game->battle().sound_on());
    EXPECT_EQ(game->battle().difficulty(), 2);
    EXPECT_EQ(ctx.keys, keys);
    EXPECT_TRUE(game->skins.empty());
    EXPECT_FALSE(skin_file_written());
    EXPECT_TRUE(menu().visible());
    // Shown again, it shows the live values.
    menu().hide();
    options().show();
    EXPECT_EQ(key_name(OptionsItem::Player1Left).caption(), "Left");
    EXPECT_EQ(options().difficulty_value().caption(), "Medium");
    EXPECT_EQ(options().skin_value().caption(), "(Default)");
}

TEST_F(OptionsScreenTest, SkinCyclesThroughTheBitmapsAndBackToTheDefault) {
    put("skins/notes.txt", std::string("x"));
    open();
    std::vector<std::string> seen;
    for (int i = 0; i < 3; ++i) {
        click(item(OptionsItem::Skin));
        seen.push_back(options().skin_value().caption());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "(Default)"}));
}

TEST_F(OptionsScreenTest, ABitmapWhoseEndingIsNotLowerCaseIsNotOffered) {
    // The skin is recorded and loaded by its name and ".bmp": "Foo" would find no file.
    put("skins/Foo.BMP", std::string("BM"));
    put("skins/.bmp", std::string("BM"));
    open();
    EXPECT_EQ(options().skin_names(), (std::vector<std::string>{"a", "b"}));
    std::vector<std::string> seen;
    for (int i = 0; i < 3; ++i) {
        click(item(OptionsItem::Skin));
        seen.push_back(options().skin_value().caption());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "(Default)"}));
}

TEST_F(OptionsScreenTest, OKWithAnUnchangedSkinNeitherLoadsNorRecordsIt) {
    open();
    for (int i = 0; i < 3; ++i) click(item(OptionsItem::Skin));  // a, b, back to the default
    click(item(OptionsItem::Ok));
    EXPECT_TRUE(game->skins.empty());
    EXPECT_FALSE(skin_file_written());
}

TEST_F(OptionsScreenTest, OKWithANewSkinLoadsItAndRecordsIt) {
    open();
    click(item(OptionsItem::Skin));
    click(item(OptionsItem::Skin));
    click(item(OptionsItem::Ok));
    EXPECT_EQ(game->skins, (std::vector<std::string>{ctx.paths.skin("b")}));
    EXPECT_EQ(bytes_of("skins/skin.ini"), (platform::Bytes{'b', '\n'}));
    EXPECT_EQ(ctx.skin_name, "b");
    EXPECT_FALSE(options().notice().visible());

    // Back to the default: the default bitmap and an empty line.
    menu().hide();
    options().show();
    EXPECT_EQ(options().skin_value().caption(), "b");
    click(item(OptionsItem::Skin));
    click(item(OptionsItem::Ok));
    EXPECT_EQ(game->skins.back(), ctx.paths.default_skin());
    EXPECT_EQ(bytes_of("skins/skin.ini"), (platform::Bytes{'\n'}));
}

TEST_F(OptionsScreenTest, ASkinThatWillNotLoadIsNeitherKeptNorRecorded) {
    open();
    game->skin_loads = false;
    click(item(OptionsItem::Skin));
    click(item(OptionsItem::Ok));
    EXPECT_EQ(game->skins.size(), 1u);
    EXPECT_EQ(ctx.skin_name, "");
    EXPECT_FALSE(skin_file_written());
    EXPECT_NE(options().save_error().find("a.bmp"), std::string::npos) << options().save_error();
    EXPECT_TRUE(options().visible());
    EXPECT_TRUE(options().notice().visible());
}

TEST_F(OptionsScreenTest, ASkinNameThatNamesNoFileShowsAsTheDefault) {
    ctx.skin_name = "gone";
    open();
    EXPECT_EQ(options().skin_value().caption(), "(Default)");
    EXPECT_EQ(ctx.skin_name, "");
}

TEST_F(OptionsScreenTest, AFailedSaveSaysSoAndStaysOnTheScreen) {
    open();
    // A folder where the file should be: it cannot be replaced.
    std::filesystem::remove(path("data/Settings.ini"));
    std::filesystem::create_directories(dir_ / "data" / "Settings.ini" / "keep");
    click(item(OptionsItem::Sound));
    click(item(OptionsItem::Ok));
    EXPECT_TRUE(std::filesystem::is_directory(dir_ / "data" / "Settings.ini" / "keep"));
    EXPECT_NE(options().save_error().find("Settings.ini"), std::string::npos)
        << options().save_error();
    EXPECT_TRUE(options().visible());
    EXPECT_TRUE(options().notice().visible());
    EXPECT_EQ(options().notice().caption(), options().save_error());
    // Cancel still leaves, and the next visit starts without the message.
    click(item(OptionsItem::Cancel));
    menu().hide();
    options().show();
    EXPECT_FALSE(options().notice().visible());
}

// A failed OK applies nothing: the game keeps its sound, difficulty and keys, Cancel then
// leaves them as they were, and the menu's next write stores the old values, not the edits.
TEST_F(OptionsScreenTest, AFailedSaveLeavesTheGameAsItWas) {
    open();
    std::filesystem::remove(path("data/Settings.ini"));
    std::filesystem::create_directories(dir_ / "data" / "Settings.ini" / "keep");
    press(item(OptionsItem::Player1Left));
    release(item(OptionsItem::Player1Left));
    app.press_key('Q');
    click(item(OptionsItem::Sound));
    click(item(OptionsItem::Difficulty));
    click(item(OptionsItem::Ok));
    ASSERT_FALSE(options().save_error().empty());
    auto unchanged = [&](const char* when) {
        EXPECT_TRUE(game->battle().sound_on()) << when;
        EXPECT_EQ(game->battle().difficulty(), 2) << when;
        EXPECT_EQ(ctx.keys, keys) << when;
        EXPECT_EQ(ctx.settings[setting::SoundOn], -1) << when;
        EXPECT_EQ(ctx.settings[setting::Difficulty], 2) << when;
    };
    unchanged("after the failed OK");
    click(item(OptionsItem::Cancel));
    unchanged("after Cancel");

    std::filesystem::remove_all(dir_ / "data" / "Settings.ini");
    put("data/Settings.ini", settings_bytes());
    click(menu().item(frontend::MenuItem::QuitGame));
    EXPECT_EQ(stored(0), -1);
    EXPECT_EQ(stored(14), 2);
    EXPECT_EQ(stored(20), keys[context::key::P1Left]);
}

// The reason a save failed stands in a box of its own below everything else, inside the
// window, and is read in full however long the path in it is.
TEST_F(OptionsScreenTest, AFailedSaveIsReadInFullInARoomOfItsOwn) {
    open();
    std::filesystem::remove(path("data/Settings.ini"));
    std::filesystem::create_directories(dir_ / "data" / "Settings.ini" / "keep");
    click(item(OptionsItem::Ok));
    platform::ui::Label& notice = options().notice();
    ASSERT_TRUE(notice.visible());
    const platform::ui::PixelRect r = notice.form_rect();
    EXPECT_GE(r.x, 0);
    EXPECT_LE(r.x + r.w, 800);
    EXPECT_LE(r.y + r.h, 600);
    const std::vector<std::string> lines = notice.lines();
    EXPECT_GE(lines.size(), 2u) << notice.caption();
    EXPECT_LE(static_cast<int>(lines.size()) * app.fonts().line_height(notice.font()), r.h)
        << notice.caption();
    for (const std::string& line : lines)
        EXPECT_LE(app.fonts().text_width(line, notice.font()), r.w) << line;
    std::string read;
    for (const std::string& line : lines) read += line;
    std::string whole = options().save_error();
    std::erase(read, ' ');
    std::erase(whole, ' ');
    EXPECT_EQ(read, whole);
    // Nothing it covers: no item, and no value beside one.
    for (const auto& c : options().controls()) {
        const auto* l = dynamic_cast<const platform::ui::Label*>(c.get());
        if (l == nullptr || l == &notice || !l->visible() || l->caption().empty()) continue;
        const platform::ui::PixelRect o = l->form_rect();
        const bool apart =
            o.x + o.w <= r.x || r.x + r.w <= o.x || o.y + o.h <= r.y || r.y + r.h <= o.y;
        EXPECT_TRUE(apart) << l->name() << " lies under the message";
    }
}

// Each player's three shop keys are bound as the other keys are, swapped with any key that
// holds them, and saved to their own file on OK.
TEST_F(OptionsScreenTest, ShopKeysAreBoundBesideTheOthersAndSavedToTheirOwnFile) {
    ASSERT_TRUE(
        context::write_shop_keys(path("data/ShopKeys.ini"), {{{'J', 'K', 'L'}, {'1', '2', '3'}}}));
    open();
    const struct {
        OptionsItem item;
        const char* shows;
    } shown[] = {{OptionsItem::Player1PreviousItem, "J"}, {OptionsItem::Player1NextItem, "K"},
                 {OptionsItem::Player1Buy, "L"},          {OptionsItem::Player2PreviousItem, "1"},
                 {OptionsItem::Player2NextItem, "2"},     {OptionsItem::Player2Buy, "3"}};
    for (const auto& k : shown) {
        EXPECT_EQ(key_name(k.item).caption(), k.shows) << static_cast<int>(k.item);
        EXPECT_EQ(key_name(k.item).top(), item(k.item).top());
    }
    click(item(OptionsItem::Player1Buy));
    app.press_key('M');
    click(item(OptionsItem::Player2PreviousItem));
    app.press_key('K');  // player 1 next item's: it takes "1"
    click(item(OptionsItem::Player2Buy));
    app.press_key(' ');  // player 1 shoot's: it takes "3"
    EXPECT_EQ(key_name(OptionsItem::Player1NextItem).caption(), "1");
    EXPECT_EQ(key_name(OptionsItem::Player1Shoot).caption(), "3");
    // Not in use before OK.
    EXPECT_EQ(ctx.shop_keys[0][2], 'L');
    click(item(OptionsItem::Ok));
    const context::ShopKeys want = {{{'J', '1', 'M'}, {'K', '2', ' '}}};
    EXPECT_EQ(context::read_shop_keys(path("data/ShopKeys.ini")).keys, want);
    EXPECT_EQ(ctx.shop_keys, want);
    EXPECT_EQ(stored(28), '3');  // player 1 shoot, in the settings file
    EXPECT_TRUE(menu().visible());
}

// When the shop keys cannot be written the rest is saved and in use, the shop keys in use
// stay as they were, and the screen says so and stays.
TEST_F(OptionsScreenTest, ShopKeysThatCannotBeSavedAreSaidAndTheRestIsSaved) {
    open();
    std::filesystem::create_directories(dir_ / "data" / "ShopKeys.ini" / "keep");
    const context::ShopKeys before = ctx.shop_keys;
    click(item(OptionsItem::Sound));
    click(item(OptionsItem::Player1Buy));
    app.press_key('M');
    click(item(OptionsItem::Ok));
    EXPECT_EQ(stored(0), 0);
    EXPECT_FALSE(game->battle().sound_on());
    EXPECT_EQ(ctx.shop_keys, before);
    EXPECT_NE(options().save_error().find("shop keys"), std::string::npos)
        << options().save_error();
    EXPECT_NE(options().save_error().find("ShopKeys.ini"), std::string::npos)
        << options().save_error();
    EXPECT_TRUE(options().notice().visible());
    EXPECT_TRUE(options().visible());
}

// The keyboard alone: arrows and Tab move a highlight in the hover colour, Enter picks, a
// picked binding takes the next key, Esc leaves without saving.
TEST_F(OptionsScreenTest, TheKeyboardAloneDrivesTheScreen) {
    open();
    const platform::Colour lit = platform::colours::Green;
    auto on = [&](OptionsItem i) {
        EXPECT_EQ(options().highlighted(), i);
        EXPECT_EQ(item(i).fore_colour(), lit) << static_cast<int>(i);
    };
    // Where the table puts each item in its column.
    const auto general = frontend::options_column(frontend::OptionsColumn::General);
    const auto player_1 = frontend::options_column(frontend::OptionsColumn::Player1);
    const auto player_2 = frontend::options_column(frontend::OptionsColumn::Player2);
    auto row = [](const std::vector<OptionsItem>& column, OptionsItem i) {
        return static_cast<int>(std::find(column.begin(), column.end(), i) - column.begin());
    };
    auto presses = [&](int key, int n) {
        for (int k = 0; k < n; ++k) app.press_key(key);
    };
    ASSERT_EQ(general.front(), OptionsItem::Sound);
    ASSERT_EQ(general.back(), OptionsItem::Cancel);
    on(OptionsItem::Sound);  // lit from the start: the first key acts on it
    app.press_key(platform::vk::Return);
    EXPECT_EQ(options().sound_value().caption(), "");
    presses(platform::vk::Down, row(general, OptionsItem::Difficulty));
    on(OptionsItem::Difficulty);
    EXPECT_EQ(item(OptionsItem::Sound).fore_colour(),
              options().colours().normal_colour(OptionsItem::Sound));
    app.press_key(platform::vk::Return);
    EXPECT_EQ(options().difficulty_value().caption(), "Hard");
    presses(platform::vk::Up, row(general, OptionsItem::Difficulty) + 1);
    on(OptionsItem::Cancel);  // round to the bottom of the column
    // Across to the same row of the next column, or as far down as it goes.
    const int across =
        std::min(row(general, OptionsItem::Cancel), static_cast<int>(player_1.size()) - 1);
    app.press_key(platform::vk::Right);
    on(player_1[static_cast<std::size_t>(across)]);
    app.press_key(platform::vk::Right);
    const OptionsItem in_2 = player_2[static_cast<std::size_t>(across)];
    on(in_2);
    // Tab goes down the column, and on into the first column after the last row.
    const auto after = static_cast<std::size_t>(row(player_2, in_2)) + 1;
    app.press_key(platform::vk::Tab);
    on(after < player_2.size() ? player_2[after] : general.front());
    app.press_key(platform::vk::Tab, platform::ui::ShiftMask);
    on(in_2);
    presses(platform::vk::Up, row(player_2, in_2) - row(player_2, OptionsItem::Player2Down));
    on(OptionsItem::Player2Down);
    app.press_key(platform::vk::Return);
    EXPECT_EQ(options().capture_item(), OptionsItem::Player2Down);
    app.press_key(platform::vk::Down);  // taken as the key, not as a move
    EXPECT_EQ(key_name(OptionsItem::Player2Down).caption(), "Down");
    EXPECT_EQ(key_name(OptionsItem::Player1Down).caption(), "S");
    on(OptionsItem::Player2Down);

    app.press_key(platform::vk::Escape);
    EXPECT_TRUE(menu().visible());
    EXPECT_FALSE(options().visible());
    EXPECT_TRUE(game->battle().sound_on());
    EXPECT_EQ(ctx.keys, keys);
}

TEST_F(OptionsScreenTest, EnterOnOKSavesWhatTheKeyboardChanged) {
    open();
    app.press_key(platform::vk::Return);  // Sound, lit from the start
    const auto general = frontend::options_column(frontend::OptionsColumn::General);
    const auto ok = std::find(general.begin(), general.end(), OptionsItem::Ok) - general.begin();
    for (int k = 0; k < ok; ++k) app.press_key(platform::vk::Down);
    EXPECT_EQ(options().highlighted(), OptionsItem::Ok);
    app.press_key(platform::vk::Return);
    EXPECT_EQ(stored(0), 0);
    EXPECT_TRUE(menu().visible());
}

TEST_F(OptionsScreenTest, WithoutTheKeyNameFileNothingCanBeBoundAndTheFileIsNamed) {
    std::filesystem::remove(path("data/buttons.dat"));
    open();
    EXPECT_NE(options().load_error().find("buttons.dat"), std::string::npos)
        << options().load_error();
    EXPECT_EQ(key_name(OptionsItem::Player1Left).caption(), "");
    press(item(OptionsItem::Player1Left));
    release(item(OptionsItem::Player1Left));
    app.press_key(65);
    EXPECT_EQ(options().capture_item(), OptionsItem::Player1Left);
}

TEST_F(OptionsScreenTest, AShortKeyNameFileIsTold) {
    put("data/buttons.dat", std::string("a\nb\nc\n"));
    open();
    EXPECT_NE(options().load_error().find("3 of the 200"), std::string::npos)
        << options().load_error();
}

}  // namespace
