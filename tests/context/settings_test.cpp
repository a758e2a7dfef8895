#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "context/battle_settings.h"
#include "context/settings.h"
#include "platform/core/clock.h"
#include "platform/core/random.h"
#include "tests/core/odd_files.h"
#include "tests/support/temp_dir.h"

using context::Record;
using context::SettingsData;
using platform::Bytes;
namespace setting = context::setting;

namespace {
class SettingsFile : public testsupport::TempDirTest {
  protected:
    void SetUp() override {
        TempDirTest::SetUp();
        path_ = path("Settings.ini");
    }
    void put(const Bytes& b) const { TempDirTest::put("Settings.ini", b); }
    Bytes bytes() const { return bytes_of("Settings.ini"); }

    static Bytes file_of(const SettingsData& d) { return context::encode_settings_file(d); }
    static SettingsData sample() {
        SettingsData d;
        d.settings = {5, 25, 3, 1, 2, 12, 900, 3, 31, -1234};
        // Not the default keys: a save that wrote the defaults in place of the keys it holds
        // shows.
        d.keys = {90, 88, 67, 86, 66, 74, 76, 73, 75, 17};
        return d;
    }

    std::string path_;
};
}  // namespace

TEST_F(SettingsFile, ByteLayoutIsTwoRecordsOfLittleEndianFields) {
    const SettingsData d = sample();
    ASSERT_TRUE(context::write_settings_and_keys(path_, d));
    const Bytes b = bytes();
    ASSERT_EQ(b.size(), 40u);
    EXPECT_EQ(b[0], 5);
    EXPECT_EQ(b[1], 0);
    EXPECT_EQ(b[4], 3);  // highest level at offset 4
    EXPECT_EQ(b[12], 900 & 0xFF);
    EXPECT_EQ(b[13], 900 >> 8);
    EXPECT_EQ(platform::files::get_i16(b, 18), -1234);  // reserved
    EXPECT_EQ(b[24], 67);                               // player 1 up at offset 24
    EXPECT_EQ(b[38], 17);                               // player 2 shoot at offset 38

    const auto back = context::read_settings(path_);
    EXPECT_TRUE(back.warnings.empty());
    EXPECT_EQ(back.data, d);
}

TEST_F(SettingsFile, TheFileIsTheSettingsRecordThenTheKeysRecord) {
    const SettingsData d = sample();
    const Bytes file = context::encode_settings_file(d);
    ASSERT_EQ(file.size(), 40u);
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(platform::files::get_i16(file, 2 * i), d.settings[i]) << "setting " << i;
        EXPECT_EQ(platform::files::get_i16(file, 20 + 2 * i), d.keys[i]) << "key " << i;
    }
    const Bytes settings = context::encode_record(d.settings);
    EXPECT_TRUE(std::equal(settings.begin(), settings.end(), file.begin()));
}

TEST_F(SettingsFile, ASaveOfANewLevelLeavesTheKeyTableAndKeepsTheReservedField) {
    SettingsData d = sample();
    put(file_of(d));
    SettingsData game = context::read_settings(path_).data;
    game.settings[setting::HighestLevel] = 4;
    ASSERT_TRUE(context::write_settings_and_keys(path_, game));
    SettingsData expected = d;
    expected.settings[setting::HighestLevel] = 4;
    EXPECT_EQ(bytes(), file_of(expected));
    EXPECT_EQ(platform::files::get_i16(bytes(), 18), -1234);
}

// What start-up and the menu do to the values read before a save: the highest level held to
// the level set, the level count written beside it.
SettingsData as_the_game_saves(SettingsData game, std::int16_t level_count) {
    game.settings[setting::LevelCount] = level_count;
    game.settings[setting::HighestLevel] =
        std::min(game.settings[setting::HighestLevel], level_count);
    return game;
}

