#include "platform/sdl/x_window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <poll.h>

#include <algorithm>
#include <bit>
#include <climits>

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
}

XWindow::~XWindow() {
    if (gc_ != nullptr) XFreeGC(display_of(display_), static_cast<GC>(gc_));
}

bool XWindow::wait(std::int64_t ms) {
    Display* d = display_of(display_);
    // Sends what is waiting to go and takes in what came, once: events read while waiting
    // for a reply are held by Xlib, where the connection shows nothing.
    if (XEventsQueued(d, QueuedAfterFlush) > 0) return true;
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
    XFlush(d);
}

void XWindow::send(const Image& frame, const ui::PixelRect& r, const ui::Letterbox& box,
                   const ui::PixelRect& window) {
    const ui::PixelRect w = intersection(window_rect_of(box, r), window);
    if (w.empty()) return;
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
