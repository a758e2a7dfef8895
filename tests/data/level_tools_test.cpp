// The level text format, the playability checker and the level compiler on small fixtures.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/level_record.h"
#include "platform/core/files.h"
#include "tools/level_check.h"
#include "tools/level_text.h"

namespace {

using engine::LevelRecord;

// A small playable level: the base walled in brick at the bottom, players beside it, spawn
// points along the top, a pond, a wood and a steel wall.
const char* const Good =
    "name: Fixture\n"
    "about: a level for the tests\n"
    "X...........Y...........Z\n"
    ".........................\n"
    "...TTT.............~~~...\n"
    "...TTT.............~~~...\n"
    ".........................\n"
    ".....#####...............\n"
    ".........................\n"
    ".........................\n"
    "..........bbbbb..........\n"
    ".........................\n"
    ".........................\n"
    ".........................\n"
    ".........................\n"
    ".........................\n"
    ".........................\n"
    ".........................\n"
    ".........................\n"
    ".........................\n"
    ".........................\n"
    "...........bbb...........\n"
    "........1..bHb...2.......\n";

LevelRecord good() {
    std::string error;
    const auto level = tools::parse_level_text(Good, "fixture.txt", &error);
    EXPECT_TRUE(level) << error;
    return level ? level->record : LevelRecord{};
}

// Walls the cell (x, y) in on its four sides with `code`.
void wall_in(LevelRecord& r, int x, int y, std::int16_t code) {
    for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
        if (engine::Grid::visible(x + dx, y + dy)) r.grid(x + dx, y + dy) = code;
}

std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& p : v) s += p + "\n";
    return s;
}

TEST(LevelText, ParsesTheLegendIntoTheRecord) {
    const auto r = good();
    EXPECT_EQ(r.grid(-1, -1), engine::Solid);
    EXPECT_EQ(r.grid(25, 21), engine::Solid);
    EXPECT_EQ(r.grid(3, 2), engine::Cover);
    EXPECT_EQ(r.grid(19, 2), engine::Deep);
    EXPECT_EQ(r.grid(5, 5), engine::Armoured);
    EXPECT_EQ(r.grid(11, 20), engine::Brick);
    EXPECT_EQ(r.grid(12, 20), engine::Base);
    EXPECT_EQ(r.base, (engine::CellPos{12, 20}));
    EXPECT_EQ(r.start[0], (engine::CellPos{8, 20}));
    EXPECT_EQ(r.start[1], (engine::CellPos{17, 20}));
    EXPECT_EQ(r.spawn[0], (engine::CellPos{0, 0}));
    EXPECT_EQ(r.spawn[1], (engine::CellPos{12, 0}));
    EXPECT_EQ(r.spawn[2], (engine::CellPos{24, 0}));
    EXPECT_EQ(r.grid(8, 20), engine::Empty);  // markers stand on empty ground
    // The record's bytes: column-major with the ring, cell (0, 0) at offset 24.
    const auto bytes = r.to_bytes();
    ASSERT_EQ(bytes.size(), LevelRecord::Size);
    EXPECT_EQ(bytes[(12 + 1) * 23 + (20 + 1)], engine::Base);
    EXPECT_EQ(bytes[(5 + 1) * 23 + (5 + 1)], engine::Armoured);
    EXPECT_EQ(bytes[621], 12);
    EXPECT_EQ(bytes[622], 20);
}

TEST(LevelText, TextAndRecordGoBothWaysUnchanged) {
    std::string error;
    const auto level = tools::parse_level_text(Good, "fixture.txt", &error);
    ASSERT_TRUE(level) << error;
    const auto text = tools::level_to_text(*level, &error);
    ASSERT_TRUE(text) << error;
    EXPECT_EQ(*text, Good);
    const auto back = LevelRecord::from_bytes(level->record.to_bytes(), "fixture", &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, level->record);
}