// A value the game cannot use is taken as its default while the file keeps it: however often
// the game saves, a field it did not change keeps the bytes it was read from.
TEST_F(SettingsFile, ASaveKeepsTheStoredBytesOfEveryFieldTheGameDidNotChange) {
    struct Case {
        const char* what;
        int index;  // 0..9 settings, 10..19 keys
        std::int16_t stored;
    };
    const Case cases[] = {
        {"a tick of 0 ms", setting::TickMs, 0},
        {"a tick of 2000 ms", setting::TickMs, 2000},
        {"no enemies per level", setting::EnemiesPerLevel, 0},
        {"an intro of 0 ms", setting::IntroMs, 0},
        {"highest level 0", setting::HighestLevel, 0},
        {"highest level 40 of a set of 31", setting::HighestLevel, 40},
        {"nine enemy slots", setting::EnemySlots, 9},
        {"difficulty 7", setting::Difficulty, 7},
        {"two players 5", setting::TwoPlayers, 5},
        {"sound 5, on as -1 is", setting::SoundOn, 5},
        {"player 1 shoot on key 0", 10 + context::key::P1Fire, 0},
        {"player 2 up on key 300", 10 + context::key::P2Up, 300},
    };
    const std::int16_t level_count = sample().settings[setting::LevelCount];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SettingsData stored = sample();
        (c.index < 10 ? stored.settings[c.index] : stored.keys[c.index - 10]) = c.stored;
        Bytes file = file_of(stored);
        file.push_back(0x5A);  // a tail of one byte
        put(file);
        for (int save = 0; save < 3; ++save) {
            SettingsData game = context::read_settings(path_).data;
            if (c.index == setting::SoundOn) game.settings[setting::SoundOn] = -1;  // as OK writes
            ASSERT_TRUE(
                context::write_settings_and_keys(path_, as_the_game_saves(game, level_count)));
            EXPECT_EQ(bytes(), file) << "save " << save;
        }
    }
}

// What the game did change is written, each change in its own field alone.
TEST_F(SettingsFile, ASaveWritesWhatTheGameChangedOverAValueItCouldNotUse) {
    struct Case {
        const char* what;
        int index;  // 0..9 settings, 10..19 keys
        std::int16_t stored;
        std::int16_t game;
    };
    const Case cases[] = {
        {"level 2 reached from a stored 0", setting::HighestLevel, 0, 2},
        {"level 4 reached from 3", setting::HighestLevel, 3, 4},
        {"difficulty 7 set to easy", setting::Difficulty, 7, 1},
        {"difficulty 7 set to hard", setting::Difficulty, 7, 3},
        {"sound 5 turned off", setting::SoundOn, 5, 0},
        {"two players 5 set to one", setting::TwoPlayers, 5, 1},
        {"the level count measured", setting::LevelCount, -3, 31},
        {"key 0 bound", 10 + context::key::P1Fire, 0, 66},
        {"key 90 bound to 91", 10 + context::key::P1Left, 90, 91},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SettingsData stored = sample();
        auto at = [&](SettingsData& d) -> std::int16_t& {
            return c.index < 10 ? d.settings[c.index] : d.keys[c.index - 10];
        };
        at(stored) = c.stored;
        put(file_of(stored));
        SettingsData game = context::read_settings(path_).data;
        at(game) = c.game;
        ASSERT_TRUE(context::write_settings_and_keys(path_, game));
        SettingsData expected = stored;
        at(expected) = c.game;
        EXPECT_EQ(bytes(), file_of(expected));
    }
}

// Whatever the file holds, saving what was read from it changes none of its bytes: it only
// adds, to a short file, the fields it was missing.
TEST_F(SettingsFile, SavingWhatWasReadLeavesAnyFileAsItWas) {
    platform::Pcg32Random random(16);
    for (int n = 0; n < 300; ++n) {
        const std::size_t size = random.next_u32() % 61;
        Bytes file(size);
        for (auto& b : file) {
            // Mostly bytes of small fields, where the ranges' ends lie.
            const std::uint32_t r = random.next_u32();
            b = static_cast<std::uint8_t>(r % 4 == 0 ? r >> 8 : r % 8);
        }
        put(file);
        const auto read = context::read_settings(path_);
        ASSERT_TRUE(context::write_settings_and_keys(path_, read.data));
        const Bytes after = bytes();
        ASSERT_EQ(after.size(), std::max<std::size_t>(size, 40)) << "file " << n;
        const std::size_t whole_fields = std::min<std::size_t>(size, 40) / 2 * 2;
        EXPECT_TRUE(std::equal(
            file.begin(), file.begin() + static_cast<std::ptrdiff_t>(whole_fields), after.begin()))
            << "file " << n << " of " << size << " bytes";
        if (size > 40) {
            EXPECT_TRUE(std::equal(file.begin() + 40, file.end(), after.begin() + 40)) << n;
        }
        EXPECT_EQ(context::read_settings(path_).data, read.data) << "file " << n;
    }
}

