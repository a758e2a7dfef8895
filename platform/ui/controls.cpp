#include "platform/ui/controls.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <optional>

#include "platform/core/keycodes.h"
#include "platform/core/utf8.h"
#include "platform/ui/app.h"
#include "platform/ui/form.h"
#include "platform/ui/word_wrap.h"

namespace platform::ui {

namespace {

Image transparent(int w, int h) {
    Image img(std::max(w, 0), std::max(h, 0));
    std::fill(img.data(), img.data() + static_cast<std::size_t>(img.width()) * img.height(), 0u);
    return img;
}

// The box round the pixels of `img` that are not fully transparent.
PixelRect ink_box(const Image& img) {
    int x0 = img.width(), x1 = 0, y0 = img.height(), y1 = 0;
    for (int y = 0; y < img.height(); ++y) {
        const std::uint32_t* row = img.data() + static_cast<std::ptrdiff_t>(y) * img.width();
        for (int x = 0; x < img.width(); ++x) {
            if ((row[x] >> 24) == 0) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x + 1);
            y0 = std::min(y0, y);
            y1 = y + 1;
        }
    }
    return x1 > x0 ? PixelRect{x0, y0, x1 - x0, y1 - y0} : PixelRect{};
}

// Inside a rounded rectangle of size w x h and corner radius r (pixel centres).
bool in_round_rect(double x, double y, double w, double h, double r) {
    if (x < 0 || y < 0 || x > w || y > h) return false;
    const double cx = std::clamp(x, r, w - r), cy = std::clamp(y, r, h - r);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

}  // namespace

// ---------------------------------------------------------------------------------- Control

Control::Control(Form& form, std::string name, TwipRect bounds, Control* parent)
    : form_(form), name_(std::move(name)), bounds_(bounds), parent_(parent) {}

App& Control::app() const {
    return form_.app();
}

void Control::set_bounds(const TwipRect& r) {
    if (r == bounds_) return;
    const bool size_changed = r.width != bounds_.width || r.height != bounds_.height;
    if (shown()) damage_all();
    bounds_ = r;
    if (size_changed) resized();
    if (shown()) damage_all();
}

void Control::move(int left_twips, int top_twips) {
    set_bounds({left_twips, top_twips, bounds_.width, bounds_.height});
}

void Control::set_size(int width_twips, int height_twips) {
    set_bounds({bounds_.left, bounds_.top, width_twips, height_twips});
}

PixelRect Control::form_rect() const {
    PixelRect r = to_pixels(bounds_);
    if (parent_ != nullptr) {
        const PixelRect p = parent_->form_rect();
        r.x += p.x + parent_->inner_offset();
        r.y += p.y + parent_->inner_offset();
    }
    return r;
}

void Control::set_visible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    // Appearing or going, it takes its children with it.
    if (parent_ == nullptr || parent_->shown()) damage_all();
}

bool Control::shown() const {
    for (const Control* c = this; c != nullptr; c = c->parent_)
        if (!c->visible_) return false;
    return true;
}

void Control::set_enabled(bool e) {
    if (e == enabled_) return;
    enabled_ = e;
    changed();
}

void Control::set_focus() {
    app().set_focus(this);
}
bool Control::has_focus() const {
    return app().focus() == this;
}

void Control::refresh() {
    app().refresh();
}

float Control::units_x(int px) const {
    return static_cast<float>(twips_from_px(px));
}
float Control::units_y(int py) const {
    return static_cast<float>(twips_from_px(py));
}

void Control::changed() {
    if (shown()) form_.damage(drawn_rect());
}

void Control::look_changed() {
    if (look_pending_) return;
    look_pending_ = true;
    form_.restyled_.push_back(this);
}

void Control::damage_all() {
    form_.damage(drawn_rect());
    for (Control* c : children_) c->damage_all();
}

// ------------------------------------------------------------------------------------ Label

