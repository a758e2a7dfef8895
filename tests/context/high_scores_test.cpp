#include "context/high_scores.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "context/setting_lines.h"
#include "platform/core/files.h"
#include "tests/support/temp_dir.h"

namespace {

using context::GameScore;
using context::HighScore;
using context::HighScoreTables;

TEST(GameScore, EnemiesWeighTheirLevelAndTheLevelReachedAddsItsOwn) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> levels;
        int points;
        bool counts;
    };
    const Case cases[] = {
        {"nothing played", {}, 0, false},
        {"level 1 lost with 3 destroyed", {{1, 3}}, 30 + 100, true},
        {"levels 1 and 2 won, 5 on level 3",
         {{1, 20}, {2, 20}, {3, 5}},
         200 + 400 + 150 + 300,
         true},
        {"started on level 7, none destroyed", {{7, 0}}, 700, true},
        {"a map of one's own", {{0, 15}}, 0, false},
        {"a map of one's own, then level 1", {{0, 10}, {1, 2}}, 20 + 100, true},
    };
    for (const Case& c : cases) {
        GameScore g;
        for (const auto& [level, destroyed] : c.levels) g.level_ended(level, destroyed);
        EXPECT_EQ(g.points(), c.points) << c.what;
        EXPECT_EQ(g.counts(), c.counts) << c.what;
        g.practice = true;
        EXPECT_FALSE(g.counts()) << c.what << ", practised";
    }
}

TEST(HighScoreTables, BestFirstTiesBelowAndTenAtMostPerDifficulty) {
    HighScoreTables t;
    EXPECT_EQ(t.insert(2, {"Ann", 500, 3}), 0u);
    EXPECT_EQ(t.insert(2, {"Bob", 900, 4}), 0u);
    EXPECT_EQ(t.insert(2, {"Cy", 500, 2}), 2u) << "a tie stands below the score already there";
    EXPECT_EQ(t.insert(1, {"Dee", 100, 1}), 0u) << "each difficulty its own table";
    EXPECT_EQ(t.of(2), (std::vector<HighScore>{{"Bob", 900, 4}, {"Ann", 500, 3}, {"Cy", 500, 2}}));
    EXPECT_EQ(t.of(1).size(), 1u);
    EXPECT_TRUE(t.of(3).empty());

    for (int i = 0; i < 7; ++i) ASSERT_TRUE(t.insert(2, {"N" + std::to_string(i), 600, 1}));
    ASSERT_EQ(t.of(2).size(), 10u);
    const int last = t.of(2).back().points;
    EXPECT_EQ(t.place_for(2, last), std::nullopt) << "equal to the tenth does not get in";
    EXPECT_EQ(t.place_for(2, last - 1), std::nullopt);
    EXPECT_EQ(t.place_for(2, 0), std::nullopt);
    EXPECT_EQ(t.place_for(1, 0), std::nullopt) << "no points, no place, even with room";
    EXPECT_EQ(t.insert(2, {"Zed", 1000, 9}), 0u);
    EXPECT_EQ(t.of(2).size(), 10u);
    EXPECT_EQ(t.of(2).front().name, "Zed");
    EXPECT_EQ(t.of(2).back().points, 500) << "the lowest dropped out";
    for (const int bad : {0, 4, -1}) {
        EXPECT_EQ(t.place_for(bad, 5000), std::nullopt) << bad;
        EXPECT_EQ(t.insert(bad, {"X", 5000, 1}), std::nullopt) << bad;
        EXPECT_TRUE(t.of(bad).empty()) << bad;
    }
}

