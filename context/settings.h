#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/files.h"

namespace context {

// The settings file: two 20-byte records of ten little-endian 16-bit fields each.
// Record 1 holds the settings, record 2 the ten key bindings (virtual-key codes).
namespace setting {
constexpr int SoundOn = 0;          // 0 off, anything else on; written as -1 or 0
constexpr int TickMs = 1;           // game tick interval
constexpr int HighestLevel = 2;     // highest level reached
constexpr int TwoPlayers = 3;       // 0 one player, 1 two players
constexpr int EnemySlots = 4;       // enemies on the field at once, 1..4
constexpr int EnemiesPerLevel = 5;  // a level's enemy quota
constexpr int IntroMs = 6;          // how long the level intro shows
constexpr int Difficulty = 7;       // 1 easy, 2 medium, 3 hard
constexpr int LevelCount = 8;       // levels found at start-up (written, never read)
constexpr int Reserved = 9;         // kept as read
}  // namespace setting

// Order of the key table.
namespace key {
constexpr int P1Left = 0, P1Right = 1, P1Up = 2, P1Down = 3, P1Fire = 4;
constexpr int P2Left = 5, P2Right = 6, P2Up = 7, P2Down = 8, P2Fire = 9;
}  // namespace key

// "player 1 left", "player 2 shoot": how a message names slot `slot` (in key::) of the key
// table.
std::string binding_name(int slot);

// The key codes the settings file and the shop keys' file keep for a key.
inline constexpr int LowestKeyCode = 1;
inline constexpr int HighestKeyCode = 254;
constexpr bool is_key_code(int code) {
    return code >= LowestKeyCode && code <= HighestKeyCode;
}

using Record = std::array<std::int16_t, 10>;

struct SettingsData {
    Record settings{};
    Record keys{};
    bool operator==(const SettingsData&) const = default;
};

// The values the game ships with; also what replaces a missing or unusable field.
SettingsData default_settings();

struct SettingsLoad {
    SettingsData data;
    // One line per field that was missing or out of range and got its default.
    std::vector<std::string> warnings;
};

// The values of a setting that the game can use, both ends included.
struct SettingRange {
    int index;  // in setting::
    int lowest;
    int highest;
    const char* unit;  // " ms" or ""
};
// Every setting that has a range; sound (any value) and the reserved field have none.
const std::vector<SettingRange>& setting_ranges();

// Reads both records. A missing or short file gives the defaults for what is missing; a
// setting outside its range (setting_ranges()) and a key code is_key_code refuses are taken
// as their defaults (the file keeps them: see write_settings_and_keys). Each such case adds a
// warning naming the field. Bytes after the two records are not read.
SettingsLoad read_settings(const std::string& path);

// The 20 bytes of one record.
platform::Bytes encode_record(const Record& r);
// The 40 bytes of the whole file: the settings' record, then the keys'.
platform::Bytes encode_settings_file(const SettingsData& data);

// Saves the game's values over the file, whole: both records, the keys as the game holds
// them. A field whose value is what the game read from the file (a value it replaced on
// reading, and never changed since, included) keeps the file's bytes, so a save changes only
// what the game changed. A longer file keeps its tail; a missing or short one gets the rest
// of the game's values. A symbolic link is replaced by a file of its own holding what the
// file it points to held, with the change. Atomic: a failed write leaves the old file whole.
// False with `error` set on failure.
bool write_settings_and_keys(const std::string& path, const SettingsData& data,
                             std::string* error = nullptr);

}  // namespace context
