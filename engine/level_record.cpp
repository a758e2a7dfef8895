#include "engine/level_record.h"

#include <algorithm>

namespace engine {

namespace {
void set_error(std::string* error, const std::string& text) {
    if (error != nullptr) *error = text;
}

const char* const kMarkerNames[6] = {"base",          "player 1 start", "player 2 start",
                                     "spawn point 1", "spawn point 2",  "spawn point 3"};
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
    if (bytes.size() < Size) {
        set_error(error, source + ": a level needs " + std::to_string(Size) + " bytes, found " +
                             std::to_string(bytes.size()));
        return std::nullopt;
    }
    LevelRecord r;
    for (std::size_t i = 0; i < GridBytes; ++i) {
        if (bytes[i] > 15) {
            const int x = static_cast<int>(i / GridRows) - 1,
                      y = static_cast<int>(i % GridRows) - 1;
            set_error(error, source + ": cell (" + std::to_string(x) + ", " + std::to_string(y) +
                                 ") holds code " + std::to_string(bytes[i]) +
                                 ", which is not a cell code (0 to 15)");
            return std::nullopt;
        }
        r.grid.cells[i] = bytes[i];
    }
    CellPos* marks[6] = {&r.base, &r.start[0], &r.start[1], &r.spawn[0], &r.spawn[1], &r.spawn[2]};
    for (int m = 0; m < 6; ++m) {
        const int x = bytes[GridBytes + 2 * m], y = bytes[GridBytes + 2 * m + 1];
        if (!Grid::visible(x, y)) {
            set_error(error, source + ": the " + kMarkerNames[m] + " (" + std::to_string(x) + ", " +
                                 std::to_string(y) + ") lies outside the field");
            return std::nullopt;
        }
        *marks[m] = {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
    }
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
