#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/colour.h"
#include "platform/core/image.h"
#include "platform/ui/controls.h"
#include "platform/ui/geometry.h"
#include "platform/ui/pad.h"

namespace platform::ui {

class App;

// A timer with an interval in milliseconds, measured on the App's clock. Enabling it starts a
// new count; changing the interval of a running timer starts a new count too. An interval of
// 0 never ticks. A late tick is not repeated to catch up.
class Timer {
  public:
    Timer(App& app, std::string name, int interval_ms, bool enabled);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    const std::string& name() const { return name_; }
    int interval() const { return interval_; }
    void set_interval(int ms);
    bool enabled() const { return enabled_; }
    void set_enabled(bool on);

    std::function<void()> on_timer;

    // When the next tick is due (clock seconds); meaningful while ticking() is true.
    double due() const { return due_; }
    bool ticking() const { return enabled_ && interval_ > 0; }

  private:
    friend class App;
    App& app_;
    std::string name_;
    int interval_;
    bool enabled_ = false;
    double due_ = 0;
};

// A screen. Full-size forms (12000 x 9000 twips) fill the window and are shown one at a
// time; smaller forms (dialogs) are drawn over it, centred until moved. The form owns its
// controls; they are drawn in the order they were added, later ones on top.
class Form {
  public:
    Form(App& app, std::string name, int width_twips = FullWidthTwips,
         int height_twips = FullHeightTwips);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    App& app() const { return app_; }
    const std::string& name() const { return name_; }
    bool full_size() const { return full_size_; }

    // Controls, laid out with the numbers of the layout tables (tw(...) or px(...)).
    Label& add_label(std::string name, TwipRect r, std::string caption = {},
                     Control* parent = nullptr);
    Picture& add_picture(std::string name, TwipRect r, Control* parent = nullptr);
    Surface& add_surface(std::string name, TwipRect r, bool border = false,
                         Control* parent = nullptr);
    TextBox& add_text_box(std::string name, TwipRect r, Control* parent = nullptr);
    Shape& add_shape(std::string name, TwipRect r, ShapeKind kind = ShapeKind::Rectangle,
                     Control* parent = nullptr);
    Line& add_line(std::string name, int x1, int y1, int x2, int y2, Control* parent = nullptr);
    Timer& add_timer(std::string name, int interval_ms, bool enabled = false);

    const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }
    Control* find(const std::string& name) const;

    // Window caption and colour of the form.
    const std::string& caption() const { return caption_; }
    void set_caption(std::string c);
    Colour back_colour() const { return back_; }
    void set_back_colour(Colour c);

    // Position (twips, single precision as the screens keep it) and size (twips). A
    // full-size form's position is where the window stands on the screen; a dialog's is its
    // place inside the window.
    float left() const { return left_; }
    float top() const { return top_; }
    int width() const { return width_; }
    int height() const { return height_; }
    void set_left(float twips);
    void set_top(float twips);
    void move(float left_twips, float top_twips);
    void set_size(int width_twips, int height_twips);

    // Life: load runs on_load once; show loads first when needed. A modal show sends all
    // input to this form until it hides, then runs `when_hidden` (after the handler that hid
    // it has returned). Unload hides the form, runs on_unload and stops its timers.
    void load();
    void unload();
    bool loaded() const { return loaded_; }
    void show();
    void show_modal(std::function<void()> when_hidden = {});
    void hide();
    bool visible() const { return visible_; }
    bool is_modal() const { return modal_; }
    bool active() const;

    std::function<void()> on_load;
    std::function<void()> on_unload;
    std::function<void()> on_activate;
    std::function<void()> on_deactivate;
    // Keys reach the active form's handlers first, then the control with the focus.
    KeyHandler on_key_down;
    KeyHandler on_key_up;
    // A game pad's button, when the form handles pads itself; without it the pad stands
    // for the keyboard's navigation keys (see App::pad_button).
    std::function<void(const PadEvent&)> on_pad;
    // Mouse events on the form where no control takes them; positions in twips.
    MouseHandler on_mouse_down;
    MouseHandler on_mouse_move;
    MouseHandler on_mouse_up;
    std::function<void()> on_click;
    std::function<void()> on_dbl_click;

    // The form alone as the player sees it, at its own size (width x height / 15 pixels).
    Image render();
    // Draws the form with its top-left corner at (x, y) of `target`, within the target's
    // clip: only the controls that reach into it, from the topmost one that covers it all
    // with opaque pixels (the back colour is not filled under such a picture).
    void draw(Image& target, int x, int y);
    // The topmost control under a form pixel that takes the mouse (visible, enabled, not a
    // decoration), or nullptr for the form itself.
    Control* control_at(int px_x, int py_y) const;
    // Sum of the content versions of the shown controls (drawing surfaces).
    std::uint64_t content_version() const;

  private:
    friend class Control;
    friend class App;
    template <class T, class... Args>
    T& add(Control* parent, Args&&... args);
    void draw_control(Control& c, Image& target, int fx, int fy, const PixelRect& clip);
    Control* hit(Control& c, int px_x, int py_y) const;
    void changed();
    // A rectangle of the form (its pixels) is to be drawn again.
    void damage(const PixelRect& r);
    // Runs settle_look() of the controls whose look may have changed since the last frame.
    void settle_looks();

    App& app_;
    std::string name_;
    std::string caption_;
    Colour back_ = rgb(192, 192, 192);
    float left_ = 0;
    float top_ = 0;
    int width_;
    int height_;
    bool full_size_;
    bool loaded_ = false;
    bool visible_ = false;
    bool modal_ = false;
    std::function<void()> when_hidden_;
    std::vector<std::unique_ptr<Control>> controls_;
    std::vector<Control*> top_level_;
    std::vector<Surface*> surfaces_;  // whose drawing the frame follows
    std::vector<Control*> restyled_;  // waiting for settle_look()
    std::vector<std::unique_ptr<Timer>> timers_;
};

}  // namespace platform::ui
