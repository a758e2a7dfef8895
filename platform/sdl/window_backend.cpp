#include "platform/sdl/window_backend.h"

#include <SDL.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/core/files.h"
#include "platform/sdl/game_pads.h"
#include "platform/sdl/image_io.h"
#include "platform/sdl/keymap.h"
#include "platform/sdl/sound_mixer.h"
#include "platform/sdl/window_pixels.h"
#include "platform/ui/controls.h"

namespace platform::sdl {

namespace {

using ui::LogicalHeight;
using ui::LogicalWidth;

// The screen size reported when SDL cannot tell.
constexpr ui::ScreenSize FallbackScreen{1024, 768};
// The smallest window: a quarter of the frame each way.
constexpr int MinimumWidth = LogicalWidth / 4;
constexpr int MinimumHeight = LogicalHeight / 4;
// How often the pads are read: while one is in use (a tick of play is several times as
// long), while the pads have lain still for a few seconds (a menu left alone with a pad
// plugged in), and while none is open, only to see whether one was plugged in.
constexpr std::uint64_t PadReadMs = 10;
constexpr std::uint64_t PadStillMs = 40;
constexpr std::uint64_t PadStillAfterMs = 3000;
constexpr std::uint64_t PadLookMs = 1000;

int button_from_sdl(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT:
            return ui::LeftButton;
        case SDL_BUTTON_RIGHT:
            return ui::RightButton;
        case SDL_BUTTON_MIDDLE:
            return ui::MiddleButton;
        default:
            return 0;
    }
}

std::string no_display_message(const std::string& why) {
    return "Bulwark needs a graphical display (" + why +
           "); to run it without one, use: xvfb-run -a " + executable_dir() + "bulwark";
}

}  // namespace

WindowBackend::WindowBackend(WindowOptions options) : options_(options), scale_(options.scale) {
#ifdef __GLIBC__
    // Pictures and frames (a megabyte or two each) are given back to the system when freed.
    // Left to itself the C library soon takes them from the heap instead, where a freed
    // picture between two live ones stays with the game for good.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

WindowBackend::~WindowBackend() {
    close_window();
    audio_.reset();
}

bool WindowBackend::open_window(const std::string& title) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const bool offscreen_driver = driver != nullptr && *driver != '\0';
    if (!offscreen_driver && std::getenv("DISPLAY") == nullptr &&
        std::getenv("WAYLAND_DISPLAY") == nullptr)
        throw ui::DisplayError(no_display_message("DISPLAY is not set"));
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // The window surface stays plain memory sent to the display: accelerating it would go
    // through a renderer, and on a machine without a graphics card that is a software OpenGL
    // (tens of megabytes and a thread a core) to draw one picture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw ui::DisplayError(no_display_message("cannot open the display"));
    video_ = true;
    int w = LogicalWidth, h = LogicalHeight;
    if (options_.width > 0 && options_.height > 0) {
        w = std::max(options_.width, MinimumWidth);
        h = std::max(options_.height, MinimumHeight);
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
            w = std::min(w, usable.w);
            h = std::min(h, usable.h);
        }
    }
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE);
    if (window_ == nullptr) throw ui::DisplayError(no_display_message("cannot open a window"));
    SDL_SetWindowMinimumSize(window_, MinimumWidth, MinimumHeight);
    x_window_.emplace(window_);
    // SDL's window surface is made only where the frame goes through it.
    if (!presents_on_x() && SDL_GetWindowSurface(window_) == nullptr)
        throw std::runtime_error(std::string("cannot draw in the window: ") + SDL_GetError());
    whole_next_ = true;
    SDL_StartTextInput();
    pads_ = std::make_unique<GamePads>();
    return true;
}

void WindowBackend::close_window() {
    pads_.reset();
    x_window_.reset();
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    window_ = nullptr;
    shown_surface_ = nullptr;
    video_ = false;
}

void WindowBackend::set_title(const std::string& title) {
    if (window_ != nullptr && title != SDL_GetWindowTitle(window_))
        SDL_SetWindowTitle(window_, title.c_str());
}

