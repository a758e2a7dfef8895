// Where the game finds its data and keeps the player's files: the XDG folders, the runnable
// folder against an install, and the first-run copy that never writes over the player's.
#include "context/user_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/files.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// An environment of its own: the variables given, the rest unset.
context::Environment env_of(std::map<std::string, std::string> vars) {
    return [vars = std::move(vars)](const char* name) -> const char* {
        const auto it = vars.find(name);
        return it == vars.end() ? nullptr : it->second.c_str();
    };
}

struct XdgCase {
    const char* what;
    std::map<std::string, std::string> vars;
    const char* data;
    const char* config;
};

class XdgFolders : public testing::TestWithParam<XdgCase> {};

TEST_P(XdgFolders, FollowTheVariablesOrTheHomeFolder) {
    const XdgCase& c = GetParam();
    const auto env = env_of(c.vars);
    EXPECT_EQ(context::user_data_dir(env), c.data) << c.what;
    EXPECT_EQ(context::user_config_dir(env), c.config) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Environments, XdgFolders,
    testing::Values(
        XdgCase{"both set",
                {{"HOME", "/home/ann"}, {"XDG_DATA_HOME", "/d"}, {"XDG_CONFIG_HOME", "/c"}},
                "/d/bulwark/",
                "/c/bulwark/"},
        XdgCase{"unset",
                {{"HOME", "/home/ann"}},
                "/home/ann/.local/share/bulwark/",
                "/home/ann/.config/bulwark/"},
        XdgCase{"empty",
                {{"HOME", "/home/ann"}, {"XDG_DATA_HOME", ""}, {"XDG_CONFIG_HOME", ""}},
                "/home/ann/.local/share/bulwark/",
                "/home/ann/.config/bulwark/"},
        XdgCase{"relative, which the XDG rules say to leave out",
                {{"HOME", "/home/ann"}, {"XDG_DATA_HOME", "data"}, {"XDG_CONFIG_HOME", "./c"}},
                "/home/ann/.local/share/bulwark/",
                "/home/ann/.config/bulwark/"},
        XdgCase{"ending in slashes",
                {{"HOME", "/home/ann/"}, {"XDG_DATA_HOME", "/d//"}},
                "/d/bulwark/",
                "/home/ann/.config/bulwark/"}));

TEST(XdgFolders, WithoutHomeTheUsersEntryInThePasswordFileIsTheHome) {
    const std::string data = context::user_data_dir(env_of({}));
    ASSERT_FALSE(data.empty());
    EXPECT_EQ(data.front(), '/');
    EXPECT_TRUE(data.ends_with("/.local/share/bulwark/")) << data;
    EXPECT_EQ(context::user_data_dir(env_of({{"XDG_DATA_HOME", "/d"}})), "/d/bulwark/");
}

class GameFolders : public testsupport::TempDirTest {
  protected:
    std::string dir(const std::string& name) const {
        fs::create_directories(dir_ / name);
        return path(name) + "/";
    }
};

TEST_F(GameFolders, TheDataAreBesideTheExecutableOrInTheInstallsShareFolder) {
    const std::string runnable = dir("build/bulwark");
    dir("build/bulwark/data");
    const std::string bin = dir("usr/bin");
    const std::string games = dir("usr/games");
    const std::string share = dir("usr/share/bulwark");
    dir("usr/share/bulwark/data");
    const std::string lonely = dir("opt/bin");
    const std::string both = dir("both/bin");
    dir("both/bin/data");
    dir("both/share/bulwark/data");

    struct Case {
        std::string exe;
        std::string dir;
        bool installed;
    };
    for (const Case& c :
         {Case{runnable, runnable, false}, Case{bin, share, true}, Case{games, share, true},
          Case{lonely, lonely, false}, Case{both, both, false}}) {
        const context::GameData found = context::find_game_data(c.exe, "../share/bulwark");
        EXPECT_EQ(found.dir, c.dir) << c.exe;
        EXPECT_EQ(found.installed, c.installed) << c.exe;
    }
    // Without the trailing '/', and another layout named by the build.
    EXPECT_EQ(context::find_game_data(path("usr/bin"), "../share/bulwark").dir, share);
    dir("usr/lib/bulwark-data/data");
    EXPECT_EQ(context::find_game_data(bin, "../lib/bulwark-data").dir,
              path("usr/lib/bulwark-data") + "/");
}

