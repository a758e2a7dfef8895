#pragma once
// What an SDL window on X shows, read back from the server, and what other programs and Xlib
// do to it; apart from the tests that use it, so that the X headers' names stay out of theirs.
#include <cstdint>
#include <string>
#include <vector>

struct SDL_Window;

namespace testsupport {

// The window's pixels (w x h from its top-left corner) as 0xRRGGBB, row by row; empty with
// `error` set when they cannot be read.
std::vector<std::uint32_t> x_window_pixels(SDL_Window* window, int w, int h, std::string& error);

// Another program on the display makes part of the window to be drawn again; the server has
// sent the window word of it when this returns. False when that program cannot connect.
bool x_uncover_from_elsewhere(SDL_Window* window);

// `n` requests of the window's own Xlib connection that ask for nothing, as SDL makes its own
// now and then: sent at once, or left in Xlib's buffer for whoever sends next.
void x_requests_of_xlib(SDL_Window* window, int n, bool sent);

}  // namespace testsupport
