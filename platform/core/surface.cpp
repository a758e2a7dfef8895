#include "platform/core/surface.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {

DrawSurface::DrawSurface(int width_px, int height_px, Colour back)
    : width_(std::max(width_px, 0)), height_(std::max(height_px, 0)), blank_(back), back_(back) {}

void DrawSurface::make() const {
    if (made_) return;
    persistent_ = Image(width_, height_, blank_);
    made_ = true;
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

template <class F>
void DrawSurface::draw(const PixelRect& box, F&& f) {
    begin_draw();
    const PixelRect b = intersection(box, {0, 0, width_, height_});
    if (layer_ == Layer::VisibleOnly) {
        f(visible_);
        overlay_.add(b);
    } else {
        if (separate_) f(visible_);
        f(persistent_);
    }
    changes_.add(b);
}

void DrawSurface::clear() {
    // Everything is the back colour again: the pictures wait until they are needed.
    persistent_ = Image();
    visible_ = Image();
    made_ = false;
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
    const PixelRect box{px1, py1, px2 - px1 + 1, py2 - py1 + 1};
    draw(box, [&](Image& img) { img.fill_rect(box.x, box.y, box.w, box.h, c); });
}

void DrawSurface::outline_box(float x1, float y1, float x2, float y2, Colour c) {
    int px1 = to_px_x(x1), py1 = to_px_y(y1), px2 = to_px_x(x2), py2 = to_px_y(y2);
    if (px1 > px2) std::swap(px1, px2);
    if (py1 > py2) std::swap(py1, py2);
    const PixelRect box{px1, py1, px2 - px1 + 1, py2 - py1 + 1};
    draw(box, [&](Image& img) { img.outline_rect(box.x, box.y, box.w, box.h, c); });
}

void DrawSurface::draw_picture(const Image& picture, float x, float y) {
    const int px = to_px_x(x), py = to_px_y(y);
    draw({px, py, picture.width(), picture.height()},
         [&](Image& img) { img.blit(picture, px, py); });
}

void DrawSurface::set_point(float x, float y, Colour c) {
    const int px = to_px_x(x), py = to_px_y(y);
    draw({px, py, 1, 1}, [&](Image& img) { img.set_pixel(px, py, c); });
    cur_x_ = x;
    cur_y_ = y;
}

void DrawSurface::print_text(const std::string& utf8) {
    if (text_ != nullptr && !utf8.empty()) {
        const Image glyphs = text_->render(utf8, font_, fore_);
        const int px = to_px_x(cur_x_), py = to_px_y(cur_y_);
        draw({px, py, glyphs.width(), glyphs.height()},
             [&](Image& img) { img.blend(glyphs, px, py); });
        cur_y_ += static_cast<float>(text_->line_height(font_)) / scale_y_;
    }
    cur_x_ = left_;
}

Colour DrawSurface::read_pixel(float x, float y) const {
    return visible().pixel(to_px_x(x), to_px_y(y));
}

}  // namespace platform
