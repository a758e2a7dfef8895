#include "platform/ui/app.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>

#include "platform/core/files.h"
#include "platform/core/keycodes.h"
#include "platform/ui/keymap.h"
#include "platform/ui/sound_mixer.h"

namespace platform::ui {

namespace {

// Windows' default double-click time and the distance the pointer may move within it.
constexpr double DoubleClickSeconds = 0.5;
constexpr int DoubleClickDistance = 4;

SDL_Window* win(void* p) {
    return static_cast<SDL_Window*>(p);
}
SDL_Renderer* ren(void* p) {
    return static_cast<SDL_Renderer*>(p);
}
SDL_Texture* tex(void* p) {
    return static_cast<SDL_Texture*>(p);
}

int button_from_sdl(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT:
            return LeftButton;
        case SDL_BUTTON_RIGHT:
            return RightButton;
        case SDL_BUTTON_MIDDLE:
            return MiddleButton;
        default:
            return 0;
    }
}

std::string no_display_message(const std::string& why) {
    return "Bulwark needs a graphical display (" + why +
           "); to run it without one, use: xvfb-run -a " + app_dir() + "bulwark";
}

}  // namespace

App::App(Clock& clock, AppOptions options)
    : clock_(clock),
      headless_(options.headless),
      options_(std::move(options)),
      frame_(LogicalWidth, LogicalHeight, colours::Black) {
    // Fonts first: a missing face stops the program before a window opens.
    fonts_ = std::make_unique<FontLibrary>();
    fonts_->check_required();
    if (!headless_) init_window();
    audio_ = std::make_unique<Audio>(!headless_ && options_.audio);
    sound_ = std::make_unique<MixerSoundPlayer>(*audio_, clock_);
}

App::~App() {
    sound_.reset();
    audio_.reset();
    fonts_.reset();
    if (texture_ != nullptr) SDL_DestroyTexture(tex(texture_));
    if (renderer_ != nullptr) SDL_DestroyRenderer(ren(renderer_));
    if (window_ != nullptr) SDL_DestroyWindow(win(window_));
    if (sdl_video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void App::init_window() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const bool offscreen_driver = driver != nullptr && *driver != '\0';
    if (!offscreen_driver && std::getenv("DISPLAY") == nullptr &&
        std::getenv("WAYLAND_DISPLAY") == nullptr)
        throw DisplayError(no_display_message("DISPLAY is not set"));
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw DisplayError(no_display_message("cannot open the display"));
    sdl_video_ = true;
    SDL_Window* w =
        SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         LogicalWidth, LogicalHeight, SDL_WINDOW_RESIZABLE);
    if (w == nullptr) throw DisplayError(no_display_message("cannot open a window"));
    window_ = w;
    SDL_SetWindowMinimumSize(w, LogicalWidth / 4, LogicalHeight / 4);
    SDL_Renderer* r = SDL_CreateRenderer(w, -1, 0);
    if (r == nullptr) r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
    if (r == nullptr)
        throw std::runtime_error(std::string("cannot draw in the window: ") + SDL_GetError());
    renderer_ = r;
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING,
                                       LogicalWidth, LogicalHeight);
    if (t == nullptr)
        throw std::runtime_error(std::string("cannot make the frame texture: ") + SDL_GetError());
    texture_ = t;
    SDL_StartTextInput();
}

bool App::audio_available() const {
    return audio_ && audio_->available();
}

void App::beep() {
    ++beeps_;
    if (audio_) audio_->beep();
}

int App::screen_width_twips() const {
    if (!headless_) {
        SDL_DisplayMode m;
        if (SDL_GetDesktopDisplayMode(0, &m) == 0) return twips_from_px(m.w);
    }
    return twips_from_px(options_.screen_width);
}

int App::screen_height_twips() const {
    if (!headless_) {
        SDL_DisplayMode m;
        if (SDL_GetDesktopDisplayMode(0, &m) == 0) return twips_from_px(m.h);
    }
    return twips_from_px(options_.screen_height);
}

