#pragma once
#include <memory>
#include <span>
#include <string>

#include "platform/sdl/media_backend.h"

namespace platform::sdl {

// No window and no audio device, but the same fonts and picture decoding as the window, so
// a composed frame has the same pixels. Tests drive the App by its input calls and a
// FakeClock, and read the frames back with compose(). The sound player records what it is
// asked and stays silent.
class HeadlessBackend : public MediaBackend {
  public:
    // `screen` is the screen size it reports, in pixels.
    explicit HeadlessBackend(ui::ScreenSize screen = {1024, 768});

    bool open_window(const std::string& title) override;
    void close_window() override {}
    void set_title(const std::string& title) override;
    void set_icon(const Image& icon) override;
    ui::PixelRect window_rect() const override { return {}; }
    void move_window(int x, int y) override;
    void resize_window(int w, int h) override;
    void set_full_screen(bool on) override;
    ui::ScreenSize screen_size() const override { return screen_; }

    bool wait_events(ui::InputSink& input, double timeout_seconds) override;
    bool poll_events(ui::InputSink& input) override;
    void present(const Image& frame, std::span<const ui::PixelRect> changed) override;

    std::unique_ptr<SoundPlayer> open_sound(const Clock& clock) override;
    bool audio_available() const override { return false; }
    void beep() override {}

  private:
    ui::ScreenSize screen_;
};

// The one line a test needs: `App app{clock, platform::sdl::headless_backend()};`
std::unique_ptr<ui::Backend> headless_backend(ui::ScreenSize screen = {1024, 768});

}  // namespace platform::sdl
