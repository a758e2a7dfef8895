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

void DrawSurface::apply(Image& img, const Op& op) {
    const PixelRect& b = op.box;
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

const Image& DrawSurface::persistent() const {
    make();
    return persistent_;
}

const Image& DrawSurface::visible() const {
    make();
    return separate_ ? visible_ : persistent_;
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

void DrawSurface::begin_draw() {
    make();
    if (layer_ == Layer::Persistent) {
        for (const PixelRect& r : overlay_.rects()) {
            visible_.blit(persistent_, r.x, r.y, r.w, r.h, r.x, r.y);
            changes_.add(r);
        }
        overlay_.clear();
    } else if (!separate_) {
        visible_ = persistent_;
        separate_ = true;
    }
    ++version_;
}

void DrawSurface::draw(const Op& op) {
    const PixelRect b = intersection(op.box, {0, 0, width_, height_});
    const std::size_t bytes =
        op.picture != nullptr
            ? static_cast<std::size_t>(op.picture->width()) * op.picture->height() * 4
            : 0;
    if (!made_ && layer_ == Layer::Persistent && kept_.size() < KeptDrawings &&
        kept_bytes_ + bytes <= KeptPictureBytes) {
        Kept k{op, nullptr};
        if (op.picture != nullptr) {
            k.picture = std::make_shared<const Image>(*op.picture);
            k.op.picture = k.picture.get();
            kept_bytes_ += bytes;
        }
        kept_.push_back(std::move(k));
        changes_.add(b);
        ++version_;
        return;
    }
    begin_draw();
    if (layer_ == Layer::VisibleOnly) {
        apply(visible_, op);
        overlay_.add(b);
    } else {
        if (separate_) apply(visible_, op);
        apply(persistent_, op);
    }
    changes_.add(b);
}

void DrawSurface::clear() {
    // Everything is the back colour again: the pictures wait until they are needed.
    persistent_ = Image();
    visible_ = Image();
    made_ = false;
    kept_.clear();
    kept_bytes_ = 0;
    separate_ = false;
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
    return visible().pixel(to_px_x(x), to_px_y(y));
}

}  // namespace platform
