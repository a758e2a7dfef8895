#include <gtest/gtest.h>

#include "front_fixture.h"

namespace {

using namespace fronttest;
namespace setting = context::setting;

class Options : public FrontEndTest {
  protected:
    void open() {
        start();
        menu().hide();
        options().show();
    }
    platform::ui::Label& item(int i) { return *options().Lab[static_cast<std::size_t>(i)]; }
    platform::ui::Label& key_name(int i) { return *options().LabC[static_cast<std::size_t>(i)]; }
    bool skin_file_written() const { return bytes_of("skins/skin.ini") != platform::Bytes{'\n'}; }
};

TEST_F(Options, ShowsTheBindingsBesideTheirItemsInTheScreensOrder) {
    open();
    // Item i edits key slot KeySlot(i): the screen's rows are Left, Right, Up, Down, Shoot.
    const std::vector<std::string> want = {"Left",  "Up", "Right", "Down", "Space",
                                           "Shift", "A",  "S",     "D",    "W"};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(key_name(i).caption(), want[static_cast<std::size_t>(i)]) << "item " << i;
        EXPECT_EQ(key_name(i).top(), item(i).top()) << "item " << i;
    }
    EXPECT_EQ(item(1).caption(), "Up");
    EXPECT_EQ(item(5).caption(), "Shoot");
    EXPECT_EQ(options().LabE->caption(), "Medium");
    EXPECT_EQ(options().LabS->caption(), "a");
    EXPECT_EQ(options().LabSk->caption(), "(Default)");
}

TEST_F(Options, CapturedKeyIsShownAndSavedAtItsPlaceInTheKeyTable) {
    open();
    press(item(1));  // Player 1 Up waits for a key
    EXPECT_EQ(options().CaptureItem(), 1);
    EXPECT_EQ(item(1).fore_colour(), platform::colours::Red);
    release(item(1));

    // Keys without a name, and codes above the table, leave it waiting.
    for (int code : {1, 3, 201, 254}) {
        app.press_key(code);
        EXPECT_EQ(options().CaptureItem(), 1) << code;
        EXPECT_EQ(key_name(1).caption(), "Up") << code;
    }
    app.press_key(65);
    EXPECT_EQ(options().CaptureItem(), -1);
    EXPECT_EQ(key_name(1).caption(), "A");
    EXPECT_EQ(item(1).fore_colour(), options().Colours().normal_colour(1));
    // A key with nothing waiting does nothing.
    app.press_key(66);
    EXPECT_EQ(key_name(1).caption(), "A");

    // The same key can go to a second binding; pressing another item moves the wait.
    press(item(7));
    release(item(7));
    press(item(5));
    release(item(5));
    EXPECT_EQ(item(7).fore_colour(), options().Colours().normal_colour(7));
    app.press_key(65);
    EXPECT_EQ(key_name(5).caption(), "A");
    EXPECT_EQ(key_name(7).caption(), "S");

    press(item(1));
    release(item(1));
    app.press_key(38);
    EXPECT_EQ(key_name(1).caption(), "Up");
    click(item(11));
    EXPECT_EQ(stored(24), 38);  // Player 1 Up
    EXPECT_EQ(stored(38), 65);  // Player 2 Shoot
    EXPECT_EQ(stored(36), 83);  // Player 2 Down as it was
    EXPECT_EQ(ctx.keys[context::key::P2Fire], 65);
    EXPECT_TRUE(menu().visible());
    EXPECT_FALSE(options().visible());
}

TEST_F(Options, AClickOnTheBackgroundEndsTheWait) {
    open();
    press(item(0));
    release(item(0));
    app.click(20, 20);
    EXPECT_EQ(options().CaptureItem(), -1);
    app.press_key(65);
    EXPECT_EQ(key_name(0).caption(), "Left");
    // Its red goes with the next move over the background.
    EXPECT_EQ(item(0).fore_colour(), platform::colours::Red);
    app.mouse_move(30, 20);
    EXPECT_EQ(item(0).fore_colour(), options().Colours().normal_colour(0));
}

TEST_F(Options, SoundAndDifficultyAreSavedOnOK) {
    open();
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i) {
        click(item(12));
        names.push_back(options().LabE->caption());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Hard", "Easy", "Medium"}));
    click(item(12));
    click(item(13));
    EXPECT_EQ(options().LabS->caption(), "");
    click(item(11));
    EXPECT_EQ(stored(0), 0);
    EXPECT_EQ(stored(14), 3);
    EXPECT_FALSE(game->battle().sound_on);
    EXPECT_EQ(game->battle().difficulty, 3);

    menu().hide();
    options().show();
    EXPECT_EQ(options().LabS->caption(), "");
    click(item(13));
    click(item(11));
    EXPECT_EQ(stored(0), -1);
    EXPECT_TRUE(game->battle().sound_on);
}