Label::Label(Form& form, std::string name, TwipRect bounds, std::string caption, Control* parent)
    : Control(form, std::move(name), bounds, parent) {
    look_.caption = std::move(caption);
    shown_ = look_;
    auto_size_ = bounds.width == 0 || bounds.height == 0;
    if (auto_size_) fit_to_caption();
}

bool Label::Look::operator==(const Look& o) const {
    return caption == o.caption && fore == o.fore && back == o.back && opaque == o.opaque &&
           font == o.font && align == o.align && halo_on == o.halo_on &&
           (!halo_on || halo == o.halo);
}

void Label::resized() {
    cached_ = false;
    changed();
}

void Label::settle_look() {
    if (look_ == shown_) return;
    shown_ = look_;
    changed();
}

void Label::release_memory() {
    cached_ = false;
    cache_ = Image();
}

Label& Label::set_caption(std::string c) {
    if (c == look_.caption) return *this;
    look_.caption = std::move(c);
    if (auto_size_) fit_to_caption();
    look_changed();
    return *this;
}

Label& Label::set_fore_colour(Colour c) {
    look_.fore = c;
    look_changed();
    return *this;
}

Label& Label::set_back_colour(Colour c) {
    look_.back = c;
    look_changed();
    return *this;
}

Label& Label::set_halo(Colour c) {
    look_.halo_on = true;
    look_.halo = c;
    look_changed();
    return *this;
}

Label& Label::clear_halo() {
    look_.halo_on = false;
    look_changed();
    return *this;
}

Label& Label::set_opaque(bool o) {
    look_.opaque = o;
    look_changed();
    return *this;
}

Label& Label::set_font(const FontSpec& f) {
    if (f == look_.font) return *this;
    look_.font = f;
    if (auto_size_) fit_to_caption();
    look_changed();
    return *this;
}

Label& Label::set_alignment(Align a) {
    look_.align = a;
    look_changed();
    return *this;
}

Label& Label::set_auto_size(bool a) {
    auto_size_ = a;
    if (a) fit_to_caption();
    cached_ = false;
    changed();
    return *this;
}

void Label::fit_to_caption() {
    FontLibrary& f = app().fonts();
    const std::string& caption = look_.caption;
    int w = 0, n = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t nl = caption.find('\n', start);
        w = std::max(w, f.text_width(caption.substr(start, nl - start), look_.font));
        ++n;
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    const int h = f.line_height(look_.font) * n;
    TwipRect r = bounds();
    r.width = twips_from_px(w);
    r.height = twips_from_px(h);
    set_bounds(r);
}

