#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "platform/core/files.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;
using platform::Bytes;
namespace files = platform::files;

using Files = testsupport::TempDirTest;

TEST_F(Files, ListsMatchingFilesInAlphabeticalOrder) {
    for (const char* n : {"b.map", "A.map", "c.MAP", "notes.txt", "a map.map", "x.map.bak"})
        put(n, "x");
    fs::create_directory(dir_ / "dir.map");
    EXPECT_EQ(files::list(dir_.string(), "*.map"),
              (std::vector<std::string>{"a map.map", "A.map", "b.map", "c.MAP"}));
    EXPECT_TRUE(files::list(path("missing"), "*.map").empty());
}

TEST_F(Files, PatternsMatchWildcards) {
    struct Case {
        const char* name;
        const char* pattern;
        bool match;
    };
    const Case cases[] = {{"desert.bmp", "*.bmp", true}, {"desert.bmp.txt", "*.bmp", false},
                          {"a.bmp", "?.bmp", true},      {"ab.bmp", "?.bmp", false},
                          {".bmp", "*.bmp", true},       {"anything", "*", true},
                          {"Winter.BMP", "*.bmp", true}, {"bmp", "*.bmp", false}};
    for (const auto& c : cases)
        EXPECT_EQ(files::matches_pattern(c.name, c.pattern), c.match)
            << c.name << " ~ " << c.pattern;
}

TEST_F(Files, ReadAtRefusesToReadPastTheEnd) {
    put("f", "abcdef");
    EXPECT_EQ(*files::read_at(path("f"), 2, 3), (Bytes{'c', 'd', 'e'}));
    std::string error;
    EXPECT_FALSE(files::read_at(path("f"), 4, 3, &error));
    EXPECT_NE(error.find("too short"), std::string::npos);
    EXPECT_FALSE(files::read_at(path("none"), 0, 1, &error));
    EXPECT_NE(error.find(path("none")), std::string::npos);
    EXPECT_EQ(files::length(path("f")), 6);
    EXPECT_EQ(files::length(path("none")), -1);
}

TEST_F(Files, WriteAtKeepsTheRestOfTheFile) {
    put("f", "0123456789");
    ASSERT_TRUE(files::write_at(path("f"), 2, Bytes{'a', 'b'}));
    EXPECT_EQ(*files::read_all(path("f")),
              (Bytes{'0', '1', 'a', 'b', '4', '5', '6', '7', '8', '9'}));
    ASSERT_TRUE(files::write_at(path("new"), 3, Bytes{'z'}));
    EXPECT_EQ(*files::read_all(path("new")), (Bytes{0, 0, 0, 'z'}));
}

TEST_F(Files, RecordsAreNumberedFromOne) {
    ASSERT_TRUE(files::write_record(path("r"), 2, Bytes(4, 7)));
    ASSERT_TRUE(files::write_record(path("r"), 1, Bytes(4, 1)));
    EXPECT_EQ(*files::read_all(path("r")), (Bytes{1, 1, 1, 1, 7, 7, 7, 7}));
    EXPECT_EQ(*files::read_record(path("r"), 2, 4), Bytes(4, 7));
    EXPECT_FALSE(files::read_record(path("r"), 3, 4));
}

TEST_F(Files, AFailedWriteLeavesTheOldFileWhole) {
    // A file-size limit makes the write of the temporary fail part-way, as a full disk would.
    put("settings", "old content");
    struct rlimit old_limit {};
    ::getrlimit(RLIMIT_FSIZE, &old_limit);
    struct rlimit small = old_limit;
    small.rlim_cur = 4;
    auto* old_handler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string error;
    const bool ok = files::write_atomic(path("settings"), Bytes(100, 'n'), &error);
    ::setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);

    EXPECT_FALSE(ok);
    EXPECT_NE(error.find(path("settings")), std::string::npos);
    const auto back = files::read_all(path("settings"));
    EXPECT_EQ(std::string(back->begin(), back->end()), "old content");
    EXPECT_EQ(files::list(dir_.string(), "*").size(), 1u);  // no temporary left behind
}

TEST_F(Files, AFailedRenameLeavesTheOldFileAndNoTemporary) {
    // The target is a non-empty folder: the temporary is written, the rename fails.
    fs::create_directories(dir_ / "target" / "inside");
    std::string error;
    EXPECT_FALSE(files::write_atomic(path("target"), Bytes{'x'}, &error));
    EXPECT_TRUE(fs::is_directory(dir_ / "target" / "inside"));
    EXPECT_TRUE(files::list(dir_.string(), "*").empty());
}

TEST_F(Files, SixteenBitFieldsAreLittleEndian) {
    Bytes b(4);
    files::put_i16(b, 0, -1);
    files::put_i16(b, 2, 0x1234);
    EXPECT_EQ(b, (Bytes{0xFF, 0xFF, 0x34, 0x12}));
    EXPECT_EQ(files::get_i16(b, 0), -1);
    EXPECT_EQ(files::get_i16(b, 2), 0x1234);
}
