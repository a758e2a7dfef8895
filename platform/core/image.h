#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/colour.h"

namespace platform {

// A rectangle of pixels: left, top, width, height.
struct PixelRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool contains(int px_x, int px_y) const {
        return px_x >= x && px_y >= y && px_x < x + w && px_y < y + h;
    }
    bool empty() const { return w <= 0 || h <= 0; }
    int right() const { return x + w; }
    int bottom() const { return y + h; }
    long long area() const { return empty() ? 0 : static_cast<long long>(w) * h; }
    // Every pixel of `r` is inside this rectangle (an empty `r` always is).
    bool contains(const PixelRect& r) const {
        return r.empty() ||
               (r.x >= x && r.y >= y && r.right() <= right() && r.bottom() <= bottom());
    }
    bool intersects(const PixelRect& r) const {
        return !empty() && !r.empty() && r.x < right() && x < r.right() && r.y < bottom() &&
               y < r.bottom();
    }
    bool operator==(const PixelRect&) const = default;
};

// The pixels both rectangles hold (empty when they do not meet).
inline PixelRect intersection(const PixelRect& a, const PixelRect& b) {
    const int x0 = a.x > b.x ? a.x : b.x, y0 = a.y > b.y ? a.y : b.y;
    const int x1 = a.right() < b.right() ? a.right() : b.right();
    const int y1 = a.bottom() < b.bottom() ? a.bottom() : b.bottom();
    if (x0 >= x1 || y0 >= y1) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}
// The smallest rectangle holding both (an empty one adds nothing).
inline PixelRect bounding(const PixelRect& a, const PixelRect& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    const int x0 = a.x < b.x ? a.x : b.x, y0 = a.y < b.y ? a.y : b.y;
    const int x1 = a.right() > b.right() ? a.right() : b.right();
    const int y1 = a.bottom() > b.bottom() ? a.bottom() : b.bottom();
    return {x0, y0, x1 - x0, y1 - y0};
}

// The parts of a picture that changed, as a short list of rectangles. A rectangle inside
// one already listed adds nothing; two that overlap or touch become one when the box round
// them holds few pixels that neither does (an eighth of theirs at most); past `limit`
// rectangles a new one joins the one it grows least. So the list stays short while a few
// small changes far apart, or crossing at a corner, stay small.
class ChangedRects {
  public:
    explicit ChangedRects(int limit = 32) : limit_(limit) {}

    void add(const PixelRect& r);
    // Takes every rectangle of `other` (as they are when this list is empty).
    void add_all(const ChangedRects& other);
    bool empty() const { return rects_.empty(); }
    void clear() { rects_.clear(); }
    std::span<const PixelRect> rects() const { return rects_; }
    // Pixels covered, counting overlaps once per rectangle.
    long long area() const;

  private:
    int limit_;
    std::vector<PixelRect> rects_;
};

// A picture in memory. Pixels are 32-bit 0xAABBGGRR values, so the low 24 bits are the
// game's Colour and the high byte is opacity (255 for every loaded or drawn pixel; text and
// other blended pictures use it). All drawing is done in software on these.
class Image {
  public:
    Image() = default;
    Image(int width, int height, Colour fill = colours::Black);
    // The picture's pixels, every one (0, 0, width, height).
    PixelRect bounds() const { return {0, 0, width_, height_}; }

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    // Raw pixels, row by row, 0xAABBGGRR.
    std::uint32_t* data() { return pixels_.data(); }
    const std::uint32_t* data() const { return pixels_.data(); }
    std::uint32_t raw(int x, int y) const { return pixels_[index(x, y)]; }
    void set_raw(int x, int y, std::uint32_t v) { pixels_[index(x, y)] = v; }

    // Drawing (set_pixel, fill, the rectangles, lines, blit and blend) changes only the
    // pixels inside the clip rectangle: the whole picture unless set. Composing a frame uses
    // it to redraw one changed rectangle. Reading, copying and comparing ignore it.
    void set_clip(const PixelRect& r);
    void clear_clip() { clip_ = bounds(); }
    const PixelRect& clip() const { return clip_; }

    // The colour of a pixel (alpha dropped); black outside the picture.
    Colour pixel(int x, int y) const;
    // Sets one opaque pixel; ignored outside the picture (and the clip).
    void set_pixel(int x, int y, Colour c);

    void fill(Colour c);
    // Filled and outline rectangles, clipped to the picture.
    void fill_rect(int x, int y, int w, int h, Colour c);
    void outline_rect(int x, int y, int w, int h, Colour c, int thickness = 1);
    void draw_line(int x1, int y1, int x2, int y2, Colour c);

    // Copies src (or its rectangle sx, sy, sw, sh) with its top-left at (dx, dy), clipped.
    // Pixels are copied as they are, alpha included.
    void blit(const Image& src, int dx, int dy);
    void blit(const Image& src, int sx, int sy, int sw, int sh, int dx, int dy);
    // Draws src over this picture using src's alpha; `opacity` (0..255) scales it further.
    void blend(const Image& src, int dx, int dy, int opacity = 255);
    // A copy stretched (or shrunk) to w x h, nearest pixel, alpha kept.
    Image stretched(int w, int h) const;

    // A copy of the rectangle (x, y, w, h); parts outside this picture get `outside`.
    Image sub_image(int x, int y, int w, int h, Colour outside = colours::Black) const;

    // Same size and the same pixels.
    bool operator==(const Image& other) const {
        return width_ == other.width_ && height_ == other.height_ && pixels_ == other.pixels_;
    }

  private:
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x);
    }
    int width_ = 0;
    int height_ = 0;
    PixelRect clip_;
    std::vector<std::uint32_t> pixels_;
};

constexpr std::uint32_t opaque(Colour c) {
    return (c & 0x00FFFFFFu) | 0xFF000000u;
}

}  // namespace platform
