#include "engine/level_record.h"

#include <algorithm>
#include <array>
#include <vector>

namespace engine {

namespace {
void set_error(std::string* error, const std::string& text) {
    if (error != nullptr) *error = text;
}

// The markers in record order, as a player names them.
constexpr int MarkerCount = 6;
const char* const MarkerNames[MarkerCount] = {"the base",
                                              "player 1's start",
                                              "player 2's start",
                                              "enemy spawn point 1",
                                              "enemy spawn point 2",
                                              "enemy spawn point 3"};

// A square as a player finds it on the field: column and row counted from 1 at the top left.
std::string square(int x, int y) {
    return "column " + std::to_string(x + 1) + ", row " + std::to_string(y + 1);
}

// "a", "a and b", "a, b and c"; with `last` ", and " the last part is a clause of its own.
std::string listed(const std::vector<std::string>& parts, const char* last = " and ") {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out += i + 1 == parts.size() ? last : ", ";
        out += parts[i];
    }
    return out;
}

// The markers of `group` (numbers in record order) in a player's words: "both players'
// starts", "enemy spawn points 1 and 3", "all three enemy spawn points".
std::string marker_group(const std::vector<int>& group) {
    std::vector<int> starts, spawns;
    std::vector<std::string> parts;
    for (int m : group) {
        if (m == 0) parts.emplace_back(MarkerNames[0]);
        if (m == 1 || m == 2) starts.push_back(m);
        if (m >= 3) spawns.push_back(m - 2);
    }
    if (starts.size() == 2)
        parts.emplace_back("both players' starts");
    else if (starts.size() == 1)
        parts.emplace_back(MarkerNames[starts[0]]);
    if (spawns.size() == 3) {
        parts.emplace_back("all three enemy spawn points");
    } else if (spawns.size() == 2) {
        parts.push_back("enemy spawn points " + std::to_string(spawns[0]) + " and " +
                        std::to_string(spawns[1]));
    } else if (spawns.size() == 1) {
        parts.emplace_back(MarkerNames[spawns[0] + 2]);
    }
    return listed(parts);
}

// Markers no level can be played with, in a player's words: no base on the field at all, or
// a tank put where another is (a marker on the base's square, both players' starts on one
// square, a player's start on an enemy spawn point). Empty when the markers are sound. Spawn
// points may share a square: enemies enter there one at a time. The editor makes none of
// these; a damaged file, or one of zeros, does.
std::string marker_problem(const LevelRecord& r) {
    const CellPos marks[MarkerCount] = {r.base,     r.start[0], r.start[1],
                                        r.spawn[0], r.spawn[1], r.spawn[2]};
    std::vector<std::string> problems;
    bool has_base = false;
    for (int x = 0; x < FieldW; ++x)
        for (int y = 0; y < FieldH; ++y) has_base = has_base || r.grid(x, y) == Base;
    if (!has_base) problems.emplace_back("it has no base");
    // Without a base its square is no marker of its own.
    std::array<bool, MarkerCount> told{};
    for (int m = has_base ? 0 : 1; m < MarkerCount; ++m) {
        if (told[static_cast<std::size_t>(m)]) continue;
        std::vector<int> group{m};
        for (int n = m + 1; n < MarkerCount; ++n)
            if (marks[n] == marks[m]) {
                group.push_back(n);
                told[static_cast<std::size_t>(n)] = true;
            }
        // Spawn points alone together are no clash; the base or a start with anything is.
        if (group.size() > 1 && group[0] < 3)
            problems.push_back(marker_group(group) + " are on one square (" +
                               square(marks[m].x, marks[m].y) + ")");
    }
    return listed(problems, ", and ");
}
}  // namespace

LevelRecord LevelRecord::new_map() {
    LevelRecord r;
    for (int x = -1; x <= FieldW; ++x) {
        r.grid(x, -1) = Solid;
        r.grid(x, FieldH) = Solid;
    }
    for (int y = -1; y <= FieldH; ++y) {
        r.grid(-1, y) = Solid;
        r.grid(FieldW, y) = Solid;
    }
    r.base = {12, 20};
    r.grid(12, 20) = Base;
    r.start[0] = {10, 20};
    r.start[1] = {14, 20};
    r.spawn[0] = {0, 0};
    r.spawn[1] = {12, 0};
    r.spawn[2] = {24, 0};
    return r;
}

