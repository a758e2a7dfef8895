// Tank motion: turning on the spot, stepping from cell to cell, turning round mid-step.
#include <cmath>
#include <cstdlib>

#include "engine/battle.h"

namespace engine {

namespace {

// Rounds to one decimal place, halves to even, which removes the drift of repeated
// additions of 0.1 or 0.2.
float RoundTenth(float v) {
    return static_cast<float>(std::nearbyint(static_cast<double>(v) * 10.0) / 10.0);
}

bool Whole(float v) {
    return v == std::floor(v);
}

}  // namespace

bool Battle::CanAdvance(int s) const {
    const Tank& t = Tnk(s);
    const int cx = static_cast<int>(std::nearbyint(t.X));
    const int cy = static_cast<int>(std::nearbyint(t.Y));
    int nx = 0;
    int ny = 0;
    if (!StepCell(cx, cy, t.WantDir, nx, ny)) return false;
    return CellAt(nx, ny) < t.CanCross + 2;
}

void Battle::UpdateTank(int s) {
    MoveTank(s);
    FireAndFly(s);
}

void Battle::MoveTank(int s) {
    Tank& t = Tnk(s);
    t.OldX = t.X;
    t.OldY = t.Y;
    // Frozen enemies keep their place, even in the middle of a step.
    if (s >= 1 && StopMode == 1) return;

    if (t.MoveDir == 0) {
        if (t.WantDir == t.Dir) {
            if (!CanAdvance(s)) return;
            t.MoveDir = t.WantDir;
        } else {
            // Turning on the spot costs the tick.
            if (t.WantDir != 0) t.Dir = t.WantDir;
            return;
        }
    }

    // The opposite direction turns the tank round mid-step, back to the cell it came from;
    // a perpendicular request waits for the step to end.
    if (std::abs(t.WantDir - t.MoveDir) == 2 && t.WantDir > 0) {
        t.MoveDir = t.WantDir;
        t.Dir = t.WantDir;
    }

    MoveBy(t.X, t.Y, t.MoveDir, t.Speed);
    t.X = RoundTenth(t.X);
    t.Y = RoundTenth(t.Y);
    if (Whole(t.X) && Whole(t.Y)) t.MoveDir = 0;
}

}  // namespace engine
