#include "context/screen.h"

#include <iostream>

namespace context {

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
