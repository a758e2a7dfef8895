#include "context/display_settings.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

#include "context/setting_lines.h"
#include "platform/core/files.h"
#include "platform/core/printable.h"

namespace context {

namespace {

using platform::ui::ScaleMode;

std::string range(const char* what, int lowest, int highest) {
    return std::string(what) + " from " + std::to_string(lowest) + " to " + std::to_string(highest);
}

std::optional<bool> yes_or_no(std::string_view v) {
    if (v == "yes" || v == "true" || v == "1") return true;
    if (v == "no" || v == "false" || v == "0") return false;
    return std::nullopt;
}

std::optional<ScaleMode> scale_mode(std::string_view v) {
    if (v == "sharp") return ScaleMode::Sharp;
    if (v == "smooth") return ScaleMode::Smooth;
    return std::nullopt;
}

}  // namespace

DisplaySettingsLoad parse_display_settings(std::string_view text, const std::string& file) {
    DisplaySettingsLoad out;
    DisplaySettings& s = out.settings;
    std::optional<int> x, y;
    bool bad_place = false;
    read_setting_lines(
        text, file, out.warnings, [&](const SettingLine& line, const SettingWarning& warn) {
            const std::string_view name = line.name, value = line.value;
            auto bad = [&](const std::string& kind, const std::string& kept) {
                warn(platform::printable(name) + " \"" + platform::printable(value) + "\" is not " +
                     kind + "; " + kept + " is used");
            };
            // A value read, or the warning that its default is kept.
            auto take = [&](const auto& read, auto& into, const std::string& kind,
                            const std::string& kept) {
                if (read)
                    into = *read;
                else
                    bad(kind, kept);
            };
            if (name == "scale") {
                take(scale_mode(value), s.scale, "sharp or smooth", "sharp");
            } else if (name == "full_screen") {
                take(yes_or_no(value), s.full_screen, "yes or no", "no");
            } else if (name == "width") {
                take(whole_number(value, MinWindowWidth, MaxWindowSide), s.width,
                     range("a width", MinWindowWidth, MaxWindowSide),
                     std::to_string(platform::ui::LogicalWidth));
            } else if (name == "height") {
                take(whole_number(value, MinWindowHeight, MaxWindowSide), s.height,
                     range("a height", MinWindowHeight, MaxWindowSide),
                     std::to_string(platform::ui::LogicalHeight));
            } else if (name == "x" || name == "y") {
                auto n = whole_number(value, -MaxWindowOffset, MaxWindowOffset);
                if (!n) {
                    bad("a place on the screen", "the middle of the screen");
                    bad_place = true;
                }
                (name == "x" ? x : y) = n;
            } else {
                warn("there is no setting \"" + platform::printable(name) + "\"; it is left out");
            }
        });
    if (x && y && !bad_place) {
        s.placed = true;
        s.x = *x;
        s.y = *y;
    } else if ((x || y) && !bad_place) {
        out.warnings.push_back(file + ": the window's place needs both x and y; it opens in " +
                               "the middle of the screen");
    }
    return out;
}

DisplaySettingsLoad read_display_settings(const std::string& path) {
    // Nothing at all there: the first run. A folder, a named pipe or a link to nowhere in its
    // place is something, and is told.
    DisplaySettingsLoad out;
    if (const auto text =
            read_settings_text(path, out.warnings, "the window opens as it does the first time"))
        out = parse_display_settings(*text, path);
    return out;
}

std::string format_display_settings(const DisplaySettings& s) {
    std::string out =
        "# Bulwark's window, written when the game closes.\n"
        "# scale: sharp (the picture at a whole-number size, black bars round it) or smooth\n"
        "# (as large as the window allows, softened where two pixels meet).\n";
    out += std::string("scale = ") + (s.scale == ScaleMode::Smooth ? "smooth" : "sharp") + "\n";
    out += std::string("full_screen = ") + (s.full_screen ? "yes" : "no") + "\n";
    out += "width = " + std::to_string(s.width) + "\n";
    out += "height = " + std::to_string(s.height) + "\n";
    if (s.placed) {
        out += "x = " + std::to_string(s.x) + "\n";
        out += "y = " + std::to_string(s.y) + "\n";
    }
    return out;
}

bool write_display_settings(const std::string& path, const DisplaySettings& s, std::string* error) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    if (std::string why; !folder.empty() && !platform::files::make_folder(folder, &why)) {
        if (error != nullptr) *error = "cannot make " + folder + ": " + why;
        return false;
    }
    const std::string text = format_display_settings(s);
    return platform::files::write_atomic(path, platform::Bytes(text.begin(), text.end()), error);
}

DisplaySettings fit_to_screen(DisplaySettings s, int screen_w, int screen_h) {
    if (screen_w <= 0 || screen_h <= 0) return s;
    s.width = std::clamp(s.width, std::min(MinWindowWidth, screen_w), screen_w);
    s.height = std::clamp(s.height, std::min(MinWindowHeight, screen_h), screen_h);
    if (s.placed) {
        constexpr int TopEdge = 32;  // the title bar must stay on the screen to be taken hold of
        constexpr int Width = 64;
        const int shown_w = std::min(s.x + s.width, screen_w) - std::max(s.x, 0);
        if (s.y < 0 || s.y > screen_h - TopEdge || shown_w < Width) s.placed = false;
    }
    if (!s.placed) s.x = s.y = 0;
    return s;
}

}  // namespace context