std::vector<std::string> Label::lines() {
    FontLibrary& f = app().fonts();
    const std::string& caption = look_.caption;
    const int width = form_rect().w;
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t nl = caption.find('\n', start);
        std::string para = caption.substr(start, nl - start);
        if (!para.empty() && para.back() == '\r') para.pop_back();
        if (auto_size_) {
            out.push_back(std::move(para));
        } else {
            for (std::string& line : wrap_words(f, para, look_.font, width))
                out.push_back(std::move(line));
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return out;
}

Colour disabled_colour(Colour fore) {
    const int grey = std::max(48, platform::brightness(fore) * 45 / 100);
    return rgb(grey, grey, grey);
}

void Label::draw(Image& target, int x, int y) {
    const PixelRect r = form_rect();
    if (!cached_ || cached_enabled_ != enabled() || !(drawn_ == look_) || cached_w_ != r.w ||
        cached_h_ != r.h) {
        FontLibrary& f = app().fonts();
        const FontSpec& font = look_.font;
        cache_ = transparent(r.w, r.h);
        if (look_.opaque) cache_.fill(look_.back);
        const int lh = f.line_height(font);
        int ty = 0;
        for (const std::string& line : lines()) {
            if (!line.empty()) {
                const int w = f.text_width(line, font);
                int tx = 0;
                if (look_.align == Align::Centre) tx = (r.w - w) / 2;
                if (look_.align == Align::Right) tx = r.w - w;
                if (enabled()) {
                    if (look_.halo_on) {
                        const Image glow = f.render(line, font, look_.halo);
                        for (int dy = -1; dy <= 1; ++dy)
                            for (int dx = -1; dx <= 1; ++dx)
                                if (dx != 0 || dy != 0) cache_.blend(glow, tx + dx, ty + dy, 150);
                    }
                    cache_.blend(f.render(line, font, look_.fore), tx, ty);
                } else {
                    cache_.blend(f.render(line, font, disabled_colour(look_.fore)), tx, ty);
                }
            }
            ty += lh;
        }
        // A clear label keeps only the box round its letters: the rest draws nothing.
        const PixelRect ink = look_.opaque ? cache_.bounds() : ink_box(cache_);
        if (!(ink == cache_.bounds())) cache_ = cache_.sub_image(ink.x, ink.y, ink.w, ink.h);
        cache_x_ = ink.x;
        cache_y_ = ink.y;
        cached_w_ = r.w;
        cached_h_ = r.h;
        cached_ = true;
        cached_enabled_ = enabled();
        drawn_ = look_;
    }
    target.blend(cache_, x + cache_x_, y + cache_y_);
}

// ---------------------------------------------------------------------------------- Picture

Picture::Picture(Form& form, std::string name, TwipRect bounds, Control* parent)
    : Control(form, std::move(name), bounds, parent) {}

const Image& Picture::picture() const {
    static const Image none;
    if (!picture_ && !file_.empty()) {
        // Read when first drawn (or again after it was let go).
        std::string error;
        picture_ = app().shared_picture(file_, &error);
        if (picture_) {
            opaque_ = all_opaque(*picture_);
        } else {
            // The file changed since it was looked at: the picture stays blank.
            std::cerr << error << "\n";
            file_.clear();
        }
    }
    return picture_ ? *picture_ : none;
}

bool Picture::all_opaque(const Image& img) {
    const std::uint32_t* d = img.data();
    return std::all_of(d, d + static_cast<std::size_t>(img.width()) * img.height(),
                       [](std::uint32_t v) { return (v >> 24) == 0xFF; });
}

void Picture::take(std::shared_ptr<const Image> img) {
    picture_ = std::move(img);
    opaque_ = all_opaque(*picture_);
    cached_ = false;
    cache_ = Image();
    changed();
}

void Picture::set_picture(Image img) {
    file_.clear();
    take(std::make_shared<const Image>(std::move(img)));
}

bool Picture::load(const std::string& path, std::string* error) {
    if (!form().visible()) {
        // For a screen not shown yet the file is only looked at; it is read when the screen
        // is first drawn.
        if (!app().picture_readable(path, error)) {
            clear_picture();
            return false;
        }
        read_when_drawn(path);
        return true;
    }
    std::shared_ptr<const Image> img = app().shared_picture(path, error);
    if (!img) {
        clear_picture();
        return false;
    }
    file_ = path;
    take(std::move(img));
    return true;
}

void Picture::read_when_drawn(const std::string& path) {
    picture_.reset();
    file_ = path;
    opaque_ = false;  // not known until it is read
    cached_ = false;
    cache_ = Image();
    changed();
}

void Picture::release_memory() {
    cached_ = false;
    cache_ = Image();
    if (!file_.empty()) picture_.reset();
}

void Picture::set_stretch(bool s) {
    stretch_ = s;
    cached_ = false;
    changed();
}

bool Picture::paints_over(const PixelRect& r) const {
    const Image& pic = picture();
    if (pic.empty() || !opaque_) return false;
    const PixelRect f = form_rect();
    if (stretch_) return f.contains(r);
    return PixelRect{f.x, f.y, std::min(f.w, pic.width()), std::min(f.h, pic.height())}.contains(r);
}

void Picture::draw(Image& target, int x, int y) {
    const Image& pic = picture();
    if (pic.empty()) return;
    const PixelRect r = form_rect();
    if (!stretch_) {
        target.blend(pic.sub_image(0, 0, std::min(r.w, pic.width()), std::min(r.h, pic.height())),
                     x, y);
        return;
    }
    const bool natural = pic.width() == r.w && pic.height() == r.h;
    if (!natural && (!cached_ || cache_.width() != r.w || cache_.height() != r.h)) {
        cache_ = pic.stretched(r.w, r.h);
        cached_ = true;
    }
    const Image& shown = natural ? pic : cache_;
    if (opaque_)
        target.blit(shown, x, y);
    else
        target.blend(shown, x, y);
}

// ------------------------------------------------------------------------------------ Shape

Shape::Shape(Form& form, std::string name, TwipRect bounds, ShapeKind kind, Control* parent)
    : Control(form, std::move(name), bounds, parent), kind_(kind) {}

Shape& Shape::set_kind(ShapeKind k) {
    kind_ = k;
    cached_ = false;
    changed();
    return *this;
}

Shape& Shape::set_border(Colour c, int width_px) {
    border_ = c;
    border_width_ = std::max(width_px, 0);
    cached_ = false;
    changed();
    return *this;
}

Shape& Shape::set_fill(Colour c) {
    filled_ = true;
    fill_ = c;
    cached_ = false;
    changed();
    return *this;
}

Shape& Shape::clear_fill() {
    filled_ = false;
    cached_ = false;
    changed();
    return *this;
}

void Shape::release_memory() {
    cached_ = false;
    cache_ = Image();
}

void Shape::draw(Image& target, int x, int y) {
    const PixelRect r = form_rect();
    if (!cached_ || cache_.width() != r.w || cache_.height() != r.h) {
        cache_ = transparent(r.w, r.h);
        if (kind_ == ShapeKind::Rectangle) {
            if (filled_) cache_.fill_rect(0, 0, r.w, r.h, fill_);
            cache_.outline_rect(0, 0, r.w, r.h, border_, border_width_);
        } else {
            // Corners rounded as the system's rounded rectangle: a sixth of the shorter side.
            const double rad = std::max(2.0, std::min(r.w, r.h) / 6.0);
            const double t = border_width_;
            for (int py = 0; py < r.h; ++py) {
                for (int px = 0; px < r.w; ++px) {
                    const double cx = px + 0.5, cy = py + 0.5;
                    if (!in_round_rect(cx, cy, r.w, r.h, rad)) continue;
                    const bool inner = in_round_rect(cx - t, cy - t, r.w - 2 * t, r.h - 2 * t,
                                                     std::max(rad - t, 0.0));
                    if (!inner)
                        cache_.set_pixel(px, py, border_);
                    else if (filled_)
                        cache_.set_pixel(px, py, fill_);
                }
            }
        }
        cached_ = true;
    }
    target.blend(cache_, x, y);
}

// ------------------------------------------------------------------------------------- Line

Line::Line(Form& form, std::string name, int x1, int y1, int x2, int y2, Control* parent)
    : Control(form, std::move(name),
              {std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) + TwipsPerPixel,
               std::abs(y2 - y1) + TwipsPerPixel},
              parent),
      x1_(x1),
      y1_(y1),
      x2_(x2),
      y2_(y2) {}

