// The sound levels file: read back as written, kept beside the shop keys, a value that cannot
// be used named and left at its default, a file that cannot be read at all giving the
// defaults with one line, and a write that leaves nothing half-written.
#include "context/sound_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "context/user_files.h"
#include "tests/core/odd_files.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::SoundLevels;

TEST(SoundSettingsText, ReadsBackWhatWasWrittenInAnyOrder) {
    for (const SoundLevels& s : {SoundLevels{}, SoundLevels{0, 0, 0, true},
                                 SoundLevels{100, 100, 100, false}, SoundLevels{35, 7, 93, true}}) {
        const std::string text = context::format_sound_settings(s);
        const auto back = context::parse_sound_settings(text, "Sound.ini");
        EXPECT_EQ(back.levels, s) << text;
        EXPECT_TRUE(back.warnings.empty()) << text << back.warnings.front();
    }
    const auto got = context::parse_sound_settings(
        "# mine\r\n\n  muted=yes\nmusic =   20  \r\n master=55", "Sound.ini");
    EXPECT_EQ(got.levels, (SoundLevels{.master = 55, .music = 20, .muted = true}));
    EXPECT_TRUE(got.warnings.empty());
}

TEST(SoundSettingsText, AValueThatCannotBeUsedIsNamedAndKeepsItsDefault) {
    const struct {
        const char* line;
        const char* named;
    } cases[] = {
        {"master = loud", "master \"loud\" is not a level from 0 to 100; 100 is used"},
        {"effects = 101", "effects \"101\" is not a level from 0 to 100; 100 is used"},
        {"music = -1", "music \"-1\" is not a level from 0 to 100; 60 is used"},
        {"music = 50%", "music \"50%\""},
        {"music =", "music \"\""},
        {"muted = maybe", "muted \"maybe\" is not yes or no; no is used"},
        {"volume = 3", "there is no setting \"volume\"; it is left out"},
        {"quiet", "\"quiet\" is not \"name = value\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const auto got =
            context::parse_sound_settings(std::string("# mine\n") + c.line + "\n", "/p/Sound.ini");
        EXPECT_EQ(got.levels, SoundLevels{});
        ASSERT_EQ(got.warnings.size(), 1u);
        EXPECT_NE(got.warnings[0].find("/p/Sound.ini line 2: "), std::string::npos)
            << got.warnings[0];
        EXPECT_NE(got.warnings[0].find(c.named), std::string::npos) << got.warnings[0];
    }
    // The lines around a bad one still count.
    const auto mixed =
        context::parse_sound_settings("master = 40\nmusic = lots\neffects = 9\n", "Sound.ini");
    EXPECT_EQ(mixed.levels, (SoundLevels{.master = 40, .effects = 9}));
    EXPECT_EQ(mixed.warnings.size(), 1u);
    // A file of nothing but damage: a few lines named, quoted so that they print, the rest
    // counted.
    std::string damaged;
    for (int i = 0; i < 30; ++i) damaged += "music = \x1B[2J" + std::to_string(i) + "\n";
    const auto many = context::parse_sound_settings(damaged, "Sound.ini");
    ASSERT_EQ(many.warnings.size(), 11u);
    EXPECT_NE(many.warnings[0].find("music \"\\x1B[2J0\""), std::string::npos) << many.warnings[0];
    EXPECT_NE(many.warnings.back().find("20 more lines are not understood"), std::string::npos)
        << many.warnings.back();
}

class SoundSettingsFile : public testsupport::TempDirTest {};

TEST_F(SoundSettingsFile, LivesBesideTheShopKeys) {
    for (const bool installed : {false, true}) {
        const context::Paths paths = context::choose_paths(
            {path("game") + "/", installed}, true, path("home") + "/", path("config") + "/");
        EXPECT_EQ(std::filesystem::path(context::sound_settings_file(paths)),
                  std::filesystem::path(paths.shop_keys_file()).parent_path() / "Sound.ini");
    }
}

TEST_F(SoundSettingsFile, IsWrittenWholeAndReadBack) {
    const SoundLevels mine{.master = 70, .effects = 40, .music = 0, .muted = true};
    EXPECT_EQ(context::read_sound_settings(path("Sound.ini")).levels, SoundLevels{});
    EXPECT_TRUE(context::read_sound_settings(path("Sound.ini")).warnings.empty());
    std::string error;
    ASSERT_TRUE(context::write_sound_settings(path("Sound.ini"), mine, &error)) << error;
    const auto back = context::read_sound_settings(path("Sound.ini"));
    EXPECT_EQ(back.levels, mine);
    EXPECT_TRUE(back.warnings.empty());
    // Only the file itself is in the folder: no temporary left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);
    // A folder that cannot be written keeps the old file and says why.
    std::filesystem::permissions(
        dir_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    if (::access(dir_.c_str(), W_OK) != 0) {
        EXPECT_FALSE(context::write_sound_settings(path("Sound.ini"), SoundLevels{}, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(context::read_sound_settings(path("Sound.ini")).levels, mine);
    }
}

// A file that cannot be read as the levels gives one line naming it, and every default.
TEST_F(SoundSettingsFile, AFileThatCannotBeReadGivesTheDefaultsAndOneLine) {
    struct Case {
        std::string what;
        std::string reason;
    };
    std::vector<Case> cases;
    for (const auto& odd : testsupport::OddFiles) {
        cases.push_back({odd.what, odd.reason});
    }
    cases.push_back({"larger than 64 KB", "larger than"});
    cases.push_back({"binary", "is not a text file"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = path("Sound.ini");
        std::filesystem::remove_all(file);
        if (c.what == "larger than 64 KB") {
            put("Sound.ini", "master = 5\n" + std::string(platform::files::MaxSmallFileBytes, '#'));
        } else if (c.what == "binary") {
            put("Sound.ini", std::string("master = 5\n\0\x01\x02", 14));
        } else {
            for (const auto& odd : testsupport::OddFiles)
                if (odd.what == c.what) testsupport::make_odd_file(file, odd.kind);
        }
        const auto got = testsupport::read_without_waiting(
            file, [&] { return context::read_sound_settings(file); });
        EXPECT_EQ(got.levels, SoundLevels{});
        ASSERT_EQ(got.warnings.size(), 1u);
        EXPECT_NE(got.warnings[0].find(file), std::string::npos) << got.warnings[0];
        EXPECT_NE(got.warnings[0].find(c.reason), std::string::npos) << got.warnings[0];
        std::filesystem::remove_all(file);
    }
}

}  // namespace
