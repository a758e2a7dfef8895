#include "platform/sdl/x_window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <climits>
#include <cstring>

#if defined(SDL_VIDEO_DRIVER_X11) && defined(BULWARK_X11) && defined(BULWARK_X11_XCB)
#include <X11/Xlib-xcb.h>
#include <xcb/xcbext.h>
#endif

namespace platform::sdl {

#if defined(SDL_VIDEO_DRIVER_X11) && defined(BULWARK_X11)

namespace {

Display* display_of(void* d) {
    return static_cast<Display*>(d);
}

// The channel order of a visual of 8 bits a channel; false for any other. SDL prefers a
// direct-colour visual where there is one, and gives it an even ramp: its pixels are then
// those of true colour.
bool order_of(const Visual& v, ChannelOrder& order) {
    if ((v.c_class != TrueColor && v.c_class != DirectColor) || v.green_mask != 0xFF00u)
        return false;
    if (v.red_mask == 0xFF0000u && v.blue_mask == 0xFFu) {
        order = ChannelOrder::Xrgb;
        return true;
    }
    if (v.red_mask == 0xFFu && v.blue_mask == 0xFF0000u) {
        order = ChannelOrder::Xbgr;
        return true;
    }
    return false;
}

// The server takes pictures of this depth at 32 bits a pixel.
bool thirty_two_bits(Display* d, int depth) {
    int n = 0;
    XPixmapFormatValues* formats = XListPixmapFormats(d, &n);
    bool found = false;
    for (int i = 0; i < n; ++i)
        found = found || (formats[i].depth == depth && formats[i].bits_per_pixel == 32);
    if (formats != nullptr) XFree(formats);
    return found;
}

// A picture of `pixels` (w x h, in this machine's byte order) as Xlib sends it.
bool describe(XImage& image, std::uint32_t* pixels, int w, int h, int depth, const Visual* v) {
    image = XImage{};
    image.width = w;
    image.height = h;
    image.format = ZPixmap;
    image.data = reinterpret_cast<char*>(pixels);
    image.byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    image.bitmap_unit = 32;
    image.bitmap_bit_order = image.byte_order;
    image.bitmap_pad = 32;
    image.depth = depth;
    image.bytes_per_line = w * 4;
    image.bits_per_pixel = 32;
    image.red_mask = v->red_mask;
    image.green_mask = v->green_mask;
    image.blue_mask = v->blue_mask;
    return XInitImage(&image) != 0;
}

}  // namespace

XWindow::XWindow(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_X11)
        return;
    Display* d = info.info.x11.display;
    display_ = d;
    window_ = info.info.x11.window;
    XWindowAttributes attributes;
    if (XGetWindowAttributes(d, window_, &attributes) == 0 || attributes.visual == nullptr) return;
    XImage probe;
    std::uint32_t pixel = 0;
    if (!order_of(*attributes.visual, order_) || !thirty_two_bits(d, attributes.depth) ||
        !describe(probe, &pixel, 1, 1, attributes.depth, attributes.visual))
        return;
    visual_ = attributes.visual;
    depth_ = attributes.depth;
    XGCValues values;
    values.graphics_exposures = False;
    values.foreground = depth_ == 32 ? 0xFF000000u : 0;  // black
    gc_ = XCreateGC(d, window_, GCGraphicsExposures | GCForeground, &values);
#ifdef BULWARK_X11_XCB
    connection_ = XGetXCBConnection(d);
    // A request's length is counted in 4-byte words, in 16 bits unless the server says less.
    longest_request_ = static_cast<std::size_t>(std::min<long>(XMaxRequestSize(d), 0xFFFF)) * 4;
#endif
}

XWindow::~XWindow() {
    if (gc_ != nullptr) XFreeGC(display_of(display_), static_cast<GC>(gc_));
    // Xlib takes the connection back now, while the window can still be told.
    if (own_connection_) XFlush(display_of(display_));
}

