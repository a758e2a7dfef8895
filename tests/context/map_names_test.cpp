// Map names: what the map dialog lets the player type for a map file in the maps folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "context/map_names.h"
#include "engine/level_record.h"
#include "platform/core/files.h"
#include "tests/support/temp_dir.h"

namespace {

using context::MapNameUse;
using MapNames = testsupport::TempDirTest;

TEST_F(MapNames, RefuseNamesThatLeaveTheFolderOrCannotBeAFile) {
    struct Case {
        std::string name;
        bool ok;
        const char* problem;  // words of the sentence
    };
    const Case cases[] = {
        {"castle", true, ""},
        {"my map", true, ""},
        {"..x", true, ""},
        {"a\\b", true, ""},
        {"", false, "needs a name"},
        {".", false, "cannot name"},
        {"..", false, "cannot name"},
        {"../../x", false, "\"/\""},
        {"/etc/passwd", false, "\"/\""},
        {"sub/map", false, "\"/\""},
        {std::string("a\0b", 3), false, "NUL"},
    };
    for (const MapNameUse use : {MapNameUse::Save, MapNameUse::Open}) {
        for (const auto& c : cases) {
            SCOPED_TRACE("\"" + c.name + "\"" + (use == MapNameUse::Save ? " saved" : " opened"));
            const std::string problem = context::map_name_problem(c.name, dir_.string(), use);
            EXPECT_EQ(problem.empty(), c.ok) << problem;
            EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
            EXPECT_EQ(context::is_map_name(c.name, dir_.string(), use), c.ok);
        }
    }
}

TEST(MapNameTrim, DropsTheBlanksAtEitherEndOnly) {
    const std::pair<std::string, std::string> cases[] = {
        {"castle", "castle"},
        {"  castle ", "castle"},
        {"\tmy  map\t ", "my  map"},  // blanks inside stay
        {" \r\n", ""},
        {"", ""},
        {".x ", ".x"},
        {" \xC3\xA4 ", "\xC3\xA4"},  // a letter beyond ASCII is no blank
    };
    for (const auto& [typed, saved] : cases)
        EXPECT_EQ(context::trimmed_map_name(typed), saved) << "\"" << typed << "\"";
}

TEST_F(MapNames, TheLongestNameThatPassesCanBeSavedAndOneByteMoreDoesNotPass) {
    // On the usual file systems a file name has at most 255 bytes; the map's temporary adds
    // ".", ".map" and ".XXXXXX".
    const std::size_t longest = context::longest_map_name(dir_.string(), MapNameUse::Save);
    EXPECT_EQ(longest, 243u);
    const std::string fits(longest, 'm');
    EXPECT_TRUE(context::is_map_name(fits, dir_.string(), MapNameUse::Save));
    std::string error;
    EXPECT_TRUE(engine::write_map(path(fits + ".map"), engine::LevelRecord::new_map(), &error))
        << error;
    EXPECT_TRUE(engine::read_map(path(fits + ".map"), &error)) << error;

    // Each longer name up to the file system's own limit is refused, as its save would fail.
    for (std::size_t n = longest + 1; n + 4 <= 255; ++n) {
        const std::string name(n, 'm');
        const std::string problem =
            context::map_name_problem(name, dir_.string(), MapNameUse::Save);
        EXPECT_NE(problem.find("at most 243 bytes"), std::string::npos) << n << ": " << problem;
        EXPECT_FALSE(engine::write_map(path(name + ".map"), engine::LevelRecord::new_map())) << n;
    }
    EXPECT_EQ(platform::files::list(dir_.string(), "*.map").size(), 1u);
}

TEST_F(MapNames, AMapThatCannotBeSavedUnderItsNameCanStillBeOpened) {
    const std::size_t longest = context::longest_map_name(dir_.string(), MapNameUse::Open);
    EXPECT_EQ(longest, 251u);
    const std::string name(longest, 'o');
    std::ofstream(path(name + ".map"), std::ios::binary)
        .write(reinterpret_cast<const char*>(engine::LevelRecord::new_map().to_bytes().data()),
               engine::LevelRecord::Size);
    EXPECT_TRUE(context::is_map_name(name, dir_.string(), MapNameUse::Open));
    EXPECT_FALSE(context::is_map_name(name, dir_.string(), MapNameUse::Save));
    EXPECT_FALSE(context::is_map_name(name + "o", dir_.string(), MapNameUse::Open));
    EXPECT_TRUE(engine::read_map(path(name + ".map")));
}

TEST_F(MapNames, AFolderPathTooLongForTheFileIsSaid) {
    // Nested folders whose path alone comes close to the system's limit of 4096 bytes.
    std::filesystem::path deep = dir_;
    while (deep.string().size() < 4000) deep /= std::string(200, 'd');
    const std::string name = "castle";
    EXPECT_TRUE(context::is_map_name(name, dir_.string(), MapNameUse::Save));
    EXPECT_FALSE(context::is_map_name(std::string(100, 'c'), deep.string(), MapNameUse::Save));
    EXPECT_NE(context::map_name_problem(std::string(100, 'c'), deep.string(), MapNameUse::Save)
                  .find("path is too long"),
              std::string::npos);
}

// A path of PATH_MAX bytes leaves no room for the NUL that ends it: the system refuses it, and
// so does the check; a byte less fits both. For a save the temporary's longer name counts.
TEST_F(MapNames, APathOfPathMaxBytesIsTooLongAndOneByteLessFits) {
    // A folder 120 bytes short of the limit, each of its names short enough for a file system.
    std::filesystem::path deep = dir_;
    const std::size_t target = PATH_MAX - 120;
    while (deep.string().size() < target)
        deep /= std::string(std::min<std::size_t>(200, target - deep.string().size() - 1), 'd');
    ASSERT_EQ(deep.string().size(), target);
    std::filesystem::create_directories(deep);
    for (const MapNameUse use : {MapNameUse::Open, MapNameUse::Save}) {
        const bool save = use == MapNameUse::Save;
        SCOPED_TRACE(save ? "save" : "open");
        // The file the path is measured for: the map, or the temporary a save writes first.
        const auto file_of = [&](const std::string& name) {
            const std::string map = name + std::string(context::MapEnding);
            return deep / (save ? "." + map + ".Xy12Zw" : map);
        };
        const std::size_t longest = PATH_MAX - 1 - target - 1 - context::MapEnding.size() -
                                    (save ? platform::files::TemporaryNameExtra : 0);
        ASSERT_LT(longest, context::longest_map_name(deep.string(), use)) << "the name fits";
        const std::string fits(longest, 'n'), too_long(longest + 1, 'n');
        ASSERT_EQ(file_of(fits).string().size(), PATH_MAX - 1u);

        EXPECT_TRUE(context::is_map_name(fits, deep.string(), use));
        EXPECT_NE(context::map_name_problem(too_long, deep.string(), use).find("path is too long"),
                  std::string::npos);
        EXPECT_TRUE(std::ofstream(file_of(fits)).is_open()) << "the system takes the path";
        EXPECT_FALSE(std::ofstream(file_of(too_long)).is_open()) << "a byte more it refuses";
    }
}

}  // namespace
