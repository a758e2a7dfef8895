#include "context/high_scores.h"

#include <algorithm>
#include <limits>

#include "context/setting_lines.h"
#include "platform/core/files.h"
#include "platform/core/utf8.h"

namespace context {

namespace {

constexpr const char* Names[DifficultyCount] = {"Easy", "Medium", "Hard"};
constexpr const char* Heading = "# Bulwark high scores: difficulty, points, level reached, name";
// A level number a score line can hold: the level set has at most 51.
constexpr int HighestLevel = 51;

const std::vector<HighScore> NoTable;

bool valid(int difficulty) {
    return difficulty >= 1 && difficulty <= DifficultyCount;
}

// The next field of `line` from `at`, up to a space or a tab; `at` moves past it and the
// blanks after it.
std::string_view field(std::string_view line, std::size_t& at) {
    const std::size_t start = at;
    while (at < line.size() && line[at] != ' ' && line[at] != '\t') ++at;
    const std::string_view f = line.substr(start, at - start);
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    return f;
}

}  // namespace

int GameScore::points() const {
    long long total = 0;
    for (const auto& [level, destroyed] : levels)
        total += static_cast<long long>(PointsPerEnemyAndLevel) * std::max(level, 0) *
                 std::max(destroyed, 0);
    total += static_cast<long long>(PointsPerLevelReached) * std::max(level_reached(), 0);
    return static_cast<int>(std::min<long long>(total, std::numeric_limits<int>::max()));
}

const char* difficulty_name(int difficulty) {
    return valid(difficulty) ? Names[difficulty - 1] : "";
}

std::string clean_name(std::string_view name) {
    // A control character becomes a space, and a byte that begins no character (a damaged
    // file's) a '?': a run of such bytes counted as one letter, so that a name could be
    // kilobytes long.
    std::string s;
    for (std::size_t i = 0; i < name.size();) {
        const std::size_t len = platform::utf8::well_formed_length(name, i);
        const auto b = static_cast<unsigned char>(name[i]);
        if (len == 0)
            s += '?';
        else if (b < 0x20 || b == 0x7f)
            s += ' ';
        else
            s.append(name.substr(i, len));
        i += std::max<std::size_t>(len, 1);
    }
    const std::size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    s = s.substr(first, s.find_last_not_of(' ') - first + 1);
    std::size_t end = 0;
    for (std::size_t n = 0; n < MaxNameChars && end < s.size(); ++n)
        end = platform::utf8::next(s, end);
    s.resize(end);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

const std::vector<HighScore>& HighScoreTables::of(int difficulty) const {
    return valid(difficulty) ? tables_[static_cast<std::size_t>(difficulty - 1)] : NoTable;
}

std::optional<std::size_t> HighScoreTables::place_for(int difficulty, int points) const {
    if (!valid(difficulty) || points <= 0) return std::nullopt;
    const std::vector<HighScore>& t = of(difficulty);
    const auto at = std::find_if(t.begin(), t.end(),
                                 [points](const HighScore& h) { return h.points < points; });
    const auto place = static_cast<std::size_t>(at - t.begin());
    if (place >= HighScoreRows) return std::nullopt;
    return place;
}

std::optional<std::size_t> HighScoreTables::insert(int difficulty, HighScore entry) {
    const std::optional<std::size_t> place = place_for(difficulty, entry.points);
    if (!place) return std::nullopt;
    entry.name = clean_name(entry.name);
    std::vector<HighScore>& t = tables_[static_cast<std::size_t>(difficulty - 1)];
    t.insert(t.begin() + static_cast<std::ptrdiff_t>(*place), std::move(entry));
    if (t.size() > HighScoreRows) t.resize(HighScoreRows);
    return place;
}

std::string encode_high_scores(const HighScoreTables& tables) {
    std::string out = std::string(Heading) + "\n";
    for (int d = 1; d <= DifficultyCount; ++d)
        for (const HighScore& h : tables.of(d))
            out += std::string(Names[d - 1]) + " " + std::to_string(h.points) + " " +
                   std::to_string(h.level) + " " + h.name + "\n";
    return out;
}

HighScoresLoad decode_high_scores(std::string_view text, const std::string& path) {
    HighScoresLoad out;
    std::size_t line_no = 0;
    std::size_t at = 0;
    WrongLines wrong;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++line_no;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.find_first_not_of(" \t") == std::string_view::npos || line.front() == '#')
            continue;
        std::size_t pos = 0;
        const std::string_view difficulty = field(line, pos);
        const std::string_view points = field(line, pos);
        const std::string_view level = field(line, pos);
        const std::string name = clean_name(line.substr(pos));
        int d = 0;
        for (int i = 0; i < DifficultyCount; ++i)
            if (difficulty == Names[i]) d = i + 1;
        const std::optional<int> p = whole_number(points, 1, std::numeric_limits<int>::max());
        const std::optional<int> l = whole_number(level, 0, HighestLevel);
        if (d == 0 || !p || !l || name.empty()) {
            if (wrong.count_one())
                out.warnings.push_back(
                    "high scores: " + path + ": line " + std::to_string(line_no) +
                    " is not a score (difficulty, points, level, name); it is left out");
            continue;
        }
        // Best first whatever order the lines are in; beyond ten the lowest drop out.
        out.tables.insert(d, {name, *p, *l});
    }
    wrong.count_the_rest(out.warnings, "high scores: " + path + ": ");
    return out;
}

HighScoresLoad read_high_scores(const std::string& path) {
    if (nothing_at(path)) return {};
    bool cut = false;
    std::string error;
    // The game writes a few hundred bytes; of a longer file the whole lines up to the cap count.
    const auto bytes =
        platform::files::read_head(path, platform::files::MaxSmallFileBytes, &cut, &error);
    if (!bytes) {
        HighScoresLoad out;
        out.warnings.push_back("high scores: " + error + "; the tables start empty");
        return out;
    }
    std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    // Of a file cut short only its whole lines are read.
    if (cut) text = text.substr(0, text.rfind('\n') + 1);
    HighScoresLoad out = decode_high_scores(text, path);
    if (cut)
        out.warnings.push_back("high scores: " + path + " is longer than " +
                               std::to_string(platform::files::MaxSmallFileBytes / 1024) +
                               " KB; only its start is read");
    return out;
}

bool write_high_scores(const std::string& path, const HighScoreTables& tables, std::string* error) {
    const std::string text = encode_high_scores(tables);
    return platform::files::write_atomic(path, platform::Bytes(text.begin(), text.end()), error);
}

}  // namespace context
