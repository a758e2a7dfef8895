#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/colour.h"
#include "platform/core/image.h"
#include "platform/core/text.h"

namespace platform {

// A drawing surface: a picture of fixed pixel size addressed in user units.
//
// It has two layers. The persistent layer holds what stays (the field with its tiles and
// tanks) in one picture; the visible-only layer holds what is seen until the next drawing on
// the persistent layer (shots and impacts, seen for one frame). The visible-only drawings are
// kept as a short list, each with its own rectangle, and drawn over the persistent picture
// where the surface is shown: no second picture of the whole surface is kept for them.
//
// The surface keeps the boxes where what the player sees changed, until the window has taken
// them (changes()). Its picture is made when first looked at: a surface that is only cleared
// costs no memory, and persistent drawing before that is kept as a list and done then (a
// screen may draw on a surface long before it is shown, or never).
class DrawSurface {
  public:
    enum class Layer { Persistent, VisibleOnly };

    DrawSurface(int width_px, int height_px, Colour back = colours::White);

    int width_px() const { return width_; }
    int height_px() const { return height_; }

    // User coordinates of the top-left and bottom-right corners (default: pixels).
    void set_scale(float left, float top, float right, float bottom);
    // Pixel column / row of a user coordinate (rounded to the nearest pixel).
    int to_px_x(float x) const;
    int to_px_y(float y) const;
    // User coordinate of a pixel's top-left corner.
    float to_user_x(int px) const;
    float to_user_y(int py) const;

    Colour back_colour() const { return back_; }
    void set_back_colour(Colour c) { back_ = c; }
    Colour fore_colour() const { return fore_; }
    void set_fore_colour(Colour c) { fore_ = c; }
    const FontSpec& font() const { return font_; }
    void set_font(const FontSpec& f) { font_ = f; }
    void set_text_renderer(TextRenderer* r) { text_ = r; }

    void set_layer(Layer layer) { layer_ = layer; }
    Layer layer() const { return layer_; }

    // Both images to the back colour; the text position back to (0, 0).
    void clear();
    // A filled box from corner (x1, y1) to corner (x2, y2), both included.
    void fill_box(float x1, float y1, float x2, float y2, Colour c);
    // The outline of that box, one pixel wide; the inside is left as it is.
    void outline_box(float x1, float y1, float x2, float y2, Colour c);
    // A picture at its natural size with its top-left corner at (x, y).
    void draw_picture(const Image& picture, float x, float y);
    // One pixel at (x, y); the text position moves there.
    void set_point(float x, float y, Colour c);
    // Text at the text position in the surface's font and fore colour.
    void print_text(const std::string& utf8);
    // The colour the player sees at (x, y).
    Colour read_pixel(float x, float y) const;

    // What the player sees, drawn at (x, y) of `target` within its clip.
    void draw_visible(Image& target, int x, int y) const;
    // The same as a picture of its own, for looking at it (tests, the map editor's checks).
    Image visible() const;
    const Image& persistent() const;
    // Bytes the surface holds for its pictures and kept drawings.
    std::size_t bytes_held() const;

    // Grows with every change; a window composes a new frame only when it moved.
    std::uint64_t version() const { return version_; }
    // Where what the player sees changed since clear_changes(), in pixels of the surface.
    const ChangedRects& changes() const { return changes_; }
    void clear_changes() { changes_.clear(); }
    // The picture is in memory (something was drawn or looked at since the last clear).
    bool made() const { return made_; }

  private:
    // One drawing, in pixels.
    struct Op {
        enum class Kind : std::uint8_t { Fill, Outline, Copy, Blend, Point };
        Kind kind;
        PixelRect box;  // where it may change pixels; Copy and Blend put the picture at its corner
        Colour colour = 0;
        const Image* picture = nullptr;
    };
    struct Kept {
        Op op;
        std::shared_ptr<const Image> picture;  // a copy of the picture drawn, for later
    };
    // Draws `op` on `img` with the surface's (0, 0) at (dx, dy).
    static void apply(Image& img, const Op& op, int dx = 0, int dy = 0);
    // `op` with a copy of its picture, to be drawn later.
    static Kept keep(const Op& op);
    void draw(const Op& op);
    void make() const;

    int width_;
    int height_;
    // Made on demand, filled with `blank_`: the back colour of the last clear.
    mutable Image persistent_;
    mutable bool made_ = false;
    mutable std::vector<Kept> kept_;  // persistent drawing waiting for the picture
    std::size_t kept_bytes_ = 0;
    Colour blank_;
    std::vector<Kept> overlay_;  // visible-only drawing since the last persistent drawing
    ChangedRects changes_;
    Layer layer_ = Layer::Persistent;
    Colour back_;
    Colour fore_ = colours::Black;
    FontSpec font_;
    TextRenderer* text_ = nullptr;
    float left_ = 0, top_ = 0, scale_x_ = 1, scale_y_ = 1;
    float cur_x_ = 0, cur_y_ = 0;
    std::uint64_t version_ = 0;
};

}  // namespace platform
