#pragma once
#include <array>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/image.h"
#include "platform/core/sound.h"
#include "platform/ui/backend.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "platform/ui/geometry.h"
#include "platform/ui/pad.h"

namespace platform::ui {

// The application: one window with a logical 800 x 600 frame, scaled to the window with
// letterboxing; the forms; timers; keyboard focus; fonts; the sound player; the event loop.
// The window, fonts, sound and picture files come from the backend it is given (see
// backend.h): platform::sdl::window_backend() for the game, platform::sdl::headless_backend()
// for tests, which drive the forms by the input calls and a FakeClock and read back frames
// with compose().
class App : private InputSink {
  public:
    // `title` names the window while no full-size form has a caption of its own.
    App(Clock& clock, std::unique_ptr<Backend> backend, std::string title = "Bulwark");
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    bool headless() const { return headless_; }
    Clock& clock() { return clock_; }
    FontLibrary& fonts() { return backend_->fonts(); }
    SoundPlayer& sound() { return *sound_; }
    bool audio_available() const;

    // The system beep.
    void beep();
    int beeps() const { return beeps_; }

    // The screen the window stands on, in twips.
    int screen_width_twips() const;
    int screen_height_twips() const;
    void set_icon(const Image& icon);
    // Decodes a BMP, JPEG or PNG file through the backend; on failure `error` names the
    // file and the problem.
    std::optional<Image> load_picture(const std::string& path, std::string* error = nullptr);
    // The same, decoded once and shared: while any Picture holds the file's picture, asking
    // again gives that one without reading the file. Null on failure.
    // Whether shared_picture would take the file, without decoding it unless it is held
    // already.
    bool picture_readable(const std::string& path, std::string* error = nullptr);
    std::shared_ptr<const Image> shared_picture(const std::string& path,
                                                std::string* error = nullptr);

    // What hidden screens hold and can make again (their text, stretched pictures and
    // pictures read from files) is let go when another full-size screen is shown, before it
    // reads its own pictures (a file it shows too is kept, to be shared), and a picture read
    // for a hidden screen with the next frame. On unless turned off.
    void set_release_hidden(bool on) { release_hidden_ = on; }

    // The event loop: waits once for the next events or the next timer due, handles every
    // event that came, runs the timers due and composes a frame only when something changed;
    // it never spins. Returns when the window is closed, quit() is called or no form is
    // loaded any more.
    void run();
    void quit() { running_ = false; }
    bool quit_requested() const { return quit_requested_; }
    // "Let waiting events run once": handles what is waiting, runs due timers and paints.
    void do_events();
    // Runs `task` once the current handler has returned.
    void post(std::function<void()> task);

    Form* active_form() const { return active_; }
    Form* modal_form() const { return modal_.empty() ? nullptr : modal_.back(); }
    Control* focus() const { return focus_; }
    void set_focus(Control* c);

    // The frame as the player sees it (800 x 600), brought up to date: only the rectangles
    // that changed since the last compose are drawn again (every control over them, in
    // painting order); showing, hiding or moving a screen draws the whole frame.
    const Image& compose();
    // Something changed since the last composed frame.
    bool frame_pending();
    // Composes and shows the frame now.
    void paint_now();
    // What refresh() does: paints now, unless a frame went to the window less than a
    // twentieth of a second ago; then the frame waits for the loop. So a screen that shows
    // its progress many times a second is presented only as often as can be followed.
    void refresh();
    // The next compose draws the whole frame.
    void invalidate() { full_ = true; }
    // Marks a rectangle of the frame (logical pixels) to be drawn again.
    void damage(const PixelRect& r);
    // Frames composed so far.
    std::uint64_t frames_composed() const { return frames_; }
    // The rectangles the last compose drew (the whole frame when it drew everything).
    std::span<const PixelRect> last_composed() const { return last_composed_.rects(); }
    // Where the pixels of the last compose differ from the frame before: in each rectangle
    // drawn, the box round the pixels that changed. Only these go to the window; a compose
    // that changed no pixel sends nothing.
    std::span<const PixelRect> last_changed() const { return last_changed_.rects(); }