bool XWindow::wait(std::int64_t ms) {
    Display* d = display_of(display_);
    // Sends what is waiting to go and takes in what came, once: events read while waiting
    // for a reply, or while sending, are held by Xlib and XCB, where the connection shows
    // nothing. While the window holds the connection and nobody else has sent anything since
    // the last look, there is nothing to send and nothing held, and the look (reads that
    // find nothing) is saved.
    if (look_ || !own_connection_ || XQLength(d) > 0) {
        if (XEventsQueued(d, QueuedAfterFlush) > 0) return true;
        look_ = false;
    }
    pollfd p{ConnectionNumber(d), POLLIN, 0};
    const int timeout = ms < 0 ? -1 : static_cast<int>(std::min<std::int64_t>(ms, INT_MAX));
    return poll(&p, 1, timeout) != 0;  // an error, or a signal, wakes the caller too
}

void XWindow::present(const Image& frame, std::span<const ui::PixelRect> changed,
                      const ui::Letterbox& box, int width, int height, bool whole) {
    if (gc_ == nullptr) return;
    Display* d = display_of(display_);
    const ui::PixelRect window{0, 0, width, height};
    if (whole) {
        XRectangle bars[4];
        int n = 0;
        for (const ui::PixelRect& bar : bars_of(box, width, height)) {
            const ui::PixelRect in = intersection(bar, window);
            if (in.empty()) continue;
            bars[n++] = {static_cast<short>(in.x), static_cast<short>(in.y),
                         static_cast<unsigned short>(in.w), static_cast<unsigned short>(in.h)};
        }
        if (n > 0) XFillRectangles(d, window_, static_cast<GC>(gc_), bars, n);
        send(frame, {0, 0, ui::LogicalWidth, ui::LogicalHeight}, box, window);
    } else {
        for (const ui::PixelRect& r : changed) send(frame, r, box, window);
    }
    if (!write_out()) XFlush(d);
}

void XWindow::send(const Image& frame, const ui::PixelRect& r, const ui::Letterbox& box,
                   const ui::PixelRect& window) {
    const ui::PixelRect w = intersection(window_rect_of(box, r), window);
    if (w.empty()) return;
#ifdef BULWARK_X11_XCB
    if (connection_ != nullptr) {
        put_images(frame, r, box, w);
        return;
    }
#endif
    const int rows = std::clamp(BandPixels / w.w, 1, w.h);
    band_.resize(static_cast<std::size_t>(rows) * static_cast<std::size_t>(w.w));
    for (int y = w.y; y < w.bottom(); y += rows) {
        const int h = std::min(rows, w.bottom() - y);
        copy_to_window(frame, r, box, {band_.data(), w.w, w.w, h, order_, w.x, y});
        XImage image;
        if (!describe(image, band_.data(), w.w, h, depth_, static_cast<const Visual*>(visual_)))
            return;
        XPutImage(display_of(display_), window_, static_cast<GC>(gc_), &image, 0, 0, w.x, y,
                  static_cast<unsigned>(w.w), static_cast<unsigned>(h));
    }
}

#ifdef BULWARK_X11_XCB

namespace {

constexpr std::size_t RequestHeaderWords = 6;  // a PutImage's fixed part, 24 bytes
constexpr std::uint8_t PutImage = 72, GetInputFocus = 43, ZPixmapFormat = 2;

// A request's first word: its code, one byte of its own and its length in words.
std::uint32_t first_word(std::uint8_t code, std::uint8_t data, std::size_t words) {
    std::uint8_t b[4] = {code, data, 0, 0};
    const auto length = static_cast<std::uint16_t>(words);
    std::memcpy(b + 2, &length, 2);
    std::uint32_t word;
    std::memcpy(&word, b, 4);
    return word;
}

// Two 16-bit values in one word, in this machine's order (the connection's).
std::uint32_t pair(int a, int b) {
    const std::uint16_t v[2] = {static_cast<std::uint16_t>(a), static_cast<std::uint16_t>(b)};
    std::uint32_t word;
    std::memcpy(&word, v, 4);
    return word;
}

}  // namespace

// Xlib takes the connection back whenever it makes a request of its own: what was queued here
// went out before, so there is nothing to do but note it.
void XWindow::connection_taken(void* self) {
    static_cast<XWindow*>(self)->own_connection_ = false;
}