// A save writes the whole file, the keys the game holds with the settings, over a missing or
// short file, and over a symbolic link (a dotfiles set-up) a file of its own holding what the
// link led to, with the change; where the link led is left as it was.
TEST_F(SettingsFile, ASaveWritesBothRecordsWhateverStandsAtThePath) {
    namespace fs = std::filesystem;
    const SettingsData d = sample();
    const Bytes whole = file_of(d);
    const Bytes tail = {1, 2, 3, 4, 5, 6, 7};
    Bytes with_tail = whole;
    with_tail.insert(with_tail.end(), tail.begin(), tail.end());
    struct Case {
        const char* what;
        std::function<void()> make;
        Bytes tail;  // what the save keeps after the two records
    };
    const Bytes record_one(whole.begin(), whole.begin() + 20);
    const std::string dotfile = path("dotfiles/Settings.ini");
    const Case cases[] = {
        {"no file", [] {}, {}},
        {"record 1 alone", [&] { put(record_one); }, {}},
        {"a longer file", [&] { put(with_tail); }, tail},
        {"a link to a dotfile",
         [&] {
             TempDirTest::put("dotfiles/Settings.ini", with_tail);
             fs::permissions(dotfile, fs::perms::owner_read | fs::perms::owner_write);
             fs::create_symlink(dotfile, path_);
         },
         tail},
        {"a link to nowhere", [&] { fs::create_symlink(path("dotfiles/gone"), path_); }, {}},
    };
    fs::create_directories(path("dotfiles"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(path_);
        fs::remove(dotfile);
        c.make();
        // The keys the game holds: the file's own, or ones bound since it went missing.
        SettingsData game = d;
        game.settings[setting::HighestLevel] = 4;
        ASSERT_TRUE(context::write_settings_and_keys(path_, game));
        EXPECT_FALSE(fs::is_symlink(path_));
        Bytes expected = file_of(game);
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(bytes(), expected);
        const auto back = context::read_settings(path_);
        EXPECT_TRUE(back.warnings.empty()) << back.warnings.front();
        EXPECT_EQ(back.data.keys, d.keys);
        if (std::string(c.what) == "a link to a dotfile") {
            EXPECT_EQ(bytes_of("dotfiles/Settings.ini"), with_tail) << "the dotfile is untouched";
            EXPECT_EQ(fs::status(path_).permissions() & fs::perms::all,
                      fs::perms::owner_read | fs::perms::owner_write)
                << "the copy is as private as the file it came from";
        }
    }
}

TEST_F(SettingsFile, MissingOrShortFilesGiveDefaultsForWhatIsMissing) {
    const SettingsData defaults = context::default_settings();

    auto missing = context::read_settings(path_);
    EXPECT_EQ(missing.data, defaults);
    ASSERT_EQ(missing.warnings.size(), 1u);
    EXPECT_NE(missing.warnings[0].find(path_), std::string::npos);

    // Record 1 and half of the key table.
    const SettingsData d = sample();
    Bytes b = file_of(d);
    b.resize(30);
    put(b);
    auto shortfile = context::read_settings(path_);
    ASSERT_EQ(shortfile.warnings.size(), 1u);
    EXPECT_EQ(shortfile.data.settings, d.settings);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(shortfile.data.keys[k], d.keys[k]);
    for (int k = 5; k < 10; ++k) EXPECT_EQ(shortfile.data.keys[k], defaults.keys[k]);

    put(Bytes{7});  // not even one whole field
    EXPECT_EQ(context::read_settings(path_).data, defaults);
}

TEST_F(SettingsFile, UnusableValuesAreReplacedFieldByField) {
    struct Case {
        int index;  // 0..9 settings, 10..19 keys
        std::int16_t value;
        bool replaced;
    };
    const Case cases[] = {
        {setting::EnemySlots, 0, true},
        {setting::EnemySlots, 5, true},
        {setting::EnemySlots, 1, false},
        {setting::EnemySlots, 4, false},
        {setting::TickMs, 0, true},
        {setting::TickMs, -5, true},
        {setting::TickMs, 4, true},
        {setting::TickMs, 5, false},
        {setting::IntroMs, 0, true},
        {setting::IntroMs, 1, false},
        {setting::Difficulty, 0, true},
        {setting::Difficulty, 4, true},
        {setting::Difficulty, 3, false},
        {setting::SoundOn, 5, false},
        {setting::Reserved, -32768, false},
        {10 + 0, 0, true},
        {10 + 9, 255, true},
        {10 + 3, 254, false},
        {10 + 4, 1, false},
    };
    const SettingsData defaults = context::default_settings();
    for (const auto& c : cases) {
        SettingsData d = sample();
        (c.index < 10 ? d.settings[c.index] : d.keys[c.index - 10]) = c.value;
        put(file_of(d));
        const auto got = context::read_settings(path_);
        const std::int16_t read =
            c.index < 10 ? got.data.settings[c.index] : got.data.keys[c.index - 10];
        const std::int16_t fallback =
            c.index < 10 ? defaults.settings[c.index] : defaults.keys[c.index - 10];
        EXPECT_EQ(read, c.replaced ? fallback : c.value) << "field " << c.index << " = " << c.value;
        EXPECT_EQ(got.warnings.size(), c.replaced ? 1u : 0u) << "field " << c.index;
    }
}

TEST_F(SettingsFile, DefaultsAreUsableAndLeaveThePauseKeyFree) {
    const SettingsData d = context::default_settings();
    for (auto k : d.keys) {
        EXPECT_NE(k, 80);
        EXPECT_GE(k, 1);
        EXPECT_LE(k, 200);
    }
    for (int i = 0; i < 10; ++i)
        for (int j = i + 1; j < 10; ++j) EXPECT_NE(d.keys[i], d.keys[j]);
    put(file_of(d));
    EXPECT_TRUE(context::read_settings(path_).warnings.empty());
}

TEST_F(SettingsFile, EverySettingIsHeldBetweenTwoEndsAGameCanUse) {
    struct Range {
        int index;
        const char* name;  // as the warning names it
        int lowest, highest;
    };
    // A tick under 5 ms outruns the drawing and over a second stands still; an intro of 0
    // never starts its timer; a quota below 1 never ends a level; a highest level below 1
    // locks every level and above the largest set (51) names none.
    const Range ranges[] = {
        {setting::TickMs, "game tick interval", 5, 1000},
        {setting::HighestLevel, "highest level reached", 1, 51},
        {setting::TwoPlayers, "two players", 0, 1},
        {setting::EnemySlots, "enemy slots", 1, 4},
        {setting::EnemiesPerLevel, "enemies per level", 1, 999},
        {setting::IntroMs, "level intro time", 1, 10000},
        {setting::Difficulty, "difficulty", 1, 3},
        {setting::LevelCount, "level count", 0, 51},
    };
    const SettingsData defaults = context::default_settings();
    for (const Range& r : ranges) {
        const int values[] = {-32768, r.lowest - 1, r.lowest, r.highest, r.highest + 1, 32767};
        for (const int v : values) {
            SCOPED_TRACE(std::string(r.name) + " = " + std::to_string(v));
            const bool in_range = v >= r.lowest && v <= r.highest;
            SettingsData d = sample();
            d.settings[r.index] = static_cast<std::int16_t>(v);
            put(file_of(d));
            const auto got = context::read_settings(path_);
            EXPECT_EQ(got.data.settings[r.index], in_range ? v : defaults.settings[r.index]);
            if (in_range) {
                EXPECT_TRUE(got.warnings.empty());
                EXPECT_EQ(got.data, d);
                continue;
            }
            ASSERT_EQ(got.warnings.size(), 1u);
            const std::string& w = got.warnings[0];
            EXPECT_NE(w.find(r.name), std::string::npos) << w;
            EXPECT_NE(w.find(" " + std::to_string(v) + " "), std::string::npos) << w;
            EXPECT_NE(w.find(std::to_string(r.lowest) + " to " + std::to_string(r.highest)),
                      std::string::npos)
                << w;
            // Every other field is as it was read.
            SettingsData expected = d;
            expected.settings[r.index] = defaults.settings[r.index];
            EXPECT_EQ(got.data, expected);
        }
    }
}

TEST_F(SettingsFile, AKeyCodeOutsideOneTo254GetsItsDefaultAndTheWarningNamesTheKey) {
    const char* const names[10] = {
        "player 1 left", "player 1 right", "player 1 up", "player 1 down", "player 1 shoot",
        "player 2 left", "player 2 right", "player 2 up", "player 2 down", "player 2 shoot"};
    const SettingsData defaults = context::default_settings();
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(context::binding_name(k), names[k]);
        for (const int code : {-1, 0, 1, 254, 255, 32767}) {
            SCOPED_TRACE(std::string(names[k]) + " = " + std::to_string(code));
            const bool usable = code >= 1 && code <= 254;
            EXPECT_EQ(context::is_key_code(code), usable);
            SettingsData d = sample();
            d.keys[static_cast<std::size_t>(k)] = static_cast<std::int16_t>(code);
            put(file_of(d));
            const auto got = context::read_settings(path_);
            EXPECT_EQ(got.data.keys[static_cast<std::size_t>(k)],
                      usable ? code : defaults.keys[static_cast<std::size_t>(k)]);
            if (usable) {
                EXPECT_TRUE(got.warnings.empty());
                continue;
            }
            ASSERT_EQ(got.warnings.size(), 1u);
            EXPECT_NE(
                got.warnings[0].find(std::string(" for ") + names[k] + " is outside 1 to 254"),
                std::string::npos)
                << got.warnings[0];
        }
    }
}