TEST_F(Options, CancelWritesNothingAndForgetsTheEdits) {
    open();
    const platform::Bytes before = bytes_of("data/Settings.ini");
    press(item(0));
    release(item(0));
    app.press_key(65);
    click(item(12));
    click(item(13));
    click(item(14));
    click(item(10));
    EXPECT_EQ(bytes_of("data/Settings.ini"), before);
    EXPECT_TRUE(game->battle().sound_on);
    EXPECT_EQ(game->battle().difficulty, 2);
    EXPECT_EQ(ctx.keys, keys);
    EXPECT_TRUE(game->skins.empty());
    EXPECT_FALSE(skin_file_written());
    EXPECT_TRUE(menu().visible());
    // Shown again, it shows the live values.
    menu().hide();
    options().show();
    EXPECT_EQ(key_name(0).caption(), "Left");
    EXPECT_EQ(options().LabE->caption(), "Medium");
    EXPECT_EQ(options().LabSk->caption(), "(Default)");
}

TEST_F(Options, SkinCyclesThroughTheBitmapsAndBackToTheDefault) {
    put("skins/notes.txt", std::string("x"));
    open();
    std::vector<std::string> seen;
    for (int i = 0; i < 3; ++i) {
        click(item(14));
        seen.push_back(options().LabSk->caption());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "(Default)"}));
}

TEST_F(Options, OKWithAnUnchangedSkinNeitherLoadsNorRecordsIt) {
    open();
    for (int i = 0; i < 3; ++i) click(item(14));  // a, b, back to the default
    click(item(11));
    EXPECT_TRUE(game->skins.empty());
    EXPECT_FALSE(skin_file_written());
}

TEST_F(Options, OKWithANewSkinLoadsItAndRecordsIt) {
    open();
    click(item(14));
    click(item(14));
    click(item(11));
    EXPECT_EQ(game->skins, (std::vector<std::string>{ctx.paths.skin("b")}));
    EXPECT_EQ(bytes_of("skins/skin.ini"), (platform::Bytes{'b', '\n'}));
    EXPECT_EQ(ctx.skin_name, "b");
    EXPECT_FALSE(options().LabLS->visible());

    // Back to the default: the default bitmap and an empty line.
    menu().hide();
    options().show();
    EXPECT_EQ(options().LabSk->caption(), "b");
    click(item(14));
    click(item(11));
    EXPECT_EQ(game->skins.back(), ctx.paths.default_skin());
    EXPECT_EQ(bytes_of("skins/skin.ini"), (platform::Bytes{'\n'}));
}

TEST_F(Options, ASkinThatWillNotLoadIsNeitherKeptNorRecorded) {
    open();
    game->skin_loads = false;
    click(item(14));
    click(item(11));
    EXPECT_EQ(game->skins.size(), 1u);
    EXPECT_EQ(ctx.skin_name, "");
    EXPECT_FALSE(skin_file_written());
    EXPECT_NE(options().save_error().find("a.bmp"), std::string::npos) << options().save_error();
    EXPECT_TRUE(options().visible());
    EXPECT_TRUE(options().LabLS->visible());
}

TEST_F(Options, ASkinNameThatNamesNoFileShowsAsTheDefault) {
    ctx.skin_name = "gone";
    open();
    EXPECT_EQ(options().LabSk->caption(), "(Default)");
    EXPECT_EQ(ctx.skin_name, "");
}

TEST_F(Options, AFailedSaveSaysSoAndStaysOnTheScreen) {
    open();
    // A folder where the file should be: it cannot be replaced.
    std::filesystem::remove(path("data/Settings.ini"));
    std::filesystem::create_directories(dir_ / "data" / "Settings.ini" / "keep");
    click(item(13));
    click(item(11));
    EXPECT_TRUE(std::filesystem::is_directory(dir_ / "data" / "Settings.ini" / "keep"));
    EXPECT_NE(options().save_error().find("Settings.ini"), std::string::npos)
        << options().save_error();
    EXPECT_TRUE(options().visible());
    EXPECT_TRUE(options().LabLS->visible());
    EXPECT_EQ(options().LabLS->caption(), options().save_error());
    // Cancel still leaves, and the next visit starts without the message.
    click(item(10));
    menu().hide();
    options().show();
    EXPECT_FALSE(options().LabLS->visible());
}

TEST_F(Options, WithoutTheKeyNameFileNothingCanBeBoundAndTheFileIsNamed) {
    std::filesystem::remove(path("data/buttons.dat"));
    open();
    EXPECT_NE(options().load_error().find("buttons.dat"), std::string::npos)
        << options().load_error();
    EXPECT_EQ(key_name(0).caption(), "");
    press(item(0));
    release(item(0));
    app.press_key(65);
    EXPECT_EQ(options().CaptureItem(), 0);
}

TEST_F(Options, AShortKeyNameFileIsTold) {
    put("data/buttons.dat", std::string("a\nb\nc\n"));
    open();
    EXPECT_NE(options().load_error().find("3 of the 200"), std::string::npos)
        << options().load_error();
}

}  // namespace
