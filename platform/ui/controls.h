#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/colour.h"
#include "platform/core/image.h"
#include "platform/core/surface.h"
#include "platform/core/text.h"
#include "platform/ui/geometry.h"

namespace platform::ui {

class App;
class Form;

// Mouse buttons as the handlers see them.
inline constexpr int LeftButton = 1;
inline constexpr int RightButton = 2;
inline constexpr int MiddleButton = 4;

// Shift state of key and mouse events, or'ed together.
inline constexpr int ShiftMask = 1;
inline constexpr int CtrlMask = 2;
inline constexpr int AltMask = 4;

struct MouseEvent {
    // Mouse down / up: the button that changed. Mouse move: every button held (0 for none).
    int button = 0;
    int shift = 0;  // ShiftMask, CtrlMask, AltMask
    // In the control's units: twips from its top-left corner, or the user scale of a
    // drawing surface. Outside the control while the mouse is captured by it.
    float x = 0;
    float y = 0;
};

struct KeyEvent {
    int key_code = 0;  // Windows virtual-key code
    int shift = 0;
};

using MouseHandler = std::function<void(const MouseEvent&)>;
using KeyHandler = std::function<void(const KeyEvent&)>;

enum class Align { Left, Centre, Right };

// A font as the layout tables give it.
inline FontSpec font(std::string family, float size_pt, bool bold = false, bool italic = false) {
    return FontSpec{std::move(family), size_pt, bold, italic};
}
inline FontSpec arial(float size_pt, bool bold = false, bool italic = false) {
    return font("Arial", size_pt, bold, italic);
}

// Colours the screens take from the system.
namespace system_colours {
inline constexpr Colour WindowText = colours::Black;
inline constexpr Colour HighlightText = colours::White;
inline constexpr Colour GrayText = rgb(128, 128, 128);
inline constexpr Colour Highlight = rgb(0, 120, 215);  // the back of selected text
}  // namespace system_colours

// A disabled label's text: grey, and dimmer than its colour when enabled, so that on the
// game's dark screens an item that is off reads as off at a glance.
Colour disabled_colour(Colour fore);

// What every control has: a name, a place in its parent (twips), visibility, enabled state,
// a free text tag, an index in its control array, and the mouse and key events.
class Control {
  public:
    Control(Form& form, std::string name, TwipRect bounds, Control* parent);
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    Form& form() const { return form_; }
    App& app() const;
    const std::string& name() const { return name_; }
    Control* parent() const { return parent_; }
    const std::vector<Control*>& children() const { return children_; }

    int index = -1;   // place in its control array; -1 when alone
    std::string tag;  // free text kept for the screen

    // Place and size in twips, relative to the parent's inner area (or the form).
    const TwipRect& bounds() const { return bounds_; }
    int left() const { return bounds_.left; }
    int top() const { return bounds_.top; }
    int width() const { return bounds_.width; }
    int height() const { return bounds_.height; }
    void set_bounds(const TwipRect& r);
    void move(int left_twips, int top_twips);
    void set_size(int width_twips, int height_twips);
    // The control's rectangle in pixels of its form.
    PixelRect form_rect() const;

    bool visible() const { return visible_; }
    void set_visible(bool v);
    // Visible, and every container it sits in is visible too.
    bool shown() const;
    bool enabled() const { return enabled_; }
    void set_enabled(bool e);

    virtual bool takes_mouse() const { return true; }
    virtual bool can_focus() const { return false; }
    void set_focus();
    bool has_focus() const;

    // Repaints the screen at once, before the running handler returns (App::refresh: at most
    // twenty times a second).
    void refresh();

    std::function<void()> on_click;
    std::function<void()> on_dbl_click;
    MouseHandler on_mouse_down;
    MouseHandler on_mouse_move;
    MouseHandler on_mouse_up;
    KeyHandler on_key_down;
    KeyHandler on_key_up;

    // Draws the control with its top-left corner at (x, y) of `target`.
    virtual void draw(Image& target, int x, int y) = 0;
    // The pixels of its form that draw() may change: its rectangle unless it draws beyond.
    virtual PixelRect drawn_rect() const { return form_rect(); }
    // draw() sets every pixel of `r` (pixels of the form) whatever lies under it.
    virtual bool paints_over(const PixelRect& r) const {
        (void)r;
        return false;
    }
    // A pixel position relative to the control's top-left, in the units its events carry.
    virtual float units_x(int px) const;
    virtual float units_y(int py) const;
    // Offset of the inner area (where children sit) from the control's top-left, in pixels.
    virtual int inner_offset() const { return 0; }
    // Lets go of what it can make again when next drawn (text and stretched pictures, a
    // picture read from a file): its screen is hidden.
    virtual void release_memory() {}

  protected:
    // Its pixels are to be drawn again (when it is shown).
    void changed();
    virtual void resized() {}
    // How it looks may have changed: settle_look() runs once before the next frame is
    // composed, to compare its look with the one the frame shows and report its rectangle
    // only when they differ. So a setting changed and changed back between two frames, or
    // set to what it was, draws nothing.
    void look_changed();
    virtual void settle_look() {}

