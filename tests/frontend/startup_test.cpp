#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <sstream>

#include "front_fixture.h"
#include "frontend/window_icon.h"

namespace {

using namespace fronttest;
namespace setting = context::setting;

class StartUpTest : public FrontEndTest {};

TEST_F(StartUpTest, StatusLineNamesEachScreenAsItIsLoadedThenTheMenuShowsAlone) {
    start();
    EXPECT_EQ(fe->status,
              (std::vector<std::string>{"Game screen", "Map editor", "Level intro", "Options",
                                        "Map dialog", "Main menu", "Resizing forms"}));
    // The game screen, editor and dialog were loaded while their own name was showing.
    EXPECT_EQ(loaded_at, (std::vector<std::string>{"Game screen", "Map editor", "Map dialog"}));
    EXPECT_EQ(game->loads, 1);
    EXPECT_TRUE(editor->form().loaded());
    EXPECT_TRUE(dialog->form().loaded());

    // The loading screen is gone and the menu is the one screen showing.
    EXPECT_TRUE(menu().visible());
    EXPECT_TRUE(app.compose() == menu().render()) << "nothing is drawn over the menu";
    for (Form* f : {&game->form(), &editor->form(), static_cast<Form*>(&intro()),
                    static_cast<Form*>(&options()), &dialog->form()})
        EXPECT_FALSE(f->visible()) << f->name();

    // Every screen is in the table.
    const context::Screens& r = fe->screens;
    EXPECT_EQ(r.game, game);
    EXPECT_EQ(r.editor, editor);
    EXPECT_EQ(r.menu, &menu());
    EXPECT_EQ(r.level_intro, &intro());
    EXPECT_EQ(r.options, &options());
    EXPECT_EQ(r.map_dialog, dialog);
}

TEST_F(StartUpTest, FullSizeScreensAndTheirBackgroundsGetTheFullSizeTheDialogKeepsItsOwn) {
    start();
    for (Form* f : fe->screens.full_size()) {
        EXPECT_EQ(f->width(), 12000) << f->name();
        EXPECT_EQ(f->height(), 9000) << f->name();
        ASSERT_NE(f->find(context::Screen::BackgroundName), nullptr) << f->name();
        EXPECT_EQ(f->find(context::Screen::BackgroundName)->width(), 12000) << f->name();
        EXPECT_EQ(f->find(context::Screen::BackgroundName)->height(), 9000) << f->name();
    }
    EXPECT_EQ(dialog->form().width(), 3735);
    EXPECT_EQ(dialog->form().height(), 5310);
}

TEST_F(StartUpTest, HandsTheStoredSettingsToTheGameScreenAndTheIntro) {
    struct Case {
        std::int16_t sound, two_players;
        bool want_sound;
        int want_ntnk;
    };
    for (const Case c : {Case{5, 1, true, -1}, Case{-1, 0, true, 0}, Case{0, 1, false, -1},
                         Case{0, 0, false, 0}}) {
        SCOPED_TRACE(testing::Message() << "sound " << c.sound << " two players " << c.two_players);
        settings = {c.sound, 45, 2, c.two_players, 3, 12, 900, 3, 0, 0};
        start();
        EXPECT_EQ(game->battle().sound_on(), c.want_sound);
        EXPECT_EQ(game->battle().lowest_player_slot(), c.want_ntnk);
        EXPECT_EQ(game->tick_timer().interval(), 45);
        EXPECT_EQ(world_of(game->battle()).highest_level, 2);
        EXPECT_EQ(game->battle().enemy_slots(), 3);
        EXPECT_EQ(game->battle().quota(), 12);
        EXPECT_EQ(game->battle().difficulty(), 3);
        EXPECT_EQ(intro().intro_timer().interval(), 900);
        EXPECT_FALSE(game->tick_timer().enabled());
        // The menu starts from the handed-over values.
        EXPECT_EQ(menu().players(), c.two_players + 1);
        EXPECT_EQ(menu().selected_level(), 2);
        EXPECT_EQ(ctx.keys, keys);
        fe.reset();
    }
}

TEST_F(StartUpTest, CountsWholeLevelsAndHoldsTheHighestLevelToThem) {
    struct Case {
        int levels, extra;
        std::int16_t highest;
        int want_count, want_clev;
        bool says_missing;
    };
    for (const Case c : {Case{2, 0, 2, 2, 2, false}, Case{1, 632, 1, 1, 1, false},
                         Case{3, 0, 9, 3, 3, false}, Case{-1, 0, 4, 0, 0, true}}) {
        SCOPED_TRACE(testing::Message() << c.levels << " levels + " << c.extra << " bytes");
        levels = c.levels;
        extra_level_bytes = c.extra;
        settings[setting::HighestLevel] = c.highest;
        std::filesystem::remove(path("data/levels.dat"));
        log.str("");
        start();
        EXPECT_EQ(ctx.level_count, c.want_count);
        EXPECT_EQ(world_of(game->battle()).highest_level, c.want_clev);
        EXPECT_EQ(log.str().find("levels.dat") != std::string::npos, c.says_missing) << log.str();
        fe.reset();
    }
}

TEST_F(StartUpTest, CentresTheScreensEvenOnAScreenSmallerThanThem) {
    struct Case {
        int w, h;
        float left, top;
    };
    for (const Case c : {Case{640, 480, -1200, -900}, Case{1024, 768, 1680, 1260}}) {
        App small(clock, platform::sdl::headless_backend({c.w, c.h}));
        start(small);
        EXPECT_EQ(ctx.screen_position.left, c.left);
        EXPECT_EQ(ctx.screen_position.top, c.top);
        // The menu stands there once it is active.
        EXPECT_EQ(menu().left(), c.left);
        EXPECT_EQ(menu().top(), c.top);
        fe.reset();
    }
}

TEST_F(StartUpTest, TheScreensStandWhereThePlayerLastHadTheWindow) {
    place = context::ScreenPosition{4500, 3000};
    start();
    EXPECT_EQ(ctx.screen_position.left, 4500);
    EXPECT_EQ(ctx.screen_position.top, 3000);
    EXPECT_EQ(menu().left(), 4500);
    EXPECT_EQ(menu().top(), 3000);
}

// The window's icon: the game's own is taken without a word; one missing, damaged or not a
// file is told in one line naming it and why.
TEST_F(StartUpTest, AnIconThatCannotBeUsedIsTold) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
        const char* reason;  // nullptr: taken
    };
    const std::string icon = path("data/icon.png");
    const Case cases[] = {
        {"the game's own",
         [](const std::string& at) {
             std::filesystem::copy_file(std::string(BULWARK_RUNTIME_DIR) + "/data/icon.png", at);
         },
         nullptr},
        {"missing", [](const std::string&) {}, "no such file"},
        {"damaged", [&](const std::string&) { put("data/icon.png", std::string("\x89PNG")); },
         "not a readable PNG picture"},
        {"a folder", [](const std::string& at) { std::filesystem::create_directories(at); },
         "folder"},
        {"a named pipe", [](const std::string& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); },
         "named pipe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(icon);
        c.make(icon);
        std::ostringstream icon_log;
        frontend::set_window_icon(app, ctx.paths, icon_log);
        const std::string said = icon_log.str();
        if (c.reason == nullptr) {
            EXPECT_EQ(said, "");
            continue;
        }
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find(icon), std::string::npos) << said;
        EXPECT_NE(said.find(c.reason), std::string::npos) << said;
    }
}

