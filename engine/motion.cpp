// Tank motion: turning on the spot, stepping from cell to cell, turning round mid-step.
#include <cmath>
#include <cstdlib>

#include "engine/battle.h"

namespace engine {

namespace {

// Rounds to one decimal place, halves to even, which removes the drift of repeated
// additions of 0.1 or 0.2.
float round_tenth(float v) {
    return static_cast<float>(std::nearbyint(static_cast<double>(v) * 10.0) / 10.0);
}

}  // namespace

bool Battle::can_advance(int s) const {
    const Tank& t = tanks(s);
    const int cx = round_to_int(t.x);
    const int cy = round_to_int(t.y);
    int nx = 0;
    int ny = 0;
    if (!step_cell(cx, cy, t.wanted_dir, nx, ny)) return false;
    return cell_at(nx, ny) < t.can_cross + 2;
}

void Battle::update_tank(int s) {
    move_tank(s);
    fire_and_fly(s);
}

void Battle::move_tank(int s) {
    Tank& t = tanks(s);
    t.old_x = t.x;
    t.old_y = t.y;
    // Frozen enemies keep their place, even in the middle of a step.
    if (s >= 1 && freeze_mode == 1) return;

    if (t.move_dir == 0) {
        if (t.wanted_dir == t.dir) {
            if (!can_advance(s)) return;
            t.move_dir = t.wanted_dir;
        } else {
            // Turning on the spot costs the tick.
            if (t.wanted_dir != 0) t.dir = t.wanted_dir;
            return;
        }
    }

    // The opposite direction turns the tank round mid-step, back to the cell it came from;
    // a perpendicular request waits for the step to end.
    if (std::abs(t.wanted_dir - t.move_dir) == 2 && t.wanted_dir > 0) {
        t.move_dir = t.wanted_dir;
        t.dir = t.wanted_dir;
    }

    move_by(t.x, t.y, t.move_dir, t.speed);
    t.x = round_tenth(t.x);
    t.y = round_tenth(t.y);
    t.end_step_on_whole_cell();
}

}  // namespace engine