    // The frame check: each compose that draws only what changed also composes the whole
    // frame and compares every pixel; a difference is counted and written to stderr. Off
    // unless BULWARK_CHECK_FRAMES=1 is in the environment, or turned on here.
    void set_frame_check(bool on) { frame_check_ = on; }
    bool frame_check() const { return frame_check_; }
    // Frames compared so far, and the pixels that differed in all of them.
    std::uint64_t frames_checked() const { return frames_checked_; }
    std::uint64_t frame_check_mismatches() const { return frame_check_mismatches_; }
    // Where the window stands on the screen (pixels) and its size; 0 when headless.
    void window_geometry(int& x, int& y, int& w, int& h) const;
    // The same as it stands when not full screen: while full screen, the size it had before
    // and the place the front full-size screen will put it when it comes back.
    PixelRect windowed_rect() const;
    void set_window_size(int w, int h);
    void toggle_fullscreen();
    void set_full_screen(bool on);
    bool fullscreen() const { return fullscreen_; }
    // How the frame is scaled to a larger window (ScaleMode::Sharp unless set).
    void set_scale_mode(ScaleMode mode);
    ScaleMode scale_mode() const { return scale_mode_; }

    // Input, in logical pixels of the 800 x 600 frame. The window's events come through
    // these (the App is the backend's InputSink), and tests call them directly.
    void mouse_down(int x, int y, int button, int shift = 0) override;
    void mouse_move(int x, int y, int shift = 0) override;
    void mouse_up(int x, int y, int button, int shift = 0) override;
    void key_down(int key_code, int shift = 0) override;
    void key_up(int key_code, int shift = 0) override;
    void text_input(const std::string& utf8) override;
    int buttons_held() const override { return buttons_; }
    bool closing() const override { return in_loop_ && !running_; }

    // Game pads (pad.h), from the backend or a test. A button goes to the key form's on_pad
    // handler when it has one; otherwise the directions stand for the arrow keys, South for
    // Enter and East for Esc, pressed and let go as those keys are, so every screen's
    // keyboard navigation works with a pad. A button already down is not pressed again.
    void pad_button(int pad, PadButton button, bool down) override;
    // A pad took its slot or was unplugged: whatever it held is let go first, so nothing it
    // drove goes on by itself, and the notice says so.
    void pad_connected(int pad, const std::string& name, bool connected) override;
    PadButtons pad_buttons_held(int pad) const;
    // Test convenience: a pad's button pressed and let go.
    void press_pad(int pad, PadButton button);

    // The notice: one short line over the frame, whatever screen shows, for NoticeSeconds.
    // It takes no input and stops nothing; a new one replaces it.
    static constexpr double NoticeSeconds = 3.0;
    void show_notice(std::string text);
    // The line shown now (empty when none) and where it stands in the frame.
    const std::string& notice() const { return notice_; }
    PixelRect notice_rect() const { return notice_rect_; }

    // Test conveniences: a single left click (never taken as the second half of a double
    // click), a double click, and the centre of a control in logical pixels.
    void click(int x, int y);
    void click(const Control& c);
    void double_click(int x, int y);
    void press_key(int key_code, int shift = 0);
    void type_text(const std::string& utf8) { text_input(utf8); }
    static void centre_of(const Control& c, int& x, int& y);

    // Timers: runs every timer that is due now. advance_time moves a FakeClock forward,
    // stopping at each timer due on the way (throws std::logic_error for another clock).
    void run_due_timers();
    void advance_time(double seconds);
    // Seconds until the next timer is due (or the notice goes), or a negative number when
    // none runs.
    double next_timer_wait() const;

    // Where the frame of a logical pixel origin of a form lies (dialogs are drawn at their
    // position, full-size forms at 0, 0).
    PixelRect form_screen_rect(const Form& f) const;

  private:
    friend class Form;
    friend class Timer;
    friend class Control;

    struct Target {
        Form* form = nullptr;
        Control* control = nullptr;
        explicit operator bool() const { return form != nullptr; }
        bool operator==(const Target&) const = default;
    };