TEST_F(StartUpTest, ASettingsFileProblemIsToldAndTheDefaultsFillIn) {
    put("data/Settings.ini", std::string(10, '\0'));  // overwritten below: keep it short
    levels = 2;
    put("data/levels.dat", std::string(2 * 633, '\0'));
    fe = std::make_unique<frontend::FrontEnd>(app, ctx);
    fe->game = std::make_unique<FakeGame>(app, fe->screens);
    fe->editor = std::make_unique<FakeEditor>(app);
    fe->map_dialog = std::make_unique<FakeDialog>(app);
    frontend::start_up(*fe, log);
    EXPECT_NE(log.str().find("Settings.ini"), std::string::npos) << log.str();
    // The intro time was missing: the default, not a timer that never fires.
    EXPECT_EQ(intro().intro_timer().interval(),
              context::default_settings().settings[setting::IntroMs]);
}

TEST_F(StartUpTest, TemporariesOfASaveThatNeverFinishedAreRemoved) {
    // What a run killed between writing and renaming leaves, an hour old; and one of a save
    // under way in another run this very moment, which stays.
    const std::string stale[] = {"data/.Settings.ini.Ab3dE9", "skins/.skin.ini.QwErTy",
                                 "maps/.castle.map.zz0011"};
    for (const std::string& name : stale) {
        put(name, std::string("half"));
        std::filesystem::last_write_time(
            path(name), std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    }
    put("maps/.fresh.map.AbCdEf", std::string("half"));
    put("maps/.not-ours.map", std::string("kept"));
    start();
    for (const std::string& name : stale) {
        EXPECT_FALSE(std::filesystem::exists(path(name))) << name;
        EXPECT_NE(log.str().find(name.substr(name.find('/') + 1)), std::string::npos) << log.str();
    }
    EXPECT_TRUE(std::filesystem::exists(path("maps/.fresh.map.AbCdEf")));
    EXPECT_TRUE(std::filesystem::exists(path("maps/.not-ours.map")));
}

TEST_F(StartUpTest, TemporariesAreClearedFromTheReplaysAndDisplaySettingsFoldersOnce) {
    // The player's files in a folder of their own that holds the display settings as well,
    // and the replays beside the maps.
    ctx.paths.user_dir = path("user/");
    ctx.paths.config_dir = path("user/");
    for (const char* d : {"user/maps", "user/replays"})
        std::filesystem::create_directories(path(d));
    put("user/Settings.ini", settings_bytes());
    const std::string stale[] = {"user/.display.ini.Xy12Zw", "user/replays/.game.replay.a1B2c3",
                                 "user/maps/.castle.map.zz0011"};
    for (const std::string& name : stale) {
        put(name, std::string("half"));
        std::filesystem::last_write_time(
            path(name), std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    }
    start();
    for (const std::string& name : stale) {
        EXPECT_FALSE(std::filesystem::exists(path(name))) << name;
        const std::string file = name.substr(name.rfind('/') + 1);
        const std::size_t said = log.str().find(file);
        ASSERT_NE(said, std::string::npos) << log.str();
        EXPECT_EQ(log.str().find(file, said + 1), std::string::npos) << "said twice: " << log.str();
    }
}

}  // namespace
