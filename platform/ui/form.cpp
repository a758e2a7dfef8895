#include "platform/ui/form.h"

#include <algorithm>
#include <type_traits>

#include "platform/ui/app.h"

namespace platform::ui {

// ------------------------------------------------------------------------------------ Timer

Timer::Timer(App& app, std::string name, int interval_ms, bool enabled)
    : app_(app), name_(std::move(name)), interval_(std::max(interval_ms, 0)) {
    app_.add_timer(*this);
    set_enabled(enabled);
}

Timer::~Timer() {
    app_.remove_timer(*this);
}

void Timer::set_interval(int ms) {
    interval_ = std::max(ms, 0);
    if (enabled_) due_ = app_.clock().now() + interval_ / 1000.0;
}

void Timer::set_enabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    if (on) due_ = app_.clock().now() + interval_ / 1000.0;
}

// ------------------------------------------------------------------------------------- Form

Form::Form(App& app, std::string name, int width_twips, int height_twips)
    : app_(app),
      name_(std::move(name)),
      width_(width_twips),
      height_(height_twips),
      full_size_(width_twips >= FullWidthTwips && height_twips >= FullHeightTwips) {
    if (!full_size_) {
        left_ = static_cast<float>((FullWidthTwips - width_) / 2);
        top_ = static_cast<float>((FullHeightTwips - height_) / 2);
    }
    app_.add_form(*this);
}

Form::~Form() {
    // Timers and controls go first so that the app forgets them with the form.
    timers_.clear();
    app_.remove_form(*this);
}

template <class T, class... Args>
T& Form::add(Control* parent, Args&&... args) {
    auto c = std::make_unique<T>(*this, std::forward<Args>(args)..., parent);
    T& ref = *c;
    if (parent != nullptr)
        parent->children_.push_back(&ref);
    else
        top_level_.push_back(&ref);
    if constexpr (std::is_same_v<T, Surface>) surfaces_.push_back(&ref);
    controls_.push_back(std::move(c));
    changed();
    return ref;
}

Label& Form::add_label(std::string name, TwipRect r, std::string caption, Control* parent) {
    return add<Label>(parent, std::move(name), r, std::move(caption));
}
Picture& Form::add_picture(std::string name, TwipRect r, Control* parent) {
    return add<Picture>(parent, std::move(name), r);
}
Surface& Form::add_surface(std::string name, TwipRect r, bool border, Control* parent) {
    return add<Surface>(parent, std::move(name), r, border);
}
TextBox& Form::add_text_box(std::string name, TwipRect r, Control* parent) {
    return add<TextBox>(parent, std::move(name), r);
}
Shape& Form::add_shape(std::string name, TwipRect r, ShapeKind kind, Control* parent) {
    return add<Shape>(parent, std::move(name), r, kind);
}
Line& Form::add_line(std::string name, int x1, int y1, int x2, int y2, Control* parent) {
    return add<Line>(parent, std::move(name), x1, y1, x2, y2);
}

Timer& Form::add_timer(std::string name, int interval_ms, bool enabled) {
    timers_.push_back(std::make_unique<Timer>(app_, std::move(name), interval_ms, enabled));
    return *timers_.back();
}

Control* Form::find(const std::string& name) const {
    for (const auto& c : controls_)
        if (c->name() == name) return c.get();
    return nullptr;
}

void Form::changed() {
    if (visible_) app_.invalidate();
}

void Form::damage(const PixelRect& r) {
    if (!visible_) return;
    const PixelRect fr = app_.form_screen_rect(*this);
    app_.damage(intersection({fr.x + r.x, fr.y + r.y, r.w, r.h}, fr));
}

void Form::settle_looks() {
    // settle_look() reports rectangles and never adds to the list.
    for (Control* c : restyled_) {
        c->look_pending_ = false;
        c->settle_look();
    }
    restyled_.clear();
}

void Form::set_caption(std::string c) {
    caption_ = std::move(c);
    if (visible_) app_.update_title();
}

void Form::set_back_colour(Colour c) {
    back_ = c;
    changed();
}

void Form::set_left(float twips) {
    move(twips, top_);
}
void Form::set_top(float twips) {
    move(left_, twips);
}

void Form::move(float left_twips, float top_twips) {
    if (left_twips == left_ && top_twips == top_) return;
    left_ = left_twips;
    top_ = top_twips;
    app_.form_moved(*this);
}

void Form::set_size(int width_twips, int height_twips) {
    width_ = width_twips;
    height_ = height_twips;
    changed();
}

void Form::load() {
    if (loaded_) return;
    loaded_ = true;
    if (on_load) on_load();
}

void Form::unload() {
    if (!loaded_) return;
    hide();
    if (on_unload) on_unload();
    for (auto& t : timers_) t->set_enabled(false);
    loaded_ = false;
    app_.update_activation();
}

void Form::show() {
    load();
    app_.form_shown(*this);
}

void Form::show_modal(std::function<void()> when_hidden) {
    load();
    when_hidden_ = std::move(when_hidden);
    if (!modal_) {
        modal_ = true;
        app_.modal_.push_back(this);
    }
    app_.form_shown(*this);
}

void Form::hide() {
    if (!visible_ && !modal_) return;
    app_.form_hidden(*this);
}

bool Form::active() const {
    return app_.active_form() == this;
}

void Form::draw_control(Control& c, Image& target, int fx, int fy, const PixelRect& clip) {
    if (!c.visible()) return;
    if (c.drawn_rect().intersects(clip)) {
        const PixelRect r = c.form_rect();
        c.draw(target, fx + r.x, fy + r.y);
    }
    for (Control* child : c.children_) draw_control(*child, target, fx, fy, clip);
}

void Form::draw(Image& target, int x, int y) {
    // The clip in the form's own pixels.
    const PixelRect& tc = target.clip();
    const PixelRect clip{tc.x - x, tc.y - y, tc.w, tc.h};
    if (clip.empty()) return;
    // What lies under a control that paints every pixel of the clip is never seen.
    std::size_t first = top_level_.size();
    while (first > 0) {
        const Control& c = *top_level_[first - 1];
        if (c.visible() && c.paints_over(clip)) break;
        --first;
    }
    if (first == 0)
        target.fill_rect(x, y, px_from_twips(width_), px_from_twips(height_), back_);
    else
        --first;
    for (std::size_t i = first; i < top_level_.size(); ++i)
        draw_control(*top_level_[i], target, x, y, clip);
}

Image Form::render() {
    Image img(px_from_twips(width_), px_from_twips(height_), back_);
    draw(img, 0, 0);
    return img;
}

Control* Form::hit(Control& c, int px_x, int py_y) const {
    if (!c.visible()) return nullptr;
    if (!c.form_rect().contains(px_x, py_y)) return nullptr;
    for (auto it = c.children_.rbegin(); it != c.children_.rend(); ++it)
        if (Control* h = hit(**it, px_x, py_y)) return h;
    if (c.takes_mouse() && c.enabled()) return &c;
    return nullptr;
}

Control* Form::control_at(int px_x, int py_y) const {
    for (auto it = top_level_.rbegin(); it != top_level_.rend(); ++it)
        if (Control* h = hit(**it, px_x, py_y)) return h;
    return nullptr;
}

std::uint64_t Form::content_version() const {
    // Only a surface's content changes outside its setters: the other controls need not be
    // visited (the frame asks twice a frame).
    std::uint64_t v = 0;
    for (const Surface* s : surfaces_)
        if (s->shown()) v += s->content_version();
    return v;
}

}  // namespace platform::ui
