#include "platform/ui/geometry.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

Letterbox letterbox(int window_w, int window_h, ScaleMode mode) {
    Letterbox lb;
    lb.mode = mode;
    if (window_w <= 0 || window_h <= 0) {
        lb.dest = {0, 0, LogicalWidth, LogicalHeight};
        return lb;
    }
    lb.scale = std::min(static_cast<double>(window_w) / LogicalWidth,
                        static_cast<double>(window_h) / LogicalHeight);
    if (mode == ScaleMode::Sharp && lb.scale >= 1) lb.scale = std::floor(lb.scale);
    const int w = std::max(1, static_cast<int>(std::lround(LogicalWidth * lb.scale)));
    const int h = std::max(1, static_cast<int>(std::lround(LogicalHeight * lb.scale)));
    lb.dest = {(window_w - w) / 2, (window_h - h) / 2, w, h};
    return lb;
}

void Letterbox::to_logical(double wx, double wy, int& lx, int& ly) const {
    const double sx = static_cast<double>(dest.w) / LogicalWidth;
    const double sy = static_cast<double>(dest.h) / LogicalHeight;
    lx = static_cast<int>(std::floor((wx - dest.x) / sx));
    ly = static_cast<int>(std::floor((wy - dest.y) / sy));
}

}  // namespace platform::ui
