#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace context {

// One "name = value" line of a small settings file, both without the blanks round them.
struct SettingLine {
    std::string_view name;
    std::string_view value;
    int number = 0;  // from 1
};

// Says what is wrong with a line; the file's name and the line's number are put before it.
using SettingWarning = std::function<void(const std::string& what)>;

// The lines of a damaged file named one by one; the rest are counted in one line.
inline constexpr int MaxLinesNamed = 10;

// Keeps a damaged file's warnings short: of the lines that are wrong the first
// MaxLinesNamed are named, and one line at the end counts the rest.
class WrongLines {
  public:
    // One more line is wrong; true while it is among those to be named.
    bool count_one() { return ++count_ <= MaxLinesNamed; }
    // Adds "`before`N more lines are not understood and are left out" when any were not
    // named.
    void count_the_rest(std::vector<std::string>& warnings, const std::string& before) const;

  private:
    int count_ = 0;
};

// Goes through the lines of `text`, leaving out blank lines and lines starting with '#'. A
// line without '=' is named in `warnings` and left out; `take` is given every other line,
// with a way to add a warning about it. A damaged file can be all lines not understood: the
// first MaxLinesNamed are named, and one more warning counts the rest.
void read_setting_lines(std::string_view text, const std::string& file,
                        std::vector<std::string>& warnings,
                        const std::function<void(const SettingLine&, const SettingWarning&)>& take);

// `v` read as a whole decimal number from `lowest` to `highest`; nullopt for anything else
// (a sign alone, a trailing character, a value out of range).
std::optional<int> whole_number(std::string_view v, int lowest, int highest);

// `s` without the spaces, tabs and carriage returns at either end.
std::string_view without_blanks(std::string_view s);

// Nothing at all is at `path`, not even a link to nowhere: a settings file not written yet.
bool nothing_at(const std::string& path);

// The whole text of a small settings file, at most files::MaxSmallFileBytes. nullopt when
// there is nothing at `path` (the first run: no word) or when it cannot be read (a folder, a
// named pipe, a file over the cap: one warning, the reason and then `kept`, what the game
// does instead).
std::optional<std::string> read_settings_text(const std::string& path,
                                              std::vector<std::string>& warnings,
                                              const std::string& kept);

}  // namespace context
