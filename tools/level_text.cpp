#include "tools/level_text.h"

#include <array>
#include <sstream>
#include <vector>

namespace tools {
namespace {

using engine::Cell;
using engine::FieldH;
using engine::FieldW;

struct LegendEntry {
    char ch;
    int code;
};

constexpr std::array<LegendEntry, 10> Terrain{{
    {'.', Cell::Empty},
    {'T', Cell::Cover},
    {'~', Cell::Deep},
    {'#', Cell::Armoured},
    {'b', Cell::Brick},
    {'c', Cell::Brick2},
    {'d', Cell::Brick3},
    {'e', Cell::Brick4},
    {'H', Cell::Base},
    {'R', Cell::BaseRuin},
}};

// Marker characters, in the order of the record's coordinates after the base.
constexpr std::array<char, 5> Markers{'1', '2', 'X', 'Y', 'Z'};
constexpr std::array<const char*, 5> MarkerNames{"player 1 start", "player 2 start",
                                                 "spawn point 1", "spawn point 2", "spawn point 3"};

int terrain_code(char ch) {
    for (const auto& e : Terrain)
        if (e.ch == ch) return e.code;
    return -1;
}

int marker_index(char ch) {
    for (std::size_t i = 0; i < Markers.size(); ++i)
        if (Markers[i] == ch) return static_cast<int>(i);
    return -1;
}

engine::CellPos& marker_pos(engine::LevelRecord& r, int i) {
    return i < 2 ? r.start[i] : r.spawn[i - 2];
}
const engine::CellPos& marker_pos(const engine::LevelRecord& r, int i) {
    return i < 2 ? r.start[i] : r.spawn[i - 2];
}

bool fail(std::string* error, const std::string& message) {
    if (error) *error = message;
    return false;
}

std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return "";
    const auto e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

}  // namespace

char legend_char(int code) {
    for (const auto& e : Terrain)
        if (e.code == code) return e.ch;
    return 0;
}

std::optional<LevelSource> parse_level_text(const std::string& text, const std::string& source,
                                            std::string* error) {
    LevelSource out;
    auto& rec = out.record;
    for (auto& c : rec.grid.cells) c = Cell::Solid;

    std::array<bool, 5> seen{};
    bool base_seen = false;
    int row = 0;
    int line_no = 0;
    std::istringstream in(text);
    std::string line;
    auto where = [&] { return source + ", line " + std::to_string(line_no) + ": "; };

    while (std::getline(in, line)) {
        ++line_no;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (trim(line).empty() || line.rfind("//", 0) == 0) continue;
        if (line.rfind("name:", 0) == 0) {
            out.name = trim(line.substr(5));
            continue;
        }
        if (line.rfind("about:", 0) == 0) {
            out.about = trim(line.substr(6));
            continue;
        }
        if (row >= FieldH) {
            fail(error, where() + "more than " + std::to_string(FieldH) + " rows of field");
            return std::nullopt;
        }
        if (static_cast<int>(line.size()) != FieldW) {
            fail(error, where() + "a row must be " + std::to_string(FieldW) +
                            " characters wide, this one has " + std::to_string(line.size()));
            return std::nullopt;
        }
        for (int x = 0; x < FieldW; ++x) {
            const char ch = line[static_cast<std::size_t>(x)];
            if (const int code = terrain_code(ch); code >= 0) {
                rec.grid(x, row) = static_cast<std::int16_t>(code);
                if (code == Cell::Base) {
                    if (base_seen) {
                        fail(error, where() + "a second base 'H' at column " +
                                        std::to_string(x + 1) + "; a level has one base");
                        return std::nullopt;
                    }
                    base_seen = true;
                    rec.base = {static_cast<std::int16_t>(x), static_cast<std::int16_t>(row)};
                }
            } else if (const int m = marker_index(ch); m >= 0) {
                if (seen[static_cast<std::size_t>(m)]) {
                    fail(error, where() + "a second " + MarkerNames[static_cast<std::size_t>(m)] +
                                    " '" + ch + "'");
                    return std::nullopt;
                }
                seen[static_cast<std::size_t>(m)] = true;
                rec.grid(x, row) = Cell::Empty;
                marker_pos(rec, m) = {static_cast<std::int16_t>(x), static_cast<std::int16_t>(row)};
            } else {
                fail(error, where() + "unknown character '" + std::string(1, ch) + "' at column " +
                                std::to_string(x + 1));
                return std::nullopt;
            }
        }
        ++row;
    }
    if (out.name.empty()) {
        fail(error, source + ": no \"name:\" line");
        return std::nullopt;
    }
    if (row != FieldH) {
        fail(error, source + ": the field has " + std::to_string(row) + " rows; it needs " +
                        std::to_string(FieldH));
        return std::nullopt;
    }
    if (!base_seen) {
        fail(error, source + ": no base 'H'");
        return std::nullopt;
    }
    for (std::size_t m = 0; m < Markers.size(); ++m) {
        if (!seen[m]) {
            fail(error, source + ": no " + MarkerNames[m] + " '" + Markers[m] + "'");
            return std::nullopt;
        }
    }
    return out;
}

std::optional<LevelSource> read_level_text(const std::string& path, std::string* error) {
    auto bytes = platform::files::read_all(path, error);
    if (!bytes) return std::nullopt;
    return parse_level_text(std::string(bytes->begin(), bytes->end()), path, error);
}

std::optional<std::string> level_to_text(const LevelSource& level, std::string* error) {
    const auto& rec = level.record;
    for (int x = -1; x <= FieldW; ++x) {
        for (int y = -1; y <= FieldH; ++y) {
            if (engine::Grid::visible(x, y) || rec.grid(x, y) == Cell::Solid) continue;
            fail(error, "the border cell (" + std::to_string(x) + ", " + std::to_string(y) +
                            ") holds code " + std::to_string(rec.grid(x, y)) +
                            "; level text has solid wall all round");
            return std::nullopt;
        }
    }
    std::vector<std::string> rows(FieldH, std::string(FieldW, '?'));
    for (int y = 0; y < FieldH; ++y) {
        for (int x = 0; x < FieldW; ++x) {
            const int code = rec.grid(x, y);
            const char ch = legend_char(code);
            if (ch == 0) {
                fail(error, "cell (" + std::to_string(x) + ", " + std::to_string(y) +
                                ") holds code " + std::to_string(code) +
                                ", which level text cannot draw");
                return std::nullopt;
            }
            rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = ch;
        }
    }
    if (!engine::Grid::visible(rec.base.x, rec.base.y) ||
        rec.grid(rec.base.x, rec.base.y) != Cell::Base) {
        fail(error, "the base coordinates (" + std::to_string(rec.base.x) + ", " +
                        std::to_string(rec.base.y) + ") do not name a base cell");
        return std::nullopt;
    }
    for (int m = 0; m < 5; ++m) {
        const auto& p = marker_pos(rec, m);
        const auto name = std::string(MarkerNames[static_cast<std::size_t>(m)]);
        if (!engine::Grid::visible(p.x, p.y) || rec.grid(p.x, p.y) != Cell::Empty ||
            rows[static_cast<std::size_t>(p.y)][static_cast<std::size_t>(p.x)] != '.') {
            fail(error, "the " + name + " (" + std::to_string(p.x) + ", " + std::to_string(p.y) +
                            ") is not on its own cell of empty ground");
            return std::nullopt;
        }
        rows[static_cast<std::size_t>(p.y)][static_cast<std::size_t>(p.x)] =
            Markers[static_cast<std::size_t>(m)];
    }
    std::string out = "name: " + level.name + "\n";
    if (!level.about.empty()) out += "about: " + level.about + "\n";
    for (const auto& r : rows) out += r + "\n";
    return out;
}

}  // namespace tools
