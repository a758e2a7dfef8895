#include <gtest/gtest.h>

#include <filesystem>

#include "engine/level_record.h"
#include "tests/support/temp_dir.h"

using engine::LevelRecord;
using platform::Bytes;

namespace {
using LevelFiles = testsupport::TempDirTest;

// A record whose cells and markers tell levels apart.
LevelRecord numbered(int n) {
    LevelRecord r = LevelRecord::new_map();
    r.grid(0, 0) = static_cast<std::int16_t>(n % 11);
    r.spawn[1] = {static_cast<std::int16_t>(n % 25), 3};
    return r;
}
}  // namespace

TEST_F(LevelFiles, NewMapHasTheDocumentedBytes) {
    const Bytes b = LevelRecord::new_map().to_bytes();
    ASSERT_EQ(b.size(), 633u);
    for (int i = 0; i <= 22; ++i) EXPECT_EQ(b[i], 7) << i;     // column -1
    for (int i = 598; i <= 620; ++i) EXPECT_EQ(b[i], 7) << i;  // column 25
    for (int col = 1; col <= 25; ++col) {
        EXPECT_EQ(b[col * 23], 7);
        EXPECT_EQ(b[col * 23 + 22], 7);
    }
    EXPECT_EQ(b[320], 8);  // cell (12, 20): the base
    int zeros = 0;
    for (int i = 0; i < 621; ++i) zeros += b[i] == 0;
    EXPECT_EQ(zeros, 25 * 21 - 1);
    EXPECT_EQ(Bytes(b.begin() + 621, b.end()), (Bytes{12, 20, 10, 20, 14, 20, 0, 0, 12, 0, 24, 0}));
}

TEST_F(LevelFiles, CellsSitAtColumnMajorOffsets) {
    LevelRecord r = LevelRecord::new_map();
    r.grid(0, 0) = 1;
    r.grid(0, 19) = 2;
    r.grid(1, 0) = 3;
    const Bytes b = r.to_bytes();
    EXPECT_EQ(b[24], 1);
    EXPECT_EQ(b[43], 2);
    EXPECT_EQ(b[47], 3);
    const auto back = LevelRecord::from_bytes(b, "test");
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, r);
}

TEST_F(LevelFiles, LevelCountIgnoresAPartialRecordAndStopsAt51) {
    struct Case {
        std::size_t bytes;
        int count;
    };
    for (const Case c : {Case{1265, 1}, {1266, 2}, {1898, 2}, {1899, 3}, {633 * 60, 51}, {0, 0}}) {
        put("levels.dat", Bytes(c.bytes, 0));
        EXPECT_EQ(engine::level_count(path("levels.dat")), c.count) << c.bytes;
    }
    EXPECT_EQ(engine::level_count(path("missing.dat")), 0);
}

TEST_F(LevelFiles, ReadsLevelNFromItsOffset) {
    Bytes set;
    for (int n = 1; n <= 3; ++n) {
        const Bytes b = numbered(n).to_bytes();
        set.insert(set.end(), b.begin(), b.end());
    }
    put("levels.dat", set);
    for (int n = 1; n <= 3; ++n) {
        const auto r = engine::read_level(path("levels.dat"), n);
        ASSERT_TRUE(r) << n;
        EXPECT_EQ(*r, numbered(n));
    }
    std::string error;
    EXPECT_FALSE(engine::read_level(path("levels.dat"), 4, &error));
    EXPECT_NE(error.find("no level 4"), std::string::npos);
    EXPECT_FALSE(engine::read_level(path("levels.dat"), 0, &error));
}

TEST_F(LevelFiles, RefusesBadRecordsWithAMessageNamingTheFile) {
    Bytes good = LevelRecord::new_map().to_bytes();
    struct Case {
        const char* what;
        Bytes bytes;
        const char* message;
    };
    Bytes high_code = good;
    high_code[100] = 16;  // cell (3, 7)
    Bytes high_ring = good;
    high_ring[0] = 200;  // the ring's corner (-1, -1)
    Bytes far_base = good;
    far_base[621] = 25;
    Bytes far_spawn = good;
    far_spawn[632] = 21;
    const Case cases[] = {
        {"short", Bytes(good.begin(), good.begin() + 632), "633 bytes and it has 632"},
        {"empty", Bytes{}, "633 bytes"},
        {"code above 15", high_code, "the square at column 4, row 8 holds an unknown kind"},
        {"code above 15 in the ring", high_ring, "the wall round the field holds an unknown"},
        {"base outside", far_base, "the base is off the field"},
        {"spawn outside", far_spawn, "enemy spawn point 3 is off the field"},
    };
    for (const auto& c : cases) {
        put("bad.map", c.bytes);
        std::string error;
        EXPECT_FALSE(engine::read_map(path("bad.map"), &error)) << c.what;
        EXPECT_EQ(error.rfind(path("bad.map") + " cannot be used: ", 0), 0u)
            << c.what << ": " << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
        // A player reads squares counted from 1, never the grid's own coordinates.
        EXPECT_EQ(error.find("(-1"), std::string::npos) << c.what << ": " << error;
    }
    std::string error;
    EXPECT_FALSE(engine::read_map(path("none.map"), &error));
    EXPECT_NE(error.find("no such file"), std::string::npos);
}

