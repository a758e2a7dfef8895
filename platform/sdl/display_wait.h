#pragma once
#include <cstdint>

struct SDL_Window;

namespace platform::sdl {

// Waiting on the display's own connection. Each call of SDL's wait asks the display several
// times whether anything came (a read that finds nothing, each time); on X the window waits
// on its connection itself, and SDL is asked to read it only once something came. Elsewhere
// there is nothing to wait on and SDL waits.
class DisplayWait {
  public:
    explicit DisplayWait(SDL_Window* window);

    bool available() const { return display_ != nullptr; }
    // Waits up to `ms` milliseconds (without end when negative) until the display has sent
    // something or holds something already read; false at the timeout.
    bool wait(std::int64_t ms);

  private:
    void* display_ = nullptr;  // the X display
};

}  // namespace platform::sdl
