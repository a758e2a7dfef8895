#include "context/screen.h"

#include <algorithm>
#include <iostream>

#include "context/screen_colours.h"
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

void Screen::add_dialog_face() {
    set_back_colour(screen_colours::DarkNavy);
    add_shape("frame", platform::ui::tw(0, 0, width(), height()))
        .set_border(screen_colours::Lavender, 3);
}

platform::ui::Label& Screen::add_framed_item(const std::string& name, platform::ui::TwipRect frame,
                                             const std::string& caption,
                                             const platform::FontSpec& font) {
    add_shape(name + " frame", frame, platform::ui::ShapeKind::RoundedRectangle)
        .set_border(screen_colours::Lavender, 2);
    // Centred across the frame and down it, two pixels in from its sides.
    constexpr int In = 2 * platform::ui::TwipsPerPixel;
    const int height = std::min(app().fonts().line_height(font) * platform::ui::TwipsPerPixel,
                                frame.height - 2 * In);
    platform::ui::Label& l =
        add_label(name,
                  platform::ui::tw(frame.left + In, frame.top + (frame.height - height) / 2,
                                   frame.width - 2 * In, height),
                  caption);
    l.set_fore_colour(screen_colours::ItemBlue)
        .set_font(font)
        .set_alignment(platform::ui::Align::Centre);
    return l;
}

void Screen::move_to_screen_position() {
    move(ctx_.screen_position.left, ctx_.screen_position.top);
}

}  // namespace context
