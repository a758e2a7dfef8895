#include "context/setting_lines.h"

namespace context {

std::string_view without_blanks(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

void read_setting_lines(
    std::string_view text, const std::string& file, std::vector<std::string>& warnings,
    const std::function<void(const SettingLine&, const SettingWarning&)>& take) {
    int number = 0;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = without_blanks(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++number;
        if (line.empty() || line.front() == '#') continue;
        const SettingWarning warn = [&](const std::string& what) {
            warnings.push_back(file + " line " + std::to_string(number) + ": " + what);
        };
        const auto eq = line.find('=');
        if (eq == std::string_view::npos) {
            warn("\"" + std::string(line) + "\" is not \"name = value\"; it is left out");
            continue;
        }
        take({without_blanks(line.substr(0, eq)), without_blanks(line.substr(eq + 1)), number},
             warn);
    }
}

}  // namespace context
