#pragma once
#include <array>
#include <cstdint>

namespace engine {

// The play field in cells, and the grid with its border ring: x runs from -1 to 25 and
// y from -1 to 21; the ring is never drawn.
inline constexpr int FieldW = 25;
inline constexpr int FieldH = 21;
inline constexpr int GridCols = FieldW + 2;  // 27
inline constexpr int GridRows = FieldH + 2;  // 23

// Cell codes.
enum Cell : std::int16_t {
    Empty = 0,
    Cover = 1,
    Deep = 2,
    Armoured = 3,
    Brick = 4,
    Brick2 = 5,
    Brick3 = 6,
    Solid = 7,
    Base = 8,
    BaseRuin = 9,
    Brick4 = 10,
    // 11..15 only name the editor's marker pictures.
    MarkPlayer1 = 11,
    MarkPlayer2 = 12,
    MarkSpawn1 = 13,
    MarkSpawn2 = 14,
    MarkSpawn3 = 15,
};

// 27 x 23 cell codes indexed (x, y) from -1, stored column by column as a level record
// stores them. Indexing outside the ring is a programming fault (checked in debug builds
// by `at`); use `inside` first for coordinates that come from data.
struct Grid {
    std::array<std::int16_t, GridCols * GridRows> cells{};

    static constexpr bool inside(int x, int y) {
        return x >= -1 && x <= FieldW && y >= -1 && y <= FieldH;
    }
    static constexpr bool visible(int x, int y) {
        return x >= 0 && x < FieldW && y >= 0 && y < FieldH;
    }
    static constexpr int offset(int x, int y) { return (x + 1) * GridRows + (y + 1); }

    std::int16_t& operator()(int x, int y) { return cells[static_cast<std::size_t>(offset(x, y))]; }
    std::int16_t operator()(int x, int y) const {
        return cells[static_cast<std::size_t>(offset(x, y))];
    }
    std::int16_t& at(int x, int y) { return cells.at(static_cast<std::size_t>(offset(x, y))); }

    bool operator==(const Grid&) const = default;
};

struct CellPos {
    std::int16_t x = 0;
    std::int16_t y = 0;
    bool operator==(const CellPos&) const = default;
};

}  // namespace engine
