#include "platform/sdl/display_wait.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <poll.h>

#include <algorithm>
#include <climits>

namespace platform::sdl {

DisplayWait::DisplayWait(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11) && defined(BULWARK_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window != nullptr && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE &&
        info.subsystem == SDL_SYSWM_X11)
        display_ = info.info.x11.display;
#else
    (void)window;
#endif
}

bool DisplayWait::wait(std::int64_t ms) {
#if defined(SDL_VIDEO_DRIVER_X11) && defined(BULWARK_X11)
    auto* d = static_cast<Display*>(display_);
    // Sends what is waiting to go and takes in what came, once: events read while waiting
    // for a reply are held by Xlib, where the connection shows nothing.
    if (XEventsQueued(d, QueuedAfterFlush) > 0) return true;
    pollfd p{ConnectionNumber(d), POLLIN, 0};
    const int timeout = ms < 0 ? -1 : static_cast<int>(std::min<std::int64_t>(ms, INT_MAX));
    return poll(&p, 1, timeout) != 0;  // an error, or a signal, wakes the caller too
#else
    (void)ms;
    return true;
#endif
}

}  // namespace platform::sdl
