#pragma once
#include <cmath>

#include "platform/core/image.h"

namespace platform::ui {

// Screen geometry is given in twips, 15 to the pixel; a full-size screen is 12000 x 9000
// twips, the logical 800 x 600 window.
inline constexpr int TwipsPerPixel = 15;
inline constexpr int LogicalWidth = 800;
inline constexpr int LogicalHeight = 600;
inline constexpr int FullWidthTwips = LogicalWidth * TwipsPerPixel;    // 12000
inline constexpr int FullHeightTwips = LogicalHeight * TwipsPerPixel;  // 9000

// Twips to whole pixels, rounded to the nearest pixel.
inline int px_from_twips(double twips) {
    return static_cast<int>(std::lround(twips / TwipsPerPixel));
}
// The same for whole twips, without floating point (a remainder of 8 or more rounds up; a
// half pixel cannot happen).
inline constexpr int px_from_twips(int twips) {
    return twips >= 0 ? (twips + TwipsPerPixel / 2) / TwipsPerPixel
                      : -((-twips + TwipsPerPixel / 2) / TwipsPerPixel);
}
inline constexpr int twips_from_px(int px) {
    return px * TwipsPerPixel;
}

// A rectangle in twips: left, top, width, height. A width or height of 0 on a label means
// "size it to its caption".
struct TwipRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const TwipRect&) const = default;
};

// The numbers of a layout table in twips, as they stand.
inline constexpr TwipRect tw(int left, int top, int width = 0, int height = 0) {
    return {left, top, width, height};
}
// A layout given in pixels (the game screen's tables), turned into twips.
inline constexpr TwipRect px(int left, int top, int width = 0, int height = 0) {
    return {left * TwipsPerPixel, top * TwipsPerPixel, width * TwipsPerPixel,
            height * TwipsPerPixel};
}

// A rectangle in pixels.
using platform::PixelRect;

inline PixelRect to_pixels(const TwipRect& r) {
    return {px_from_twips(r.left), px_from_twips(r.top), px_from_twips(r.width),
            px_from_twips(r.height)};
}

// How the frame is scaled to a window larger than itself.
enum class ScaleMode {
    // By the largest whole number that fits: each frame pixel is a square of window pixels,
    // with black bars round the frame.
    Sharp,
    // To the largest size that fits: a frame pixel is as many window pixels as fall in it,
    // the one window pixel where two frame pixels meet blended from both.
    Smooth,
};

// How the 800 x 600 logical frame sits in a window of any size: scaled by one factor,
// centred, with black bars on the other sides. A window smaller than the frame shows it
// scaled down to the largest size that fits, whatever the mode.
struct Letterbox {
    double scale = 1.0;
    PixelRect dest;  // where the frame lands, in window pixels
    ScaleMode mode = ScaleMode::Sharp;

    // Window pixel to logical pixel (may lie outside 0..799 / 0..599 on the bars).
    void to_logical(double wx, double wy, int& lx, int& ly) const;
};

Letterbox letterbox(int window_w, int window_h, ScaleMode mode = ScaleMode::Sharp);

}  // namespace platform::ui