TEST_F(SettingsFile, SoundIsOnForEveryValueButZeroAndTheReservedFieldIsKept) {
    // Stored files hold -1 and 1 for on: no value of these two fields is refused.
    for (const int v : {-32768, -1, 0, 1, 5, 32767}) {
        SettingsData d = sample();
        d.settings[setting::SoundOn] = static_cast<std::int16_t>(v);
        d.settings[setting::Reserved] = static_cast<std::int16_t>(-v);
        put(file_of(d));
        const auto got = context::read_settings(path_);
        EXPECT_TRUE(got.warnings.empty()) << v;
        EXPECT_EQ(got.data, d) << v;
    }
}

TEST_F(SettingsFile, WhatIsNotARegularFileGivesTheDefaultsWithALineNamingIt) {
    for (const auto& odd : testsupport::OddFiles) {
        SCOPED_TRACE(odd.what);
        testsupport::make_odd_file(path_, odd.kind);
        const auto got =
            testsupport::read_without_waiting(path_, [&] { return context::read_settings(path_); });
        EXPECT_EQ(got.data, context::default_settings());
        ASSERT_EQ(got.warnings.size(), 1u);
        EXPECT_NE(got.warnings[0].find(path_), std::string::npos) << got.warnings[0];
        EXPECT_NE(got.warnings[0].find(odd.reason), std::string::npos) << got.warnings[0];
    }
}

