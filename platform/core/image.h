#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/colour.h"

namespace platform {

// A picture in memory. Pixels are 32-bit 0xAABBGGRR values, so the low 24 bits are the
// game's Colour and the high byte is opacity (255 for every loaded or drawn pixel; text and
// other blended pictures use it). All drawing is done in software on these.
class Image {
  public:
    Image() = default;
    Image(int width, int height, Colour fill = colours::Black);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    // Raw pixels, row by row, 0xAABBGGRR.
    std::uint32_t* data() { return pixels_.data(); }
    const std::uint32_t* data() const { return pixels_.data(); }
    std::uint32_t raw(int x, int y) const { return pixels_[index(x, y)]; }
    void set_raw(int x, int y, std::uint32_t v) { pixels_[index(x, y)] = v; }

    // The colour of a pixel (alpha dropped); black outside the picture.
    Colour pixel(int x, int y) const;
    // Sets one opaque pixel; ignored outside the picture.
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

    bool operator==(const Image& other) const = default;

  private:
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x);
    }
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
};

constexpr std::uint32_t opaque(Colour c) {
    return (c & 0x00FFFFFFu) | 0xFF000000u;
}

}  // namespace platform