TEST(HighScoreTables, NamesAreKeptOnOneLineTrimmedAndCutBetweenLetters) {
    struct Case {
        std::string given;
        std::string kept;
    };
    const Case cases[] = {
        {"  Ann  ", "Ann"},
        {"A\tB\nC\rD", "A B C D"},
        {"ABCDEFGHIJKLMNOPQRSTUV", "ABCDEFGHIJKLMNOP"},
        {"Jürgen Größenwahn", "Jürgen Größenwah"},  // sixteen letters, not bytes
        {"Жанна Жаннавна Ж", "Жанна Жаннавна Ж"},
        {"fifteen letters  x", "fifteen letters"},  // a blank at the cut goes too
        {" \t\n ", ""},
        // Bytes of a damaged file that begin no character: a stray run counted as one
        // letter, so that a name could be any number of bytes.
        {"A" + std::string(40, '\x80'), "A" + std::string(15, '?')},
        {"p7\xFF\xFE", "p7??"},
        {"Zo\xC3", "Zo?"},                              // cut short
        {"\xE0\x80\xAFx", "???x"},                      // a longer form than needed
        {"\xED\xA0\x80 \xF4\x90\x80\x80", "??? ????"},  // a surrogate, beyond Unicode
    };
    for (const Case& c : cases) EXPECT_EQ(context::clean_name(c.given), c.kept) << c.given;
    HighScoreTables t;
    t.insert(1, {"  two\nlines  ", 10, 1});
    EXPECT_EQ(t.of(1).front().name, "two lines");
}

TEST(HighScoresText, ReadsBackWhatItWrites) {
    HighScoreTables t;
    t.insert(1, {"Ann Lee", 12340, 7});
    t.insert(1, {"Bob", 300, 1});
    t.insert(3, {"Жанна", 5000, 12});
    const std::string text = context::encode_high_scores(t);
    EXPECT_NE(text.find("Easy 12340 7 Ann Lee\n"), std::string::npos) << text;
    const context::HighScoresLoad back = context::decode_high_scores(text, "f");
    EXPECT_TRUE(back.warnings.empty());
    EXPECT_EQ(back.tables, t);
}

// A line that is not a score is named with its number and left out; the others are read,
// best first whatever their order, ten at most.
TEST(HighScoresText, ADamagedLineIsNamedAndLeftOutTheRestIsRead) {
    std::string text =
        "# a comment\n"
        "Medium 300 2 Low\r\n"
        "Medium 900 5 High\n"
        "medium 800 4 lower case difficulty\n"
        "Hard x 1 Points\n"
        "Hard 100 99 Level out of range\n"
        "Easy 100 1\n"
        "Hard -5 1 Negative\n"
        "\n"
        "Easy 99999999999 1 Too big\n"
        "Hard 700 3 Good one\n";
    for (int i = 0; i < 12; ++i)
        text += "Easy " + std::to_string(10 + i) + " 1 E" + std::to_string(i) + "\n";
    const context::HighScoresLoad load = context::decode_high_scores(text, "/p/HighScores.txt");
    EXPECT_EQ(load.tables.of(2), (std::vector<HighScore>{{"High", 900, 5}, {"Low", 300, 2}}));
    EXPECT_EQ(load.tables.of(3), (std::vector<HighScore>{{"Good one", 700, 3}}));
    ASSERT_EQ(load.tables.of(1).size(), 10u);
    EXPECT_EQ(load.tables.of(1).front().name, "E11");
    EXPECT_EQ(load.tables.of(1).back().points, 12);
    ASSERT_EQ(load.warnings.size(), 6u);
    for (const auto& [w, line] : {std::pair{0, 4}, {1, 5}, {2, 6}, {3, 7}, {4, 8}, {5, 10}}) {
        EXPECT_NE(load.warnings[static_cast<std::size_t>(w)].find("/p/HighScores.txt: line " +
                                                                  std::to_string(line) + " "),
                  std::string::npos)
            << load.warnings[static_cast<std::size_t>(w)];
    }
}

class HighScoresFile : public testsupport::TempDirTest {
  protected:
    std::string file() const { return path("HighScores.txt"); }
};

TEST_F(HighScoresFile, AMissingFileIsEmptyTablesWithoutAWord) {
    const context::HighScoresLoad load = context::read_high_scores(file());
    EXPECT_TRUE(load.warnings.empty());
    EXPECT_EQ(load.tables, HighScoreTables{});
}

TEST_F(HighScoresFile, WrittenWholeAndReadBack) {
    HighScoreTables t;
    t.insert(2, {"Ann", 4200, 6});
    ASSERT_TRUE(context::write_high_scores(file(), t));
    const context::HighScoresLoad load = context::read_high_scores(file());
    EXPECT_TRUE(load.warnings.empty());
    EXPECT_EQ(load.tables, t);
}

