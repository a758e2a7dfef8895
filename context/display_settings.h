#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/geometry.h"

namespace context {

// How the player left the window, kept from one run to the next in a text file of its own
// (Paths::display_settings_file).
struct DisplaySettings {
    platform::ui::ScaleMode scale = platform::ui::ScaleMode::Sharp;
    bool full_screen = false;
    // The window's size when not full screen, in screen pixels.
    int width = platform::ui::LogicalWidth;
    int height = platform::ui::LogicalHeight;
    // Where its top-left corner stood on the screen; in the middle when not placed.
    bool placed = false;
    int x = 0;
    int y = 0;

    bool operator==(const DisplaySettings&) const = default;
};

// The smallest window, and the largest size and farthest place taken from the file.
inline constexpr int MinWindowWidth = platform::ui::LogicalWidth / 4;
inline constexpr int MinWindowHeight = platform::ui::LogicalHeight / 4;
inline constexpr int MaxWindowSide = 16384;
inline constexpr int MaxWindowOffset = 100000;

struct DisplaySettingsLoad {
    DisplaySettings settings;
    // One line for each line of the file that was not understood or held a value out of
    // range; each such setting keeps its default.
    std::vector<std::string> warnings;
};

// The file's text: a line "name = value" for each setting, in any order, blank lines and
// lines starting with '#' left out. The names: scale (sharp or smooth), full_screen (yes or
// no), width and height (whole numbers from the smallest window to 16384), x and y (whole
// numbers within 100000 of the screen's corner; both or neither). Another name, a line
// without '=' or a value not of its kind is named in a warning (with `file` and the line's
// number) and that setting keeps its default.
DisplaySettingsLoad parse_display_settings(std::string_view text, const std::string& file);
// Reads the file. Nothing at `path` gives the defaults without a warning; what cannot be read
// (a folder, a named pipe, a link to nowhere, a file over files::MaxSmallFileBytes) gives
// them with a line naming the file and why. A warning quotes the file's text cut short and
// escaped (platform::printable); past ten lines not understood the rest are counted.
DisplaySettingsLoad read_display_settings(const std::string& path);

// The text of the file for `s`, which parse_display_settings reads back as `s`.
std::string format_display_settings(const DisplaySettings& s);
// Writes the file, making its folder first; false with `error` set when it cannot.
bool write_display_settings(const std::string& path, const DisplaySettings& s,
                            std::string* error = nullptr);

// The settings for a screen of `screen_w` x `screen_h` pixels: the window no larger than the
// screen, and its place forgotten (so it opens in the middle) when its top edge would not be
// on the screen or less than 64 pixels of its width would (another screen, say, or a
// smaller one). A screen of no size changes nothing.
DisplaySettings fit_to_screen(DisplaySettings s, int screen_w, int screen_h);

}  // namespace context
