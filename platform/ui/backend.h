#pragma once
// What the forms toolkit needs of the machine it runs on: a window to show the 800 x 600
// frame in, the player's input, fonts, a sound player and picture files. The toolkit itself
// never talks to a system library; platform/sdl implements this with SDL, once with a real
// window and once headless for tests.
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

#include "platform/core/clock.h"
#include "platform/core/image.h"
#include "platform/core/sound.h"
#include "platform/core/text.h"
#include "platform/ui/geometry.h"
#include "platform/ui/pad.h"

namespace platform::ui {

// The fonts the screens draw with: measures text and renders it to a picture.
using FontLibrary = TextRenderer;

// There is no display to open a window on. The message is one line saying so and how to
// run under xvfb-run.
class DisplayError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct ScreenSize {
    int width = 0;
    int height = 0;
};

// Where a backend delivers the window's events, already in the toolkit's terms: positions
// in logical pixels of the 800 x 600 frame (through the letterbox), Windows virtual-key codes
// (platform/core/keycodes.h) and shift masks (ShiftMask, CtrlMask, AltMask).
class InputSink {
  public:
    virtual void mouse_down(int x, int y, int button, int shift) = 0;
    virtual void mouse_move(int x, int y, int shift) = 0;
    virtual void mouse_up(int x, int y, int button, int shift) = 0;
    virtual void key_down(int key_code, int shift) = 0;
    virtual void key_up(int key_code, int shift) = 0;
    virtual void text_input(const std::string& utf8) = 0;
    // A button of a game pad went down or up. The backend reports each change once: a stick
    // or trigger resting, or held still, sends nothing.
    virtual void pad_button(int pad, PadButton button, bool down) = 0;
    // A game pad took slot `pad` (with the name it gives itself), or was unplugged.
    virtual void pad_connected(int pad, const std::string& name, bool connected) = 0;
    // The buttons the toolkit counts as held; the mouse stays with the window while any is.
    virtual int buttons_held() const = 0;
    // The event loop is ending: events still waiting are left where they are.
    virtual bool closing() const = 0;
    // The player closed the window.
    virtual void close_requested() = 0;
    // The window was uncovered, resized or restored: present the frame again.
    virtual void exposed() = 0;

  protected:
    ~InputSink() = default;
};

class Backend {
  public:
    virtual ~Backend() = default;

    // The window. open_window throws DisplayError when there is no display; it answers false
    // when the backend has no window at all (headless): the App is then driven by its input
    // calls alone, and every other window call does nothing.
    virtual bool open_window(const std::string& title) = 0;
    virtual void close_window() = 0;
    virtual void set_title(const std::string& title) = 0;
    virtual void set_icon(const Image& icon) = 0;
    // Where the window stands on the screen and its size, in screen pixels (all 0 without
    // a window).
    virtual PixelRect window_rect() const = 0;
    // Moves the window's top-left corner to (x, y) on the screen, unless it is maximised.
    virtual void move_window(int x, int y) = 0;
    virtual void resize_window(int w, int h) = 0;
    virtual void set_full_screen(bool on) = 0;
    // How the frame is scaled to a window larger than itself; the pointer maps through the
    // same letterbox. A backend without a window has nothing to scale.
    virtual void set_scale_mode(ScaleMode) {}
    // The screen the window stands on, in pixels.
    virtual ScreenSize screen_size() const = 0;

    // Events. wait_events waits up to `timeout_seconds` (without end when negative) for an
    // event, then hands `input` that one and every other that is waiting by then, without
    // asking the system again; the event loop calls it once for each time it wakes.
    // poll_events asks the system once and hands over what is waiting. Both answer whether
    // there was any, and stop handing over once `input` is closing.
    virtual bool wait_events(InputSink& input, double timeout_seconds) = 0;
    virtual bool poll_events(InputSink& input) = 0;

    // Shows a composed frame (LogicalWidth x LogicalHeight), letterboxed to the window in the
    // scale mode last set (ScaleMode::Sharp until then).
    // `changed` lists the rectangles of the frame, in logical pixels, that may differ from
    // the frame presented before; a backend may show more than those, never less.
    virtual void present(const Image& frame, std::span<const PixelRect> changed) = 0;

    virtual FontLibrary& fonts() = 0;
    // The game's sound player, on the audio device when there is one; its play position is
    // measured on `clock`. The App asks once and keeps it while the backend lives.
    virtual std::unique_ptr<SoundPlayer> open_sound(const Clock& clock) = 0;
    virtual bool audio_available() const = 0;
    // The system beep.
    virtual void beep() = 0;
    // The App has let go of much (the pictures of the screens it hid): memory freed since
    // may go back to the system.
    virtual void give_back_memory() {}
    // Decodes a BMP, JPEG or PNG file (chosen by its ending). On failure `error` names the
    // file and the problem.
    virtual std::optional<Image> load_picture(const std::string& path, std::string* error) = 0;
    // Whether load_picture would take the file, told as cheaply as the backend can (from its
    // header alone); the message is the one load_picture would give.
    virtual bool probe_picture(const std::string& path, std::string* error) {
        return load_picture(path, error).has_value();
    }
};

}  // namespace platform::ui
