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
// at once. The bars round the frame are filled by the server. Where Xlib's connection can
// be had through XCB, the frame's requests are written to it in one call, without the look
// at the connection that Xlib and XCB make before each write.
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
    // The most words of requests queued before they are written: a frame of play fits
    // (some thousands of pixels, four times as many at twice the size), a whole frame goes
    // in several writes.
    static constexpr std::size_t OutWords = 1 << 14;

  private:
    void send(const Image& frame, const ui::PixelRect& r, const ui::Letterbox& box,
              const ui::PixelRect& window);
    // Queues the requests that show rectangle `r` of `frame` as window pixels `w`.
    void put_images(const Image& frame, const ui::PixelRect& r, const ui::Letterbox& box,
                    const ui::PixelRect& w);
    // Writes the queued requests to the connection; false where none were (they went to
    // Xlib, or there were none), so that what Xlib holds is to be sent.
    bool write_out();
    static void connection_taken(void* self);

    // Requests sent before one asks for an answer; under the 65536 of a sequence number's
    // wrap, with room for those Xlib sends meanwhile.
    static constexpr std::uint64_t UnansweredMost = 60000;

    void* display_ = nullptr;   // Display*
    unsigned long window_ = 0;  // the X window
    void* gc_ = nullptr;        // GC
    void* visual_ = nullptr;    // Visual*
    int depth_ = 0;
    ChannelOrder order_ = ChannelOrder::Xrgb;
    std::vector<std::uint32_t> band_;
    void* connection_ = nullptr;       // xcb_connection_t*, when the requests are written here
    std::size_t longest_request_ = 0;  // bytes
    std::vector<std::uint32_t> out_;   // the requests queued, in the connection's byte order
    std::uint64_t out_requests_ = 0;
    bool own_connection_ = false;
    std::uint64_t sequence_ = 0;    // the number of the last request sent
    std::uint64_t unanswered_ = 0;  // requests sent since one asked for an answer
    bool look_ = true;              // Xlib may hold events read since the last look
};

}  // namespace platform::sdl