Line& Line::set_colour(Colour c) {
    colour_ = c;
    changed();
    return *this;
}

Line& Line::set_width(int width_px) {
    changed();
    width_ = std::max(width_px, 1);
    changed();
    return *this;
}

void Line::set_points(int x1, int y1, int x2, int y2) {
    changed();
    x1_ = x1;
    y1_ = y1;
    x2_ = x2;
    y2_ = y2;
    set_bounds({std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) + TwipsPerPixel,
                std::abs(y2 - y1) + TwipsPerPixel});
    changed();
}

void Line::ends(int& ax, int& ay, int& bx, int& by) const {
    const PixelRect r = form_rect();
    const int ox = r.x - px_from_twips(left()), oy = r.y - px_from_twips(top());
    ax = ox + px_from_twips(x1_);
    ay = oy + px_from_twips(y1_);
    bx = ox + px_from_twips(x2_);
    by = oy + px_from_twips(y2_);
}

PixelRect Line::drawn_rect() const {
    int ax = 0, ay = 0, bx = 0, by = 0;
    ends(ax, ay, bx, by);
    // A wide line is drawn as parallel lines beside the middle one.
    const int before = (width_ - 1) / 2, after = width_ - 1 - before;
    const bool mostly_horizontal = std::abs(bx - ax) >= std::abs(by - ay);
    PixelRect r{std::min(ax, bx), std::min(ay, by), std::abs(bx - ax) + 1, std::abs(by - ay) + 1};
    if (mostly_horizontal) {
        r.y -= before;
        r.h += before + after;
    } else {
        r.x -= before;
        r.w += before + after;
    }
    return r;
}