    void add_form(Form& f);
    void remove_form(Form& f);
    void add_timer(Timer& t);
    void remove_timer(Timer& t);
    void form_shown(Form& f);
    void form_hidden(Form& f);
    void form_moved(Form& f);
    void update_activation();
    void run_posted();
    void after_input();

    // The rest of what the window tells: closed by the player, uncovered.
    void close_requested() override;
    void exposed() override;

    Target hit(int x, int y) const;
    MouseEvent event_for(const Target& t, int x, int y, int button, int shift) const;
    bool inside(const Target& t, int x, int y) const;
    Form* key_form() const;
    void hide_notice();
    void draw_notice(Image& target) const;

    // Reports the rectangles of the controls whose look changed since the last frame.
    void settle_looks();
    // Collects the changes of the drawing surfaces (those of hidden forms are dropped).
    void collect_surface_changes();
    // Paints `r` of `target` as the frame shows it; the whole frame when `r` is.
    void compose_rect(Image& target, const PixelRect& r);
    // Paints `r` of the frame and adds the box round the pixels that changed to
    // last_changed_.
    void compose_changes(const PixelRect& r);
    void check_frame();
    void release_hidden_forms();
    // Shows what changed since the frame was last shown (all of it after an expose).
    void present();
    // The loop's painting: composes when something changed, shows what is not shown yet.
    void update_window();
    void log_frame(std::span<const PixelRect> changed);
    void place_window();
    void update_title();
    Form* front_full_size() const;

    // BULWARK_FRAME_LOG names a file that gets a line for every frame presented (see
    // scripts/measure.sh); null when the variable is not set.
    std::FILE* frame_log_ = nullptr;
    std::string logged_front_;      // the front screen of the last line written out
    long long log_flushed_at_ = 0;  // wall-clock microseconds

    Clock& clock_;
    std::unique_ptr<Backend> backend_;
    std::string title_;
    bool headless_ = true;
    std::unique_ptr<SoundPlayer> sound_;

    std::vector<Form*> forms_;  // z-order, front last
    std::vector<Form*> modal_;
    std::vector<Timer*> timers_;
    std::vector<Timer*> spare_due_;  // the due timers' list, kept for the next pass
    std::deque<std::function<void()>> posted_;
    Form* active_ = nullptr;
    Control* focus_ = nullptr;
    bool activating_ = false;
    bool activation_again_ = false;

    // Mouse state.
    int buttons_ = 0;
    Target capture_;
    Target last_down_;
    double last_down_time_ = -1e9;
    int last_down_x_ = 0, last_down_y_ = 0;
    bool in_double_click_ = false;

    Image frame_;
    bool full_ = true;         // the next compose draws the whole frame
    ChangedRects damage_{48};  // what the next compose draws
    ChangedRects last_composed_{48};
    ChangedRects last_changed_{48};
    std::vector<std::uint32_t> before_;  // a rectangle of the frame as it was, to compare
    ChangedRects unpresented_{48};       // composed, not shown in the window yet
    bool present_whole_ = false;         // the window needs the whole frame (uncovered, resized)
    double last_present_ = -1e9;         // clock time of the last present
    bool frame_check_ = false;
    bool release_hidden_ = true;
    bool release_pending_ = false;  // a full-size form was shown: release the hidden ones
    std::map<std::string, std::weak_ptr<const Image>> pictures_;
    Image check_frame_;
    std::uint64_t frames_checked_ = 0;
    std::uint64_t frame_check_mismatches_ = 0;
    std::uint64_t seen_version_ = 0;
    int beeps_ = 0;
    std::array<PadButtons, MaxPads> pad_held_{};
    std::string notice_;
    Image notice_text_;  // the line as drawn
    PixelRect notice_rect_;
    double notice_until_ = 0;  // clock time it goes
    std::uint64_t frames_ = 0;
    bool running_ = false;
    bool in_loop_ = false;  // run() is running
    bool quit_requested_ = false;
    bool fullscreen_ = false;
    PixelRect windowed_;  // the window's place and size when it last went full screen
    ScaleMode scale_mode_ = ScaleMode::Sharp;
};

}  // namespace platform::ui
