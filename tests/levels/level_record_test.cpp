#include <gtest/gtest.h>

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
    high_code[100] = 16;
    Bytes far_base = good;
    far_base[621] = 25;
    Bytes far_spawn = good;
    far_spawn[632] = 21;
    const Case cases[] = {
        {"short", Bytes(good.begin(), good.begin() + 632), "633 bytes"},
        {"empty", Bytes{}, "633 bytes"},
        {"code above 15", high_code, "code 16"},
        {"base outside", far_base, "base"},
        {"spawn outside", far_spawn, "spawn point 3"},
    };
    for (const auto& c : cases) {
        put("bad.map", c.bytes);
        std::string error;
        EXPECT_FALSE(engine::read_map(path("bad.map"), &error)) << c.what;
        EXPECT_NE(error.find(path("bad.map")), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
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