void WindowBackend::set_icon(const Image& icon) {
    if (window_ == nullptr || icon.empty()) return;
    if (const SurfacePtr s = surface_of(icon)) SDL_SetWindowIcon(window_, s.get());
}

ui::PixelRect WindowBackend::window_rect() const {
    ui::PixelRect r;
    if (window_ == nullptr) return r;
    SDL_GetWindowPosition(window_, &r.x, &r.y);
    SDL_GetWindowSize(window_, &r.w, &r.h);
    return r;
}

void WindowBackend::move_window(int x, int y) {
    if (window_ == nullptr) return;
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) return;
    int at_x = 0, at_y = 0;
    SDL_GetWindowPosition(window_, &at_x, &at_y);
    if (x != at_x || y != at_y) SDL_SetWindowPosition(window_, x, y);
}

void WindowBackend::resize_window(int w, int h) {
    if (window_ != nullptr) SDL_SetWindowSize(window_, w, h);
}

void WindowBackend::set_full_screen(bool on) {
    if (window_ != nullptr)
        SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void WindowBackend::set_scale_mode(ui::ScaleMode mode) {
    if (mode != scale_) whole_next_ = true;
    scale_ = mode;
}

ui::ScreenSize WindowBackend::screen_size() const {
    SDL_DisplayMode m;
    if (video_ && SDL_GetDesktopDisplayMode(0, &m) == 0) return {m.w, m.h};
    return FallbackScreen;
}

// ------------------------------------------------------------------------------------ events

void WindowBackend::handle_event(const SDL_Event& e, ui::InputSink& input) {
    auto logical = [&](int wx, int wy, int& lx, int& ly) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        ui::letterbox(ww, wh, scale_).to_logical(wx, wy, lx, ly);
    };
    if (pads_ && pads_->handle_event(e, input)) return;
    switch (e.type) {
        case SDL_QUIT:
            input.close_requested();
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                input.close_requested();
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && input.buttons_held() != 0) {
                // The buttons were let go somewhere we will not hear of: release them here
                // so that a drag does not go on after the window comes back.
                for (int b : {ui::LeftButton, ui::RightButton, ui::MiddleButton})
                    if (input.buttons_held() & b) input.mouse_up(last_x_, last_y_, b, 0);
                SDL_CaptureMouse(SDL_FALSE);
            } else if (e.window.event == SDL_WINDOWEVENT_SHOWN ||
                       e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                       e.window.event == SDL_WINDOWEVENT_RESIZED ||
                       e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                       e.window.event == SDL_WINDOWEVENT_MAXIMIZED ||
                       e.window.event == SDL_WINDOWEVENT_RESTORED) {
                // Uncovered, resized, restored: show the whole frame again.
                whole_next_ = true;
                input.exposed();
            }
            break;
        case SDL_MOUSEMOTION: {
            int lx = 0, ly = 0;
            logical(e.motion.x, e.motion.y, lx, ly);
            last_x_ = lx;
            last_y_ = ly;
            input.mouse_move(lx, ly, shift_from_keymod(SDL_GetModState()));
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const int b = button_from_sdl(e.button.button);
            if (b == 0) break;
            int lx = 0, ly = 0;
            logical(e.button.x, e.button.y, lx, ly);
            const int shift = shift_from_keymod(SDL_GetModState());
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                input.mouse_down(lx, ly, b, shift);
            } else {
                input.mouse_up(lx, ly, b, shift);
            }
            SDL_CaptureMouse(input.buttons_held() != 0 ? SDL_TRUE : SDL_FALSE);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const int code = vk_from_scancode(e.key.keysym.scancode);
            if (code == 0) break;
            const int shift = shift_from_keymod(e.key.keysym.mod);
            if (e.type == SDL_KEYDOWN)
                input.key_down(code, shift);
            else
                input.key_up(code, shift);
            break;
        }
        case SDL_TEXTINPUT:
            input.text_input(e.text.text);
            break;
        default:
            break;
    }
}

bool WindowBackend::reading_pads() const {
    return pads_ && pads_->available();
}

std::uint64_t WindowBackend::pad_interval() const {
    if (!pads_->any_open()) return PadLookMs;
    return SDL_GetTicks64() - pads_->used_at() < PadStillAfterMs ? PadReadMs : PadStillMs;
}

