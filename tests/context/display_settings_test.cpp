// The display settings file: the scale mode and the window as the player left it, read back
// as written, a value that cannot be used named and left at its default, and a remembered
// window fitted to the screen it opens on.
#include "context/display_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/core/random.h"
#include "tests/core/odd_files.h"
#include "tests/support/temp_dir.h"

namespace {

using context::DisplaySettings;
using platform::ui::ScaleMode;

DisplaySettings placed(int x, int y, int w, int h) {
    DisplaySettings s;
    s.placed = true;
    s.x = x;
    s.y = y;
    s.width = w;
    s.height = h;
    return s;
}

TEST(DisplaySettingsText, ReadsBackWhatWasWritten) {
    DisplaySettings smooth_full = placed(-40, 12, 1600, 1200);
    smooth_full.scale = ScaleMode::Smooth;
    smooth_full.full_screen = true;
    DisplaySettings unplaced;
    unplaced.width = 1000;
    for (const DisplaySettings& s :
         {DisplaySettings{}, smooth_full, unplaced, placed(0, 0, context::MinWindowWidth, 16384)}) {
        const std::string text = context::format_display_settings(s);
        const auto back = context::parse_display_settings(text, "display.ini");
        EXPECT_EQ(back.settings, s) << text;
        EXPECT_TRUE(back.warnings.empty()) << text << back.warnings.front();
    }
}

TEST(DisplaySettingsText, TakesSpacesCommentsAndAnyOrder) {
    const auto got = context::parse_display_settings(
        "# the window\r\n\n  y=7\nheight =   700  \nscale=smooth\r\n x = 3\nfull_screen = yes\n"
        "width = 900",
        "display.ini");
    DisplaySettings want = placed(3, 7, 900, 700);
    want.scale = ScaleMode::Smooth;
    want.full_screen = true;
    EXPECT_EQ(got.settings, want);
    EXPECT_TRUE(got.warnings.empty());
}

TEST(DisplaySettingsText, AValueThatCannotBeUsedIsNamedAndKeepsItsDefault) {
    struct Case {
        const char* line;
        const char* named;  // what the warning says
    };
    const Case cases[] = {
        {"scale = blurry", "scale \"blurry\" is not sharp or smooth; sharp is used"},
        {"full_screen = maybe", "full_screen \"maybe\" is not yes or no"},
        {"width = wide", "width \"wide\" is not a width from 200 to 16384; 800 is used"},
        {"width = 199", "width \"199\" is not a width"},
        {"width = 1000x", "width \"1000x\""},
        {"height = 99999", "height \"99999\" is not a height from 150 to 16384; 600 is used"},
        {"height = -600", "height \"-600\""},
        {"x = left\ny = 5", "x \"left\" is not a place on the screen"},
        {"y = 200000\nx = 5", "y \"200000\""},
        {"colour = green", "there is no setting \"colour\""},
        {"sharp", "\"sharp\" is not \"name = value\""},
    };
    for (const Case& c : cases) {
        const std::string text = std::string("# first\n") + c.line + "\n";
        const auto got = context::parse_display_settings(text, "/c/display.ini");
        EXPECT_EQ(got.settings, DisplaySettings{}) << c.line;
        ASSERT_EQ(got.warnings.size(), 1u) << c.line;
        EXPECT_NE(got.warnings[0].find("/c/display.ini line 2: "), std::string::npos)
            << got.warnings[0];
        EXPECT_NE(got.warnings[0].find(c.named), std::string::npos) << got.warnings[0];
    }
    // The settings that can be used are, beside one that cannot.
    const auto mixed =
        context::parse_display_settings("width = 1000\nheight = tall\n", "display.ini");
    EXPECT_EQ(mixed.settings.width, 1000);
    EXPECT_EQ(mixed.settings.height, 600);
    EXPECT_EQ(mixed.warnings.size(), 1u);
}

TEST(DisplaySettingsText, APlaceNeedsBothCorners) {
    for (const char* text : {"x = 10\n", "y = 10\n"}) {
        const auto got = context::parse_display_settings(text, "display.ini");
        EXPECT_FALSE(got.settings.placed) << text;
        ASSERT_EQ(got.warnings.size(), 1u) << text;
        EXPECT_NE(got.warnings[0].find("needs both x and y"), std::string::npos);
    }
}

class DisplaySettingsFile : public testsupport::TempDirTest {};

TEST_F(DisplaySettingsFile, IsWrittenIntoAFolderMadeForItAndReadBack) {
    const std::string file = path("config/bulwark/display.ini");
    DisplaySettings s = placed(10, 20, 1024, 768);
    s.scale = ScaleMode::Smooth;
    std::string error;
    ASSERT_TRUE(context::write_display_settings(file, s, &error)) << error;
    const auto back = context::read_display_settings(file);
    EXPECT_EQ(back.settings, s);
    EXPECT_TRUE(back.warnings.empty());
}

TEST_F(DisplaySettingsFile, AMissingFileGivesTheDefaultsQuietly) {
    const auto got = context::read_display_settings(path("display.ini"));
    EXPECT_EQ(got.settings, DisplaySettings{});
    EXPECT_TRUE(got.warnings.empty());
}

TEST_F(DisplaySettingsFile, WhatIsNotARegularFileIsToldAndGivesTheDefaults) {
    const std::string file = path("display.ini");
    for (const auto& odd : testsupport::OddFiles) {
        SCOPED_TRACE(odd.what);
        testsupport::make_odd_file(file, odd.kind);
        const auto got = testsupport::read_without_waiting(
            file, [&] { return context::read_display_settings(file); });
        EXPECT_EQ(got.settings, DisplaySettings{});
        ASSERT_EQ(got.warnings.size(), 1u);
        EXPECT_NE(got.warnings[0].find(file), std::string::npos) << got.warnings[0];
        EXPECT_NE(got.warnings[0].find(odd.reason), std::string::npos) << got.warnings[0];
    }
}

// A damaged file's text reaches the terminal cut short and with its control bytes shown as
// "\xNN"; a file of random bytes gives a few such lines and a count of the rest, and one
// larger than any display settings is not read at all.
TEST_F(DisplaySettingsFile, ADamagedFileIsQuotedHarmlesslyAndInAFewLines) {
    const auto got = context::parse_display_settings(
        "scale = \x1B[2Jsmooth\n\x1B]0;title\x07\n" + std::string(200, 'w') + " = 1\n",
        "display.ini");
    ASSERT_EQ(got.warnings.size(), 3u);
    EXPECT_NE(got.warnings[0].find("scale \"\\x1B[2Jsmooth\" is not sharp or smooth"),
              std::string::npos)
        << got.warnings[0];
    EXPECT_NE(got.warnings[1].find("\"\\x1B]0;title\\x07\" is not \"name = value\""),
              std::string::npos)
        << got.warnings[1];
    EXPECT_NE(got.warnings[2].find("\"" + std::string(77, 'w') + "...\""), std::string::npos)
        << got.warnings[2];

    platform::Pcg32Random random(3);
    std::string noise(platform::files::MaxSmallFileBytes, '\0');
    for (char& c : noise) c = static_cast<char>(random.next_u32());
    put("display.ini", noise);
    const auto noisy = context::read_display_settings(path("display.ini"));
    EXPECT_LE(noisy.warnings.size(), 11u);
    EXPECT_NE(noisy.warnings.back().find("more lines are not understood"), std::string::npos)
        << noisy.warnings.back();
    for (const std::string& w : noisy.warnings) {
        EXPECT_LE(w.size(), path("display.ini").size() + 300) << w;
        for (const char c : w) EXPECT_GE(static_cast<unsigned char>(c), 0x20) << w;
        EXPECT_EQ(w.find('\x7F'), std::string::npos) << w;
    }

    put("display.ini", noise + "x");
    const auto large = context::read_display_settings(path("display.ini"));
    EXPECT_EQ(large.settings, DisplaySettings{});
    ASSERT_EQ(large.warnings.size(), 1u);
    EXPECT_NE(large.warnings[0].find(path("display.ini")), std::string::npos);
    EXPECT_NE(large.warnings[0].find("larger than the 65536 bytes"), std::string::npos)
        << large.warnings[0];
}

TEST_F(DisplaySettingsFile, AFolderThatCannotBeMadeIsSaid) {
    put("config", "a file in the way");
    std::string error;
    EXPECT_FALSE(context::write_display_settings(path("config/bulwark/display.ini"), {}, &error));
    EXPECT_NE(error.find("config"), std::string::npos) << error;
}

TEST(FitToScreen, KeepsTheWindowOnTheScreen) {
    struct Case {
        const char* what;
        DisplaySettings remembered;
        int screen_w, screen_h;
        DisplaySettings fitted;
    };
    DisplaySettings unplaced;
    unplaced.width = 1000;
    unplaced.height = 700;
    const Case cases[] = {
        {"on the screen", placed(100, 80, 1000, 700), 1920, 1080, placed(100, 80, 1000, 700)},
        {"partly off the left, its top edge on", placed(-900, 0, 1000, 700), 1920, 1080,
         placed(-900, 0, 1000, 700)},
        {"less than 64 pixels on the screen", placed(-950, 0, 1000, 700), 1920, 1080, unplaced},
        {"off to the right (another screen)", placed(1900, 80, 1000, 700), 1920, 1080, unplaced},
        {"its top edge above the screen", placed(100, -5, 1000, 700), 1920, 1080, unplaced},
        {"its top edge below the screen", placed(100, 1060, 1000, 700), 1920, 1080, unplaced},
        {"larger than the screen", placed(0, 0, 2400, 1900), 1280, 1024, placed(0, 0, 1280, 1024)},
        {"not placed", unplaced, 1920, 1080, unplaced},
        {"a screen of no size", placed(5000, 5000, 1000, 700), 0, 0, placed(5000, 5000, 1000, 700)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(context::fit_to_screen(c.remembered, c.screen_w, c.screen_h), c.fitted) << c.what;
}

}  // namespace
