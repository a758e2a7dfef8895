#include "platform/core/surface.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {

DrawSurface::DrawSurface(int width_px, int height_px, Colour back)
    : width_(std::max(width_px, 0)), height_(std::max(height_px, 0)), blank_(back), back_(back) {}

namespace {
// What may wait for a surface's pictures; beyond it they are made and drawn on at once.
constexpr std::size_t KeptDrawings = 8192;
constexpr std::size_t KeptPictureBytes = 1 << 20;
}  // namespace

void DrawSurface::make() const {
    if (made_) return;
    persistent_ = Image(width_, height_, blank_);
    made_ = true;
    for (const Kept& k : kept_) apply(persistent_, k.op);
    kept_.clear();
}

void DrawSurface::apply(Image& img, const Op& op, int dx, int dy) {
    const PixelRect b{op.box.x + dx, op.box.y + dy, op.box.w, op.box.h};
    switch (op.kind) {
        case Op::Kind::Fill:
            img.fill_rect(b.x, b.y, b.w, b.h, op.colour);
            break;
        case Op::Kind::Outline:
            img.outline_rect(b.x, b.y, b.w, b.h, op.colour);
            break;
        case Op::Kind::Copy:
            img.blit(*op.picture, b.x, b.y);
            break;
        case Op::Kind::Blend:
            img.blend(*op.picture, b.x, b.y);
            break;
        case Op::Kind::Point:
            img.set_pixel(b.x, b.y, op.colour);
            break;
    }
}

DrawSurface::Kept DrawSurface::keep(const Op& op) {
    Kept k{op, nullptr};
    if (op.picture != nullptr) {
        k.picture = std::make_shared<const Image>(*op.picture);
        k.op.picture = k.picture.get();
    }
    return k;
}

const Image& DrawSurface::persistent() const {
    make();
    return persistent_;
}

void DrawSurface::draw_visible(Image& target, int x, int y) const {
    make();
    target.blit(persistent_, x, y);
    if (overlay_.empty()) return;
    // Visible-only drawing stays inside the surface, as it would on a picture of its own.
    const PixelRect clip = target.clip();
    const PixelRect inside = intersection(clip, {x, y, width_, height_});
    if (inside.empty()) return;
    target.set_clip(inside);
    for (const Kept& k : overlay_)
        if (intersection(k.op.box, {inside.x - x, inside.y - y, inside.w, inside.h}).w > 0)
            apply(target, k.op, x, y);
    target.set_clip(clip);
}

Image DrawSurface::visible() const {
    Image out(width_, height_);
    draw_visible(out, 0, 0);
    return out;
}

std::size_t DrawSurface::bytes_held() const {
    auto picture_bytes = [](const Image& i) {
        return static_cast<std::size_t>(i.width()) * static_cast<std::size_t>(i.height()) * 4;
    };
    std::size_t n = picture_bytes(persistent_);
    for (const Kept& k : kept_)
        if (k.picture) n += picture_bytes(*k.picture);
    for (const Kept& k : overlay_)
        if (k.picture) n += picture_bytes(*k.picture);
    return n;
}

void DrawSurface::set_scale(float left, float top, float right, float bottom) {
    left_ = left;
    top_ = top;
    scale_x_ = right != left ? static_cast<float>(width_px()) / (right - left) : 1.0f;
    scale_y_ = bottom != top ? static_cast<float>(height_px()) / (bottom - top) : 1.0f;
}

int DrawSurface::to_px_x(float x) const {
    return static_cast<int>(std::floor((static_cast<double>(x) - left_) * scale_x_ + 0.5));
}
int DrawSurface::to_px_y(float y) const {
    return static_cast<int>(std::floor((static_cast<double>(y) - top_) * scale_y_ + 0.5));
}
float DrawSurface::to_user_x(int px) const {
    return left_ + static_cast<float>(px) / scale_x_;
}
float DrawSurface::to_user_y(int py) const {
    return top_ + static_cast<float>(py) / scale_y_;
}

void DrawSurface::draw(const Op& op) {
    const PixelRect b = intersection(op.box, {0, 0, width_, height_});
    ++version_;
    if (layer_ == Layer::VisibleOnly) {
        overlay_.push_back(keep(op));
        changes_.add(b);
        return;
    }
    // Persistent drawing takes the visible-only drawing away: the player sees the persistent
    // picture again where it was.
    for (const Kept& k : overlay_) changes_.add(intersection(k.op.box, {0, 0, width_, height_}));
    overlay_.clear();
    const std::size_t bytes =
        op.picture != nullptr
            ? static_cast<std::size_t>(op.picture->width()) * op.picture->height() * 4
            : 0;
    if (!made_ && kept_.size() < KeptDrawings && kept_bytes_ + bytes <= KeptPictureBytes) {
        kept_.push_back(keep(op));
        kept_bytes_ += bytes;
    } else {
        make();
        apply(persistent_, op);
    }
    changes_.add(b);
}

void DrawSurface::clear() {
    // Everything is the back colour again: the picture waits until it is needed.
    persistent_ = Image();
    made_ = false;
    kept_.clear();
    kept_bytes_ = 0;
    blank_ = back_;
    overlay_.clear();
    changes_.clear();
    changes_.add({0, 0, width_, height_});
    ++version_;
    cur_x_ = cur_y_ = 0;
}

void DrawSurface::fill_box(float x1, float y1, float x2, float y2, Colour c) {
    int px1 = to_px_x(x1), py1 = to_px_y(y1), px2 = to_px_x(x2), py2 = to_px_y(y2);
    if (px1 > px2) std::swap(px1, px2);
    if (py1 > py2) std::swap(py1, py2);
    draw({Op::Kind::Fill, {px1, py1, px2 - px1 + 1, py2 - py1 + 1}, c});
}

void DrawSurface::outline_box(float x1, float y1, float x2, float y2, Colour c) {
    int px1 = to_px_x(x1), py1 = to_px_y(y1), px2 = to_px_x(x2), py2 = to_px_y(y2);
    if (px1 > px2) std::swap(px1, px2);
    if (py1 > py2) std::swap(py1, py2);
    draw({Op::Kind::Outline, {px1, py1, px2 - px1 + 1, py2 - py1 + 1}, c});
}

void DrawSurface::draw_picture(const Image& picture, float x, float y) {
    const int px = to_px_x(x), py = to_px_y(y);
    draw({Op::Kind::Copy, {px, py, picture.width(), picture.height()}, 0, &picture});
}

void DrawSurface::set_point(float x, float y, Colour c) {
    const int px = to_px_x(x), py = to_px_y(y);
    draw({Op::Kind::Point, {px, py, 1, 1}, c});
    cur_x_ = x;
    cur_y_ = y;
}

void DrawSurface::print_text(const std::string& utf8) {
    if (text_ != nullptr && !utf8.empty()) {
        const Image glyphs = text_->render(utf8, font_, fore_);
        const int px = to_px_x(cur_x_), py = to_px_y(cur_y_);
        draw({Op::Kind::Blend, {px, py, glyphs.width(), glyphs.height()}, 0, &glyphs});
        cur_y_ += static_cast<float>(text_->line_height(font_)) / scale_y_;
    }
    cur_x_ = left_;
}

Colour DrawSurface::read_pixel(float x, float y) const {
    const int px = to_px_x(x), py = to_px_y(y);
    if (px < 0 || py < 0 || px >= width_ || py >= height_) return colours::Black;
    Image one(1, 1);
    one.set_clip({0, 0, 1, 1});
    draw_visible(one, -px, -py);
    return one.pixel(0, 0);
}

}  // namespace platform
