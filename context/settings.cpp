#include "context/settings.h"

#include <algorithm>
#include <filesystem>

#include "engine/level_record.h"
#include "platform/core/keycodes.h"

namespace context {

namespace {
constexpr std::size_t kRecordBytes = 20;
constexpr std::size_t kFieldsPerRecord = 10;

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

const SettingRange* range_of(int index) {
    for (const SettingRange& r : setting_ranges())
        if (r.index == index) return &r;
    return nullptr;
}

// Field `i` of the file, 0 to 19: the settings' ten, then the keys'.
std::int16_t& field(SettingsData& d, std::size_t i) {
    return i < kFieldsPerRecord ? d.settings[i] : d.keys[i - kFieldsPerRecord];
}
std::int16_t field(const SettingsData& d, std::size_t i) {
    return i < kFieldsPerRecord ? d.settings[i] : d.keys[i - kFieldsPerRecord];
}

// What the game makes of the value `stored` in field `i`: the value itself when the game can
// use it, else the field's default.
std::int16_t taken_as(std::size_t i, std::int16_t stored) {
    if (i >= kFieldsPerRecord) {
        return is_key_code(stored) ? stored : default_settings().keys[i - kFieldsPerRecord];
    }
    const SettingRange* r = range_of(static_cast<int>(i));
    if (r == nullptr || (stored >= r->lowest && stored <= r->highest)) return stored;
    return default_settings().settings[i];
}

// Whether the game's value of field `i` is what it read from `stored`, so that the field is
// unchanged and keeps its bytes. The highest level the game plays from is also held to the
// level count written beside it.
bool reads_as(const SettingsData& game, std::size_t i, std::int16_t stored) {
    const std::int16_t value = field(game, i);
    // Sound is on for every value but 0: the -1 the game writes for on means the stored 1.
    if (i == setting::SoundOn) return (value != 0) == (stored != 0);
    const std::int16_t taken = taken_as(i, stored);
    if (value == taken) return true;
    return i == setting::HighestLevel &&
           value == std::min(taken, game.settings[setting::LevelCount]);
}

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

    std::string error;
    // Only the two records are read, however long the file.
    const auto bytes = platform::files::read_head(path, 2 * kRecordBytes, nullptr, &error);
    if (!bytes) {
        out.warnings.push_back("settings: " + error + "; using the default settings");
        return out;
    }
    const std::size_t fields = bytes->size() / 2;
    if (fields < 2 * kFieldsPerRecord) {
        out.warnings.push_back("settings: " + path + " holds " + std::to_string(bytes->size()) +
                               " of 40 bytes; the missing fields use their defaults");
    }
    for (std::size_t i = 0; i < 2 * kFieldsPerRecord && i < fields; ++i) {
        const std::int16_t stored = platform::files::get_i16(*bytes, 2 * i);
        const std::int16_t taken = taken_as(i, stored);
        field(out.data, i) = taken;
        if (taken == stored) continue;
        if (i >= kFieldsPerRecord) {
            const int k = static_cast<int>(i - kFieldsPerRecord);
            out.warnings.push_back(
                "settings: key code " + std::to_string(stored) + " for " + binding_name(k) +
                " is outside " + std::to_string(LowestKeyCode) + " to " +
                std::to_string(HighestKeyCode) + "; using " + std::to_string(taken));
            continue;
        }
        const SettingRange& r = *range_of(static_cast<int>(i));
        out.warnings.push_back("settings: " + std::string(kSettingNames[i]) + " " +
                               std::to_string(stored) + " is outside " + std::to_string(r.lowest) +
                               " to " + std::to_string(r.highest) + r.unit + "; using " +
                               std::to_string(taken));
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

bool write_settings_and_keys(const std::string& path, const SettingsData& data,
                             std::string* error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status at_path = fs::symlink_status(path, ec);
    const bool link = fs::is_symlink(at_path);
    // What the file holds now: a regular file's bytes, or those of the regular file a link
    // points to. A link to nowhere holds nothing; a regular file that cannot be read stops the
    // save, so that nothing in it is lost.
    platform::Bytes old;
    int permissions = platform::files::KeepPermissions;
    if (fs::exists(at_path)) {
        std::string why;
        if (auto bytes = platform::files::read_all(path, &why)) {
            old = std::move(*bytes);
            const fs::perms own = fs::status(path, ec).permissions();
            if (link && !ec && own != fs::perms::unknown)
                permissions = static_cast<int>(own & fs::perms::all);
        } else if (!link && fs::is_regular_file(at_path)) {
            if (error != nullptr) *error = why;
            return false;
        }
    }
    platform::Bytes file = encode_settings_file(data);
    const std::size_t kept_fields = std::min(old.size() / 2, 2 * kFieldsPerRecord);
    for (std::size_t i = 0; i < kept_fields; ++i) {
        if (!reads_as(data, i, platform::files::get_i16(old, 2 * i))) continue;
        file[2 * i] = old[2 * i];
        file[2 * i + 1] = old[2 * i + 1];
    }
    if (old.size() > file.size()) file.insert(file.end(), old.begin() + file.size(), old.end());
    return platform::files::write_atomic(path, file, error, permissions);
}

}  // namespace context
