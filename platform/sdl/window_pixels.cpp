#include "platform/sdl/window_pixels.h"

#include <algorithm>
#include <array>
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
    const PixelRect in = intersection(r, out.held());
    for (int y = in.y; y < in.bottom(); ++y) {
        std::uint32_t* row = out.at(in.x, y);
        std::fill(row, row + in.w, 0xFF000000u);
    }
}

// The frame is blended into the window: the smooth mode at any size but the frame's own.
bool blended(const ui::Letterbox& box) {
    return box.mode == ui::ScaleMode::Smooth &&
           (box.dest.w != LogicalWidth || box.dest.h != LogicalHeight);
}

// The lowest and highest frame pixel a blend sample takes anything from.
int lowest_used(const BlendSample& s) {
    return s.weight == 256 ? s.next : s.first;
}
int highest_used(const BlendSample& s) {
    return s.weight == 0 ? s.first : s.next;
}

// The window pixels [first, last) of `size` whose blend samples use anything of frame pixels
// [from, to) of `logical`. The lowest and highest pixels used never go down from one window
// pixel to the next, so each bound is found by halving.
void blended_span(int from, int to, int size, int logical, int& first, int& last) {
    auto find = [&](auto before) {
        int lo = 0, hi = size;  // the first window pixel for which `before` is false
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            if (before(blend_sample(mid, size, logical)))
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo;
    };
    first = find([&](const BlendSample& s) { return highest_used(s) < from; });
    last = find([&](const BlendSample& s) { return lowest_used(s) < to; });
}

// Two pixels mixed, `b` weighing `weight` of 256, each channel on its own and rounded (the
// top byte is dropped). Two channels at once in the red-blue mask cannot overflow into each
// other: each sum stays below 256 * 256.
std::uint32_t mix(std::uint32_t a, std::uint32_t b, int weight) {
    const auto w = static_cast<std::uint32_t>(weight);
    const std::uint32_t rb =
        ((a & 0xFF00FFu) * (256 - w) + (b & 0xFF00FFu) * w + 0x800080u) >> 8 & 0xFF00FFu;
    const std::uint32_t g =
        ((a & 0xFF00u) * (256 - w) + (b & 0xFF00u) * w + 0x8000u) >> 8 & 0xFF00u;
    return rb | g;
}

// Copies window rectangle `w` (inside the letterbox) blended from the frame.
void copy_blended(const Image& frame, const PixelRect& w, const PixelRect& d,
                  const WindowPixels& out) {
    static thread_local std::vector<BlendSample> columns;
    columns.resize(static_cast<std::size_t>(w.w));
    for (int i = 0; i < w.w; ++i)
        columns[static_cast<std::size_t>(i)] = blend_sample(w.x + i - d.x, d.w, LogicalWidth);
    // A frame row blended along the window's columns, kept while the next window rows use it.
    struct Row {
        int y = -1;
        std::vector<std::uint32_t> pixels;
    };
    static thread_local Row rows[2];
    rows[0].y = rows[1].y = -1;  // another frame, other columns
    auto row = [&](int fy, const Row* keep) -> const Row& {
        for (const Row& r : rows)
            if (r.y == fy) return r;
        Row& r = keep == &rows[0] ? rows[1] : rows[0];
        r.y = fy;
        r.pixels.resize(static_cast<std::size_t>(w.w));
        const std::uint32_t* from = frame.data() + static_cast<std::ptrdiff_t>(fy) * LogicalWidth;
        for (std::size_t i = 0; i < r.pixels.size(); ++i) {
            const BlendSample& c = columns[i];
            r.pixels[i] =
                c.weight == 0 ? from[c.first] : mix(from[c.first], from[c.next], c.weight);
        }
        return r;
    };
    for (int wy = w.y; wy < w.bottom(); ++wy) {
        const BlendSample s = blend_sample(wy - d.y, d.h, LogicalHeight);
        const Row& top = row(s.first, nullptr);
        const std::uint32_t* a = top.pixels.data();
        const std::uint32_t* b = row(s.next, &top).pixels.data();
        std::uint32_t* to = out.at(w.x, wy);
        if (s.weight == 0 || s.weight == 256)
            copy_row(to, s.weight == 0 ? a : b, w.w, out.order);  // one frame row, not blended
        else
            for (int i = 0; i < w.w; ++i) to[i] = in_order(mix(a[i], b[i], s.weight), out.order);
    }
}

}  // namespace

BlendSample blend_sample(int w, int size, int logical) {
    // The window pixel's centre in frame pixels from the centre of frame pixel 0, with 16
    // bits of fraction.
    const long long at = ((2LL * w + 1) * logical << 16) / (2LL * size) - 32768;
    const long long first = at >> 16;  // rounded down, also left of the first centre
    const long long fraction = at - (first << 16);
    long long weight = fraction;
    if (size > logical)
        weight = std::clamp((fraction - 32768) * size / logical + 32768, 0LL, 65536LL);
    auto in_frame = [&](long long v) {
        return static_cast<int>(std::clamp(v, 0LL, logical - 1LL));
    };
    return {in_frame(first), in_frame(first + 1), static_cast<int>((weight + 128) >> 8)};
}

PixelRect window_rect_of(const ui::Letterbox& box, const PixelRect& r) {
    const PixelRect in = intersection(r, {0, 0, LogicalWidth, LogicalHeight});
    const PixelRect& d = box.dest;
    if (in.empty() || d.empty()) return {};
    if (blended(box)) {
        int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
        blended_span(in.x, in.right(), d.w, LogicalWidth, x0, x1);
        blended_span(in.y, in.bottom(), d.h, LogicalHeight, y0, y1);
        if (x1 <= x0 || y1 <= y0) return {};
        return {d.x + x0, d.y + y0, x1 - x0, y1 - y0};
    }
    const int x0 = first_showing(in.x, d.w, LogicalWidth);
    const int x1 = first_showing(in.right(), d.w, LogicalWidth);
    const int y0 = first_showing(in.y, d.h, LogicalHeight);
    const int y1 = first_showing(in.bottom(), d.h, LogicalHeight);
    if (x1 <= x0 || y1 <= y0) return {};
    return {d.x + x0, d.y + y0, x1 - x0, y1 - y0};
}

PixelRect copy_to_window(const Image& frame, const PixelRect& r, const ui::Letterbox& box,
                         const WindowPixels& out) {
    const PixelRect w = intersection(window_rect_of(box, r), out.held());
    if (w.empty() || frame.width() != LogicalWidth || frame.height() != LogicalHeight) return {};
    const PixelRect& d = box.dest;
    if (blended(box)) {
        copy_blended(frame, w, d, out);
        return w;
    }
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
        std::uint32_t* to = out.at(w.x, wy);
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

std::array<ui::PixelRect, 4> bars_of(const ui::Letterbox& box, int width, int height) {
    const PixelRect& d = box.dest;
    return {PixelRect{0, 0, width, d.y}, PixelRect{0, d.bottom(), width, height - d.bottom()},
            PixelRect{0, d.y, d.x, d.h}, PixelRect{d.right(), d.y, width - d.right(), d.h}};
}

void fill_bars(const ui::Letterbox& box, const WindowPixels& out) {
    for (const PixelRect& bar : bars_of(box, out.width, out.height)) fill_black(out, bar);
}

}  // namespace platform::sdl
