#include "context/sound_settings.h"

#include <filesystem>
#include <optional>
#include <ostream>
#include <system_error>

#include "context/setting_lines.h"
#include "platform/core/files.h"
#include "platform/core/printable.h"

namespace context {

namespace {

constexpr const char* Kept = "the sound is as it is the first time";

std::optional<int> level_of(std::string_view v) {
    return whole_number(v, 0, platform::SoundLevels::Highest);
}

}  // namespace

std::string sound_settings_file(const Paths& paths) {
    return (std::filesystem::path(paths.shop_keys_file()).parent_path() / "Sound.ini").string();
}

SoundSettingsLoad parse_sound_settings(std::string_view text, const std::string& file) {
    SoundSettingsLoad out;
    if (text.find('\0') != std::string_view::npos) {
        out.warnings.push_back(file + " is not a text file; " + Kept);
        return out;
    }
    platform::SoundLevels& s = out.levels;
    const platform::SoundLevels usual;
    read_setting_lines(
        text, file, out.warnings, [&](const SettingLine& line, const SettingWarning& warn) {
            const std::string name = platform::printable(line.name);
            const std::string_view value = line.value;
            auto level = [&](int& into, int kept) {
                if (auto n = level_of(value))
                    into = *n;
                else
                    warn(name + " \"" + platform::printable(value) +
                         "\" is not a level from 0 to 100; " + std::to_string(kept) + " is used");
            };
            if (line.name == "master") {
                level(s.master, usual.master);
            } else if (line.name == "effects") {
                level(s.effects, usual.effects);
            } else if (line.name == "music") {
                level(s.music, usual.music);
            } else if (line.name == "muted") {
                if (value == "yes")
                    s.muted = true;
                else if (value == "no")
                    s.muted = false;
                else
                    warn("muted \"" + platform::printable(value) +
                         "\" is not yes or no; no is used");
            } else {
                warn("there is no setting \"" + name + "\"; it is left out");
            }
        });
    return out;
}

SoundSettingsLoad read_sound_settings(const std::string& path) {
    // Nothing there is the first run; anything else in the file's place is said.
    SoundSettingsLoad out;
    if (const auto text = read_settings_text(path, out.warnings, Kept))
        out = parse_sound_settings(*text, path);
    return out;
}

std::string format_sound_settings(const platform::SoundLevels& levels) {
    std::string out =
        "# Bulwark's sound, written when it is changed on the options screen.\n"
        "# master, effects and music: from 0 (silent) to 100; muted: yes or no (M in a game).\n";
    out += "master = " + std::to_string(levels.master) + "\n";
    out += "effects = " + std::to_string(levels.effects) + "\n";
    out += "music = " + std::to_string(levels.music) + "\n";
    out += std::string("muted = ") + (levels.muted ? "yes" : "no") + "\n";
    return out;
}

bool write_sound_settings(const std::string& path, const platform::SoundLevels& levels,
                          std::string* error) {
    const std::string text = format_sound_settings(levels);
    return platform::files::write_atomic(path, platform::Bytes(text.begin(), text.end()), error);
}

void apply_sound_settings(platform::SoundPlayer& sound, const std::string& path,
                          std::ostream& log) {
    const SoundSettingsLoad load = read_sound_settings(path);
    for (const std::string& w : load.warnings) log << w << "\n";
    sound.set_levels(load.levels);
}

bool keep_sound_levels(platform::SoundPlayer& sound, const std::string& path,
                       const platform::SoundLevels& levels, std::ostream& log) {
    sound.set_levels(levels);
    std::string error;
    if (write_sound_settings(path, levels, &error)) return true;
    log << "The sound levels were not saved for the next start: " << error << "\n";
    return false;
}

bool toggle_mute(platform::SoundPlayer& sound, const std::string& path, std::ostream& log) {
    platform::SoundLevels levels = sound.levels();
    levels.muted = !levels.muted;
    keep_sound_levels(sound, path, levels, log);
    return levels.muted;
}

}  // namespace context
