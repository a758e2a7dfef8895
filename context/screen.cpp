#include "context/screen.h"

#include <iostream>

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

std::string Screen::load_background(int n) {
    const std::string error = load_picture(*background_, ctx_.paths.background(n));
    if (!error.empty()) std::cerr << error << "\n";
    return error;
}

void Screen::move_to_screen_position() {
    move(ctx_.screen_position.left, ctx_.screen_position.top);
}

}  // namespace context
