// The key-name table: up to 200 names read from the start of its file, whatever the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "context/key_names.h"
#include "tests/core/odd_files.h"
#include "tests/support/temp_dir.h"

namespace {

using context::KeyNames;
using KeyNameFile = testsupport::TempDirTest;

// "name1" to "name<count>", one a line.
std::string numbered_names(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += "name" + std::to_string(i) + "\n";
    return text;
}

TEST_F(KeyNameFile, ReadsANameForEachCodeAndSaysWhenSomeAreMissing) {
    struct Case {
        const char* what;
        std::string text;
        int names;            // codes 1..names have "name<code>"
        const char* problem;  // words of the line, nullptr for none
    };
    const Case cases[] = {
        {"a whole table", numbered_names(200), 200, nullptr},
        {"names after the 200th are not read", numbered_names(250), 200, nullptr},
        {"a short table", numbered_names(120), 120, "holds 120 of the 200 key names"},
        {"an empty file", "", 0, "holds 0 of the 200 key names"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        put("buttons.dat", c.text);
        const KeyNames table = context::read_key_names(path("buttons.dat"));
        ASSERT_EQ(table.names.size(), 201u);
        EXPECT_EQ(table.names[0], "");
        for (int code = 1; code <= 200; ++code)
            EXPECT_EQ(table.name(code), code <= c.names ? "name" + std::to_string(code) : "")
                << code;
        if (c.problem == nullptr) {
            EXPECT_EQ(table.problem, "");
        } else {
            EXPECT_NE(table.problem.find(path("buttons.dat")), std::string::npos);
            EXPECT_NE(table.problem.find(c.problem), std::string::npos) << table.problem;
            EXPECT_EQ(table.problem.find('\n'), std::string::npos);
        }
    }
}

TEST_F(KeyNameFile, KeepsEmptyNamesAndQuotedCommasAsTheOptionsScreenShowsThem) {
    put("buttons.dat", "\n\n\"Num ,\"\n  Tab  \n" + numbered_names(196));
    const KeyNames table = context::read_key_names(path("buttons.dat"));
    EXPECT_EQ(table.problem, "");
    EXPECT_EQ(table.name(1), "");
    EXPECT_EQ(table.name(2), "");
    EXPECT_EQ(table.name(3), "Num ,");
    EXPECT_EQ(table.name(4), "Tab");
    EXPECT_EQ(table.name(5), "name1");
    for (const int outside : {-1, 0, 201, 1 << 20}) EXPECT_EQ(table.name(outside), "") << outside;
}

TEST_F(KeyNameFile, OnlyTheStartOfAHugeFileIsRead) {
    // 30 MB that begin with 200 lines of 600 bytes: only the whole ones in the first 64 KB
    // are read.
    std::string text;
    for (int i = 1; i <= 200; ++i) text += std::string(599, 'k') + "\n";
    text.resize(30u << 20, '\n');
    put("buttons.dat", text);
    const KeyNames table = context::read_key_names(path("buttons.dat"));
    const int read = static_cast<int>(KeyNames::MaxFileBytes / 600);
    for (int code = 1; code <= 200; ++code)
        EXPECT_EQ(table.name(code).size(), code <= read ? 599u : 0u) << code;
    EXPECT_NE(table.problem.find("holds " + std::to_string(read) + " of the 200 key names"),
              std::string::npos)
        << table.problem;
    EXPECT_NE(table.problem.find("first 65536 bytes"), std::string::npos) << table.problem;
}

TEST_F(KeyNameFile, WhatIsNotARegularFileGivesNoNamesWithALineNamingIt) {
    const std::string file = path("buttons.dat");
    std::filesystem::remove(file);
    const KeyNames missing = context::read_key_names(file);
    EXPECT_NE(missing.problem.find(file + ": no such file"), std::string::npos) << missing.problem;
    for (const auto& odd : testsupport::OddFiles) {
        SCOPED_TRACE(odd.what);
        testsupport::make_odd_file(file, odd.kind);
        const KeyNames table =
            testsupport::read_without_waiting(file, [&] { return context::read_key_names(file); });
        for (int code = 0; code <= 200; ++code) EXPECT_EQ(table.name(code), "");
        EXPECT_NE(table.problem.find(file), std::string::npos) << table.problem;
        EXPECT_NE(table.problem.find(odd.reason), std::string::npos) << table.problem;
        EXPECT_NE(table.problem.find("no key can be bound"), std::string::npos) << table.problem;
    }
}

}  // namespace
