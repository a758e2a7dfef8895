#include "context/setting_lines.h"

#include <charconv>
#include <filesystem>
#include <system_error>

#include "platform/core/files.h"
#include "platform/core/printable.h"

namespace context {

std::string_view without_blanks(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

std::optional<int> whole_number(std::string_view v, int lowest, int highest) {
    int n = 0;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    if (ec != std::errc() || end != v.data() + v.size() || n < lowest || n > highest)
        return std::nullopt;
    return n;
}

void read_setting_lines(
    std::string_view text, const std::string& file, std::vector<std::string>& warnings,
    const std::function<void(const SettingLine&, const SettingWarning&)>& take) {
    int number = 0;
    WrongLines wrong;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = without_blanks(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++number;
        if (line.empty() || line.front() == '#') continue;
        const SettingWarning warn = [&](const std::string& what) {
            if (!wrong.count_one()) return;
            warnings.push_back(file + " line " + std::to_string(number) + ": " + what);
        };
        const auto eq = line.find('=');
        if (eq == std::string_view::npos) {
            warn("\"" + platform::printable(line) + "\" is not \"name = value\"; it is left out");
            continue;
        }
        take({without_blanks(line.substr(0, eq)), without_blanks(line.substr(eq + 1)), number},
             warn);
    }
    wrong.count_the_rest(warnings, file + ": ");
}

void WrongLines::count_the_rest(std::vector<std::string>& warnings,
                                const std::string& before) const {
    if (count_ <= MaxLinesNamed) return;
    warnings.push_back(before + std::to_string(count_ - MaxLinesNamed) +
                       " more lines are not understood and are left out");
}

bool nothing_at(const std::string& path) {
    std::error_code ec;
    return std::filesystem::symlink_status(path, ec).type() ==
           std::filesystem::file_type::not_found;
}

std::optional<std::string> read_settings_text(const std::string& path,
                                              std::vector<std::string>& warnings,
                                              const std::string& kept) {
    // A folder, a named pipe or a link to nowhere in the file's place is something, and is
    // told.
    if (nothing_at(path)) return std::nullopt;
    std::string error;
    const auto bytes = platform::files::read_all(path, &error, platform::files::MaxSmallFileBytes);
    if (!bytes) {
        warnings.push_back(error + "; " + kept);
        return std::nullopt;
    }
    return std::string(bytes->begin(), bytes->end());
}

}  // namespace context