void App::set_icon(const Image& icon) {
    if (window_ == nullptr || icon.empty()) return;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(icon.data()),
                                                        icon.width(), icon.height(), 32,
                                                        icon.width() * 4, SDL_PIXELFORMAT_ABGR8888);
    if (s == nullptr) return;
    SDL_SetWindowIcon(win(window_), s);
    SDL_FreeSurface(s);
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
    dirty_ = true;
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
    dirty_ = true;
    if (f.full_size_) place_window();
    update_title();
    update_activation();
}

void App::form_hidden(Form& f) {
    const bool was_visible = f.visible_;
    f.visible_ = false;
    dirty_ = true;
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
        dirty_ = true;
    }
}

Form* App::front_full_size() const {
    for (auto it = forms_.rbegin(); it != forms_.rend(); ++it)
        if ((*it)->visible_ && (*it)->full_size_) return *it;
    return nullptr;
}

void App::place_window() {
    Form* f = front_full_size();
    if (window_ == nullptr || f == nullptr || fullscreen_) return;
    const Uint32 flags = SDL_GetWindowFlags(win(window_));
    if (flags & SDL_WINDOW_MAXIMIZED) return;
    int x = 0, y = 0;
    SDL_GetWindowPosition(win(window_), &x, &y);
    const int nx = px_from_twips(f->left_), ny = px_from_twips(f->top_);
    if (nx != x || ny != y) SDL_SetWindowPosition(win(window_), nx, ny);
}

void App::update_title() {
    if (window_ == nullptr) return;
    Form* f = front_full_size();
    const std::string t = f != nullptr && !f->caption_.empty() ? f->caption_ : options_.title;
    if (t != SDL_GetWindowTitle(win(window_))) SDL_SetWindowTitle(win(window_), t.c_str());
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
            dirty_ = true;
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
    focus_ = c;
    dirty_ = true;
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
    std::vector<Timer*> due;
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
}

