#pragma once
// Copying rectangles of the 800 x 600 frame into a window's own pixels, letterboxed and
// scaled: the window backend's presenter, kept apart from SDL so that the tests can check it
// pixel by pixel.
#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/core/image.h"
#include "platform/ui/geometry.h"

namespace platform::sdl {

// How a 32-bit window pixel holds its channels, highest byte first (the top byte is unused).
enum class ChannelOrder {
    Xrgb,  // 0x..RRGGBB, what X11 and most displays use
    Xbgr,  // 0x..BBGGRR, the frame's own order
};

// A window's pixels, or those of a rectangle of it: `pixels` holds window rectangle
// (x, y, width, height), `pitch` pixels from one row to the next. What falls outside that
// rectangle is not written.
struct WindowPixels {
    std::uint32_t* pixels = nullptr;
    int pitch = 0;
    int width = 0;
    int height = 0;
    ChannelOrder order = ChannelOrder::Xrgb;
    int x = 0;
    int y = 0;

    ui::PixelRect held() const { return {x, y, width, height}; }
    std::uint32_t* at(int wx, int wy) const {
        return pixels + static_cast<std::ptrdiff_t>(wy - y) * pitch + (wx - x);
    }
};

// Where one window column (or row) takes its colour from when the frame is blended: frame
// pixels `first` and `next` (the same at the frame's edges), `next` weighing `weight` of 256.
// Window pixel `w` of `size` showing `logical` frame pixels samples the frame at its centre,
// (w + 0.5) * logical / size. Scaled up, the frame pixel under the centre is shown whole
// unless a boundary between two lies within half a window pixel, so only the window pixel
// the boundary crosses is blended; scaled down, the two nearest frame pixels are blended.
struct BlendSample {
    int first = 0;
    int next = 0;
    int weight = 0;
};
BlendSample blend_sample(int w, int size, int logical);

// The window pixels that show something of rectangle `r` (frame pixels): where a change of
// `r` shows. In the sharp mode, and in a window smaller than the frame, window pixel
// (wx, wy) of the letterbox shows frame pixel ((wx - dest.x) * 800 / dest.w,
// (wy - dest.y) * 600 / dest.h), rounded down, as Letterbox::to_logical maps the pointer;
// at a whole-number scale each frame pixel is a square of window pixels. In the smooth mode
// scaled up, it shows the frame pixels of its blend samples that weigh anything.
ui::PixelRect window_rect_of(const ui::Letterbox& box, const ui::PixelRect& r);

// Copies rectangle `r` of the frame into the window; answers the window rectangle written
// (empty when `r` holds nothing of the frame).
ui::PixelRect copy_to_window(const Image& frame, const ui::PixelRect& r, const ui::Letterbox& box,
                             const WindowPixels& out);

// The black bars round the letterbox in a window of `width` x `height` (some may be empty).
std::array<ui::PixelRect, 4> bars_of(const ui::Letterbox& box, int width, int height);

// Paints the window black outside the letterbox; `out` holds the whole window.
void fill_bars(const ui::Letterbox& box, const WindowPixels& out);

}  // namespace platform::sdl
