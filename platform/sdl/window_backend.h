#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/sdl/media_backend.h"
#include "platform/sdl/x_window.h"

struct SDL_Window;
struct SDL_Surface;
union SDL_Event;

namespace platform::sdl {

class Audio;
class GamePads;

struct WindowOptions {
    // Open the audio device; without one the game runs silently.
    bool audio = true;
    // The window's size when it opens (800 x 600 when either is 0), no larger than the
    // screen; it opens in the middle of the screen.
    int width = 0;
    int height = 0;
    // How the frame is scaled to a larger window.
    ui::ScaleMode scale = ui::ScaleMode::Sharp;
};

// The game's window through SDL: a resizable window showing the frame letterboxed (scaled
// by whole numbers when sharp, filling the window when smooth), SDL's
// events turned into the toolkit's input (keys by their place on the keyboard, pointer
// positions in logical pixels, game pads as in game_pads.h), SDL_ttf fonts, the sound player on
// SDL's audio and SDL2_image picture files.
//
// The frame is presented without a 3D engine: the changed rectangles are converted and
// scaled (see window_pixels.h) and only those go to the display, on X straight to the
// window (x_window.h), elsewhere through SDL's window surface. SDL is told not to
// accelerate the window surface, which would load a software OpenGL on a machine without a
// graphics card.
class WindowBackend : public MediaBackend {
  public:
    explicit WindowBackend(WindowOptions options = {});
    ~WindowBackend() override;
    WindowBackend(const WindowBackend&) = delete;
    WindowBackend& operator=(const WindowBackend&) = delete;

    bool open_window(const std::string& title) override;
    void close_window() override;
    void set_title(const std::string& title) override;
    void set_icon(const Image& icon) override;
    ui::PixelRect window_rect() const override;
    void move_window(int x, int y) override;
    void resize_window(int w, int h) override;
    void set_full_screen(bool on) override;
    void set_scale_mode(ui::ScaleMode mode) override;
    ui::ScreenSize screen_size() const override;

    bool wait_events(ui::InputSink& input, double timeout_seconds) override;
    bool poll_events(ui::InputSink& input) override;
    void present(const Image& frame, std::span<const ui::PixelRect> changed) override;
    // The SDL window (tests read back what it shows), nullptr before open_window.
    SDL_Window* sdl_window() const { return window_; }
    // The frame goes to the window on X itself, not through SDL's window surface.
    bool presents_on_x() const { return x_window_ && x_window_->can_present(); }

    std::unique_ptr<SoundPlayer> open_sound(const Clock& clock) override;
    bool audio_available() const override;
    void beep() override;
    void give_back_memory() override;

  private:
    void handle_event(const SDL_Event& e, ui::InputSink& input);
    // Waits for the next event, reading the pads when they are due; false at the timeout.
    bool wait_for_event(SDL_Event& e, double timeout_seconds);
    // Waits up to `ms` milliseconds (without end when negative) for the display's next
    // event.
    bool wait_for(SDL_Event& e, std::int64_t ms);
    bool reading_pads() const;
    // Milliseconds between two readings of the pads.
    std::uint64_t pad_interval() const;
    void read_pads_when_due();

    WindowOptions options_;
    ui::ScaleMode scale_ = ui::ScaleMode::Sharp;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<GamePads> pads_;  // with the window
    std::uint64_t pads_read_at_ = 0;  // SDL ticks
    SDL_Window* window_ = nullptr;
    std::optional<XWindow> x_window_;  // with the window
    std::uint64_t pumped_at_ = 0;      // SDL ticks when SDL last read the display
    bool video_ = false;
    // The window surface last presented to and the window's size then: another one (the
    // window was resized) gets the whole frame and its bars.
    SDL_Surface* shown_surface_ = nullptr;
    int shown_w_ = 0, shown_h_ = 0;
    bool whole_next_ = true;
    int last_x_ = 0, last_y_ = 0;  // the last pointer position, in logical pixels
};

// The game's backend: `App app(clock, platform::sdl::window_backend());`
std::unique_ptr<ui::Backend> window_backend(WindowOptions options = {});

}  // namespace platform::sdl
