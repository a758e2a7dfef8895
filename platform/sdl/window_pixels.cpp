#include "platform/sdl/window_pixels.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform::sdl {

namespace {

using ui::LogicalHeight;
using ui::LogicalWidth;
using ui::PixelRect;

// The first of `size` window pixels whose frame pixel is `v` or beyond (of `logical`).
int first_showing(int v, int size, int logical) {
    return static_cast<int>((static_cast<long long>(v) * size + logical - 1) / logical);
}

std::uint32_t swapped(std::uint32_t p) {
    return 0xFF000000u | (p & 0xFFu) << 16 | (p & 0xFF00u) | (p >> 16 & 0xFFu);
}

std::uint32_t in_order(std::uint32_t p, ChannelOrder order) {
    return order == ChannelOrder::Xbgr ? p | 0xFF000000u : swapped(p);
}

// A row at one window pixel a frame pixel, in a loop the compiler can widen (the window's
// pixels and the frame never overlap).
void copy_row(std::uint32_t* __restrict to, const std::uint32_t* __restrict from, int n,
              ChannelOrder order) {
    if (order == ChannelOrder::Xbgr) {
        for (int i = 0; i < n; ++i) to[i] = from[i] | 0xFF000000u;
    } else {
        for (int i = 0; i < n; ++i) to[i] = swapped(from[i]);
    }
}

void fill_black(const WindowPixels& out, const PixelRect& r) {
    const PixelRect in = intersection(r, {0, 0, out.width, out.height});
    for (int y = in.y; y < in.bottom(); ++y) {
        std::uint32_t* row = out.pixels + static_cast<std::ptrdiff_t>(y) * out.pitch + in.x;
        std::fill(row, row + in.w, 0xFF000000u);
    }
}

}  // namespace

PixelRect window_rect_of(const ui::Letterbox& box, const PixelRect& r) {
    const PixelRect in = intersection(r, {0, 0, LogicalWidth, LogicalHeight});
    const PixelRect& d = box.dest;
    if (in.empty() || d.empty()) return {};
    const int x0 = first_showing(in.x, d.w, LogicalWidth);
    const int x1 = first_showing(in.right(), d.w, LogicalWidth);
    const int y0 = first_showing(in.y, d.h, LogicalHeight);
    const int y1 = first_showing(in.bottom(), d.h, LogicalHeight);
    if (x1 <= x0 || y1 <= y0) return {};
    return {d.x + x0, d.y + y0, x1 - x0, y1 - y0};
}

PixelRect copy_to_window(const Image& frame, const PixelRect& r, const ui::Letterbox& box,
                         const WindowPixels& out) {
    const PixelRect w = intersection(window_rect_of(box, r), {0, 0, out.width, out.height});
    if (w.empty() || frame.width() != LogicalWidth || frame.height() != LogicalHeight) return {};
    const PixelRect& d = box.dest;
    const bool one_to_one = d.w == LogicalWidth && d.h == LogicalHeight;
    // The frame column of each window column.
    static thread_local std::vector<int> columns;
    if (!one_to_one) {
        columns.resize(static_cast<std::size_t>(w.w));
        for (int i = 0; i < w.w; ++i)
            columns[static_cast<std::size_t>(i)] =
                static_cast<int>(static_cast<long long>(w.x + i - d.x) * LogicalWidth / d.w);
    }
    int last_row = -1;
    const std::uint32_t* last = nullptr;
    for (int wy = w.y; wy < w.bottom(); ++wy) {
        std::uint32_t* to = out.pixels + static_cast<std::ptrdiff_t>(wy) * out.pitch + w.x;
        const int fy = static_cast<int>(static_cast<long long>(wy - d.y) * LogicalHeight / d.h);
        if (fy == last_row) {
            // The same frame row again (scaled up): copy the window row just made.
            std::memcpy(to, last, static_cast<std::size_t>(w.w) * 4);
            continue;
        }
        const std::uint32_t* from = frame.data() + static_cast<std::ptrdiff_t>(fy) * LogicalWidth;
        if (one_to_one) {
            copy_row(to, from + (w.x - d.x), w.w, out.order);
        } else {
            for (int i = 0; i < w.w; ++i)
                to[i] = in_order(from[columns[static_cast<std::size_t>(i)]], out.order);
        }
        last_row = fy;
        last = to;
    }
    return w;
}

void fill_bars(const ui::Letterbox& box, const WindowPixels& out) {
    const PixelRect& d = box.dest;
    fill_black(out, {0, 0, out.width, d.y});
    fill_black(out, {0, d.bottom(), out.width, out.height - d.bottom()});
    fill_black(out, {0, d.y, d.x, d.h});
    fill_black(out, {d.right(), d.y, out.width - d.right(), d.h});
}

}  // namespace platform::sdl
