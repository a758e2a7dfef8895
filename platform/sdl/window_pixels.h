#pragma once
// Copying rectangles of the 800 x 600 frame into a window's own pixels, letterboxed and
// scaled by the nearest pixel: the window backend's presenter, kept apart from SDL so that
// the tests can check it pixel by pixel.
#include <cstdint>

#include "platform/core/image.h"
#include "platform/ui/geometry.h"

namespace platform::sdl {

// How a 32-bit window pixel holds its channels, highest byte first (the top byte is unused).
enum class ChannelOrder {
    Xrgb,  // 0x..RRGGBB, what X11 and most displays use
    Xbgr,  // 0x..BBGGRR, the frame's own order
};

// A window's pixels: `pitch` pixels from one row to the next.
struct WindowPixels {
    std::uint32_t* pixels = nullptr;
    int pitch = 0;
    int width = 0;
    int height = 0;
    ChannelOrder order = ChannelOrder::Xrgb;
};

// The window pixels whose nearest frame pixel lies in `r` (frame pixels): where a change of
// `r` shows. Window pixel (wx, wy) of the letterbox shows frame pixel
// ((wx - dest.x) * 800 / dest.w, (wy - dest.y) * 600 / dest.h), rounded down, as
// Letterbox::to_logical maps the pointer; at a whole-number scale each frame pixel is a
// square of window pixels.
ui::PixelRect window_rect_of(const ui::Letterbox& box, const ui::PixelRect& r);

// Copies rectangle `r` of the frame into the window; answers the window rectangle written
// (empty when `r` holds nothing of the frame).
ui::PixelRect copy_to_window(const Image& frame, const ui::PixelRect& r, const ui::Letterbox& box,
                             const WindowPixels& out);

// Paints the window black outside the letterbox.
void fill_bars(const ui::Letterbox& box, const WindowPixels& out);

}  // namespace platform::sdl
