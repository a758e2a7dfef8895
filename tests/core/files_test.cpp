#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "platform/core/files.h"
#include "tests/core/odd_files.h"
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

TEST(FileNames, AFolderGetsOneSlashAtItsEnd) {
    struct Case {
        const char* folder;
        const char* with_slash;
    };
    for (const Case c : {Case{"maps", "maps/"}, Case{"maps/", "maps/"}, Case{"/a/b", "/a/b/"},
                         Case{"/", "/"}, Case{"", "/"}})
        EXPECT_EQ(files::with_slash(c.folder), c.with_slash) << c.folder;
}

// A folder is made with the folders above it; one that is there is taken as it is; a file in
// the way or a folder that cannot be written stops it, saying why.
TEST_F(Files, MakeFolderMakesWhatIsMissingOrSaysWhatStopsIt) {
    std::string why;
    EXPECT_TRUE(files::make_folder(path("a/b/c"), &why)) << why;
    EXPECT_TRUE(files::is_directory(path("a/b/c")));
    EXPECT_TRUE(files::make_folder(path("a/b"), &why)) << why;

    put("file", "x");
    for (const char* blocked : {"file", "file/below"}) {
        why.clear();
        EXPECT_FALSE(files::make_folder(path(blocked), &why)) << blocked;
        EXPECT_FALSE(why.empty()) << blocked;
        EXPECT_FALSE(files::is_directory(path(blocked))) << blocked;
    }

    if (::geteuid() != 0) {
        fs::create_directories(path("locked"));
        fs::permissions(path("locked"), fs::perms::owner_read | fs::perms::owner_exec);
        why.clear();
        EXPECT_FALSE(files::make_folder(path("locked/new"), &why));
        EXPECT_NE(why.find("ermission"), std::string::npos) << why;
        fs::permissions(path("locked"), fs::perms::owner_all);
    }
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

TEST_F(Files, ReadersRefuseWhatIsNotARegularFileWithoutWaitingOnIt) {
    struct Reader {
        const char* name;
        std::optional<Bytes> (*read)(const std::string& path, std::string* error);
    };
    const Reader readers[] = {
        {"read_all", [](const std::string& p, std::string* e) { return files::read_all(p, e); }},
        {"read_head",
         [](const std::string& p, std::string* e) { return files::read_head(p, 40, nullptr, e); }},
        {"read_at",
         [](const std::string& p, std::string* e) { return files::read_at(p, 0, 1, e); }},
        {"read_record",
         [](const std::string& p, std::string* e) { return files::read_record(p, 1, 20, e); }},
        {"ListInput::open",
         [](const std::string& p, std::string* e) -> std::optional<Bytes> {
             if (!platform::ListInput::open(p, e)) return std::nullopt;
             return Bytes{};
         }},
    };
    const std::string file = path("Settings.ini");
    for (const auto& odd : testsupport::OddFiles) {
        testsupport::make_odd_file(file, odd.kind);
        for (const auto& r : readers) {
            SCOPED_TRACE(std::string(r.name) + " on " + odd.what);
            std::string error;
            const auto got =
                testsupport::read_without_waiting(file, [&] { return r.read(file, &error); });
            EXPECT_FALSE(got.has_value());
            EXPECT_NE(error.find(file), std::string::npos) << error;
            EXPECT_NE(error.find(odd.reason), std::string::npos) << error;
        }
        std::string why;
        EXPECT_EQ(testsupport::read_without_waiting(
                      file, [&] { return files::open_regular(file, &why); }),
                  -1)
            << odd.what;
        EXPECT_NE(why.find(odd.reason), std::string::npos) << why;
    }
}

TEST_F(Files, ReadsAreBoundedInWhatTheyTake) {
    put("f", "0123456789");
    std::string error;
    EXPECT_EQ(*files::read_all(path("f"), &error, 10),
              Bytes(std::begin("0123456789"), std::end("0123456789") - 1));
    EXPECT_FALSE(files::read_all(path("f"), &error, 9));
    EXPECT_NE(error.find(path("f")), std::string::npos) << error;
    EXPECT_NE(error.find("larger than the 9 bytes"), std::string::npos) << error;

    struct Case {
        std::size_t max;
        const char* got;
        bool cut;
    };
    for (const Case c : {Case{0, "", true}, Case{4, "0123", true}, Case{10, "0123456789", false},
                         Case{64, "0123456789", false}}) {
        bool cut = !c.cut;
        const auto head = files::read_head(path("f"), c.max, &cut);
        ASSERT_TRUE(head) << c.max;
        EXPECT_EQ(std::string(head->begin(), head->end()), c.got) << c.max;
        EXPECT_EQ(cut, c.cut) << c.max;
    }
}

TEST_F(Files, SavingOverALinkCopiesNothingFromWhereItPoints) {
    // A shared maps folder holding a link to a private file: saving a map "over" it must
    // neither keep the private bytes as the map's tail nor change the private file.
    fs::create_directories(dir_ / "maps");
    fs::create_directories(dir_ / "private");
    const std::string secret = "SECRET " + std::string(2000, 's');
    put("private/key", secret);
    ::chmod(path("private/key").c_str(), 0600);
    fs::create_symlink(path("private/key"), path("maps/shared.map"));
    fs::create_symlink(path("private/gone"), path("maps/dangling.map"));

    const Bytes record(633, 7);
    for (const char* name : {"maps/shared.map", "maps/dangling.map"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(files::write_at(path(name), 0, record));
        EXPECT_FALSE(fs::is_symlink(path(name)));
        EXPECT_EQ(bytes_of(name), record);
        struct stat st {};
        ASSERT_EQ(::stat(path(name).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0644u);  // not the private file's rw-------
    }
    EXPECT_EQ(bytes_of("private/key"), Bytes(secret.begin(), secret.end()));
    EXPECT_FALSE(fs::exists(path("private/gone")));

    // A regular file of its own still keeps its tail.
    put("maps/own.map", std::string(700, 'o'));
    ASSERT_TRUE(files::write_at(path("maps/own.map"), 0, record));
    Bytes expected = record;
    expected.resize(700, 'o');
    EXPECT_EQ(bytes_of("maps/own.map"), expected);
}

TEST_F(Files, TheLongestWrittenNameCanBeWrittenAndOneByteMoreCannot) {
    const std::size_t longest = files::longest_written_name(dir_.string());
    // The usual limit of 255 bytes less ".", ".XXXXXX".
    EXPECT_EQ(longest, 255u - files::TemporaryNameExtra);
    const std::string fits(longest, 'n');
    std::string error;
    EXPECT_TRUE(files::write_atomic(path(fits), Bytes{1}, &error)) << error;
    EXPECT_EQ(bytes_of(fits), Bytes{1});
    EXPECT_FALSE(files::write_atomic(path(fits + "n"), Bytes{1}, &error));
    EXPECT_NE(error.find(fits + "n"), std::string::npos) << error;
    EXPECT_EQ(files::list(dir_.string(), "*").size(), 1u);
}

TEST(TemporaryNames, AreTheFormWriteAtomicGivesItsTemporaries) {
    struct Case {
        const char* name;
        bool temporary;
    };
    const Case cases[] = {
        {".Settings.ini.Ab12Cd", true},
        {".skin.ini.000000", true},
        {".my map.map.zzzzzz", true},
        {".x.abcdef", true},
        {"Settings.ini", false},
        {".hidden", false},
        {"..abcdef", false},
        {".x.abcde", false},
        {".x.abcdefg", false},
        {"x.map.Ab12Cd", false},
        {".x.ab-12c", false},
        {".x_abcdef", false},
        {"", false},
        {".x.abc def", false},
        {".a.b.abcdef", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(files::is_temporary_name(c.name), c.temporary) << '"' << c.name << '"';
}

TEST_F(Files, StaleTemporariesAreRemovedAndNothingElse) {
    const auto age = [&](const std::string& name, std::chrono::seconds by) {
        fs::last_write_time(path(name), fs::file_time_type::clock::now() - by);
    };
    // Left by a save that was killed two minutes ago, and one being written right now.
    put(".Settings.ini.Ab12Cd", "half");
    age(".Settings.ini.Ab12Cd", std::chrono::seconds(120));
    put(".my map.map.x9Y8z7", "half");
    age(".my map.map.x9Y8z7", std::chrono::hours(24 * 400));
    put(".skin.ini.Qq1234", "being written");
    // The player's own files, and things of the same form that are not files.
    put("Settings.ini", "keep");
    put(".hidden", "keep");
    put(".notes.txt", "keep");
    age(".notes.txt", std::chrono::hours(1));
    fs::create_directories(dir_ / ".folder.Ab12Cd");
    age(".folder.Ab12Cd", std::chrono::hours(1));
    fs::create_symlink(path("Settings.ini"), path(".link.Ab12Cd"));

    EXPECT_EQ(files::remove_stale_temporaries(dir_.string()),
              (std::vector<std::string>{".Settings.ini.Ab12Cd", ".my map.map.x9Y8z7"}));
    EXPECT_FALSE(fs::exists(path(".Settings.ini.Ab12Cd")));
    for (const char* kept : {".skin.ini.Qq1234", "Settings.ini", ".hidden", ".notes.txt",
                             ".folder.Ab12Cd", ".link.Ab12Cd"})
        EXPECT_TRUE(fs::exists(fs::symlink_status(path(kept)))) << kept;
    EXPECT_EQ(bytes_of("Settings.ini"), Bytes({'k', 'e', 'e', 'p'}));

    // With no minimum age the fresh one goes too; a missing folder is no error.
    EXPECT_EQ(files::remove_stale_temporaries(dir_.string(), std::chrono::seconds(0)),
              (std::vector<std::string>{".skin.ini.Qq1234"}));
    EXPECT_TRUE(files::remove_stale_temporaries(path("missing")).empty());
}

TEST_F(Files, AKilledSaveLeavesATemporaryThatTheCleanUpFinds) {
    // A child process is killed in the middle of its save: between creating the temporary
    // and renaming it (the write of a huge file is stopped by a signal).
    put("Settings.ini", "old");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        struct rlimit small {};
        small.rlim_cur = small.rlim_max = 1024;
        ::setrlimit(RLIMIT_FSIZE, &small);  // SIGXFSZ ends the child mid-write
        files::write_atomic(path("Settings.ini"), Bytes(1 << 20, 'n'));
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    const auto left = files::list(dir_.string(), ".Settings.ini.*");
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(files::is_temporary_name(left[0])) << left[0];
    EXPECT_EQ(bytes_of("Settings.ini"), Bytes({'o', 'l', 'd'}));

    EXPECT_EQ(files::remove_stale_temporaries(dir_.string(), std::chrono::seconds(0)), left);
    EXPECT_EQ(files::list(dir_.string(), "*"), (std::vector<std::string>{"Settings.ini"}));
}
