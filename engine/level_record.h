#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/grid.h"
#include "platform/core/files.h"

namespace engine {

// One level as a file holds it: 633 bytes, the grid column by column (border ring
// included) and then twelve coordinate bytes.
struct LevelRecord {
    static constexpr std::size_t Size = 633;
    static constexpr std::size_t GridBytes = 621;
    // A level set holds at most 51 records: positions in it are 16-bit.
    static constexpr int MaxLevels = 51;

    Grid grid;
    CellPos base;
    CellPos start[2];  // [0] player 1, [1] player 2
    CellPos spawn[3];  // spawn points 1..3

    bool operator==(const LevelRecord&) const = default;

    // The editor's new map: border ring 7, empty field, base (12, 20) holding 8, starts
    // (10, 20) and (14, 20), spawn points (0, 0), (12, 0), (24, 0).
    static LevelRecord new_map();

    platform::Bytes to_bytes() const;
    // Refuses (nullopt with `error`) a record that is short, holds a cell code above 15,
    // names a coordinate outside the visible field, has no base, or puts a tank where another
    // is (a marker on the base's square, both starts on one square, a start on a spawn
    // point). The message is one sentence in a player's words ("... cannot be used: it has no
    // base."), begun by `source`, which names the file.
    static std::optional<LevelRecord> from_bytes(const platform::Bytes& bytes,
                                                 const std::string& source,
                                                 std::string* error = nullptr);
};

// Levels in a level set file: its length over 633, at most 51; 0 when it is missing.
int level_count(const std::string& levels_path);

// Level n (from 1) of a level set file.
std::optional<LevelRecord> read_level(const std::string& levels_path, int level_no,
                                      std::string* error = nullptr);
// The record at the start of a map file (a longer file's tail is ignored).
std::optional<LevelRecord> read_map(const std::string& map_path, std::string* error = nullptr);
// Writes the record over the first 633 bytes of a map file, creating it when needed; a
// longer file keeps its bytes after the record. Atomic: a failure leaves the old file.
bool write_map(const std::string& map_path, const LevelRecord& record,
               std::string* error = nullptr);

}  // namespace engine
