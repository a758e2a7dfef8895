// Where the player's replays are kept: beside the maps, wherever those are.
#include <gtest/gtest.h>

#include <string>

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

}  // namespace
