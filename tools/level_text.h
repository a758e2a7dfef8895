#pragma once
#include <optional>
#include <string>

#include "engine/level_record.h"

namespace tools {

// A level as its source file draws it: 21 rows of 25 characters, one per visible cell, under
// a "name:" line (and an optional "about:" line saying what the level is for).
//
// Legend:  .  empty ground      T  cover (trees)     ~  deep ground (water)
//          #  armoured wall     b  brick             c, d, e  brick worn by one, two, three hits
//          H  base              R  ruined base
//          1, 2  player 1 and 2 starts     X, Y, Z  enemy spawn points 1, 2 and 3
// Start and spawn markers stand on empty ground. Lines starting with "//" are comments.
struct LevelSource {
    std::string name;
    std::string about;
    engine::LevelRecord record;
};

// Parses level text. `source` names the file in messages; an error names the line.
std::optional<LevelSource> parse_level_text(const std::string& text, const std::string& source,
                                            std::string* error = nullptr);

// Reads and parses a level text file.
std::optional<LevelSource> read_level_text(const std::string& path, std::string* error = nullptr);

// The text of a level. Refuses (nullopt with `error`) a record the legend cannot draw: a
// border ring that is not all solid wall, a cell code with no character, a start or spawn
// marker on anything but empty ground, or a base whose coordinates miss its cell.
std::optional<std::string> level_to_text(const LevelSource& level, std::string* error = nullptr);

// The legend character of a cell code, or 0 when the legend has none.
char legend_char(int code);

}  // namespace tools