void WindowBackend::read_pads_when_due() {
    if (!reading_pads()) return;
    const std::uint64_t now = SDL_GetTicks64();
    if (now - pads_read_at_ < pad_interval()) return;
    pads_read_at_ = now;
    pads_->update();
}

namespace {

// Takes the next event SDL has queued, without asking the display for more.
bool next_queued(SDL_Event& e) {
    return SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
}

}  // namespace

bool WindowBackend::wait_for(SDL_Event& e, std::int64_t ms) {
    if (!x_window_ || !x_window_->available()) {
        if (ms < 0) return SDL_WaitEvent(&e) != 0;
        if (ms == 0) return SDL_PollEvent(&e) != 0;
        return SDL_WaitEventTimeout(&e, static_cast<int>(std::min<std::int64_t>(ms, INT32_MAX))) !=
               0;
    }
    // SDL is left to read the display at least this often, for the work it does then (keeping
    // the screen saver away, a signal turned into a quit).
    constexpr std::int64_t PumpMs = 1000;
    if (next_queued(e)) return true;
    const std::uint64_t now = SDL_GetTicks64();
    const auto pump_in =
        static_cast<std::int64_t>(pumped_at_ + PumpMs > now ? pumped_at_ + PumpMs - now : 0);
    const bool came = x_window_->wait(ms < 0 ? pump_in : std::min(ms, pump_in));
    if (!came && (ms >= 0 && ms <= pump_in)) return false;
    SDL_PumpEvents();
    pumped_at_ = SDL_GetTicks64();
    return next_queued(e);
}

bool WindowBackend::wait_for_event(SDL_Event& e, double timeout_seconds) {
    const std::int64_t timeout_ms =
        timeout_seconds < 0 ? -1 : static_cast<std::int64_t>(std::ceil(timeout_seconds * 1000.0));
    if (!reading_pads() || !pads_->any_open()) {
        // One wait, cut short only when it is time to look for a pad plugged in.
        std::int64_t ms = timeout_ms;
        if (reading_pads()) {
            const std::uint64_t now = SDL_GetTicks64(), due = pads_read_at_ + PadLookMs;
            const auto look = static_cast<std::int64_t>(due > now ? due - now : 0);
            ms = ms < 0 ? look : std::min(ms, look);
        }
        const bool got = wait_for(e, ms);
        const std::uint64_t looked = pads_read_at_;
        read_pads_when_due();
        if (pads_read_at_ != looked && x_window_ && x_window_->available()) {
            // SDL reads the display at the same wake, so that the two keep one beat: a menu
            // left alone wakes once a second, not twice.
            SDL_PumpEvents();
            pumped_at_ = pads_read_at_;
        }
        return got || next_queued(e);
    }
    // A pad is open: SDL waits on the window alone, so the wait goes in slices that end where
    // the pads are due to be read. What reading them brings is then in SDL's queue.
    const std::uint64_t end =
        SDL_GetTicks64() + static_cast<std::uint64_t>(std::max<std::int64_t>(timeout_ms, 0));
    for (;;) {
        read_pads_when_due();
        if (next_queued(e)) return true;
        const std::uint64_t now = SDL_GetTicks64();
        if (timeout_ms >= 0 && now >= end) return false;
        std::uint64_t slice =
            pads_read_at_ + pad_interval() - std::min(now, pads_read_at_ + pad_interval());
        if (timeout_ms >= 0) slice = std::min(slice, end - now);
        if (wait_for(e, static_cast<std::int64_t>(std::max<std::uint64_t>(slice, 1)))) return true;
    }
}

bool WindowBackend::wait_events(ui::InputSink& input, double timeout_seconds) {
    if (window_ == nullptr) return false;
    if (audio_) audio_->settle();
    SDL_Event e;
    if (!wait_for_event(e, timeout_seconds)) return false;
    // The wait took in all the display had: hand over the rest of SDL's queue as it stands.
    do {
        handle_event(e, input);
    } while (!input.closing() && next_queued(e));
    return true;
}

