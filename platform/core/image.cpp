#include "platform/core/image.h"

#include <algorithm>
#include <cstdlib>

namespace platform {

namespace {
bool meet(const PixelRect& a, const PixelRect& b) {
    return a.x <= b.right() && b.x <= a.right() && a.y <= b.bottom() && b.y <= a.bottom();
}
}  // namespace

void ChangedRects::add(const PixelRect& in) {
    if (in.empty()) return;
    // Drawing often goes on inside the box drawn just before.
    if (!rects_.empty() && rects_.back().contains(in)) return;
    PixelRect r = in;
    // Whether o and r become one: when the box round both holds few pixels that neither
    // does (an eighth of what they cover), as a tank's old and new place. r inside o is
    // answered by the caller first.
    auto joins = [&](const PixelRect& o) {
        if (r.contains(o)) return true;
        const long long covered = r.area() + o.area() - intersection(r, o).area();
        return bounding(r, o).area() <= covered + covered / 8;
    };
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < rects_.size();) {
            const PixelRect& o = rects_[i];
            if (!meet(r, o)) {
                ++i;
                continue;
            }
            if (o.contains(r)) return;  // and so it holds whatever was merged into r
            if (joins(o)) {
                r = bounding(r, o);
                rects_[i] = rects_.back();
                rects_.pop_back();
                merged = true;
                continue;
            }
            ++i;
        }
        // A grown rectangle may now join one it passed over: the loop looks once more.
    }
    if (static_cast<int>(rects_.size()) < limit_) {
        rects_.push_back(r);
        return;
    }
    std::size_t best = 0;
    long long growth = -1;
    for (std::size_t i = 0; i < rects_.size(); ++i) {
        const long long g = bounding(rects_[i], r).area() - rects_[i].area();
        if (growth < 0 || g < growth) {
            growth = g;
            best = i;
        }
    }
    const PixelRect joined = bounding(rects_[best], r);
    rects_[best] = rects_.back();
    rects_.pop_back();
    add(joined);
}

void ChangedRects::add_all(const ChangedRects& other) {
    if (rects_.empty() && other.rects_.size() <= static_cast<std::size_t>(limit_)) {
        rects_ = other.rects_;
        return;
    }
    for (const PixelRect& r : other.rects_) add(r);
}

long long ChangedRects::area() const {
    long long n = 0;
    for (const PixelRect& r : rects_) n += r.area();
    return n;
}

Image::Image(int width, int height, Colour fill)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      clip_{0, 0, width_, height_},
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), opaque(fill)) {}

void Image::set_clip(const PixelRect& r) {
    clip_ = intersection(r, bounds());
}

Colour Image::pixel(int x, int y) const {
    if (!contains(x, y)) return colours::Black;
    return raw(x, y) & 0x00FFFFFFu;
}

void Image::set_pixel(int x, int y, Colour c) {
    if (clip_.contains(x, y)) set_raw(x, y, opaque(c));
}

void Image::fill(Colour c) {
    if (clip_ == bounds())
        std::fill(pixels_.begin(), pixels_.end(), opaque(c));
    else
        fill_rect(clip_.x, clip_.y, clip_.w, clip_.h, c);
}

void Image::fill_rect(int x, int y, int w, int h, Colour c) {
    const PixelRect to = intersection({x, y, w, h}, clip_);
    if (to.empty()) return;
    const std::uint32_t v = opaque(c);
    for (int yy = to.y; yy < to.bottom(); ++yy) {
        std::uint32_t* row = pixels_.data() + index(0, yy);
        std::fill(row + to.x, row + to.right(), v);
    }
}

void Image::outline_rect(int x, int y, int w, int h, Colour c, int thickness) {
    if (w <= 0 || h <= 0) return;
    for (int t = 0; t < thickness && t * 2 < w && t * 2 < h; ++t) {
        const int xx = x + t, yy = y + t, ww = w - 2 * t, hh = h - 2 * t;
        fill_rect(xx, yy, ww, 1, c);
        fill_rect(xx, yy + hh - 1, ww, 1, c);
        fill_rect(xx, yy, 1, hh, c);
        fill_rect(xx + ww - 1, yy, 1, hh, c);
    }
}

