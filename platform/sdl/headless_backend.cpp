#include "platform/sdl/headless_backend.h"

namespace platform::sdl {

HeadlessBackend::HeadlessBackend(ui::ScreenSize screen) : screen_(screen) {}

// There is no window: nothing is opened, shown, placed or titled.
bool HeadlessBackend::open_window(const std::string&) {
    return false;
}
void HeadlessBackend::set_title(const std::string&) {}
void HeadlessBackend::set_icon(const Image&) {}
void HeadlessBackend::move_window(int, int) {}
void HeadlessBackend::resize_window(int, int) {}
void HeadlessBackend::set_full_screen(bool) {}

// Nothing arrives: the input comes from the App's own calls.
bool HeadlessBackend::wait_events(ui::InputSink&, double) {
    return false;
}
bool HeadlessBackend::poll_events(ui::InputSink&) {
    return false;
}

void HeadlessBackend::present(const Image&, std::span<const ui::PixelRect>) {}

std::unique_ptr<SoundPlayer> HeadlessBackend::open_sound(const Clock&) {
    return std::make_unique<NullSoundPlayer>();
}

std::unique_ptr<ui::Backend> headless_backend(ui::ScreenSize screen) {
    return std::make_unique<HeadlessBackend>(screen);
}

}  // namespace platform::sdl