void Line::draw(Image& target, int x, int y) {
    const int ox = x - px_from_twips(left()), oy = y - px_from_twips(top());
    const int ax = ox + px_from_twips(x1_), ay = oy + px_from_twips(y1_);
    const int bx = ox + px_from_twips(x2_), by = oy + px_from_twips(y2_);
    const bool mostly_horizontal = std::abs(bx - ax) >= std::abs(by - ay);
    for (int k = 0; k < width_; ++k) {
        const int d = k - (width_ - 1) / 2;
        if (mostly_horizontal)
            target.draw_line(ax, ay + d, bx, by + d, colour_);
        else
            target.draw_line(ax + d, ay, bx + d, by, colour_);
    }
}

// ---------------------------------------------------------------------------------- Surface

Surface::Surface(Form& form, std::string name, TwipRect bounds, bool border, Control* parent)
    : Control(form, std::move(name), bounds, parent), border_(border) {
    const PixelRect r = to_pixels(bounds);
    make_canvas(r.w - 2 * inner_offset(), r.h - 2 * inner_offset());
}

void Surface::make_canvas(int w, int h) {
    const bool had = canvas_ != nullptr;
    Colour back = colours::White, fore = colours::Black;
    FontSpec f;
    if (had) {
        back = canvas_->back_colour();
        fore = canvas_->fore_colour();
        f = canvas_->font();
        generation_ += canvas_->version() + 1;
    }
    canvas_ = std::make_unique<DrawSurface>(std::max(w, 0), std::max(h, 0), back);
    canvas_->set_fore_colour(fore);
    canvas_->set_font(f);
    canvas_->set_text_renderer(&app().fonts());
}

void Surface::set_border_colour(Colour c) {
    border_colour_ = c;
    changed();
}

void Surface::set_inner_size(int w, int h) {
    const int b = 2 * inner_offset();
    set_size(twips_from_px(w + b), twips_from_px(h + b));
    if (canvas_->width_px() != w || canvas_->height_px() != h) make_canvas(w, h);
}

void Surface::resized() {
    const PixelRect r = to_pixels(bounds());
    const int b = 2 * inner_offset();
    if (canvas_->width_px() != r.w - b || canvas_->height_px() != r.h - b)
        make_canvas(r.w - b, r.h - b);
}

PixelRect Surface::inner_rect() const {
    const PixelRect r = form_rect();
    const int b = inner_offset();
    return {r.x + b, r.y + b, canvas_->width_px(), canvas_->height_px()};
}

bool Surface::paints_over(const PixelRect& r) const {
    // The border's line and the canvas copied inside it leave nothing of what lies under.
    const PixelRect f = form_rect();
    const int b = inner_offset();
    if (canvas_->width_px() != f.w - 2 * b || canvas_->height_px() != f.h - 2 * b) return false;
    return f.contains(r);
}