void Image::draw_line(int x1, int y1, int x2, int y2, Colour c) {
    // Bresenham, both ends included.
    const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
    const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        set_pixel(x1, y1, c);
        if (x1 == x2 && y1 == y2) break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x1 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y1 += sy;
        }
    }
}

void Image::blit(const Image& src, int dx, int dy) {
    blit(src, 0, 0, src.width_, src.height_, dx, dy);
}

void Image::blit(const Image& src, int sx, int sy, int sw, int sh, int dx, int dy) {
    // The source rectangle clipped to the source, put at its place in this picture, then
    // clipped to the clip; (ox, oy) leads from a target pixel to its source pixel.
    const PixelRect from = intersection({sx, sy, sw, sh}, src.bounds());
    const int ox = sx - dx, oy = sy - dy;
    const PixelRect to = intersection({from.x - ox, from.y - oy, from.w, from.h}, clip_);
    if (to.empty()) return;
    for (int ty = to.y; ty < to.bottom(); ++ty) {
        const std::uint32_t* row = src.pixels_.data() + src.index(to.x + ox, ty + oy);
        std::copy(row, row + to.w, pixels_.data() + index(to.x, ty));
    }
}

namespace {
// `over` with opacity a (0..255) laid over `under` ("over" compositing). On an opaque
// picture the result is opaque; on a transparent one (a label's text cache) the result keeps
// the coverage, so soft glyph edges do not pick up the colour of the empty pixels.
std::uint32_t mix(std::uint32_t under, std::uint32_t over, unsigned a) {
    if (a >= 255) return over | 0xFF000000u;
    if (a == 0) return under;
    const unsigned ua = under >> 24;
    const unsigned na = 255 - a;
    if (ua == 255) {
        std::uint32_t out = 0xFF000000u;
        for (int shift = 0; shift < 24; shift += 8) {
            const unsigned u = (under >> shift) & 0xFF, o = (over >> shift) & 0xFF;
            out |= ((o * a + u * na + 127) / 255) << shift;
        }
        return out;
    }
    // out_a = a + ua (1 - a); out_c = (o a + u ua (1 - a)) / out_a, all in 0..255 units.
    const unsigned under_weight = (ua * na + 127) / 255;
    const unsigned oa = a + under_weight;
    std::uint32_t out = static_cast<std::uint32_t>(oa) << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        const unsigned u = (under >> shift) & 0xFF, o = (over >> shift) & 0xFF;
        out |= ((o * a + u * under_weight + oa / 2) / oa) << shift;
    }
    return out;
}
}  // namespace

void Image::blend(const Image& src, int dx, int dy, int opacity) {
    const unsigned op = static_cast<unsigned>(std::clamp(opacity, 0, 255));
    // The target pixels that both the source and the clip cover.
    const PixelRect to = intersection({dx, dy, src.width_, src.height_}, clip_);
    if (to.empty()) return;
    for (int ty = to.y; ty < to.bottom(); ++ty) {
        const std::uint32_t* from = src.pixels_.data() + src.index(to.x - dx, ty - dy);
        std::uint32_t* row = pixels_.data() + index(to.x, ty);
        for (int i = 0; i < to.w; ++i) {
            const std::uint32_t s = from[i];
            const unsigned a = op == 255 ? s >> 24 : ((s >> 24) * op + 127) / 255;
            row[i] = mix(row[i], s & 0x00FFFFFFu, a);
        }
    }
}

Image Image::stretched(int w, int h) const {
    Image out(w, h);
    std::fill(out.pixels_.begin(), out.pixels_.end(), 0u);  // fully transparent
    if (empty() || out.empty()) return out;
    for (int y = 0; y < out.height_; ++y) {
        const int sy = static_cast<int>(static_cast<long long>(y) * height_ / out.height_);
        for (int x = 0; x < out.width_; ++x) {
            const int sx = static_cast<int>(static_cast<long long>(x) * width_ / out.width_);
            out.set_raw(x, y, raw(sx, sy));
        }
    }
    return out;
}

Image Image::sub_image(int x, int y, int w, int h, Colour outside) const {
    Image out(w, h, outside);
    out.blit(*this, x, y, w, h, 0, 0);
    return out;
}

}  // namespace platform
