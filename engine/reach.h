#pragma once
// Where a tank can get to: the cells joined to a start over ground a tank drives on or walls
// that the weakest gun wears away.
#include <array>
#include <cstddef>
#include <utility>

#include "engine/grid.h"

namespace engine {

// Empty ground, cover and brick of every stage. A tank drives over the first two, and four
// shots of the weakest gun wear brick away. Deep ground is left out (only the crossing
// upgrade drives over it, and a tank loses that with a life), and so is armour (only a strong
// gun breaks it).
bool open_way(int code);

// Visible cells, each marked or not.
class ReachedCells {
  public:
    // False off the visible field.
    bool operator()(int x, int y) const;
    // Marks every cell joined to (x, y) over open ways, and (x, y) itself whatever it holds;
    // a start off the visible field marks nothing.
    void spread_from(const Grid& grid, int x, int y);
    // The cell is marked, or one of its four neighbours is: a tank gets next to the base and
    // to deep ground rather than into them.
    bool touches(int x, int y) const;

  private:
    static std::size_t index(int x, int y) { return static_cast<std::size_t>(y * FieldW + x); }
    std::array<bool, FieldW * FieldH> cells_{};
};

}  // namespace engine