platform::Bytes LevelRecord::to_bytes() const {
    platform::Bytes out(Size);
    // The grid array is already in file order: column by column from (-1, -1).
    for (std::size_t i = 0; i < GridBytes; ++i) out[i] = static_cast<std::uint8_t>(grid.cells[i]);
    const CellPos marks[6] = {base, start[0], start[1], spawn[0], spawn[1], spawn[2]};
    for (int m = 0; m < 6; ++m) {
        out[GridBytes + 2 * m] = static_cast<std::uint8_t>(marks[m].x);
        out[GridBytes + 2 * m + 1] = static_cast<std::uint8_t>(marks[m].y);
    }
    return out;
}

std::optional<LevelRecord> LevelRecord::from_bytes(const platform::Bytes& bytes,
                                                   const std::string& source, std::string* error) {
    const auto refuse = [&](const std::string& why) -> std::optional<LevelRecord> {
        set_error(error, source + " cannot be used: " + why + ".");
        return std::nullopt;
    };
    if (bytes.size() < Size)
        return refuse("a level takes " + std::to_string(Size) + " bytes and it has " +
                      std::to_string(bytes.size()));
    LevelRecord r;
    for (std::size_t i = 0; i < GridBytes; ++i) {
        if (bytes[i] > 15) {
            const int x = static_cast<int>(i / GridRows) - 1,
                      y = static_cast<int>(i % GridRows) - 1;
            const std::string where =
                Grid::visible(x, y) ? "the square at " + square(x, y) : "the wall round the field";
            return refuse(where + " holds an unknown kind of ground (code " +
                          std::to_string(bytes[i]) + ")");
        }
        r.grid.cells[i] = bytes[i];
    }
    CellPos* marks[MarkerCount] = {&r.base,     &r.start[0], &r.start[1],
                                   &r.spawn[0], &r.spawn[1], &r.spawn[2]};
    for (int m = 0; m < MarkerCount; ++m) {
        const int x = bytes[GridBytes + 2 * m], y = bytes[GridBytes + 2 * m + 1];
        if (!Grid::visible(x, y)) return refuse(std::string(MarkerNames[m]) + " is off the field");
        *marks[m] = {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
    }
    if (const std::string why = marker_problem(r); !why.empty()) return refuse(why);
    return r;
}

int level_count(const std::string& levels_path) {
    const std::int64_t len = platform::files::length(levels_path);
    if (len <= 0) return 0;
    return static_cast<int>(std::min<std::int64_t>(
        len / static_cast<std::int64_t>(LevelRecord::Size), LevelRecord::MaxLevels));
}

std::optional<LevelRecord> read_level(const std::string& levels_path, int level_no,
                                      std::string* error) {
    const int count = level_count(levels_path);
    if (level_no < 1 || level_no > count) {
        set_error(error, platform::files::exists(levels_path)
                             ? levels_path + ": there is no level " + std::to_string(level_no) +
                                   " (the set holds " + std::to_string(count) + ")"
                             : "cannot open " + levels_path + ": no such file");
        return std::nullopt;
    }
    std::string why;
    const auto bytes = platform::files::read_at(
        levels_path,
        static_cast<std::int64_t>(level_no - 1) * static_cast<std::int64_t>(LevelRecord::Size),
        LevelRecord::Size, &why);
    if (!bytes) {
        set_error(error, why);
        return std::nullopt;
    }
    return LevelRecord::from_bytes(*bytes, levels_path + " level " + std::to_string(level_no),
                                   error);
}

std::optional<LevelRecord> read_map(const std::string& map_path, std::string* error) {
    const std::int64_t len = platform::files::length(map_path);
    if (len < 0) {
        set_error(error, "cannot open " + map_path + ": no such file");
        return std::nullopt;
    }
    std::string why;
    const auto bytes = platform::files::read_at(
        map_path, 0, std::min<std::size_t>(static_cast<std::size_t>(len), LevelRecord::Size), &why);
    if (!bytes) {
        set_error(error, why);
        return std::nullopt;
    }
    return LevelRecord::from_bytes(*bytes, map_path, error);
}

bool write_map(const std::string& map_path, const LevelRecord& record, std::string* error) {
    return platform::files::write_at(map_path, 0, record.to_bytes(), error);
}

}  // namespace engine
