#include "context/settings.h"

#include "engine/level_record.h"
#include "platform/core/keycodes.h"

namespace context {

namespace {
constexpr std::size_t kRecordBytes = 20;

const char* const kSettingNames[10] = {"sound",
                                       "game tick interval",
                                       "highest level reached",
                                       "two players",
                                       "enemy slots",
                                       "enemies per level",
                                       "level intro time",
                                       "difficulty",
                                       "level count",
                                       "reserved"};

}  // namespace

std::string binding_name(int slot) {
    static const char* const moves[5] = {"left", "right", "up", "down", "shoot"};
    return "player " + std::to_string(slot / 5 + 1) + " " + moves[slot % 5];
}

SettingsData default_settings() {
    namespace vk = platform::vk;
    SettingsData d;
    d.settings[setting::SoundOn] = -1;
    d.settings[setting::TickMs] = 30;
    d.settings[setting::HighestLevel] = 1;
    d.settings[setting::TwoPlayers] = 0;
    d.settings[setting::EnemySlots] = 4;
    d.settings[setting::EnemiesPerLevel] = 20;
    d.settings[setting::IntroMs] = 1500;
    d.settings[setting::Difficulty] = 2;
    d.settings[setting::LevelCount] = 0;
    d.settings[setting::Reserved] = 0;
    // Player 1 on the arrows and Space, player 2 on A/D/W/S and Shift: both fit on one
    // keyboard at once, and neither uses P, which pauses.
    d.keys = {vk::Left,        vk::Right,       vk::Up,          vk::Down,        vk::Space,
              vk::letter('A'), vk::letter('D'), vk::letter('W'), vk::letter('S'), vk::Shift};
    return d;
}

const std::vector<SettingRange>& setting_ranges() {
    // Sound has no range: 0 is off and every other value on, as stored files have it. The
    // reserved field is carried through as read.
    static const std::vector<SettingRange> ranges = {
        // A tick under 5 ms is faster than a frame can be drawn; over a second the game
        // stands still.
        {setting::TickMs, 5, 1000, " ms"},
        // Below 1 every level is locked; start-up holds it to the levels found.
        {setting::HighestLevel, 1, engine::LevelRecord::MaxLevels, ""},
        {setting::TwoPlayers, 0, 1, ""},
        {setting::EnemySlots, 1, 4, ""},
        // A quota below 1 never ends a level.
        {setting::EnemiesPerLevel, 1, 999, ""},
        // A timer of 0 ms never ticks: the intro would never end.
        {setting::IntroMs, 1, 10000, " ms"},
        {setting::Difficulty, 1, 3, ""},
        {setting::LevelCount, 0, engine::LevelRecord::MaxLevels, ""},
    };
    return ranges;
}

SettingsLoad read_settings(const std::string& path) {
    SettingsLoad out;
    out.data = default_settings();
    const SettingsData defaults = out.data;

    std::string error;
    // Only the two records are read, however long the file.
    const auto bytes = platform::files::read_head(path, 2 * kRecordBytes, nullptr, &error);
    if (!bytes) {
        out.warnings.push_back("settings: " + error + "; using the default settings");
        return out;
    }
    const std::size_t fields = bytes->size() / 2;
    if (fields < 20) {
        out.warnings.push_back("settings: " + path + " holds " + std::to_string(bytes->size()) +
                               " of 40 bytes; the missing fields use their defaults");
    }
    for (std::size_t i = 0; i < 20 && i < fields; ++i) {
        const std::int16_t v = platform::files::get_i16(*bytes, 2 * i);
        (i < 10 ? out.data.settings[i] : out.data.keys[i - 10]) = v;
    }

    auto& s = out.data.settings;
    for (const SettingRange& r : setting_ranges()) {
        const int v = s[r.index];
        if (v >= r.lowest && v <= r.highest) continue;
        out.warnings.push_back("settings: " + std::string(kSettingNames[r.index]) + " " +
                               std::to_string(v) + " is outside " + std::to_string(r.lowest) +
                               " to " + std::to_string(r.highest) + r.unit + "; using " +
                               std::to_string(defaults.settings[r.index]));
        s[r.index] = defaults.settings[r.index];
    }
    for (int k = 0; k < 10; ++k) {
        const int code = out.data.keys[k];
        if (!is_key_code(code)) {
            out.warnings.push_back(
                "settings: key code " + std::to_string(code) + " for " + binding_name(k) +
                " is outside " + std::to_string(LowestKeyCode) + " to " +
                std::to_string(HighestKeyCode) + "; using " + std::to_string(defaults.keys[k]));
            out.data.keys[k] = defaults.keys[k];
        }
    }
    return out;
}

platform::Bytes encode_record(const Record& r) {
    platform::Bytes b(kRecordBytes);
    for (std::size_t i = 0; i < r.size(); ++i) platform::files::put_i16(b, 2 * i, r[i]);
    return b;
}

platform::Bytes encode_settings_file(const SettingsData& data) {
    platform::Bytes b = encode_record(data.settings);
    const platform::Bytes k = encode_record(data.keys);
    b.insert(b.end(), k.begin(), k.end());
    return b;
}

bool write_settings_record(const std::string& path, const Record& settings, std::string* error) {
    return platform::files::write_record(path, 1, encode_record(settings), error);
}

bool write_settings_and_keys(const std::string& path, const SettingsData& data,
                             std::string* error) {
    return platform::files::write_at(path, 0, encode_settings_file(data), error);
}

}  // namespace context
