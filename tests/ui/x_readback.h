#pragma once
// What an SDL window on X shows, read back from the server; apart from the tests that use it,
// so that the X headers' names stay out of theirs.
#include <cstdint>
#include <string>
#include <vector>

struct SDL_Window;

namespace testsupport {

// The window's pixels (w x h from its top-left corner) as 0xRRGGBB, row by row; empty with
// `error` set when they cannot be read.
std::vector<std::uint32_t> x_window_pixels(SDL_Window* window, int w, int h, std::string& error);

}  // namespace testsupport
