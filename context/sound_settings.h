#pragma once
#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "context/paths.h"
#include "platform/core/sound.h"

namespace context {

// How loud the player wants the game, kept in a small text file of its own beside the shop
// keys (Sound.ini), so that the settings file keeps its layout.
std::string sound_settings_file(const Paths& paths);

struct SoundSettingsLoad {
    platform::SoundLevels levels;
    // One line for each line of the file that was not understood or held a value out of
    // range (that setting keeps its default), or one for a file that could not be read at
    // all (every setting keeps its default).
    std::vector<std::string> warnings;
};

// The file's text: a line "name = value" for each setting, in any order, blank lines and
// lines starting with '#' left out. master, effects and music take whole numbers from 0 to
// 100, muted yes or no. Another name, a line without '=' or a value not of its kind is named
// in a warning (with `file` and the line's number).
SoundSettingsLoad parse_sound_settings(std::string_view text, const std::string& file);
// Reads the file, at most files::MaxSmallFileBytes of it; a missing file gives the defaults
// without a warning.
SoundSettingsLoad read_sound_settings(const std::string& path);

// The text of the file for `levels`, which parse_sound_settings reads back as `levels`.
std::string format_sound_settings(const platform::SoundLevels& levels);
// Writes the file whole or not at all; false with `error` set when it cannot.
bool write_sound_settings(const std::string& path, const platform::SoundLevels& levels,
                          std::string* error = nullptr);

// The player's levels read from their file and given to the game's sound; what was wrong with
// the file is said on `log`.
void apply_sound_settings(platform::SoundPlayer& sound, const std::string& path, std::ostream& log);
// The levels given to the game's sound and kept in the file for the next run. A file that
// cannot be written is said on `log` (the levels apply all the same); false then.
bool keep_sound_levels(platform::SoundPlayer& sound, const std::string& path,
                       const platform::SoundLevels& levels, std::ostream& log);
// The key that mutes the game and brings its sound back, on the menu and in a game (unless a
// player's key is M: the tank's key comes first).
inline constexpr int MuteKey = 'M';

// M: the game's sound muted, or back at its levels, and kept. True when it is muted now.
bool toggle_mute(platform::SoundPlayer& sound, const std::string& path, std::ostream& log);

}  // namespace context