TEST(LevelText, WornBricksAndTheRuinHaveCharacters) {
    auto r = good();
    r.grid(1, 1) = engine::Brick2;
    r.grid(2, 1) = engine::Brick3;
    r.grid(3, 1) = engine::Brick4;
    r.grid(4, 1) = engine::BaseRuin;
    std::string error;
    const auto text = tools::level_to_text({"Worn", "", r}, &error);
    ASSERT_TRUE(text) << error;
    const auto again = tools::parse_level_text(*text, "worn.txt", &error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(again->record, r);
}

TEST(LevelText, RefusesBadTextNamingFileAndLine) {
    const std::string good_text = Good;
    auto replace_row = [&](int row, const std::string& with) {
        std::string t = good_text;
        std::size_t at = t.find("X...");
        for (int i = 0; i < row; ++i) at = t.find('\n', at) + 1;
        t.replace(at, t.find('\n', at) - at, with);
        return t;
    };
    const struct {
        const char* what;
        std::string text;
        const char* expect;
    } cases[] = {
        {"short row", replace_row(4, "....."), "line 7: a row must be 25"},
        {"unknown character", replace_row(4, "....?...................."),
         "line 7: unknown character '?'"},
        {"second base", replace_row(4, "....H...................."), "line 23: a second base"},
        {"second start", replace_row(4, "....1...................."),
         "line 23: a second player 1 start"},
        {"no name", good_text.substr(good_text.find('\n') + 1), "no \"name:\" line"},
        {"missing row",
         good_text.substr(0, good_text.rfind("...........bbb")) + "........1..bHb...2.......\n",
         "the field has 20 rows"},
        {"extra row", good_text + ".........................\n", "more than 21 rows"},
        {"no spawn 3", replace_row(0, "X...........Y............"), "no spawn point 3 'Z'"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(tools::parse_level_text(c.text, "bad.txt", &error)) << c.what;
        EXPECT_NE(error.find("bad.txt"), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find(c.expect), std::string::npos) << c.what << ": " << error;
    }
}

TEST(LevelText, RefusesToDrawWhatTheLegendCannot) {
    const struct {
        const char* what;
        std::function<void(LevelRecord&)> change;
        const char* expect;
    } cases[] = {
        {"open border", [](LevelRecord& r) { r.grid(-1, 5) = 0; }, "border cell (-1, 5)"},
        {"marker code", [](LevelRecord& r) { r.grid(4, 4) = engine::MarkSpawn1; }, "code 13"},
        {"start on water", [](LevelRecord& r) { r.grid(8, 20) = engine::Deep; }, "player 1 start"},
        {"base elsewhere",
         [](LevelRecord& r) {
             r.base = {0, 10};
         },
         "base coordinates (0, 10)"},
    };
    for (const auto& c : cases) {
        auto r = good();
        c.change(r);
        std::string error;
        EXPECT_FALSE(tools::level_to_text({"x", "", r}, &error)) << c.what;
        EXPECT_NE(error.find(c.expect), std::string::npos) << c.what << ": " << error;
    }
}

TEST(LevelCheck, AcceptsThePlayableFixture) {
    EXPECT_EQ(joined(tools::check_level(good())), "");
}

TEST(LevelCheck, RefusesLevelsThatCannotBePlayed) {
    const struct {
        const char* what;
        std::function<void(LevelRecord&)> change;
        const char* expect;  // empty: the change keeps the level playable
    } cases[] = {
        {"no base cell", [](LevelRecord& r) { r.grid(12, 20) = engine::Brick; },
         "holds 0 base cells"},
        {"two base cells", [](LevelRecord& r) { r.grid(3, 10) = engine::Base; },
         "holds 2 base cells"},
        {"base coordinates off the base",
         [](LevelRecord& r) {
             r.base = {12, 19};
         },
         "base coordinates (12, 19) name a cell holding code 4"},
        {"base coordinates outside",
         [](LevelRecord& r) {
             r.base = {30, 20};
         },
         "outside the visible field"},
        {"start outside",
         [](LevelRecord& r) {
             r.start[0] = {25, 20};
         },
         "player 1 start (25, 20) is outside"},
        {"spawn on the ring",
         [](LevelRecord& r) {
             r.spawn[1] = {12, 21};
         },
         "spawn point 2 (12, 21) is outside"},
        {"start on cover", [](LevelRecord& r) { r.grid(17, 20) = engine::Cover; },
         "player 2 start (17, 20) is on cover"},
        {"spawn on brick", [](LevelRecord& r) { r.grid(24, 0) = engine::Brick; },
         "spawn point 3 (24, 0) is on a blocked cell (code 4)"},
        {"spawn on steel", [](LevelRecord& r) { r.grid(0, 0) = engine::Armoured; },
         "blocked cell (code 3)"},
        {"spawn on deep ground", [](LevelRecord& r) { r.grid(0, 0) = engine::Deep; }, ""},
        {"two markers on one cell", [](LevelRecord& r) { r.spawn[2] = r.spawn[0]; },
         "spawn point 1 and spawn point 3 share the cell (0, 0)"},
        {"start on the base", [](LevelRecord& r) { r.start[1] = r.base; },
         "the base and player 2 start share"},
        // The fortification leaves the cells where tanks enter open.
        {"start beside the base",
         [](LevelRecord& r) {
             r.grid(11, 19) = engine::Empty;
             r.start[0] = {11, 19};
         },
         ""},
        {"spawn beside the base",
         [](LevelRecord& r) {
             r.grid(13, 19) = engine::Empty;
             r.spawn[0] = {13, 19};
         },
         ""},
        {"spawn walled in steel", [](LevelRecord& r) { wall_in(r, 12, 0, engine::Armoured); },
         "spawn point 2 (12, 0) has no way to the base"},
        {"spawn behind water", [](LevelRecord& r) { wall_in(r, 24, 0, engine::Deep); },
         "spawn point 3 (24, 0) has no way to the base"},
        {"spawn behind brick", [](LevelRecord& r) { wall_in(r, 24, 0, engine::Brick); }, ""},
        {"spawn behind worn brick", [](LevelRecord& r) { wall_in(r, 24, 0, engine::Brick4); }, ""},
        {"spawn in the woods", [](LevelRecord& r) { wall_in(r, 24, 0, engine::Cover); }, ""},
        {"base walled in steel",
         [](LevelRecord& r) {
             for (int x = 11; x <= 13; ++x) r.grid(x, 19) = engine::Armoured;
             r.grid(11, 20) = r.grid(13, 20) = engine::Armoured;
         },
         "spawn point 1 (0, 0) has no way to the base"},
        {"player walled in steel", [](LevelRecord& r) { wall_in(r, 8, 20, engine::Armoured); },
         "player 1 start (8, 20) has no way to any enemy spawn point"},
        {"open border", [](LevelRecord& r) { r.grid(25, 3) = engine::Empty; },
         "border cell (25, 3) holds code 0"},
        {"solid wall inside", [](LevelRecord& r) { r.grid(6, 6) = engine::Solid; },
         "cell (6, 6) holds code 7"},
        {"marker code inside", [](LevelRecord& r) { r.grid(6, 6) = engine::MarkPlayer1; },
         "cell (6, 6) holds code 11"},
    };
    for (const auto& c : cases) {
        auto r = good();
        c.change(r);
        const auto problems = joined(tools::check_level(r));
        if (std::string(c.expect).empty())
            EXPECT_EQ(problems, "") << c.what;
        else
            EXPECT_NE(problems.find(c.expect), std::string::npos) << c.what << ":\n" << problems;
    }
}

// The compiler as the build runs it.
class LevelCompiler : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ =
            std::filesystem::temp_directory_path() /
            ("bulwark-levelc-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    void write(const std::string& name, const std::string& text) const {
        ASSERT_TRUE(
            platform::files::write_atomic(path(name), platform::Bytes(text.begin(), text.end())));
    }
    // Runs the compiler; returns its exit status and leaves its messages in `messages`.
    int run(const std::string& args, std::string& messages) const {
        const std::string log = path("messages.txt");
        const int status =
            std::system((std::string(BULWARK_LEVELC) + " " + args + " 2>" + log).c_str());
        const auto bytes = platform::files::read_all(log);
        messages = bytes ? std::string(bytes->begin(), bytes->end()) : "";
        return status;
    }

    std::filesystem::path dir_;
};

TEST_F(LevelCompiler, RefusesAnUnplayableLevelAndKeepsTheOldSet) {
    std::string bad = Good;
    bad.replace(bad.find("........1.."), 11, "........T..");  // no player 1 start
    write("01-good.txt", Good);
    write("02-bad.txt", bad);
    const platform::Bytes old(633, 7);
    ASSERT_TRUE(platform::files::write_atomic(path("levels.dat"), old));
    std::string messages;
    EXPECT_NE(
        run("build " + path("levels.dat") + " " + path("01-good.txt") + " " + path("02-bad.txt"),
            messages),
        0);
    EXPECT_NE(messages.find("02-bad.txt"), std::string::npos) << messages;
    EXPECT_NE(messages.find("no player 1 start"), std::string::npos) << messages;
    EXPECT_EQ(platform::files::read_all(path("levels.dat")), old);

    // The same with a level that parses but cannot be played.
    std::string walled = Good;
    walled.replace(walled.find("...........bbb..........."), 25, "...........###...........");
    walled.replace(walled.find("........1..bHb"), 14, "........1..#H#");
    write("02-bad.txt", walled);
    EXPECT_NE(
        run("build " + path("levels.dat") + " " + path("01-good.txt") + " " + path("02-bad.txt"),
            messages),
        0);
    EXPECT_NE(messages.find("02-bad.txt: spawn point 1 (0, 0) has no way to the base"),
              std::string::npos)
        << messages;
    EXPECT_EQ(platform::files::read_all(path("levels.dat")), old);
}

TEST_F(LevelCompiler, BuildsRecordsBackToBackInOrder) {
    std::string second = Good;
    second.replace(second.find(".....#####"), 10, ".....~~~~~");
    write("a.txt", Good);
    write("b.txt", second);
    std::string messages;
    ASSERT_EQ(
        run("build " + path("levels.dat") + " " + path("a.txt") + " " + path("b.txt"), messages), 0)
        << messages;
    EXPECT_EQ(engine::level_count(path("levels.dat")), 2);
    EXPECT_EQ(platform::files::length(path("levels.dat")), 2 * 633);
    const auto one = engine::read_level(path("levels.dat"), 1);
    const auto two = engine::read_level(path("levels.dat"), 2);
    ASSERT_TRUE(one && two);
    EXPECT_EQ(one->grid(5, 5), engine::Armoured);
    EXPECT_EQ(two->grid(5, 5), engine::Deep);
}

TEST_F(LevelCompiler, MapFilesGoBackToTheSameText) {
    write("level.txt", Good);
    std::string messages;
    ASSERT_EQ(run("to-map " + path("level.txt") + " " + path("level.map"), messages), 0)
        << messages;
    EXPECT_EQ(platform::files::length(path("level.map")), 633);
    ASSERT_EQ(run("to-text " + path("level.map") + " " + path("back.txt") + " Fixture", messages),
              0)
        << messages;
    const auto back = platform::files::read_all(path("back.txt"));
    ASSERT_TRUE(back);
    std::string expected = Good;
    expected.erase(expected.find("about:"),
                   expected.find('\n', expected.find("about:")) + 1 - expected.find("about:"));
    EXPECT_EQ(std::string(back->begin(), back->end()), expected);
    // And the checker reads map files too.
    EXPECT_EQ(run("check " + path("level.map"), messages), 0) << messages;
}

}  // namespace