TEST_F(GameFolders, TheGamesOwnFolderCanBeWrittenWhenEachFolderOfThePlayersFilesCan) {
    const std::string game = dir("game");
    dir("game/data");
    dir("game/skins");
    EXPECT_TRUE(context::can_write_beside(game));  // maps/ can be made
    dir("game/maps");
    EXPECT_TRUE(context::can_write_beside(game));
    EXPECT_FALSE(context::can_write_beside(path("nowhere")));
    if (::geteuid() != 0) {  // root writes wherever it likes
        fs::permissions(dir_ / "game/maps", fs::perms::owner_write, fs::perm_options::remove);
        EXPECT_FALSE(context::can_write_beside(game));
        fs::permissions(dir_ / "game/maps", fs::perms::owner_write, fs::perm_options::add);
        fs::permissions(dir_ / "game/data", fs::perms::owner_write, fs::perm_options::remove);
        EXPECT_FALSE(context::can_write_beside(game));
        fs::permissions(dir_ / "game/data", fs::perms::owner_write, fs::perm_options::add);
    }
}

TEST(ChoosePaths, ThePlayersFilesStayBesideOnlyAWritableFolderOfTheGamesOwn) {
    struct Case {
        const char* what;
        context::GameData data;
        bool writable;
        std::string user;
        const char* settings;
        const char* shop_keys;
        const char* skin_choice;
        const char* maps;
    };
    const Case cases[] = {
        {"the runnable folder",
         {"/b/bulwark/", false},
         true,
         "/u/bulwark/",
         "/b/bulwark/data/Settings.ini",
         "/b/bulwark/data/ShopKeys.ini",
         "/b/bulwark/skins/skin.ini",
         "/b/bulwark/maps"},
        {"a runnable folder that cannot be written",
         {"/b/bulwark/", false},
         false,
         "/u/bulwark/",
         "/u/bulwark/Settings.ini",
         "/u/bulwark/ShopKeys.ini",
         "/u/bulwark/skin.ini",
         "/u/bulwark/maps"},
        {"an install",
         {"/usr/share/bulwark/", true},
         false,
         "/u/bulwark/",
         "/u/bulwark/Settings.ini",
         "/u/bulwark/ShopKeys.ini",
         "/u/bulwark/skin.ini",
         "/u/bulwark/maps"},
        {"an install root can write",
         {"/usr/share/bulwark/", true},
         true,
         "/u/bulwark/",
         "/u/bulwark/Settings.ini",
         "/u/bulwark/ShopKeys.ini",
         "/u/bulwark/skin.ini",
         "/u/bulwark/maps"},
        {"no home folder",
         {"/usr/share/bulwark/", true},
         false,
         "",
         "/usr/share/bulwark/data/Settings.ini",
         "/usr/share/bulwark/data/ShopKeys.ini",
         "/usr/share/bulwark/skins/skin.ini",
         "/usr/share/bulwark/maps"},
    };
    for (const Case& c : cases) {
        const context::Paths p = context::choose_paths(c.data, c.writable, c.user, "/c/bulwark");
        EXPECT_EQ(p.settings_file(), c.settings) << c.what;
        EXPECT_EQ(p.shop_keys_file(), c.shop_keys) << c.what;
        EXPECT_EQ(p.skin_choice_file(), c.skin_choice) << c.what;
        EXPECT_EQ(p.maps_dir(), c.maps) << c.what;
        // The game's own data always come from its folder.
        EXPECT_EQ(p.levels_file(), c.data.dir + "data/levels.dat") << c.what;
        EXPECT_EQ(p.skin("desert"), c.data.dir + "skins/desert.bmp") << c.what;
        EXPECT_EQ(p.sound("bomb.wav"), c.data.dir + "sound/bomb.wav") << c.what;
        EXPECT_EQ(p.shipped_maps_dir(), c.data.dir + "maps") << c.what;
        EXPECT_EQ(p.shipped_settings_file(), c.data.dir + "data/Settings.ini") << c.what;
        EXPECT_EQ(p.display_settings_file(), "/c/bulwark/display.ini") << c.what;
    }
    EXPECT_EQ(context::choose_paths({"/g/", false}, true, "/u/", "").display_settings_file(), "");
}

// The first run in the player's folder, from an install in a folder of the test's own.
class FirstRun : public testsupport::TempDirTest {
  protected:
    void SetUp() override {
        TempDirTest::SetUp();
        fs::create_directories(dir_ / "share/data");
        fs::create_directories(dir_ / "share/skins");
        fs::create_directories(dir_ / "share/maps");
        put("share/data/Settings.ini", "shipped settings");
        put("share/data/ShopKeys.ini", "shipped keys");
        put("share/skins/skin.ini", "\n");
        put("share/maps/example.map", "example");
        put("share/maps/castle.map", "castle");
        put("share/maps/notes.txt", "not a map");
        paths = context::choose_paths({path("share") + "/", true}, false, path("home/bulwark"),
                                      path("config"));
    }
    std::string text_of(const std::string& name) const {
        const platform::Bytes b = bytes_of(name);
        return std::string(b.begin(), b.end());
    }
    std::string run() {
        std::ostringstream log;
        context::set_up_user_files(paths, log);
        return log.str();
    }
    context::Paths paths;
};

