#include "platform/ui/app.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>

#include "platform/core/keycodes.h"
#include "platform/core/utf8.h"

namespace platform::ui {

namespace {

// Windows' default double-click time and the distance the pointer may move within it.
constexpr double DoubleClickSeconds = 0.5;
constexpr int DoubleClickDistance = 4;

constexpr PixelRect WholeFrame{0, 0, LogicalWidth, LogicalHeight};

// The notice line: light yellow on the dark navy of the game's frames, in a lavender line,
// at the top of the frame in the middle.
constexpr Colour NoticeText = rgb(255, 255, 192);
constexpr Colour NoticeBack = rgb(0, 0, 64);
constexpr Colour NoticeFrame = rgb(192, 192, 255);
constexpr int NoticeTop = 8;
constexpr int NoticePadX = 12;
constexpr int NoticePadY = 3;
// A pad's name is cut to this many characters in the notice.
constexpr std::size_t NoticeNameLength = 40;

FontSpec notice_font() {
    return arial(9.75f, true);
}

// A long name cut short, never inside a UTF-8 character.
std::string short_name(const std::string& name) {
    if (name.size() <= NoticeNameLength) return name;
    return utf8::prefix(name, NoticeNameLength) + "...";
}

}  // namespace

App::App(Clock& clock, std::unique_ptr<Backend> backend, std::string title)
    : clock_(clock),
      backend_(std::move(backend)),
      title_(std::move(title)),
      frame_(LogicalWidth, LogicalHeight, colours::Black) {
    if (!backend_) throw std::invalid_argument("an App needs a backend");
    // The backend has checked its fonts when it was made: a missing face stops the program
    // before a window opens.
    if (const char* log = std::getenv("BULWARK_FRAME_LOG"); log != nullptr && *log != '\0')
        frame_log_ = std::fopen(log, "a");
    if (const char* check = std::getenv("BULWARK_CHECK_FRAMES"); check != nullptr)
        frame_check_ = std::string(check) == "1";
    headless_ = !backend_->open_window(title_);
    sound_ = backend_->open_sound(clock_);
}

App::~App() {
    sound_.reset();
    backend_->close_window();
    if (frame_log_ != nullptr) std::fclose(frame_log_);
}

bool App::audio_available() const {
    return backend_->audio_available();
}

void App::beep() {
    ++beeps_;
    backend_->beep();
}

int App::screen_width_twips() const {
    return twips_from_px(backend_->screen_size().width);
}

int App::screen_height_twips() const {
    return twips_from_px(backend_->screen_size().height);
}

void App::set_icon(const Image& icon) {
    backend_->set_icon(icon);
}

std::optional<Image> App::load_picture(const std::string& path, std::string* error) {
    return backend_->load_picture(path, error);
}

bool App::picture_readable(const std::string& path, std::string* error) {
    auto it = pictures_.find(path);
    if (it != pictures_.end() && !it->second.expired()) return true;
    return backend_->probe_picture(path, error);
}

std::shared_ptr<const Image> App::shared_picture(const std::string& path, std::string* error) {
    auto it = pictures_.find(path);
    if (it != pictures_.end()) {
        if (std::shared_ptr<const Image> held = it->second.lock()) return held;
    }
    std::optional<Image> img = backend_->load_picture(path, error);
    if (!img) return nullptr;
    auto shared = std::make_shared<const Image>(std::move(*img));
    pictures_[path] = shared;
    // Forget the files nobody holds any more.
    std::erase_if(pictures_, [](const auto& entry) { return entry.second.expired(); });
    return shared;
}

// ------------------------------------------------------------------------ forms and timers

void App::add_form(Form& f) {
    forms_.insert(forms_.begin(), &f);
}

void App::remove_form(Form& f) {
    forms_.erase(std::remove(forms_.begin(), forms_.end(), &f), forms_.end());
    modal_.erase(std::remove(modal_.begin(), modal_.end(), &f), modal_.end());
    auto mine = [&](Control* c) { return c != nullptr && &c->form() == &f; };
    if (mine(focus_)) focus_ = nullptr;
    if (capture_.form == &f) capture_ = {};
    if (last_down_.form == &f) last_down_ = {};
    // No handlers run here: the other forms may be going away too. A form is hidden (and
    // the next one activated) by hide or unload, before it is destroyed.
    if (active_ == &f) active_ = nullptr;
    full_ = true;
}

void App::add_timer(Timer& t) {
    timers_.push_back(&t);
}

void App::remove_timer(Timer& t) {
    timers_.erase(std::remove(timers_.begin(), timers_.end(), &t), timers_.end());
}

void App::form_shown(Form& f) {
    forms_.erase(std::remove(forms_.begin(), forms_.end(), &f), forms_.end());
    forms_.push_back(&f);
    f.visible_ = true;
    full_ = true;
    if (f.full_size_) release_pending_ = true;
    if (f.full_size_) place_window();
    update_title();
    update_activation();
}

void App::form_hidden(Form& f) {
    const bool was_visible = f.visible_;
    f.visible_ = false;
    full_ = true;
    if (f.modal_) {
        f.modal_ = false;
        modal_.erase(std::remove(modal_.begin(), modal_.end(), &f), modal_.end());
        if (f.when_hidden_) {
            post(std::move(f.when_hidden_));
            f.when_hidden_ = nullptr;
        }
    }
    if (was_visible) {
        if (f.full_size_) place_window();
        update_title();
    }
    update_activation();
}

void App::form_moved(Form& f) {
    if (f.full_size_) {
        if (&f == front_full_size()) place_window();
    } else if (f.visible_) {
        full_ = true;
    }
}

Form* App::front_full_size() const {
    for (auto it = forms_.rbegin(); it != forms_.rend(); ++it)
        if ((*it)->visible_ && (*it)->full_size_) return *it;
    return nullptr;
}

void App::place_window() {
    Form* f = front_full_size();
    if (headless_ || f == nullptr || fullscreen_) return;
    backend_->move_window(px_from_twips(f->left_), px_from_twips(f->top_));
}

void App::update_title() {
    if (headless_) return;
    Form* f = front_full_size();
    backend_->set_title(f != nullptr && !f->caption_.empty() ? f->caption_ : title_);
}

void App::update_activation() {
    if (activating_) {
        activation_again_ = true;
        return;
    }
    activating_ = true;
    do {
        activation_again_ = false;
        Form* target = modal_form();
        if (target == nullptr) {
            for (auto it = forms_.rbegin(); it != forms_.rend(); ++it) {
                if ((*it)->visible_) {
                    target = *it;
                    break;
                }
            }
        }
        if (target != active_) {
            Form* old = active_;
            active_ = target;
            full_ = true;
            if (old != nullptr && old->on_deactivate) old->on_deactivate();
            if (target != nullptr && target == active_ && target->on_activate)
                target->on_activate();
        }
    } while (activation_again_);
    activating_ = false;
}

void App::set_focus(Control* c) {
    if (c != nullptr && !c->can_focus()) return;
    if (c == focus_) return;
    // The caret moves: both controls are drawn again.
    if (focus_ != nullptr) focus_->changed();
    focus_ = c;
    if (c != nullptr) c->changed();
}

void App::post(std::function<void()> task) {
    posted_.push_back(std::move(task));
}

void App::run_posted() {
    while (!posted_.empty()) {
        auto task = std::move(posted_.front());
        posted_.pop_front();
        if (task) task();
    }
}

// ----------------------------------------------------------------------------------- timers

void App::run_due_timers() {
    const double now = clock_.now();
    if (!notice_.empty() && now >= notice_until_) hide_notice();
    // The list of a pass before is used again, so that a pass allocates nothing; a handler
    // that runs the timers itself gets a list of its own.
    std::vector<Timer*> due = std::move(spare_due_);
    due.clear();
    for (Timer* t : timers_)
        if (t->ticking() && t->due_ <= now) due.push_back(t);
    std::stable_sort(due.begin(), due.end(),
                     [](const Timer* a, const Timer* b) { return a->due_ < b->due_; });
    for (Timer* t : due) {
        // A handler may have stopped or destroyed a timer that was due.
        if (std::find(timers_.begin(), timers_.end(), t) == timers_.end()) continue;
        if (!t->ticking() || t->due_ > now) continue;
        t->due_ += t->interval_ / 1000.0;
        if (t->due_ <= now) t->due_ = now + t->interval_ / 1000.0;
        if (t->on_timer) t->on_timer();
        run_posted();
    }
    spare_due_ = std::move(due);
}

double App::next_timer_wait() const {
    double best = -1;
    const double now = clock_.now();
    for (const Timer* t : timers_) {
        if (!t->ticking()) continue;
        const double w = std::max(0.0, t->due_ - now);
        if (best < 0 || w < best) best = w;
    }
    if (!notice_.empty()) {
        const double w = std::max(0.0, notice_until_ - now);
        if (best < 0 || w < best) best = w;
    }
    return best;
}

void App::advance_time(double seconds) {
    auto* fake = dynamic_cast<FakeClock*>(&clock_);
    if (fake == nullptr) throw std::logic_error("advance_time needs the app to run on a FakeClock");
    const double target = fake->now() + seconds;
    for (;;) {
        const double wait = next_timer_wait();
        if (wait < 0 || fake->now() + wait > target) break;
        fake->set(fake->now() + wait);
        run_due_timers();
        run_posted();
    }
    fake->set(target);
    run_due_timers();
    run_posted();
}

// ------------------------------------------------------------------------------------ input

PixelRect App::form_screen_rect(const Form& f) const {
    if (f.full_size_) return {0, 0, LogicalWidth, LogicalHeight};
    return {px_from_twips(f.left_), px_from_twips(f.top_), px_from_twips(f.width_),
            px_from_twips(f.height_)};
}

App::Target App::hit(int x, int y) const {
    auto in_form = [&](Form* f) -> Target {
        const PixelRect r = form_screen_rect(*f);
        if (!r.contains(x, y)) return {};
        return {f, f->control_at(x - r.x, y - r.y)};
    };
    if (Form* m = modal_form()) return m->visible_ ? in_form(m) : Target{};
    for (auto it = forms_.rbegin(); it != forms_.rend(); ++it) {
        if (!(*it)->visible_) continue;
        if (Target t = in_form(*it)) return t;
        if ((*it)->full_size_) break;  // nothing below a full-size form is reachable
    }
    return {};
}

MouseEvent App::event_for(const Target& t, int x, int y, int button, int shift) const {
    const PixelRect fr = form_screen_rect(*t.form);
    MouseEvent e;
    e.button = button;
    e.shift = shift;
    if (t.control != nullptr) {
        const PixelRect cr = t.control->form_rect();
        e.x = t.control->units_x(x - fr.x - cr.x);
        e.y = t.control->units_y(y - fr.y - cr.y);
    } else {
        e.x = static_cast<float>(twips_from_px(x - fr.x));
        e.y = static_cast<float>(twips_from_px(y - fr.y));
    }
    return e;
}

bool App::inside(const Target& t, int x, int y) const {
    const PixelRect fr = form_screen_rect(*t.form);
    if (t.control == nullptr) return fr.contains(x, y);
    return t.control->shown() && t.control->form_rect().contains(x - fr.x, y - fr.y);
}

void App::after_input() {
    run_posted();
}

void App::mouse_down(int x, int y, int button, int shift) {
    if (button == 0) return;
    const bool first = buttons_ == 0;
    buttons_ |= button;
    Target t = first ? hit(x, y) : capture_;
    if (!t) {
        if (first) buttons_ &= ~button;
        return;
    }
    if (first) capture_ = t;
    const double now = clock_.now();
    const bool dbl = button == LeftButton && t == last_down_ &&
                     now - last_down_time_ <= DoubleClickSeconds &&
                     std::abs(x - last_down_x_) <= DoubleClickDistance &&
                     std::abs(y - last_down_y_) <= DoubleClickDistance;
    if (button == LeftButton) {
        if (dbl) {
            last_down_ = {};
        } else {
            last_down_ = t;
            last_down_time_ = now;
            last_down_x_ = x;
            last_down_y_ = y;
        }
        in_double_click_ = dbl;
    }
    if (t.control != nullptr && t.control->can_focus()) set_focus(t.control);
    if (auto* box = dynamic_cast<TextBox*>(t.control); box != nullptr && button == LeftButton) {
        if (dbl)
            box->select_all();
        else
            box->place_caret_at(x - form_screen_rect(*t.form).x - box->form_rect().x);
    }
    const MouseEvent e = event_for(t, x, y, button, shift);
    if (t.control != nullptr) {
        if (dbl) {
            if (t.control->on_dbl_click) t.control->on_dbl_click();
        } else if (t.control->on_mouse_down) {
            t.control->on_mouse_down(e);
        }
    } else {
        if (dbl) {
            if (t.form->on_dbl_click) t.form->on_dbl_click();
        } else if (t.form->on_mouse_down) {
            t.form->on_mouse_down(e);
        }
    }
    after_input();
}

void App::mouse_move(int x, int y, int shift) {
    const Target t = buttons_ != 0 ? capture_ : hit(x, y);
    if (!t) return;
    const MouseEvent e = event_for(t, x, y, buttons_, shift);
    if (t.control != nullptr) {
        if (t.control->on_mouse_move) t.control->on_mouse_move(e);
    } else if (t.form->on_mouse_move) {
        t.form->on_mouse_move(e);
    }
    after_input();
}

void App::mouse_up(int x, int y, int button, int shift) {
    if ((buttons_ & button) == 0) return;
    buttons_ &= ~button;
    const Target t = capture_;
    if (buttons_ == 0) capture_ = {};
    if (!t) return;
    const MouseEvent e = event_for(t, x, y, button, shift);
    const bool click = button == LeftButton && !in_double_click_ && inside(t, x, y);
    if (button == LeftButton) in_double_click_ = false;
    if (t.control != nullptr) {
        if (t.control->on_mouse_up) t.control->on_mouse_up(e);
        if (click && t.control->on_click) t.control->on_click();
    } else {
        if (t.form->on_mouse_up) t.form->on_mouse_up(e);
        if (click && t.form->on_click) t.form->on_click();
    }
    after_input();
}

void App::close_requested() {
    running_ = false;
    quit_requested_ = true;
}

void App::exposed() {
    present_whole_ = true;
}

Form* App::key_form() const {
    if (Form* m = modal_form()) return m;
    return active_;
}

void App::key_down(int key_code, int shift) {
    if (key_code == vk::function_key(11) || (key_code == vk::Return && (shift & AltMask))) {
        toggle_fullscreen();
        return;
    }
    if (key_code == vk::function_key(10)) {
        set_scale_mode(scale_mode_ == ScaleMode::Sharp ? ScaleMode::Smooth : ScaleMode::Sharp);
        return;
    }
    Form* f = key_form();
    if (f == nullptr) return;
    const KeyEvent e{key_code, shift};
    if (f->on_key_down) f->on_key_down(e);
    Control* c = focus_;
    if (c != nullptr && &c->form() == f && c->shown() && c->enabled()) {
        if (c->on_key_down) c->on_key_down(e);
        if (auto* box = dynamic_cast<TextBox*>(c); box != nullptr && focus_ == c)
            box->edit_key(key_code, shift);
    }
    after_input();
}

void App::key_up(int key_code, int shift) {
    if (key_code == vk::function_key(11) || key_code == vk::function_key(10)) return;
    Form* f = key_form();
    if (f == nullptr) return;
    const KeyEvent e{key_code, shift};
    if (f->on_key_up) f->on_key_up(e);
    Control* c = focus_;
    if (c != nullptr && &c->form() == f && c->shown() && c->enabled() && c->on_key_up)
        c->on_key_up(e);
    after_input();
}

void App::text_input(const std::string& utf8) {
    Form* f = key_form();
    auto* box = dynamic_cast<TextBox*>(focus_);
    if (f == nullptr || box == nullptr || &box->form() != f || !box->shown() || !box->enabled())
        return;
    box->type_text(utf8);
    after_input();
}

// ------------------------------------------------------------------------------------- pads

void App::pad_button(int pad, PadButton button, bool down) {
    if (pad < 0 || pad >= MaxPads) return;
    PadButtons& held = pad_held_[static_cast<std::size_t>(pad)];
    const PadButtons bit = pad_bit(button);
    if (down == ((held & bit) != 0)) return;
    held = down ? held | bit : held & ~bit;
    Form* f = key_form();
    if (f == nullptr) return;
    if (f->on_pad) {
        f->on_pad(PadEvent{pad, button, down});
        after_input();
        return;
    }
    const int code = navigation_key(button);
    if (code == 0) return;
    if (down)
        key_down(code);
    else
        key_up(code);
}

void App::pad_connected(int pad, const std::string& name, bool connected) {
    if (pad < 0 || pad >= MaxPads) return;
    for (int b = 0; b < PadButtonCount; ++b) {
        const auto button = static_cast<PadButton>(b);
        if (pad_buttons_held(pad) & pad_bit(button)) pad_button(pad, button, false);
    }
    const std::string number = "Pad " + std::to_string(pad + 1);
    if (!connected)
        show_notice(number + " unplugged");
    else if (name.empty())
        show_notice(number + " connected");
    else
        show_notice(number + " connected: " + short_name(name));
}

PadButtons App::pad_buttons_held(int pad) const {
    if (pad < 0 || pad >= MaxPads) return 0;
    return pad_held_[static_cast<std::size_t>(pad)];
}

void App::press_pad(int pad, PadButton button) {
    pad_button(pad, button, true);
    pad_button(pad, button, false);
}

// ----------------------------------------------------------------------------------- notice

void App::show_notice(std::string text) {
    hide_notice();
    if (text.empty()) return;
    notice_ = std::move(text);
    const FontSpec font = notice_font();
    notice_text_ = fonts().render(notice_, font, NoticeText);
    const int w =
        std::min(LogicalWidth - 2 * NoticeTop, fonts().text_width(notice_, font) + 2 * NoticePadX);
    const int h = fonts().line_height(font) + 2 * NoticePadY;
    notice_rect_ = {(LogicalWidth - w) / 2, NoticeTop, w, h};
    notice_until_ = clock_.now() + NoticeSeconds;
    damage(notice_rect_);
}

void App::hide_notice() {
    if (notice_.empty()) return;
    damage(notice_rect_);
    notice_.clear();
    notice_text_ = Image();
    notice_rect_ = {};
}

void App::draw_notice(Image& target) const {
    const PixelRect& r = notice_rect_;
    target.fill_rect(r.x, r.y, r.w, r.h, NoticeBack);
    target.outline_rect(r.x, r.y, r.w, r.h, NoticeFrame);
    target.blend(notice_text_, r.x + std::max(NoticePadX, (r.w - notice_text_.width()) / 2),
                 r.y + NoticePadY);
}

void App::click(int x, int y) {
    last_down_ = {};
    mouse_move(x, y);
    mouse_down(x, y, LeftButton);
    mouse_up(x, y, LeftButton);
    last_down_ = {};
}

void App::centre_of(const Control& c, int& x, int& y) {
    const PixelRect fr = c.app().form_screen_rect(c.form());
    const PixelRect r = c.form_rect();
    x = fr.x + r.x + r.w / 2;
    y = fr.y + r.y + r.h / 2;
}

void App::click(const Control& c) {
    int x = 0, y = 0;
    centre_of(c, x, y);
    click(x, y);
}

void App::double_click(int x, int y) {
    last_down_ = {};
    mouse_down(x, y, LeftButton);
    mouse_up(x, y, LeftButton);
    mouse_down(x, y, LeftButton);
    mouse_up(x, y, LeftButton);
    last_down_ = {};
}

void App::press_key(int key_code, int shift) {
    key_down(key_code, shift);
    key_up(key_code, shift);
}

// ----------------------------------------------------------------------------------- frames

bool App::frame_pending() {
    settle_looks();
    if (full_ || !damage_.empty()) return true;
    std::uint64_t v = 0;
    for (const Form* f : forms_)
        if (f->visible_) v += f->content_version();
    return v != seen_version_;
}

void App::damage(const PixelRect& r) {
    damage_.add(intersection(r, WholeFrame));
}

void App::settle_looks() {
    for (Form* f : forms_) f->settle_looks();
}

void App::collect_surface_changes() {
    for (Form* f : forms_) {
        for (Surface* s : f->surfaces_) {
            // A whole frame draws every change anyway; a hidden form's are dropped by damage().
            if (!full_ && s->shown()) {
                const PixelRect inner = s->inner_rect();
                for (const PixelRect& r : s->canvas().changes().rects())
                    f->damage(intersection({inner.x + r.x, inner.y + r.y, r.w, r.h}, inner));
            }
            s->canvas().clear_changes();
        }
    }
}

void App::compose_rect(Image& target, const PixelRect& r) {
    target.set_clip(r);
    // Only the front full-size form and what lies over it can be seen.
    std::size_t start = forms_.size();
    for (std::size_t i = forms_.size(); i-- > 0;) {
        if (forms_[i]->visible_ && forms_[i]->full_size_) {
            start = i;
            break;
        }
    }
    if (start == forms_.size()) {
        target.fill(colours::Black);
        start = 0;
    }
    for (std::size_t i = start; i < forms_.size(); ++i) {
        Form* f = forms_[i];
        if (!f->visible_) continue;
        if (f->full_size_) {
            f->draw(target, 0, 0);
        } else {
            // A dialog: a black line round it, then the dialog clipped to its own rectangle.
            const PixelRect fr = form_screen_rect(*f);
            target.outline_rect(fr.x - 1, fr.y - 1, fr.w + 2, fr.h + 2, colours::Black);
            const PixelRect inside = intersection(r, fr);
            if (inside.empty()) continue;
            target.set_clip(inside);
            f->draw(target, fr.x, fr.y);
            target.set_clip(r);
        }
    }
    if (const PixelRect over = intersection(r, notice_rect_); !notice_.empty() && !over.empty()) {
        target.set_clip(over);
        draw_notice(target);
    }
    target.clear_clip();
}

void App::compose_changes(const PixelRect& r) {
    // A large rectangle (a screen's dialog, a whole panel) is taken as it stands: comparing
    // pays off for the many small ones of play, where a sprite drawn again where it stood, or
    // a box around a thin change, would send pixels that did not change.
    constexpr long long MostCompared = 1 << 13;
    if (r.area() > MostCompared) {
        compose_rect(frame_, r);
        last_changed_.add(r);
        return;
    }
    before_.resize(static_cast<std::size_t>(r.area()));
    auto row = [&](int y) { return frame_.data() + static_cast<std::ptrdiff_t>(y) * LogicalWidth; };
    for (int y = 0; y < r.h; ++y)
        std::copy_n(row(r.y + y) + r.x, r.w, before_.data() + static_cast<std::ptrdiff_t>(y) * r.w);
    compose_rect(frame_, r);
    int x0 = r.right(), x1 = r.x, y0 = r.bottom(), y1 = r.y;
    for (int y = 0; y < r.h; ++y) {
        const std::uint32_t* now = row(r.y + y) + r.x;
        const std::uint32_t* was = before_.data() + static_cast<std::ptrdiff_t>(y) * r.w;
        int first = 0;
        while (first < r.w && now[first] == was[first]) ++first;
        if (first == r.w) continue;
        int last = r.w - 1;
        while (now[last] == was[last]) --last;
        x0 = std::min(x0, r.x + first);
        x1 = std::max(x1, r.x + last + 1);
        y0 = std::min(y0, r.y + y);
        y1 = r.y + y + 1;
    }
    if (x1 > x0) last_changed_.add({x0, y0, x1 - x0, y1 - y0});
}

const Image& App::compose() {
    std::uint64_t v = 0;
    for (const Form* f : forms_)
        if (f->visible_) v += f->content_version();
    seen_version_ = v;
    ++frames_;

    settle_looks();
    // A full-size screen was shown: what the hidden ones hold goes before the screen now in
    // front reads its own pictures, so that two screens' pictures are never held at once.
    const bool releasing = release_pending_;
    if (releasing) release_hidden_forms();
    collect_surface_changes();
    last_composed_.clear();
    last_changed_.clear();
    if (full_) {
        compose_rect(frame_, WholeFrame);
        last_composed_.add(WholeFrame);
        last_changed_.add(WholeFrame);
    } else {
        for (const PixelRect& r : damage_.rects()) compose_changes(r);
        last_composed_.add_all(damage_);
        if (frame_check_) check_frame();
    }
    unpresented_.add_all(last_changed_);
    damage_.clear();
    full_ = false;
    // What the hidden screens held, and what reading the new one's pictures took for a
    // while, is free now.
    if (releasing && release_hidden_) backend_->give_back_memory();
    return frame_;
}

void App::release_hidden_forms() {
    release_pending_ = false;
    if (!release_hidden_) return;
    // A picture file that a shown screen shows too is kept, to be shared rather than read
    // again.
    std::vector<const std::string*> shown_files;
    for (const Form* f : forms_)
        if (f->visible_)
            for (const auto& c : f->controls_)
                if (const auto* p = dynamic_cast<const Picture*>(c.get()); p && !p->file().empty())
                    shown_files.push_back(&p->file());
    auto shown = [&](const Control& c) {
        const auto* p = dynamic_cast<const Picture*>(&c);
        return p != nullptr && !p->file().empty() &&
               std::any_of(shown_files.begin(), shown_files.end(),
                           [&](const std::string* file) { return *file == p->file(); });
    };
    for (Form* f : forms_)
        if (!f->visible_)
            for (const auto& c : f->controls_)
                if (!shown(*c)) c->release_memory();
}

void App::check_frame() {
    if (check_frame_.width() != LogicalWidth || check_frame_.height() != LogicalHeight)
        check_frame_ = Image(LogicalWidth, LogicalHeight);
    compose_rect(check_frame_, WholeFrame);
    ++frames_checked_;
    std::uint64_t differ = 0;
    int first_x = -1, first_y = -1;
    for (int y = 0; y < LogicalHeight; ++y) {
        const std::uint32_t* a = frame_.data() + static_cast<std::ptrdiff_t>(y) * LogicalWidth;
        const std::uint32_t* b =
            check_frame_.data() + static_cast<std::ptrdiff_t>(y) * LogicalWidth;
        for (int x = 0; x < LogicalWidth; ++x) {
            if (a[x] == b[x]) continue;
            if (differ++ == 0) {
                first_x = x;
                first_y = y;
            }
        }
    }
    if (differ == 0) return;
    frame_check_mismatches_ += differ;
    std::fprintf(stderr,
                 "frame check: frame %llu differs from the whole frame in %llu pixels, the first "
                 "at %d, %d\n",
                 static_cast<unsigned long long>(frames_), static_cast<unsigned long long>(differ),
                 first_x, first_y);
    // Go on from the right picture, so that one miss is reported once, and show it.
    frame_ = check_frame_;
    last_changed_.add(WholeFrame);
}

void App::present() {
    const std::span<const PixelRect> changed =
        present_whole_ ? std::span<const PixelRect>{&WholeFrame, 1} : unpresented_.rects();
    if (changed.empty()) return;
    backend_->present(frame_, changed);
    if (frame_log_ != nullptr) log_frame(changed);
    unpresented_.clear();
    present_whole_ = false;
    last_present_ = clock_.now();
}

// One line a frame: wall-clock seconds, how many rectangles went to the window, how many
// pixels they hold and the name of the front screen. The lines go to the file when the front
// screen changes and otherwise a few times a second, so that keeping the log costs the game
// little of what it measures.
void App::log_frame(std::span<const PixelRect> changed) {
    constexpr long long FlushMicroseconds = 250'000;
    const long long now = std::chrono::duration_cast<std::chrono::microseconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count();
    long long area = 0;
    for (const PixelRect& r : changed) area += r.area();
    const Form* front = nullptr;
    for (const Form* f : forms_)
        if (f->visible_) front = f;
    const std::string& name = front != nullptr ? front->name() : "-";
    // Written with to_chars: printf's formatting of the time was a few percent of play.
    char line[64];
    char* at = std::to_chars(line, line + 20, now / 1'000'000).ptr;
    *at++ = '.';
    const long long micro = now % 1'000'000;
    for (long long d = 100'000; d > 0; d /= 10) *at++ = static_cast<char>('0' + micro / d % 10);
    *at++ = ' ';
    at = std::to_chars(at, line + 40, changed.size()).ptr;
    *at++ = ' ';
    at = std::to_chars(at, line + sizeof line - 1, area).ptr;
    *at++ = ' ';
    std::fwrite(line, 1, static_cast<std::size_t>(at - line), frame_log_);
    std::fwrite(name.data(), 1, name.size(), frame_log_);
    std::fputc('\n', frame_log_);
    if (name != logged_front_ || now - log_flushed_at_ >= FlushMicroseconds) {
        std::fflush(frame_log_);
        logged_front_ = name;
        log_flushed_at_ = now;
    }
}

void App::update_window() {
    if (frame_pending()) compose();
    present();
}

void App::paint_now() {
    compose();
    present();
}

void App::refresh() {
    constexpr double RefreshSeconds = 1.0 / 20;
    if (clock_.now() - last_present_ < RefreshSeconds - 1e-9) return;
    paint_now();
}

void App::window_geometry(int& x, int& y, int& w, int& h) const {
    const PixelRect r = backend_->window_rect();
    x = r.x;
    y = r.y;
    w = r.w;
    h = r.h;
}

void App::set_window_size(int w, int h) {
    backend_->resize_window(w, h);
}

PixelRect App::windowed_rect() const {
    if (!fullscreen_) return backend_->window_rect();
    PixelRect r = windowed_;
    if (const Form* f = front_full_size()) {
        r.x = px_from_twips(f->left_);
        r.y = px_from_twips(f->top_);
    }
    return r;
}

void App::toggle_fullscreen() {
    set_full_screen(!fullscreen_);
}

void App::set_full_screen(bool on) {
    if (headless_ || on == fullscreen_) return;
    if (on) windowed_ = backend_->window_rect();
    fullscreen_ = on;
    backend_->set_full_screen(fullscreen_);
    if (!fullscreen_) {
        // Back to the size it had, should the system not see to it.
        const PixelRect now = backend_->window_rect();
        if (!windowed_.empty() && (now.w != windowed_.w || now.h != windowed_.h))
            backend_->resize_window(windowed_.w, windowed_.h);
        place_window();
    }
    present_whole_ = true;
}

void App::set_scale_mode(ScaleMode mode) {
    scale_mode_ = mode;
    backend_->set_scale_mode(mode);
    present_whole_ = true;
}

// ------------------------------------------------------------------------------------- loop

void App::do_events() {
    backend_->poll_events(*this);
    run_due_timers();
    run_posted();
    update_window();
}

void App::run() {
    if (headless_) return;
    running_ = !quit_requested_;  // the window may have been closed during start-up
    in_loop_ = true;
    InputSink& input = *this;
    for (;;) {
        run_posted();
        const bool any_loaded =
            std::any_of(forms_.begin(), forms_.end(), [](const Form* f) { return f->loaded(); });
        if (!running_ || !any_loaded) break;
        update_window();
        backend_->wait_events(input, next_timer_wait());
        run_due_timers();
    }
    running_ = false;
    in_loop_ = false;
}

}  // namespace platform::ui
