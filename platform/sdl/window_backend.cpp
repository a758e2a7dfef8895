#include "platform/sdl/window_backend.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>

#include "platform/core/files.h"
#include "platform/sdl/image_io.h"
#include "platform/sdl/keymap.h"
#include "platform/sdl/sound_mixer.h"
#include "platform/ui/controls.h"

namespace platform::sdl {

namespace {

using ui::LogicalHeight;
using ui::LogicalWidth;

// The screen size reported when SDL cannot tell.
constexpr ui::ScreenSize FallbackScreen{1024, 768};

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
           "); to run it without one, use: xvfb-run -a " + app_dir() + "bulwark";
}

}  // namespace

WindowBackend::WindowBackend(WindowOptions options) : options_(options) {
    // A missing face stops the program before a window opens.
    fonts_.check_required();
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
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw ui::DisplayError(no_display_message("cannot open the display"));
    video_ = true;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               LogicalWidth, LogicalHeight, SDL_WINDOW_RESIZABLE);
    if (window_ == nullptr) throw ui::DisplayError(no_display_message("cannot open a window"));
    SDL_SetWindowMinimumSize(window_, LogicalWidth / 4, LogicalHeight / 4);
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_ == nullptr)
        throw std::runtime_error(std::string("cannot draw in the window: ") + SDL_GetError());
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING,
                                 LogicalWidth, LogicalHeight);
    if (texture_ == nullptr)
        throw std::runtime_error(std::string("cannot make the frame texture: ") + SDL_GetError());
    SDL_StartTextInput();
    return true;
}

void WindowBackend::close_window() {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    video_ = false;
}

void WindowBackend::set_title(const std::string& title) {
    if (window_ != nullptr && title != SDL_GetWindowTitle(window_))
        SDL_SetWindowTitle(window_, title.c_str());
}

void WindowBackend::set_icon(const Image& icon) {
    if (window_ == nullptr || icon.empty()) return;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(icon.data()),
                                                        icon.width(), icon.height(), 32,
                                                        icon.width() * 4, SDL_PIXELFORMAT_ABGR8888);
    if (s == nullptr) return;
    SDL_SetWindowIcon(window_, s);
    SDL_FreeSurface(s);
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
        ui::letterbox(ww, wh).to_logical(wx, wy, lx, ly);
    };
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
            } else {
                // Exposed, resized, restored: show the frame again.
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

bool WindowBackend::wait_event(ui::InputSink& input, double timeout_seconds) {
    if (window_ == nullptr) return false;
    SDL_Event e;
    const int got =
        timeout_seconds < 0
            ? SDL_WaitEvent(&e)
            : SDL_WaitEventTimeout(&e, static_cast<int>(std::ceil(timeout_seconds * 1000.0)));
    if (got == 0) return false;
    handle_event(e, input);
    return true;
}

bool WindowBackend::poll_event(ui::InputSink& input) {
    if (window_ == nullptr) return false;
    SDL_Event e;
    if (!SDL_PollEvent(&e)) return false;
    handle_event(e, input);
    return true;
}

// ----------------------------------------------------------------------------------- frames

// The whole frame goes up to the texture and is drawn letterboxed, whatever `changed` says;
// a presenter that copies only the changed rectangles to the window surface can replace
// this without the toolkit noticing.
void WindowBackend::present(const Image& frame, std::span<const ui::PixelRect> /*changed*/) {
    if (renderer_ == nullptr) return;
    SDL_UpdateTexture(texture_, nullptr, frame.data(), LogicalWidth * 4);
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    const ui::Letterbox lb = ui::letterbox(ow, oh);
    const bool whole = std::abs(lb.scale - std::round(lb.scale)) < 1e-9;
    SDL_SetTextureScaleMode(texture_, whole ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    // The whole output, at its current size (a size change may not have reached the
    // renderer's viewport yet).
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const SDL_Rect dst{lb.dest.x, lb.dest.y, lb.dest.w, lb.dest.h};
    SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
    SDL_RenderPresent(renderer_);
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

std::optional<Image> WindowBackend::load_picture(const std::string& path, std::string* error) {
    return platform::load_picture(path, error);
}

std::unique_ptr<ui::Backend> window_backend(WindowOptions options) {
    return std::make_unique<WindowBackend>(options);
}

}  // namespace platform::sdl
