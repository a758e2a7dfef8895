// Enemy decisions: where to go when standing on a cell, and whether to hold fire.
#include <algorithm>

#include "engine/battle.h"

namespace engine {

Battle::Scan Battle::scan_around(int e) const {
    const Tank& t = tanks(e);
    const int x = floor_to_int(t.x);
    const int y = floor_to_int(t.y);
    auto free = [&](int cx, int cy) { return cell_at(cx, cy) < t.can_cross + 2; };

    Scan scan;
    scan.blocked.fill(true);
    int nx = x;
    int ny = y;
    if (step_cell(x, y, turn_left(t.dir), nx, ny) && free(nx, ny)) {
        scan.mask = 1;
        scan.free_count = 1;
        scan.blocked[5] = false;
    }
    if (step_cell(x, y, t.dir, nx, ny) && free(nx, ny)) {
        scan.mask += 2;
        scan.free_count += 1;
        scan.blocked[6] = false;
    }
    if (step_cell(x, y, turn_right(t.dir), nx, ny) && free(nx, ny)) {
        scan.mask += 4;
        scan.free_count += 1;
        scan.blocked[7] = false;
    }
    // Diagonals, numbered relative to the facing: 1 back-left, 2 front-left, 3 front-right,
    // 4 back-right.
    const struct { int dx, dy, a; } diagonals[] = {{1, 1, 2}, {-1, 1, 3}, {-1, -1, 4}, {1, -1, 5}};
    for (const auto& d : diagonals) {
        if (free(x + d.dx, y + d.dy)) {
            scan.free_count += 1;
            const int index = relative_direction(d.a, t.dir);
            if (index >= 1 && index <= 4) scan.blocked[static_cast<std::size_t>(index)] = false;
        }
    }
    return scan;
}

namespace {

// Whether the column or row between the enemy and the base (both included) holds an armoured
// wall that the enemy's shots cannot break.
bool armoured_between(const Battle& b, int x1, int y1, int x2, int y2, int power) {
    if (power >= 2) return false;
    for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x)
        for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y)
            if (b.cell_at(x, y) == Armoured) return true;
    return false;
}

}  // namespace

int Battle::choose_direction(int e) {
    const Scan scan = scan_around(e);
    random_.reseed(now());
    Tank& t = tanks(e);
    const auto& blocked = scan.blocked;

    // Close to the base and in line with it: face it and stay.
    const float bx = static_cast<float>(base_x);
    const float by = static_cast<float>(base_y);
    const int ex = floor_to_int(t.x);
    const int ey = floor_to_int(t.y);
    if (t.x == bx) {
        if (t.y > by && t.y - by <= 3) {
            if (!armoured_between(*this, base_x, base_y, base_x, ey, t.power)) {
                t.dir = DirUp;
                return DirNone;
            }
        } else if (t.y <= by && by - t.y <= 3) {
            if (!armoured_between(*this, base_x, ey, base_x, base_y, t.power)) {
                t.dir = DirDown;
                return DirNone;
            }
        }
    } else if (t.y == by) {
        if (t.x > bx && t.x - bx <= 3) {
            if (!armoured_between(*this, base_x, base_y, ex, base_y, t.power)) {
                t.dir = DirLeft;
                return DirNone;
            }
        } else if (t.x < bx && bx - t.x <= 3) {
            if (!armoured_between(*this, ex, base_y, base_x, base_y, t.power)) {
                t.dir = DirRight;
                return DirNone;
            }
        }
    }

    const int keep = t.dir;
    const int left = turn_left(t.dir);
    const int right = turn_right(t.dir);
    // One draw, split at a and b: below a, between a and b (both included), above b.
    auto three = [this](float a, float b, int below, int between, int above) {
        const float r = random_.next();
        if (r < a) return below;
        if (r <= b) return between;
        return above;
    };
    auto two = [this](float a, int at_or_below, int above) {
        return random_.next() <= a ? at_or_below : above;
    };

    switch (scan.mask) {
        case 0:
            return reverse(t.dir);
        case 1:
            return left;
        case 2:
            return keep;
        case 4:
            return right;
        case 5:
            return two(0.5f, right, left);
        case 3:
            if (scan.free_count == 2) return two(0.5f, keep, left);
            if (!blocked[1] && !blocked[2]) return two(0.9f, keep, left);
            return two(0.5f, keep, left);
        case 6:
            if (scan.free_count == 2) return two(0.5f, keep, right);
            if (!blocked[3] && !blocked[4]) return two(0.9f, keep, right);
            return two(0.5f, keep, right);
        default:
            break;
    }

    // Left, front and right all open.
    switch (scan.free_count) {
        case 5:
            if (blocked[1] && blocked[2]) return three(0.45f, 0.9f, left, keep, right);
            if (blocked[3] && blocked[4]) return three(0.45f, 0.9f, right, keep, left);
            if (blocked[2] && blocked[3]) return three(0.15f, 0.3f, left, right, keep);
            if (!blocked[1] || !blocked[4]) return three(0.25f, 0.75f, right, keep, left);
            return three(0.3f, 0.7f, left, keep, right);
        case 6:
            if (blocked[1] || blocked[2]) return three(0.6f, 0.9f, keep, left, right);
            return three(0.6f, 0.9f, keep, right, left);
        case 7:
            return three(0.1f, 0.9f, left, keep, right);
        default:
            return three(0.33f, 0.66f, right, keep, left);  // 3 or 4 free
    }
}

bool Battle::decide_fire(int e) {
    const Tank& t = tanks(e);
    // In line with the base or with either player slot, alive or not.
    if (t.x == static_cast<float>(base_x) || t.y == static_cast<float>(base_y)) return true;
    for (int p = 0; p >= FirstSlot; --p)
        if (t.x == tanks(p).x || t.y == tanks(p).y) return true;
    return random_.next() > 0.92f;
}

}  // namespace engine
