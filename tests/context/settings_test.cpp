#include <gtest/gtest.h>

#include <algorithm>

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
        d.keys = {37, 39, 38, 40, 32, 65, 68, 87, 83, 16};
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
    EXPECT_EQ(b[24], 38);                               // player 1 up at offset 24
    EXPECT_EQ(b[38], 16);                               // player 2 shoot at offset 38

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

TEST_F(SettingsFile, WritingRecordOneLeavesTheKeyTableAndKeepsTheReservedField) {
    SettingsData d = sample();
    put(file_of(d));
    Record s = context::read_settings(path_).data.settings;
    s[setting::HighestLevel] = 4;
    ASSERT_TRUE(context::write_settings_record(path_, s));
    SettingsData expected = d;
    expected.settings[setting::HighestLevel] = 4;
    EXPECT_EQ(bytes(), file_of(expected));
    EXPECT_EQ(platform::files::get_i16(bytes(), 18), -1234);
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