bool WindowBackend::poll_events(ui::InputSink& input) {
    if (window_ == nullptr) return false;
    SDL_PumpEvents();
    read_pads_when_due();
    SDL_Event e;
    bool any = false;
    while (!input.closing() && next_queued(e)) {
        handle_event(e, input);
        any = true;
    }
    return any;
}

// ----------------------------------------------------------------------------------- frames

void WindowBackend::present(const Image& frame, std::span<const ui::PixelRect> changed) {
    if (window_ == nullptr || changed.empty()) return;
    if (presents_on_x()) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        const bool whole = whole_next_ || w != shown_w_ || h != shown_h_;
        x_window_->present(frame, changed, ui::letterbox(w, h, scale_), w, h, whole);
        shown_w_ = w;
        shown_h_ = h;
        whole_next_ = false;
        return;
    }
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) return;
    const bool whole = whole_next_ || surface != shown_surface_ || surface->w != shown_w_ ||
                       surface->h != shown_h_;
    const ui::Letterbox box = ui::letterbox(surface->w, surface->h, scale_);
    const Uint32 format = surface->format->format;
    const bool xrgb = format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
    const bool xbgr = format == SDL_PIXELFORMAT_BGR888 || format == SDL_PIXELFORMAT_ABGR8888;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;

    // Straight into the surface when it holds 32-bit pixels; through a picture of the
    // window's size and SDL's converter for any other kind of display.
    std::vector<std::uint32_t> converted;
    WindowPixels out{static_cast<std::uint32_t*>(surface->pixels), surface->pitch / 4, surface->w,
                     surface->h, xbgr ? ChannelOrder::Xbgr : ChannelOrder::Xrgb};
    if (!xrgb && !xbgr) {
        converted.assign(static_cast<std::size_t>(surface->w) * surface->h, 0xFF000000u);
        out = {converted.data(), surface->w, surface->w, surface->h, ChannelOrder::Xbgr};
    }
    std::vector<SDL_Rect> sent;
    auto send = [&](const ui::PixelRect& w) {
        if (w.empty()) return;
        sent.push_back({w.x, w.y, w.w, w.h});
        if (converted.empty()) return;
        auto* to = static_cast<std::uint8_t*>(surface->pixels) +
                   static_cast<std::ptrdiff_t>(w.y) * surface->pitch +
                   static_cast<std::ptrdiff_t>(w.x) * surface->format->BytesPerPixel;
        SDL_ConvertPixels(w.w, w.h, SDL_PIXELFORMAT_ABGR8888,
                          converted.data() + static_cast<std::ptrdiff_t>(w.y) * surface->w + w.x,
                          surface->w * 4, format, to, surface->pitch);
    };
    if (whole) {
        fill_bars(box, out);
        copy_to_window(frame, {0, 0, LogicalWidth, LogicalHeight}, box, out);
        send({0, 0, surface->w, surface->h});
    } else {
        for (const ui::PixelRect& r : changed) send(copy_to_window(frame, r, box, out));
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (whole)
        SDL_UpdateWindowSurface(window_);
    else if (!sent.empty())
        SDL_UpdateWindowSurfaceRects(window_, sent.data(), static_cast<int>(sent.size()));
    shown_surface_ = surface;
    shown_w_ = surface->w;
    shown_h_ = surface->h;
    whole_next_ = false;
}

// ---------------------------------------------------------------------- sound and pictures

std::unique_ptr<SoundPlayer> WindowBackend::open_sound(const Clock& clock) {
    if (!audio_) audio_ = std::make_unique<Audio>(options_.audio);
    return std::make_unique<MixerSoundPlayer>(*audio_, clock);
}

bool WindowBackend::audio_available() const {
    return audio_ && audio_->available();
}

void WindowBackend::beep() {
    if (audio_) audio_->beep();
}

void WindowBackend::give_back_memory() {
#ifdef __GLIBC__
    // The C library keeps freed memory inside its heap for the next allocation; the pages
    // of the holes that start-up and a screen's pictures left go back to the system.
    malloc_trim(0);
#endif
}

std::unique_ptr<ui::Backend> window_backend(WindowOptions options) {
    return std::make_unique<WindowBackend>(options);
}

}  // namespace platform::sdl