TEST_F(FirstRun, CopiesTheShippedFilesAndMapsAndSaysWhere) {
    const std::string log = run();
    EXPECT_EQ(log, "Your settings and maps are kept in " + path("home/bulwark") + "/\n");
    EXPECT_EQ(text_of("home/bulwark/Settings.ini"), "shipped settings");
    EXPECT_EQ(text_of("home/bulwark/ShopKeys.ini"), "shipped keys");
    EXPECT_EQ(text_of("home/bulwark/skin.ini"), "\n");
    EXPECT_EQ(text_of("home/bulwark/maps/example.map"), "example");
    EXPECT_EQ(text_of("home/bulwark/maps/castle.map"), "castle");
    EXPECT_FALSE(fs::exists(dir_ / "home/bulwark/maps/notes.txt"));
    // The copies are the player's to write.
    EXPECT_EQ(::access(path("home/bulwark/Settings.ini").c_str(), W_OK), 0);
    EXPECT_TRUE(fs::exists(dir_ / "share/data/Settings.ini"));  // the shipped ones stay
}

TEST_F(FirstRun, NeverWritesOverThePlayersFilesNorBringsBackADeletedMap) {
    run();
    put("home/bulwark/Settings.ini", "my settings");
    put("home/bulwark/maps/castle.map", "my castle");
    fs::remove(dir_ / "home/bulwark/maps/example.map");
    fs::remove(dir_ / "home/bulwark/ShopKeys.ini");
    put("share/maps/new.map", "a map of a later version");
    EXPECT_EQ(run(), "");  // not the first run: nothing to say
    EXPECT_EQ(text_of("home/bulwark/Settings.ini"), "my settings");
    EXPECT_EQ(text_of("home/bulwark/maps/castle.map"), "my castle");
    EXPECT_FALSE(fs::exists(dir_ / "home/bulwark/maps/example.map"));
    // A later version's map is given once, as the first ones were.
    EXPECT_EQ(text_of("home/bulwark/maps/new.map"), "a map of a later version");
    // A file the player lost comes back as shipped.
    EXPECT_EQ(text_of("home/bulwark/ShopKeys.ini"), "shipped keys");
}

// Each shipped map is copied once and named in the player's list of given maps; one the
// player deletes is neither copied again nor listed by the map dialog from the game's folder.
TEST_F(FirstRun, AShippedMapTheyDeleteStaysDeleted) {
    run();
    const std::string list = text_of("home/bulwark/ShippedMaps.txt");
    EXPECT_NE(list.find("\ncastle.map\n"), std::string::npos) << list;
    EXPECT_NE(list.find("\nexample.map\n"), std::string::npos) << list;
    EXPECT_EQ(list.find("notes.txt"), std::string::npos) << list;
    EXPECT_EQ(context::shipped_maps_to_list(paths), std::vector<std::string>{});

    fs::remove(dir_ / "home/bulwark/maps/example.map");
    put("share/maps/new.map", "new");
    EXPECT_EQ(run(), "");
    EXPECT_FALSE(fs::exists(dir_ / "home/bulwark/maps/example.map"));
    EXPECT_EQ(context::shipped_maps_to_list(paths), std::vector<std::string>{});
    fs::remove(dir_ / "home/bulwark/maps/new.map");
    run();
    EXPECT_FALSE(fs::exists(dir_ / "home/bulwark/maps/new.map"));
    EXPECT_EQ(context::shipped_maps_to_list(paths), std::vector<std::string>{});
    // The list keeps its names in the order they were given.
    EXPECT_EQ(text_of("home/bulwark/ShippedMaps.txt"), list + "new.map\n");
}

// The player's own map of a shipped map's name, in any letter case, stands for it: it is not
// copied beside it, and stays the player's.
TEST_F(FirstRun, APlayersMapOfTheSameNameCountsAsGiven) {
    run();
    put("home/bulwark/maps/keep.map", "mine");
    put("share/maps/Keep.map", "shipped");
    run();
    EXPECT_EQ(platform::files::list(path("home/bulwark/maps"), "*.map"),
              (std::vector<std::string>{"castle.map", "example.map", "keep.map"}));
    EXPECT_EQ(text_of("home/bulwark/maps/keep.map"), "mine");
    fs::remove(dir_ / "home/bulwark/maps/keep.map");
    EXPECT_EQ(context::shipped_maps_to_list(paths), std::vector<std::string>{});
}