double App::next_timer_wait() const {
    double best = -1;
    const double now = clock_.now();
    for (const Timer* t : timers_) {
        if (!t->ticking()) continue;
        const double w = std::max(0.0, t->due_ - now);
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

Form* App::key_form() const {
    if (Form* m = modal_form()) return m;
    return active_;
}

void App::key_down(int key_code, int shift) {
    if (key_code == vk::function_key(11) || (key_code == vk::Return && (shift & AltMask))) {
        toggle_fullscreen();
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
            box->edit_key(key_code);
    }
    after_input();
}

void App::key_up(int key_code, int shift) {
    if (key_code == vk::function_key(11)) return;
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

bool App::frame_pending() const {
    if (dirty_) return true;
    std::uint64_t v = 0;
    for (const Form* f : forms_)
        if (f->visible_) v += f->content_version();
    return v != seen_version_;
}

const Image& App::compose() {
    std::uint64_t v = 0;
    for (const Form* f : forms_)
        if (f->visible_) v += f->content_version();
    seen_version_ = v;
    dirty_ = false;
    ++frames_;

    // Only the front full-size form and what lies over it can be seen.
    std::size_t start = 0;
    for (std::size_t i = forms_.size(); i-- > 0;) {
        if (forms_[i]->visible_ && forms_[i]->full_size_) {
            start = i;
            break;
        }
    }
    if (start >= forms_.size() || !forms_[start]->visible_ || !forms_[start]->full_size_)
        frame_.fill(colours::Black);
    for (std::size_t i = start; i < forms_.size(); ++i) {
        Form* f = forms_[i];
        if (!f->visible_) continue;
        if (f->full_size_) {
            f->draw(frame_, 0, 0);
        } else {
            const PixelRect r = form_screen_rect(*f);
            frame_.outline_rect(r.x - 1, r.y - 1, r.w + 2, r.h + 2, colours::Black);
            frame_.blit(f->render(), r.x, r.y);
        }
    }
    return frame_;
}

void App::present() {
    if (renderer_ == nullptr) return;
    SDL_UpdateTexture(tex(texture_), nullptr, frame_.data(), LogicalWidth * 4);
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(ren(renderer_), &ow, &oh);
    const Letterbox lb = letterbox(ow, oh);
    const bool whole = std::abs(lb.scale - std::round(lb.scale)) < 1e-9;
    SDL_SetTextureScaleMode(tex(texture_), whole ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    // The whole output, at its current size (a size change may not have reached the
    // renderer's viewport yet).
    SDL_RenderSetViewport(ren(renderer_), nullptr);
    SDL_SetRenderDrawColor(ren(renderer_), 0, 0, 0, 255);
    SDL_RenderClear(ren(renderer_));
    const SDL_Rect dst{lb.dest.x, lb.dest.y, lb.dest.w, lb.dest.h};
    SDL_RenderCopy(ren(renderer_), tex(texture_), nullptr, &dst);
    SDL_RenderPresent(ren(renderer_));
}

void App::paint_now() {
    compose();
    present();
}

void App::window_geometry(int& x, int& y, int& w, int& h) const {
    x = y = w = h = 0;
    if (window_ == nullptr) return;
    SDL_GetWindowPosition(win(window_), &x, &y);
    SDL_GetWindowSize(win(window_), &w, &h);
}

void App::set_window_size(int w, int h) {
    if (window_ != nullptr) SDL_SetWindowSize(win(window_), w, h);
}

void App::toggle_fullscreen() {
    if (window_ == nullptr) return;
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(win(window_), fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!fullscreen_) place_window();
    dirty_ = true;
}

// ------------------------------------------------------------------------------------- loop

void App::handle_sdl_event(const void* ev) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(ev);
    auto logical = [&](int wx, int wy, int& lx, int& ly) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(win(window_), &ww, &wh);
        letterbox(ww, wh).to_logical(wx, wy, lx, ly);
    };
    switch (e.type) {
        case SDL_QUIT:
            running_ = false;
            quit_requested_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                running_ = false;
                quit_requested_ = true;
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && buttons_ != 0) {
                // The buttons were let go somewhere we will not hear of: release them here
                // so that a drag does not go on after the window comes back.
                for (int b : {LeftButton, RightButton, MiddleButton})
                    if (buttons_ & b) mouse_up(last_x_, last_y_, b);
                SDL_CaptureMouse(SDL_FALSE);
            } else {
                // Exposed, resized, restored: show the frame again.
                present();
            }
            break;
        case SDL_MOUSEMOTION: {
            int lx = 0, ly = 0;
            logical(e.motion.x, e.motion.y, lx, ly);
            last_x_ = lx;
            last_y_ = ly;
            mouse_move(lx, ly, shift_from_keymod(SDL_GetModState()));
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const int b = button_from_sdl(e.button.button);
            if (b == 0) break;
            int lx = 0, ly = 0;
            logical(e.button.x, e.button.y, lx, ly);
            const int shift = shift_from_keymod(SDL_GetModState());
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                mouse_down(lx, ly, b, shift);
            } else {
                mouse_up(lx, ly, b, shift);
            }
            SDL_CaptureMouse(buttons_ != 0 ? SDL_TRUE : SDL_FALSE);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const int code = vk_from_scancode(e.key.keysym.scancode);
            if (code == 0) break;
            const int shift = shift_from_keymod(e.key.keysym.mod);
            if (e.type == SDL_KEYDOWN)
                key_down(code, shift);
            else
                key_up(code, shift);
            break;
        }
        case SDL_TEXTINPUT:
            text_input(e.text.text);
            break;
        default:
            break;
    }
}

void App::do_events() {
    if (window_ != nullptr) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) handle_sdl_event(&e);
    }
    run_due_timers();
    run_posted();
    if (frame_pending()) paint_now();
}

void App::run() {
    if (headless_) return;
    running_ = !quit_requested_;  // the window may have been closed during start-up
    for (;;) {
        run_posted();
        const bool any_loaded =
            std::any_of(forms_.begin(), forms_.end(), [](const Form* f) { return f->loaded(); });
        if (!running_ || !any_loaded) break;
        if (frame_pending()) paint_now();
        const double wait = next_timer_wait();
        SDL_Event e;
        int got = 0;
        if (wait < 0) {
            got = SDL_WaitEvent(&e);
        } else {
            got = SDL_WaitEventTimeout(&e, static_cast<int>(std::ceil(wait * 1000.0)));
        }
        if (got != 0) {
            handle_sdl_event(&e);
            while (running_ && SDL_PollEvent(&e)) handle_sdl_event(&e);
        }
        run_due_timers();
    }
    running_ = false;
}

}  // namespace platform::ui