// A folder where the file should be: named, empty tables, and a write says why and leaves
// the folder as it was.
TEST_F(HighScoresFile, AFolderInItsPlaceIsNamedAndNotWrittenOver) {
    std::filesystem::create_directories(dir_ / "HighScores.txt" / "keep");
    const context::HighScoresLoad load = context::read_high_scores(file());
    ASSERT_EQ(load.warnings.size(), 1u);
    EXPECT_NE(load.warnings[0].find("HighScores.txt"), std::string::npos) << load.warnings[0];
    EXPECT_EQ(load.tables, HighScoreTables{});
    HighScoreTables t;
    t.insert(1, {"Ann", 10, 1});
    std::string error;
    EXPECT_FALSE(context::write_high_scores(file(), t, &error));
    EXPECT_NE(error.find("HighScores.txt"), std::string::npos) << error;
    EXPECT_TRUE(std::filesystem::is_directory(dir_ / "HighScores.txt" / "keep"));
}

// Only the first 64 KB are read: the whole lines in it count, and the warning says so.
TEST_F(HighScoresFile, OfAHugeFileOnlyTheStartIsRead) {
    std::string text = "Hard 5000 9 First\n";
    while (text.size() < platform::files::MaxSmallFileBytes + 1000)
        text += "# padding padding padding\n";
    text += "Hard 9000 9 Beyond the start\n";
    put("HighScores.txt", text);
    const context::HighScoresLoad load = context::read_high_scores(file());
    EXPECT_EQ(load.tables.of(3), (std::vector<HighScore>{{"First", 5000, 9}}));
    ASSERT_EQ(load.warnings.size(), 1u);
    EXPECT_NE(load.warnings[0].find("64 KB"), std::string::npos) << load.warnings[0];
}

// A damaged file says a few lines however much of it is wrong: the first wrong lines by
// their numbers, one line counting the rest, and for a huge one the line that it was cut.
// The good lines among the bad are still read.
TEST_F(HighScoresFile, ADamagedFileNamesAFewLinesAndCountsTheRest) {
    constexpr std::size_t Named = context::MaxLinesNamed;
    struct Case {
        const char* what;
        std::size_t wrong;  // lines that are no score
        bool huge;          // past the cap, so cut short
    } cases[] = {
        {"as many wrong lines as are named", Named, false},
        {"one more", Named + 1, false},
        {"hundreds", 700, false},
        {"a huge file of them", 20000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = "Easy 50 2 Kept\n";
        for (std::size_t i = 0; i < c.wrong; ++i)
            text += "\x01\xff garbage " + std::to_string(i) + "\n";
        text += "Hard 70 3 After\n";
        put("HighScores.txt", text);
        ASSERT_EQ(text.size() > platform::files::MaxSmallFileBytes, c.huge);
        const context::HighScoresLoad load = context::read_high_scores(file());

        EXPECT_EQ(load.tables.of(1), (std::vector<HighScore>{{"Kept", 50, 2}}));
        if (!c.huge) {
            EXPECT_EQ(load.tables.of(3), (std::vector<HighScore>{{"After", 70, 3}}));
        }
        const std::size_t beyond = c.wrong > Named ? 1 : 0;
        ASSERT_EQ(load.warnings.size(), std::min(c.wrong, Named) + beyond + (c.huge ? 1 : 0));
        for (std::size_t w = 0; w < std::min(c.wrong, Named); ++w)
            EXPECT_NE(load.warnings[w].find(": line " + std::to_string(w + 2) + " is not a score"),
                      std::string::npos)
                << load.warnings[w];
        if (beyond == 1) {
            // Of a huge file the lines past the cap are not counted: they are not read.
            const std::string rest =
                c.huge ? "" : "HighScores.txt: " + std::to_string(c.wrong - Named);
            EXPECT_NE(load.warnings[Named].find(rest + " more lines"), std::string::npos)
                << load.warnings[Named];
        }
        if (c.huge) {
            EXPECT_NE(load.warnings.back().find("only its start is read"), std::string::npos)
                << load.warnings.back();
        }
    }
}

}  // namespace
