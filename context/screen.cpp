#include "context/screen.h"

#include <iostream>

#include "context/version.h"
#include "platform/core/keycodes.h"

namespace context {

Screen::~Screen() = default;

bool Screen::show_key_help_on_f1(int key_code) {
    if (key_code != platform::vk::F1 || key_help_) return false;
    key_help_ = std::make_unique<KeyHelp>(app(), ctx_);
    // Made anew each time, so it lists the keys as they are now; it goes once it is hidden.
    key_help_->show_modal([this] { key_help_.reset(); });
    return true;
}

platform::ui::Picture& Screen::add_background(platform::ui::TwipRect r) {
    background_ = &add_picture(BackgroundName, r);
    background_->on_mouse_down = [this](const platform::ui::MouseEvent& e) {
        drag_.mouse_down(e.x, e.y);
    };
    return *background_;
}

platform::ui::Label& Screen::add_version_label() {
    platform::ui::Label& l =
        add_label("version", platform::ui::tw(45, 15), "Bulwark " + version::number_and_platform());
    l.set_fore_colour(platform::ui::system_colours::HighlightText)
        .set_font(platform::ui::arial(8.25f, true));
    return l;
}

std::string Screen::load_background(int n) {
    const std::string error = load_picture(*background_, ctx_.paths.background(n));
    if (!error.empty()) std::cerr << error << "\n";
    return error;
}

void Screen::pass_mouse_to_background(platform::ui::Control& c) {
    c.on_mouse_down = [this](const platform::ui::MouseEvent& e) {
        if (background_ != nullptr && background_->on_mouse_down) background_->on_mouse_down(e);
    };
    c.on_mouse_move = [this](const platform::ui::MouseEvent& e) {
        if (background_ != nullptr && background_->on_mouse_move) background_->on_mouse_move(e);
    };
    c.on_mouse_up = [this](const platform::ui::MouseEvent& e) {
        if (background_ != nullptr && background_->on_mouse_up) background_->on_mouse_up(e);
    };
    c.on_click = [this] {
        if (background_ != nullptr && background_->on_click) background_->on_click();
    };
}

void Screen::move_to_screen_position() {
    move(ctx_.screen_position.left, ctx_.screen_position.top);
}

}  // namespace context