TEST_F(LevelFiles, WritingAMapKeepsALongerFilesTailAndRoundTrips) {
    Bytes old(700, 0xAB);
    put("long.map", old);
    const LevelRecord r = numbered(5);
    ASSERT_TRUE(engine::write_map(path("long.map"), r));
    const Bytes b = *platform::files::read_all(path("long.map"));
    ASSERT_EQ(b.size(), 700u);
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 633), r.to_bytes());
    EXPECT_EQ(Bytes(b.begin() + 633, b.end()), Bytes(67, 0xAB));

    const auto back = engine::read_map(path("long.map"));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, r);
    ASSERT_TRUE(engine::write_map(path("new.map"), *back));
    EXPECT_EQ(*platform::files::read_all(path("new.map")), r.to_bytes());
}

TEST_F(LevelFiles, AnOddBorderRingSurvivesReadAndWrite) {
    LevelRecord r = LevelRecord::new_map();
    r.grid(-1, 5) = 0;
    r.grid(25, 21) = 3;
    put("odd.map", r.to_bytes());
    const auto back = engine::read_map(path("odd.map"));
    ASSERT_TRUE(back);
    ASSERT_TRUE(engine::write_map(path("copy.map"), *back));
    EXPECT_EQ(*platform::files::read_all(path("copy.map")), r.to_bytes());
}

namespace {

// Markers no level can be played with: no base on the base's square, two markers on one
// square. The reader refuses them in a player's words, naming the square as the field shows it.
TEST_F(LevelFiles, RefusesImpossibleMarkersInAPlayersWords) {
    const auto with = [](auto change) {
        LevelRecord r = LevelRecord::new_map();
        change(r);
        return r.to_bytes();
    };
    struct Case {
        const char* what;
        Bytes bytes;
        const char* message;  // nullptr: read as it stands
    };
    const Case cases[] = {
        {"all zeros", Bytes(633, 0),
         "it has no base, and both players' starts and all three enemy spawn points are on one "
         "square (column 1, row 1)."},
        {"a spawn point in the base", with([](LevelRecord& r) { r.spawn[1] = r.base; }),
         "the base and enemy spawn point 2 are on one square (column 13, row 21)."},
        {"both starts on one square", with([](LevelRecord& r) { r.start[1] = r.start[0]; }),
         "both players' starts are on one square (column 11, row 21)."},
        {"a start in the base and the other on a spawn point", with([](LevelRecord& r) {
             r.start[1] = r.base;
             r.start[0] = r.spawn[1];
         }),
         "the base and player 2's start are on one square (column 13, row 21), and player 1's "
         "start and enemy spawn point 2 are on one square (column 13, row 1)."},
        {"the base's square emptied", with([](LevelRecord& r) { r.grid(12, 20) = engine::Empty; }),
         "it has no base."},
        // What a level can be played with stays readable, odd as it may be.
        {"the new map", LevelRecord::new_map().to_bytes(), nullptr},
        {"a start on brick and a second base cell", with([](LevelRecord& r) {
             r.grid(10, 20) = engine::Brick;
             r.grid(0, 5) = engine::Base;
         }),
         nullptr},
        // The base's code away from its coordinates: hits go by the code, aiming by them.
        {"the base drawn elsewhere", with([](LevelRecord& r) {
             r.grid(12, 20) = engine::Brick;
             r.grid(3, 3) = engine::Base;
         }),
         nullptr},
        // Enemies enter a shared spawn point one at a time.
        {"the three spawn points on one square",
         with([](LevelRecord& r) { r.spawn[0] = r.spawn[2] = r.spawn[1]; }), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put("x.map", c.bytes);
        std::string error;
        const auto read = engine::read_map(path("x.map"), &error);
        if (c.message == nullptr) {
            EXPECT_TRUE(read) << error;
            continue;
        }
        EXPECT_FALSE(read);
        EXPECT_EQ(error, path("x.map") + " cannot be used: " + c.message);
        // The same check holds for a level of a level set and a record inside a replay.
        EXPECT_FALSE(LevelRecord::from_bytes(c.bytes, "level 3"));
    }
}

// A huge file of zeros is refused at once by its first record, read alone.
TEST_F(LevelFiles, AHugeFileOfZerosIsRefusedNotOpened) {
    put("zeros.map", Bytes{});
    std::filesystem::resize_file(path("zeros.map"), 100u << 20);  // sparse: no 100 MB written
    std::string error;
    EXPECT_FALSE(engine::read_map(path("zeros.map"), &error));
    EXPECT_NE(error.find("it has no base"), std::string::npos) << error;
}

}  // namespace