void Surface::draw(Image& target, int x, int y) {
    const int b = inner_offset();
    if (border_) {
        const PixelRect r = form_rect();
        target.outline_rect(x, y, r.w, r.h, border_colour_);
    }
    canvas_->draw_visible(target, x + b, y + b);
}

float Surface::units_x(int px) const {
    return canvas_->to_user_x(px - inner_offset());
}
float Surface::units_y(int py) const {
    return canvas_->to_user_y(py - inner_offset());
}

// ---------------------------------------------------------------------------------- TextBox

TextBox::TextBox(Form& form, std::string name, TwipRect bounds, Control* parent)
    : Control(form, std::move(name), bounds, parent) {}

void TextBox::replace_text(std::string t, std::size_t caret) {
    caret_ = std::min(caret, t.size());
    anchor_ = caret_;
    if (t == text_) {
        changed();
        return;
    }
    text_ = std::move(t);
    changed();
    if (on_change) on_change();
}

void TextBox::set_text(std::string t) {
    const std::size_t n = t.size();
    replace_text(std::move(t), n);
}

TextBox& TextBox::set_font(const FontSpec& f) {
    changed();  // the caret's height goes with the font
    font_ = f;
    changed();
    return *this;
}

TextBox& TextBox::set_fore_colour(Colour c) {
    fore_ = c;
    changed();
    return *this;
}

TextBox& TextBox::set_back_colour(Colour c) {
    back_ = c;
    changed();
    return *this;
}

std::string TextBox::selected_text() const {
    return text_.substr(selection_start(), selection_end() - selection_start());
}

void TextBox::select_all() {
    anchor_ = 0;
    caret_ = text_.size();
    changed();
}

void TextBox::move_caret(std::size_t to, bool extend) {
    caret_ = std::min(to, text_.size());
    if (!extend) anchor_ = caret_;
    changed();
}

bool TextBox::erase_selection() {
    if (caret_ == anchor_) return false;
    const std::size_t from = selection_start();
    std::string t = text_;
    t.erase(from, selection_end() - from);
    replace_text(std::move(t), from);
    return true;
}

void TextBox::type_text(const std::string& utf8) {
    std::string filtered;
    for (char c : utf8)
        if (static_cast<unsigned char>(c) >= 32 && c != 127) filtered += c;
    if (filtered.empty()) return;
    const std::size_t from = selection_start();
    std::string t = text_;
    t.replace(from, selection_end() - from, filtered);
    replace_text(std::move(t), from + filtered.size());
}

void TextBox::place_caret_at(int px) {
    const int x = px - 4 + scroll_px();
    FontLibrary& f = app().fonts();
    // The boundary whose distance from the press is least.
    std::size_t best = 0;
    int best_distance = std::abs(x);
    for (std::size_t i = utf8::next(text_, 0); i <= text_.size();) {
        const int d = std::abs(f.text_width(text_.substr(0, i), font_) - x);
        if (d < best_distance) {
            best = i;
            best_distance = d;
        }
        if (i == text_.size()) break;
        i = utf8::next(text_, i);
    }
    move_caret(best, false);
}

bool TextBox::edit_key(int key_code, int shift) {
    const bool extend = (shift & ShiftMask) != 0;
    if ((shift & CtrlMask) != 0 && key_code == vk::letter('A')) {
        select_all();
        return true;
    }
    switch (key_code) {
        case vk::Backspace: {
            if (erase_selection()) return true;
            if (caret_ == 0) return true;
            const std::size_t p = utf8::prev(text_, caret_);
            std::string t = text_;
            t.erase(p, caret_ - p);
            replace_text(std::move(t), p);
            return true;
        }
        case vk::Delete: {
            if (erase_selection()) return true;
            if (caret_ >= text_.size()) return true;
            const std::size_t n = utf8::next(text_, caret_);
            std::string t = text_;
            t.erase(caret_, n - caret_);
            replace_text(std::move(t), caret_);
            return true;
        }
        case vk::Left:
            // Without Shift a selection collapses to its start.
            move_caret(!extend && caret_ != anchor_ ? selection_start() : utf8::prev(text_, caret_),
                       extend);
            return true;
        case vk::Right:
            move_caret(!extend && caret_ != anchor_ ? selection_end() : utf8::next(text_, caret_),
                       extend);
            return true;
        case vk::Home:
            move_caret(0, extend);
            return true;
        case vk::End:
            move_caret(text_.size(), extend);
            return true;
        default:
            return false;
    }
}

