// The skin choice file: a name read back as it was written, and never a way out of skins/.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "context/skin_choice.h"
#include "tests/core/odd_files.h"
#include "tests/support/temp_dir.h"

namespace {

using SkinChoiceFile = testsupport::TempDirTest;

TEST_F(SkinChoiceFile, ReadsTheNameOrRefusesOneThatLeavesTheSkinsFolder) {
    struct Case {
        const char* what;
        std::string text;
        const char* name;  // the skin chosen, "" for the default
        bool problem;
    };
    const Case cases[] = {
        {"a name", "desert\n", "desert", false},
        {"a name without a line end", "winter", "winter", false},
        {"a quoted name with a comma", "\"my,skin\"\n", "my,skin", false},
        {"blanks round a name", "  green  \r\n", "green", false},
        {"the default skin", "\n", "", false},
        {"an empty file", "", "", false},
        {"only the first field", "desert,winter\nmore\n", "desert", false},
        {"a name with a dot", "v1.2", "v1.2", false},
        {"up three folders", "../../../x\n", "", true},
        {"a path from the root", "/etc/passwd\n", "", true},
        {"a folder inside", "sub/skin\n", "", true},
        {"the folder above", "..\n", "", true},
        {"the folder itself", ".\n", "", true},
        {"a NUL", std::string("de\0sert\n", 8), "", true},
    };
    const std::string file = path("skin.ini");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        put("skin.ini", c.text);
        const auto choice = context::read_skin_choice(file);
        EXPECT_EQ(choice.name, c.name);
        EXPECT_EQ(!choice.problem.empty(), c.problem) << choice.problem;
        if (c.problem) {
            EXPECT_NE(choice.problem.find(file), std::string::npos) << choice.problem;
            EXPECT_NE(choice.problem.find("default skin"), std::string::npos) << choice.problem;
        }
    }
}

TEST_F(SkinChoiceFile, NoFileIsNoChoiceAndAnythingElseInItsPlaceIsReported) {
    const std::string file = path("skin.ini");
    const auto none = context::read_skin_choice(file);
    EXPECT_EQ(none.name, "");
    EXPECT_EQ(none.problem, "");
    for (const auto& odd : testsupport::OddFiles) {
        SCOPED_TRACE(odd.what);
        testsupport::make_odd_file(file, odd.kind);
        const auto choice = testsupport::read_without_waiting(
            file, [&] { return context::read_skin_choice(file); });
        EXPECT_EQ(choice.name, "");
        EXPECT_NE(choice.problem.find(file), std::string::npos) << choice.problem;
        EXPECT_NE(choice.problem.find(odd.reason), std::string::npos) << choice.problem;
    }
    // A first line longer than anything read of the file.
    put("skin.ini", std::string(10000, 'x'));
    const auto long_line = context::read_skin_choice(file);
    EXPECT_EQ(long_line.name, "");
    EXPECT_NE(long_line.problem.find(file), std::string::npos) << long_line.problem;
}

TEST_F(SkinChoiceFile, AWrittenNameReadsBackAsTheSameName) {
    const std::string names[] = {
        "desert",
        "my,skin",
        ",",
        "a,b,c",
        " leading",
        "trailing\t",
        "  both  ",
        "in side",
        "tab\tinside",
        "quote\"inside",
        "it's",
        "",
        "new\nline",
        "cr\rin",
        "\"\"",
        "v1.2",
        "..x",
        "x..",
        "...",
        "名前",
        "a\\b",
        "C:\\skins",
        std::string(251, 'w'),
    };
    const std::string file = path("skin.ini");
    for (const std::string& name : names) {
        SCOPED_TRACE("\"" + name + "\"");
        const bool storable = !context::skin_choice_text(name).empty();
        std::string error;
        const bool written = context::write_skin_choice(file, name, &error);
        EXPECT_EQ(written, storable) << error;
        if (!written) {
            EXPECT_NE(error.find(file), std::string::npos) << error;
            continue;
        }
        const auto back = context::read_skin_choice(file);
        EXPECT_EQ(back.name, name);
        EXPECT_EQ(back.problem, "");
    }
    // A comma is written in quotes: unquoted it would read back as "my".
    ASSERT_TRUE(context::write_skin_choice(file, "my,skin"));
    EXPECT_EQ(bytes_of("skin.ini"),
              platform::Bytes({'"', 'm', 'y', ',', 's', 'k', 'i', 'n', '"', '\n'}));
    ASSERT_TRUE(context::write_skin_choice(file, "desert"));
    EXPECT_EQ(bytes_of("skin.ini"), platform::Bytes({'d', 'e', 's', 'e', 'r', 't', '\n'}));
}

TEST_F(SkinChoiceFile, NamesThatCannotBeReadBackAreNotWritten) {
    struct Case {
        const char* what;
        std::string name;
    };
    const Case cases[] = {
        {"a way out of the folder", "../x"},
        {"a folder inside", "sub/skin"},
        {"the folder above", ".."},
        {"a NUL", std::string("a\0b", 3)},
        {"a comma and a quote", "my,\"skin\""},
        {"a leading quote", "\"quoted"},
        {"a leading blank and a quote", " a\"b"},
    };
    const std::string file = path("skin.ini");
    ASSERT_TRUE(context::write_skin_choice(file, "desert"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(context::skin_choice_text(c.name), "");
        std::string error;
        EXPECT_FALSE(context::write_skin_choice(file, c.name, &error));
        EXPECT_NE(error.find(file), std::string::npos) << error;
        EXPECT_EQ(context::read_skin_choice(file).name, "desert");  // the old choice stays
    }
}

TEST(SkinNames, AreFileNamesOfTheSkinsFolder) {
    for (const char* ok : {"", "desert", "my,skin", "..x", "x..", "...", "a\\b", " "})
        EXPECT_TRUE(context::is_skin_name(ok)) << '"' << ok << '"';
    for (const char* bad : {".", "..", "/", "../x", "x/..", "a/b", "/abs"})
        EXPECT_FALSE(context::is_skin_name(bad)) << '"' << bad << '"';
    EXPECT_FALSE(context::is_skin_name(std::string("a\0b", 3)));
}

TEST_F(SkinChoiceFile, ListsTheBitmapsThatTheirNamesLeadBackTo) {
    std::filesystem::create_directories(path("skins"));
    // Each file, and whether it is offered as a skin (by its name less ".bmp").
    const struct {
        const char* file;
        bool offered;
    } files[] = {
        {"bar.bmp", true},   {"Foo.BMP", false}, {"Mixed.Bmp", false},
        {".bmp", false},     {"v1.2.bmp", true}, {"notes.txt", false},
        {"skin.ini", false}, {"Zed.bmp", true},  {"a.bmp.bak", false},
    };
    for (const auto& f : files) put(std::string("skins/") + f.file, std::string("BM"));
    // A folder named like a bitmap is no skin either.
    std::filesystem::create_directories(path("skins/folder.bmp"));
    context::Paths paths;
    paths.app_dir = path("");
    const std::vector<std::string> skins = context::list_skins(paths);
    EXPECT_EQ(skins, (std::vector<std::string>{"bar", "v1.2", "Zed"}));
    for (const std::string& name : skins)
        EXPECT_TRUE(std::filesystem::is_regular_file(paths.skin(name))) << name;
}

TEST_F(SkinChoiceFile, NoSkinsFolderListsNoSkins) {
    context::Paths paths;
    paths.app_dir = path("");
    EXPECT_TRUE(context::list_skins(paths).empty());
}

}  // namespace
