// Where the player's replays are kept: beside the maps, wherever those are.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "context/paths.h"
#include "context/user_files.h"

namespace {

TEST(ReplaysFolder, IsTheMapsFoldersSibling) {
    struct Case {
        const char* what;
        context::GameData data;
        bool writable;
        const char* user;
        const char* replays;
    };
    const Case cases[] = {
        {"the runnable folder", {"/b/bulwark/", false}, true, "/u/bulwark/", "/b/bulwark/replays"},
        {"a runnable folder that cannot be written",
         {"/b/bulwark/", false},
         false,
         "/u/bulwark/",
         "/u/bulwark/replays"},
        {"an install", {"/usr/share/bulwark/", true}, false, "/u/bulwark/", "/u/bulwark/replays"},
        {"no home folder", {"/usr/share/bulwark/", true}, false, "", "/usr/share/bulwark/replays"},
    };
    for (const Case& c : cases) {
        const context::Paths p = context::choose_paths(c.data, c.writable, c.user, "/c/bulwark");
        EXPECT_EQ(p.replays_dir(), c.replays) << c.what;
        const std::string maps = p.maps_dir();
        EXPECT_EQ(p.replays_dir(), maps.substr(0, maps.size() - 4) + "replays") << c.what;
    }
}

TEST(WrittenFolders, NamesEveryFolderTheGameWritesInOnce) {
    using List = std::vector<std::string>;
    struct Case {
        const char* what;
        context::GameData data;
        bool writable;
        const char* user;
        const char* config;
        List folders;
    };
    const Case cases[] = {
        {"the runnable folder",
         {"/b/bulwark/", false},
         true,
         "/u/bulwark/",
         "/c/bulwark/",
         List{"/b/bulwark/data", "/b/bulwark/skins", "/b/bulwark/maps", "/b/bulwark/replays",
              "/c/bulwark"}},
        {"an install",
         {"/usr/share/bulwark/", true},
         false,
         "/u/bulwark/",
         "/c/bulwark/",
         List{"/u/bulwark", "/u/bulwark/maps", "/u/bulwark/replays", "/c/bulwark"}},
        {"the display settings among the player's files",
         {"/usr/share/bulwark/", true},
         false,
         "/u/bulwark/",
         "/u/bulwark/",
         List{"/u/bulwark", "/u/bulwark/maps", "/u/bulwark/replays"}},
        {"no home folder",
         {"/usr/share/bulwark/", true},
         false,
         "",
         "",
         List{"/usr/share/bulwark/data", "/usr/share/bulwark/skins", "/usr/share/bulwark/maps",
              "/usr/share/bulwark/replays"}},
    };
    for (const Case& c : cases) {
        const context::Paths p = context::choose_paths(c.data, c.writable, c.user, c.config);
        EXPECT_EQ(p.written_folders(), c.folders) << c.what;
        // Each file the game writes lies in one of them.
        const List folders = p.written_folders();
        for (const std::string& file : {p.settings_file(), p.shop_keys_file(), p.skin_choice_file(),
                                        p.maps_dir() + "/x.map", p.replays_dir() + "/x.replay"}) {
            const std::string folder = file.substr(0, file.rfind('/'));
            EXPECT_NE(std::find(folders.begin(), folders.end(), folder), folders.end())
                << c.what << ": " << file;
        }
    }
}

}  // namespace