// A maps folder from a game that kept no list was given every shipped map when it was made,
// so a map missing from it was deleted: nothing is copied, and the list is begun.
TEST_F(FirstRun, AFolderFromBeforeTheListKeepsItsDeletions) {
    fs::create_directories(dir_ / "home/bulwark/maps");
    put("home/bulwark/maps/castle.map", "castle");
    EXPECT_EQ(run(), "");
    EXPECT_FALSE(fs::exists(dir_ / "home/bulwark/maps/example.map"));
    EXPECT_NE(text_of("home/bulwark/ShippedMaps.txt").find("\nexample.map\n"), std::string::npos);
    EXPECT_EQ(context::shipped_maps_to_list(paths), std::vector<std::string>{});
}

// What cannot be given is said, and the dialog lists it from the game's folder: a shipped map
// that cannot be read, and every map when the list itself cannot be read.
TEST_F(FirstRun, WhatCannotBeGivenIsListedFromTheGame) {
    // Larger than any file the game reads (sparse: nothing is written).
    put("share/maps/huge.map", "");
    fs::resize_file(dir_ / "share/maps/huge.map", platform::files::MaxReadBytes + 1);
    std::string log = run();
    EXPECT_NE(log.find("Could not copy " + path("share/maps/huge.map")), std::string::npos) << log;
    EXPECT_EQ(context::shipped_maps_to_list(paths), std::vector<std::string>{"huge.map"});
    EXPECT_EQ(text_of("home/bulwark/ShippedMaps.txt").find("huge"), std::string::npos);

    fs::remove(dir_ / "home/bulwark/ShippedMaps.txt");
    fs::create_directories(dir_ / "home/bulwark/ShippedMaps.txt");
    fs::remove(dir_ / "home/bulwark/maps/castle.map");
    log = run();
    EXPECT_NE(log.find("The list of maps the game gave you cannot be read"), std::string::npos)
        << log;
    EXPECT_NE(log.find(path("home/bulwark/ShippedMaps.txt")), std::string::npos) << log;
    EXPECT_FALSE(fs::exists(dir_ / "home/bulwark/maps/castle.map"));
    EXPECT_EQ(context::shipped_maps_to_list(paths),
              (std::vector<std::string>{"castle.map", "example.map", "huge.map"}));
}

TEST_F(FirstRun, FilesBesideTheGameListNoShippedMapsApart) {
    paths = context::choose_paths({path("share") + "/", false}, true, path("home/bulwark"),
                                  path("config"));
    EXPECT_EQ(context::given_maps_file(paths), "");
    EXPECT_EQ(context::shipped_maps_to_list(paths), std::vector<std::string>{});
}

TEST_F(FirstRun, AShippedFileMissingIsLeftToTheGamesDefaults) {
    fs::remove(dir_ / "share/data/Settings.ini");
    fs::remove_all(dir_ / "share/maps");
    run();
    EXPECT_FALSE(fs::exists(dir_ / "home/bulwark/Settings.ini"));
    EXPECT_EQ(text_of("home/bulwark/ShopKeys.ini"), "shipped keys");
    EXPECT_TRUE(fs::is_directory(dir_ / "home/bulwark/maps"));  // for the maps saved
}

TEST_F(FirstRun, APlayersFolderThatCannotBeMadeIsSaid) {
    fs::create_directories(dir_ / "home");
    put("home/bulwark", "a file in the way");
    const std::string log = run();
    EXPECT_NE(log.find("Your settings and maps cannot be kept"), std::string::npos) << log;
    EXPECT_NE(log.find(path("home/bulwark")), std::string::npos) << log;
}

TEST_F(FirstRun, FilesBesideTheGameNeedNoCopy) {
    paths = context::choose_paths({path("share") + "/", false}, true, path("home/bulwark"),
                                  path("config"));
    EXPECT_EQ(run(), "");
    EXPECT_FALSE(fs::exists(dir_ / "home"));
    EXPECT_EQ(text_of("share/data/Settings.ini"), "shipped settings");
}

TEST_F(FirstRun, TheRunsPathsComeFromTheExecutablesFolder) {
    fs::create_directories(dir_ / "bin");
    const context::Paths p =
        context::game_paths(path("bin"), "../share",
                            env_of({{"HOME", path("home")}, {"XDG_CONFIG_HOME", path("cfg")}}));
    EXPECT_EQ(p.app_dir, path("share") + "/");
    EXPECT_EQ(p.user_dir, path("home") + "/.local/share/bulwark/");
    EXPECT_EQ(p.display_settings_file(), path("cfg") + "/bulwark/display.ini");
    // A runnable folder that can be written keeps them beside.
    const context::Paths beside =
        context::game_paths(path("share"), "../share", env_of({{"HOME", path("home")}}));
    EXPECT_EQ(beside.app_dir, path("share") + "/");
    EXPECT_FALSE(beside.in_user_folder());
    EXPECT_EQ(beside.settings_file(), path("share") + "/data/Settings.ini");
}

}  // namespace