void XWindow::put_images(const Image& frame, const ui::PixelRect& r, const ui::Letterbox& box,
                         const ui::PixelRect& w) {
    const std::size_t row_words = static_cast<std::size_t>(w.w);
    const std::size_t most_rows = std::min<std::size_t>(
        OutWords / row_words, (longest_request_ / 4 - RequestHeaderWords) / row_words);
    const int rows = std::clamp(static_cast<int>(most_rows), 1, w.h);
    const auto gc = static_cast<std::uint32_t>(XGContextFromGC(static_cast<GC>(gc_)));
    for (int y = w.y; y < w.bottom(); y += rows) {
        const int h = std::min(rows, w.bottom() - y);
        const std::size_t words = RequestHeaderWords + row_words * static_cast<std::size_t>(h);
        if (!out_.empty() && out_.size() + words > OutWords) write_out();
        const std::size_t at = out_.size();
        out_.resize(at + words);
        std::uint32_t* q = out_.data() + at;
        q[0] = first_word(PutImage, ZPixmapFormat, words);
        q[1] = static_cast<std::uint32_t>(window_);
        q[2] = gc;
        q[3] = pair(w.w, h);
        q[4] = pair(w.x, y);
        q[5] = first_word(0, static_cast<std::uint8_t>(depth_), 0);  // no left pad, the depth
        copy_to_window(frame, r, box, {q + RequestHeaderWords, w.w, w.w, h, order_, w.x, y});
        ++out_requests_;
    }
}

bool XWindow::write_out() {
    if (connection_ == nullptr || out_.empty()) return false;
    auto* c = static_cast<xcb_connection_t*>(connection_);
    // The requests go to the connection in one write, past Xlib and XCB: both would look at
    // the connection before writing, and read what came, each frame.
    if (!own_connection_) {
        std::uint64_t sent = 0;
        if (xcb_take_socket(c, &XWindow::connection_taken, this, 0, &sent) == 0) {
            out_.clear();
            out_requests_ = 0;
            return false;
        }
        own_connection_ = true;
        // Xlib sent requests of its own meanwhile: what came while it did is to be looked at.
        if (sent != sequence_) look_ = true;
        sequence_ = sent;
    }
    // XCB tells the 16-bit sequence numbers of what comes back apart by seeing an answer now
    // and then: one request in so many asks for one, and the answer is dropped as it comes.
    const bool ask = unanswered_ + out_requests_ >= UnansweredMost;
    if (ask) out_.insert(out_.begin(), first_word(GetInputFocus, 0, 1));
    const auto* bytes = reinterpret_cast<const char*>(out_.data());
    std::size_t left = out_.size() * 4;
    const int fd = xcb_get_file_descriptor(c);
    while (left > 0) {
        const ssize_t n = ::write(fd, bytes, left);
        if (n > 0) {
            bytes += n;
            left -= static_cast<std::size_t>(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{fd, POLLOUT, 0};
            poll(&p, 1, -1);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            break;  // the connection is gone: Xlib finds that out at its next look
        }
    }
    const std::uint64_t requests = out_requests_ + (ask ? 1 : 0);
    xcb_writev(c, nullptr, 0, requests);
    if (ask) xcb_discard_reply64(c, sequence_ + 1);
    unanswered_ = ask ? out_requests_ : unanswered_ + out_requests_;
    sequence_ += requests;
    out_.clear();
    out_requests_ = 0;
    return true;
}

#else

bool XWindow::write_out() {
    return false;
}

#endif

#else

XWindow::XWindow(SDL_Window*) {}
XWindow::~XWindow() = default;
bool XWindow::wait(std::int64_t) {
    return true;
}
void XWindow::present(const Image&, std::span<const ui::PixelRect>, const ui::Letterbox&, int, int,
                      bool) {}
void XWindow::send(const Image&, const ui::PixelRect&, const ui::Letterbox&, const ui::PixelRect&) {
}

#endif

}  // namespace platform::sdl