  private:
    friend class Form;
    friend class App;
    // It and every control inside it are to be drawn again, shown or not: before and after
    // it moves, appears or goes.
    void damage_all();
    Form& form_;
    std::string name_;
    TwipRect bounds_;
    Control* parent_;
    std::vector<Control*> children_;
    bool visible_ = true;
    bool enabled_ = true;
    bool look_pending_ = false;  // waiting in its form's list for settle_look()
};

// A text label: caption, colours, font, alignment, transparent or opaque back. Text wraps
// at spaces to the label's width and is clipped to the label. A width or height of 0 sizes
// the label to its caption. A disabled label is drawn greyed and lets the mouse through to
// whatever lies under it.
class Label : public Control {
  public:
    Label(Form& form, std::string name, TwipRect bounds, std::string caption, Control* parent);

    const std::string& caption() const { return look_.caption; }
    Label& set_caption(std::string c);
    Colour fore_colour() const { return look_.fore; }
    Label& set_fore_colour(Colour c);
    Colour back_colour() const { return look_.back; }
    Label& set_back_colour(Colour c);
    bool opaque() const { return look_.opaque; }
    Label& set_opaque(bool o);  // false (the default): the back is transparent
    const FontSpec& font() const { return look_.font; }
    Label& set_font(const FontSpec& f);
    Align alignment() const { return look_.align; }
    Label& set_alignment(Align a);
    bool auto_size() const { return auto_size_; }
    Label& set_auto_size(bool a);
    // A soft glow of this colour round the text, for a dark caption over a dark picture;
    // off by default. It does not change the caption's colour.
    Label& set_halo(Colour c);
    Label& clear_halo();
    bool has_halo() const { return look_.halo_on; }

    void draw(Image& target, int x, int y) override;

    // The lines the caption is broken into at the label's width.
    std::vector<std::string> lines();

    void release_memory() override;

  private:
    // Everything the label's pixels follow from, besides its size and enabled state.
    struct Look {
        std::string caption;
        Colour fore = system_colours::WindowText;
        Colour back = rgb(192, 192, 192);
        bool opaque = false;
        FontSpec font;
        Align align = Align::Left;
        bool halo_on = false;
        Colour halo = colours::White;  // looked at only while halo_on
        bool operator==(const Look& o) const;
    };
    void fit_to_caption();
    void resized() override;
    void settle_look() override;

    Look look_;   // as set
    Look shown_;  // as the frame was last told
    Look drawn_;  // as cache_ holds it
    bool auto_size_ = false;
    bool cached_ = false;
    bool cached_enabled_ = true;
    int cached_w_ = 0, cached_h_ = 0;  // the label's size when cache_ was made
    Image cache_;                      // what it draws, from (cache_x_, cache_y_) of the label
    int cache_x_ = 0, cache_y_ = 0;
};

// A picture stretched to the control (or drawn at its natural size when stretch is off).
// A picture read from a file is shared with every other control showing that file; while its
// screen is hidden it is let go and read again when next drawn.
class Picture : public Control {
  public:
    Picture(Form& form, std::string name, TwipRect bounds, Control* parent);

    const Image& picture() const;
    void set_picture(Image img);
    void clear_picture() { set_picture(Image()); }
    // Loads a BMP, JPEG or PNG file through the app's picture cache (App::shared_picture).
    // On failure the control shows nothing and `error` names the file and the problem.
    bool load(const std::string& path, std::string* error = nullptr);
    // The file the picture was read from; empty for one set by set_picture.
    const std::string& file() const { return file_; }
    bool stretch() const { return stretch_; }
    void set_stretch(bool s);

    void draw(Image& target, int x, int y) override;
    bool paints_over(const PixelRect& r) const override;
    void release_memory() override;

  private:
    void resized() override { cached_ = false; }
    void take(std::shared_ptr<const Image> img);
    // Shows the file at `path`, read when the control is first drawn.
    void read_when_drawn(const std::string& path);
    mutable std::string file_;
    // Null while let go (read again from file_ when needed) or when there is no picture.
    mutable std::shared_ptr<const Image> picture_;
    Image cache_;
    bool cached_ = false;
    bool stretch_ = true;
    mutable bool opaque_ = true;  // every pixel opaque: drawn by plain copy
    static bool all_opaque(const Image& img);
};

enum class ShapeKind { Rectangle, RoundedRectangle };

// A decoration: a rectangle or rounded rectangle, outlined and optionally filled. Takes no
// mouse events.
class Shape : public Control {
  public:
    Shape(Form& form, std::string name, TwipRect bounds, ShapeKind kind, Control* parent);

    Shape& set_kind(ShapeKind k);
    Shape& set_border(Colour c, int width_px = 1);
    Shape& set_fill(Colour c);
    Shape& clear_fill();
    Colour border_colour() const { return border_; }
    int border_width() const { return border_width_; }

