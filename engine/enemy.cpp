// Enemy decisions: where to go when standing on a cell, and whether to hold fire.
#include <algorithm>
#include <cmath>

#include "engine/battle.h"

namespace engine {

Battle::Scan Battle::ScanAround(int e) const {
    const Tank& t = Tnk(e);
    const int x = static_cast<int>(std::floor(t.X));
    const int y = static_cast<int>(std::floor(t.Y));
    auto free = [&](int cx, int cy) { return CellAt(cx, cy) < t.CanCross + 2; };

    Scan scan;
    scan.Blocked.fill(true);
    int nx = x;
    int ny = y;
    if (StepCell(x, y, TurnLeft(t.Dir), nx, ny) && free(nx, ny)) {
        scan.M = 1;
        scan.F = 1;
        scan.Blocked[5] = false;
    }
    if (StepCell(x, y, t.Dir, nx, ny) && free(nx, ny)) {
        scan.M += 2;
        scan.F += 1;
        scan.Blocked[6] = false;
    }
    if (StepCell(x, y, TurnRight(t.Dir), nx, ny) && free(nx, ny)) {
        scan.M += 4;
        scan.F += 1;
        scan.Blocked[7] = false;
    }
    // Diagonals, numbered relative to the facing: 1 back-left, 2 front-left, 3 front-right,
    // 4 back-right.
    const struct { int dx, dy, a; } diagonals[] = {{1, 1, 2}, {-1, 1, 3}, {-1, -1, 4}, {1, -1, 5}};
    for (const auto& d : diagonals) {
        if (free(x + d.dx, y + d.dy)) {
            scan.F += 1;
            const int index = RelDir(d.a, t.Dir);
            if (index >= 1 && index <= 4) scan.Blocked[static_cast<std::size_t>(index)] = false;
        }
    }
    return scan;
}

namespace {

// Whether the column or row between the enemy and the base (both included) holds an armoured
// wall that the enemy's shots cannot break.
bool ArmouredBetween(const Battle& b, int x1, int y1, int x2, int y2, int power) {
    if (power >= 2) return false;
    for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x)
        for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y)
            if (b.CellAt(x, y) == Armoured) return true;
    return false;
}

}  // namespace

int Battle::ChooseDir(int e) {
    const Scan scan = ScanAround(e);
    rnd_.reseed(now());
    Tank& t = Tnk(e);
    const auto& B = scan.Blocked;

    // Close to the base and in line with it: face it and stay.
    const float bx = static_cast<float>(BaseX);
    const float by = static_cast<float>(BaseY);
    const int ex = static_cast<int>(std::floor(t.X));
    const int ey = static_cast<int>(std::floor(t.Y));
    if (t.X == bx) {
        if (t.Y > by && t.Y - by <= 3) {
            if (!ArmouredBetween(*this, BaseX, BaseY, BaseX, ey, t.Power)) {
                t.Dir = DirUp;
                return DirNone;
            }
        } else if (t.Y <= by && by - t.Y <= 3) {
            if (!ArmouredBetween(*this, BaseX, ey, BaseX, BaseY, t.Power)) {
                t.Dir = DirDown;
                return DirNone;
            }
        }
    } else if (t.Y == by) {
        if (t.X > bx && t.X - bx <= 3) {
            if (!ArmouredBetween(*this, BaseX, BaseY, ex, BaseY, t.Power)) {
                t.Dir = DirLeft;
                return DirNone;
            }
        } else if (t.X < bx && bx - t.X <= 3) {
            if (!ArmouredBetween(*this, ex, BaseY, BaseX, BaseY, t.Power)) {
                t.Dir = DirRight;
                return DirNone;
            }
        }
    }

    const int keep = t.Dir;
    const int left = TurnLeft(t.Dir);
    const int right = TurnRight(t.Dir);
    // One draw, split at a and b: below a, between a and b (both included), above b.
    auto three = [this](float a, float b, int below, int between, int above) {
        const float r = rnd_.next();
        if (r < a) return below;
        if (r <= b) return between;
        return above;
    };
    auto two = [this](float a, int at_or_below, int above) {
        return rnd_.next() <= a ? at_or_below : above;
    };

    switch (scan.M) {
        case 0:
            return Reverse(t.Dir);
        case 1:
            return left;
        case 2:
            return keep;
        case 4:
            return right;
        case 5:
            return two(0.5f, right, left);
        case 3:
            if (scan.F == 2) return two(0.5f, keep, left);
            if (!B[1] && !B[2]) return two(0.9f, keep, left);
            return two(0.5f, keep, left);
        case 6:
            if (scan.F == 2) return two(0.5f, keep, right);
            if (!B[3] && !B[4]) return two(0.9f, keep, right);
            return two(0.5f, keep, right);
        default:
            break;
    }

    // Left, front and right all open.
    switch (scan.F) {
        case 5:
            if (B[1] && B[2]) return three(0.45f, 0.9f, left, keep, right);
            if (B[3] && B[4]) return three(0.45f, 0.9f, right, keep, left);
            if (B[2] && B[3]) return three(0.15f, 0.3f, left, right, keep);
            if (!B[1] || !B[4]) return three(0.25f, 0.75f, right, keep, left);
            return three(0.3f, 0.7f, left, keep, right);
        case 6:
            if (B[1] || B[2]) return three(0.6f, 0.9f, keep, left, right);
            return three(0.6f, 0.9f, keep, right, left);
        case 7:
            return three(0.1f, 0.9f, left, keep, right);
        default:
            return three(0.33f, 0.66f, right, keep, left);  // 3 or 4 free
    }
}

bool Battle::DecideFire(int e) {
    const Tank& t = Tnk(e);
    // In line with the base or with either player slot, alive or not.
    if (t.X == static_cast<float>(BaseX) || t.Y == static_cast<float>(BaseY)) return true;
    for (int p = 0; p >= FirstSlot; --p)
        if (t.X == Tnk(p).X || t.Y == Tnk(p).Y) return true;
    return rnd_.next() > 0.92f;
}

}  // namespace engine