TEST(BattleSettings, TheBattlePlaysByTheRecordsValues) {
    struct Case {
        Record settings;
        bool sound;
        int players;
    };
    // sound, tick, highest level, two players, enemy slots, quota, intro, difficulty, ...
    const Case cases[] = {
        {{-1, 30, 7, 0, 3, 20, 1500, 2, 9, 0}, true, 1},
        {{0, 25, 1, 1, 4, 35, 900, 3, 9, 0}, false, 2},
        {{5, 25, 12, 1, 1, 1, 900, 1, 9, 0}, true, 2},
    };
    for (const Case& c : cases) {
        platform::FakeClock clock;
        platform::Pcg32Random random(1);
        engine::SilentScreen screen;
        engine::Battle battle(clock, random, screen);
        context::apply_settings(c.settings, battle);
        EXPECT_EQ(battle.sound_on(), c.sound);
        EXPECT_EQ(battle.world().highest_level, c.settings[setting::HighestLevel]);
        EXPECT_EQ(context::players_of(battle), c.players);
        EXPECT_EQ(battle.lowest_player_slot(), 1 - c.players);
        EXPECT_EQ(battle.enemy_slots(), c.settings[setting::EnemySlots]);
        EXPECT_EQ(battle.quota(), c.settings[setting::EnemiesPerLevel]);
        EXPECT_EQ(battle.difficulty(), c.settings[setting::Difficulty]);
        // The menu's count of players goes back and forth the same way.
        for (int players : {1, 2}) {
            context::set_players(battle, players);
            EXPECT_EQ(context::players_of(battle), players);
        }
    }
}