    bool takes_mouse() const override { return false; }
    void draw(Image& target, int x, int y) override;
    void release_memory() override;

  private:
    void resized() override { cached_ = false; }
    ShapeKind kind_;
    Colour border_ = colours::Black;
    int border_width_ = 1;
    bool filled_ = false;
    Colour fill_ = colours::Black;
    bool cached_ = false;
    Image cache_;
};

// A decoration line between two points (twips). Takes no mouse events.
class Line : public Control {
  public:
    Line(Form& form, std::string name, int x1, int y1, int x2, int y2, Control* parent);

    Line& set_colour(Colour c);
    Line& set_width(int width_px);
    void set_points(int x1, int y1, int x2, int y2);
    Colour colour() const { return colour_; }

    bool takes_mouse() const override { return false; }
    void draw(Image& target, int x, int y) override;
    PixelRect drawn_rect() const override;

  private:
    // The two ends in pixels of the form.
    void ends(int& ax, int& ay, int& bx, int& by) const;
    int x1_, y1_, x2_, y2_;
    Colour colour_ = colours::Black;
    int width_ = 1;
};

// A drawing surface (platform::DrawSurface) shown as a control, optionally with a one-pixel
// border around its inner drawing area. Mouse events carry positions in its user scale.
// Other controls can sit inside it (a confirmation box with its items).
class Surface : public Control {
  public:
    Surface(Form& form, std::string name, TwipRect bounds, bool border, Control* parent);

    DrawSurface& canvas() { return *canvas_; }
    const DrawSurface& canvas() const { return *canvas_; }
    bool border() const { return border_; }
    Colour border_colour() const { return border_colour_; }
    void set_border_colour(Colour c);
    // Resizes the control so that its inner drawing area is w x h pixels. The canvas is made
    // anew (cleared, default scale) keeping its colours and font.
    void set_inner_size(int w, int h);

    bool can_focus() const override { return true; }
    void draw(Image& target, int x, int y) override;
    bool paints_over(const PixelRect& r) const override;
    // The drawing area inside the border, in pixels of the form.
    PixelRect inner_rect() const;
    float units_x(int px) const override;
    float units_y(int py) const override;
    int inner_offset() const override { return border_ ? 1 : 0; }
    // Grows whenever the content changes outside the control's own setters (drawing).
    std::uint64_t content_version() const { return canvas_->version() + generation_; }

  private:
    void resized() override;
    void make_canvas(int w, int h);

    bool border_;
    Colour border_colour_ = colours::Black;
    std::unique_ptr<DrawSurface> canvas_;
    std::uint64_t generation_ = 0;
};

// A one-line text box. Typing goes to it while it has the focus; every change of the text,
// typed or set, runs on_change.
class TextBox : public Control {
  public:
    TextBox(Form& form, std::string name, TwipRect bounds, Control* parent);

    const std::string& text() const { return text_; }
    void set_text(std::string t);
    const FontSpec& font() const { return font_; }
    TextBox& set_font(const FontSpec& f);
    TextBox& set_fore_colour(Colour c);
    TextBox& set_back_colour(Colour c);
    std::size_t caret() const { return caret_; }  // byte offset in the text
    // The selected text, from the smaller to the larger of the caret and the anchor; empty
    // when nothing is selected.
    std::string selected_text() const;
    void select_all();

    std::function<void()> on_change;

    // Editing, as the window delivers it: typed text (it replaces the selection), and the
    // editing keys: backspace and delete (the selection, or a character), left, right, home
    // and end (with Shift they stretch the selection), Ctrl+A (select all). edit_key answers
    // whether the key was used.
    void type_text(const std::string& utf8);
    bool edit_key(int key_code, int shift = 0);
    // A press in the box, `px` pixels from its left edge: the caret goes to the nearest
    // character boundary and the selection is dropped; a double click selects all.
    void place_caret_at(int px);

    bool can_focus() const override { return true; }
    void draw(Image& target, int x, int y) override;
    PixelRect drawn_rect() const override;

  private:
    // Where the text line and the caret stand, from the top of the box.
    int text_top() const;
    void replace_text(std::string t, std::size_t caret);
    // Moves the caret; with `extend` the anchor stays, else the selection is dropped.
    void move_caret(std::size_t to, bool extend);
    // Deletes the selection; false when there is none.
    bool erase_selection();
    std::size_t selection_start() const { return std::min(caret_, anchor_); }
    std::size_t selection_end() const { return std::max(caret_, anchor_); }
    // The pixels the text is scrolled left by, so that the caret stays in the box.
    int scroll_px() const;
    std::string text_;
    std::size_t caret_ = 0;
    std::size_t anchor_ = 0;
    FontSpec font_;
    Colour fore_ = system_colours::WindowText;
    Colour back_ = colours::White;
};

}  // namespace platform::ui
