#include "engine/reach.h"

namespace engine {

bool open_way(int code) {
    switch (code) {
        case Empty:
        case Cover:
        case Brick:
        case Brick2:
        case Brick3:
        case Brick4:
            return true;
        default:
            return false;
    }
}

bool ReachedCells::operator()(int x, int y) const {
    return Grid::visible(x, y) && cells_[index(x, y)];
}

void ReachedCells::spread_from(const Grid& grid, int x, int y) {
    if (!Grid::visible(x, y) || cells_[index(x, y)]) return;
    // The field has 525 cells: a list of those still to look round from, each once.
    std::array<std::pair<int, int>, FieldW * FieldH> todo;
    std::size_t count = 0;
    cells_[index(x, y)] = true;
    todo[count++] = {x, y};
    constexpr int dx[] = {-1, 0, 1, 0};
    constexpr int dy[] = {0, -1, 0, 1};
    while (count > 0) {
        const auto [cx, cy] = todo[--count];
        for (int d = 0; d < 4; ++d) {
            const int nx = cx + dx[d], ny = cy + dy[d];
            if (!Grid::visible(nx, ny) || cells_[index(nx, ny)] || !open_way(grid(nx, ny)))
                continue;
            cells_[index(nx, ny)] = true;
            todo[count++] = {nx, ny};
        }
    }
}

bool ReachedCells::touches(int x, int y) const {
    return (*this)(x, y) || (*this)(x - 1, y) || (*this)(x + 1, y) || (*this)(x, y - 1) ||
           (*this)(x, y + 1);
}

}  // namespace engine
