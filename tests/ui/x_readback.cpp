#include "tests/ui/x_readback.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xutil.h>

namespace testsupport {

namespace {

int x_errors = 0;
int count_error(Display*, XErrorEvent*) {
    ++x_errors;
    return 0;
}

std::uint32_t channel(unsigned long pixel, unsigned long mask) {
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1) == 0) ++shift;
    return static_cast<std::uint32_t>((pixel & mask) >> shift);
}

}  // namespace

std::vector<std::uint32_t> x_window_pixels(SDL_Window* window, int w, int h, std::string& error) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        error = "the window is not on X";
        return {};
    }
    Display* d = info.info.x11.display;
    x_errors = 0;
    auto* before = XSetErrorHandler(count_error);
    XImage* image = XGetImage(d, info.info.x11.window, 0, 0, static_cast<unsigned>(w),
                              static_cast<unsigned>(h), AllPlanes, ZPixmap);
    XSync(d, False);
    XSetErrorHandler(before);
    if (image == nullptr || x_errors != 0) {
        error = "the server gave no picture of the window";
        if (image != nullptr) XDestroyImage(image);
        return {};
    }
    std::vector<std::uint32_t> pixels;
    pixels.reserve(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            pixels.push_back(channel(p, image->red_mask) << 16 |
                             channel(p, image->green_mask) << 8 | channel(p, image->blue_mask));
        }
    XDestroyImage(image);
    return pixels;
}

namespace {

Display* display_of(SDL_Window* window, Window& w) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
        return nullptr;
    w = info.info.x11.window;
    return info.info.x11.display;
}

}  // namespace

bool x_uncover_from_elsewhere(SDL_Window* window) {
    Window w = 0;
    if (display_of(window, w) == nullptr) return false;
    Display* other = XOpenDisplay(nullptr);
    if (other == nullptr) return false;
    XClearArea(other, w, 0, 0, 10, 10, True);
    XSync(other, False);
    XCloseDisplay(other);
    return true;
}

void x_requests_of_xlib(SDL_Window* window, int n, bool sent) {
    Window w = 0;
    Display* d = display_of(window, w);
    for (int i = 0; d != nullptr && i < n; ++i) {
        XNoOp(d);
        if (sent) XFlush(d);
    }
}

}  // namespace testsupport
