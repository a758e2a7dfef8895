#include "tools/level_check.h"

#include <array>

#include "engine/reach.h"

namespace tools {
namespace {

using engine::Cell;
using engine::FieldH;
using engine::FieldW;
using engine::Grid;

std::string at(int x, int y) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

}  // namespace

std::vector<std::string> check_level(const engine::LevelRecord& level) {
    std::vector<std::string> problems;
    const Grid& g = level.grid;

    for (int x = -1; x <= FieldW; ++x) {
        for (int y = -1; y <= FieldH; ++y) {
            const int code = g(x, y);
            if (!Grid::visible(x, y)) {
                if (code != Cell::Solid) {
                    problems.push_back("the border cell " + at(x, y) + " holds code " +
                                       std::to_string(code) +
                                       " instead of the solid wall (7) that keeps tanks and shots "
                                       "on the field");
                }
            } else if (code == Cell::Solid || code > Cell::Brick4) {
                problems.push_back("the cell " + at(x, y) + " holds code " + std::to_string(code) +
                                   ", which has no picture on the field");
            }
        }
    }

    int bases = 0;
    for (int x = 0; x < FieldW; ++x)
        for (int y = 0; y < FieldH; ++y)
            if (g(x, y) == Cell::Base) ++bases;
    const bool base_visible = Grid::visible(level.base.x, level.base.y);
    if (bases != 1)
        problems.push_back("the field holds " + std::to_string(bases) +
                           " base cells (code 8); a level needs exactly one");
    if (!base_visible)
        problems.push_back("the base coordinates " + at(level.base.x, level.base.y) +
                           " are outside the visible field");
    else if (g(level.base.x, level.base.y) != Cell::Base)
        problems.push_back("the base coordinates " + at(level.base.x, level.base.y) +
                           " name a cell holding code " +
                           std::to_string(g(level.base.x, level.base.y)) + ", not the base (8)");

    struct Marker {
        std::string name;
        engine::CellPos pos;
    };
    const std::array<Marker, 6> markers{{{"the base", level.base},
                                         {"player 1 start", level.start[0]},
                                         {"player 2 start", level.start[1]},
                                         {"spawn point 1", level.spawn[0]},
                                         {"spawn point 2", level.spawn[1]},
                                         {"spawn point 3", level.spawn[2]}}};
    std::array<bool, 6> usable{};
    usable[0] = base_visible && g(level.base.x, level.base.y) == Cell::Base;
    for (std::size_t i = 1; i < markers.size(); ++i) {
        const auto& m = markers[i];
        const int x = m.pos.x, y = m.pos.y;
        if (!Grid::visible(x, y)) {
            problems.push_back(m.name + " " + at(x, y) + " is outside the visible field");
            continue;
        }
        const int code = g(x, y);
        if (code == Cell::Cover) {
            problems.push_back(m.name + " " + at(x, y) +
                               " is on cover (code 1): a tank appearing there never becomes "
                               "active");
            continue;
        }
        if (code != Cell::Empty && code != Cell::Deep) {
            problems.push_back(m.name + " " + at(x, y) + " is on a blocked cell (code " +
                               std::to_string(code) + ")");
            continue;
        }
        usable[i] = true;
    }
    for (std::size_t i = 0; i < markers.size(); ++i) {
        for (std::size_t j = i + 1; j < markers.size(); ++j) {
            if (markers[i].pos == markers[j].pos)
                problems.push_back(markers[i].name + " and " + markers[j].name +
                                   " share the cell " + at(markers[i].pos.x, markers[i].pos.y));
        }
    }

    if (usable[0]) {
        for (std::size_t i = 3; i < markers.size(); ++i) {
            if (!usable[i]) continue;
            engine::ReachedCells seen;
            seen.spread_from(g, markers[i].pos.x, markers[i].pos.y);
            if (!seen.touches(level.base.x, level.base.y))
                problems.push_back(markers[i].name + " " + at(markers[i].pos.x, markers[i].pos.y) +
                                   " has no way to the base through ground a tank can drive or "
                                   "brick a weak shot can clear");
        }
    }
    for (std::size_t i = 1; i <= 2; ++i) {
        if (!usable[i]) continue;
        engine::ReachedCells seen;
        seen.spread_from(g, markers[i].pos.x, markers[i].pos.y);
        bool any = false;
        for (std::size_t s = 3; s < markers.size(); ++s)
            if (usable[s] && seen.touches(markers[s].pos.x, markers[s].pos.y)) any = true;
        if (!any)
            problems.push_back(markers[i].name + " " + at(markers[i].pos.x, markers[i].pos.y) +
                               " has no way to any enemy spawn point through ground a tank can "
                               "drive or brick a weak shot can clear");
    }
    return problems;
}

}  // namespace tools
