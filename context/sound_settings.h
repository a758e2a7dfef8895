#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "context/paths.h"
#include "platform/core/sound.h"

namespace context {

// How loud the player wants the game, kept in a small text file of its own beside the shop
// keys (Sound.ini), so that the settings file keeps its layout.
std::string sound_settings_file(const Paths& paths);

// The most of the file read: it is a few lines.
inline constexpr std::size_t MaxSoundSettingsBytes = std::size_t{64} << 10;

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
// Reads the file; a missing file gives the defaults without a warning.
SoundSettingsLoad read_sound_settings(const std::string& path);

// The text of the file for `levels`, which parse_sound_settings reads back as `levels`.
std::string format_sound_settings(const platform::SoundLevels& levels);
// Writes the file whole or not at all; false with `error` set when it cannot.
bool write_sound_settings(const std::string& path, const platform::SoundLevels& levels,
                          std::string* error = nullptr);

}  // namespace context