int TextBox::scroll_px() const {
    const int inner_w = form_rect().w - 8;
    return std::max(0, app().fonts().text_width(text_.substr(0, caret_), font_) - inner_w);
}

int TextBox::text_top() const {
    const int lh = app().fonts().line_height(font_);
    return std::max(2, (form_rect().h - lh) / 2);
}

PixelRect TextBox::drawn_rect() const {
    // The caret is a line high and may reach below a box lower than the text.
    PixelRect r = form_rect();
    r.h = std::max(r.h, text_top() + app().fonts().line_height(font_));
    return r;
}

void TextBox::draw(Image& target, int x, int y) {
    const PixelRect r = form_rect();
    // A sunken two-pixel frame, as the system draws a text box.
    target.fill_rect(x, y, r.w, r.h, back_);
    target.fill_rect(x, y, r.w, 1, rgb(128, 128, 128));
    target.fill_rect(x, y, 1, r.h, rgb(128, 128, 128));
    target.fill_rect(x, y + r.h - 1, r.w, 1, colours::White);
    target.fill_rect(x + r.w - 1, y, 1, r.h, colours::White);
    target.fill_rect(x + 1, y + 1, r.w - 2, 1, rgb(64, 64, 64));
    target.fill_rect(x + 1, y + 1, 1, r.h - 2, rgb(64, 64, 64));
    target.fill_rect(x + 1, y + r.h - 2, r.w - 2, 1, rgb(212, 208, 200));
    target.fill_rect(x + r.w - 2, y + 1, 1, r.h - 2, rgb(212, 208, 200));

    FontLibrary& f = app().fonts();
    const int inner_w = r.w - 8;
    const int lh = f.line_height(font_);
    const int ty = y + text_top();
    const int caret_px = f.text_width(text_.substr(0, caret_), font_);
    const int scroll = scroll_px();
    if (caret_ != anchor_) {
        // The selection's band behind the text, clipped to the inside of the frame.
        const int from = f.text_width(text_.substr(0, selection_start()), font_) - scroll;
        const int to = f.text_width(text_.substr(0, selection_end()), font_) - scroll;
        const int left = std::max(0, from), right = std::min(inner_w + 1, to);
        if (right > left)
            target.fill_rect(x + 4 + left, ty, right - left, std::min(lh, r.h - 4),
                             system_colours::Highlight);
    }
    Image text = text_.empty() ? Image() : f.render(text_, font_, fore_);
    if (!text.empty() && caret_ != anchor_) {
        // Selected letters in the highlight's own text colour.
        const Image light = f.render(text_, font_, system_colours::HighlightText);
        const int from = f.text_width(text_.substr(0, selection_start()), font_);
        const int to =
            std::min(f.text_width(text_.substr(0, selection_end()), font_), light.width());
        for (int yy = 0; yy < text.height(); ++yy)
            for (int xx = std::max(0, from); xx < to; ++xx) text.set_raw(xx, yy, light.raw(xx, yy));
    }
    if (!text.empty()) {
        const int vis_w = std::min(text.width() - scroll, inner_w + 1);
        if (vis_w > 0)
            target.blend(text.sub_image(scroll, 0, vis_w, std::min(text.height(), r.h - 4)), x + 4,
                         ty);
    }
    if (has_focus() && form().active())
        target.fill_rect(x + 4 + caret_px - scroll, ty, 1, lh, fore_);
}

}  // namespace platform::ui
