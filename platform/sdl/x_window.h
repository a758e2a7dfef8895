#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/image.h"
#include "platform/sdl/window_pixels.h"
#include "platform/ui/geometry.h"

struct SDL_Window;

namespace platform::sdl {

// The game's window on X, talked to directly where SDL would cost more each frame: waiting
// on the display's connection, and sending the frame's changed rectangles.
//
// SDL's wait asks the display several times whether anything came (a read that finds
// nothing, each time); the window waits on the connection itself, and SDL is asked to read
// it only once something came.
//
// SDL's window surface sends its rectangles through shared memory and then waits for the
// server to be done with them, a round trip every frame, and it holds a picture of the
// whole window. Here each rectangle is converted a band at a time into a small buffer and
// goes in the request itself: there is nothing to wait for, and the buffer is free again
// at once. The bars round the frame are filled by the server.
//
// Off X, available() is false and SDL waits; in a window whose pixels are not 32-bit true
// colour, can_present() is false and SDL's window surface shows the frame.
class XWindow {
  public:
    explicit XWindow(SDL_Window* window);
    ~XWindow();
    XWindow(const XWindow&) = delete;
    XWindow& operator=(const XWindow&) = delete;

    bool available() const { return display_ != nullptr; }
    // Sends what is waiting to go, then waits up to `ms` milliseconds (without end when
    // negative) until the display has sent something or holds something already read;
    // false at the timeout.
    bool wait(std::int64_t ms);

    bool can_present() const { return gc_ != nullptr; }
    // Sends the window pixels that show rectangles `changed` of `frame` (frame pixels),
    // letterboxed in a window of `width` x `height`; with `whole`, the whole window, its bars
    // too. Sent at once, not waited for.
    void present(const Image& frame, std::span<const ui::PixelRect> changed,
                 const ui::Letterbox& box, int width, int height, bool whole);

    // The most pixels converted at once: a rectangle larger than this goes in bands.
    static constexpr int BandPixels = 1 << 15;

  private:
    void send(const Image& frame, const ui::PixelRect& r, const ui::Letterbox& box,
              const ui::PixelRect& window);

    void* display_ = nullptr;   // Display*
    unsigned long window_ = 0;  // the X window
    void* gc_ = nullptr;        // GC
    void* visual_ = nullptr;    // Visual*
    int depth_ = 0;
    ChannelOrder order_ = ChannelOrder::Xrgb;
    std::vector<std::uint32_t> band_;
};

}  // namespace platform::sdl
