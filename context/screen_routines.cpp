#include "context/screen_routines.h"

namespace context {

std::string strip_extension(const std::string& name) {
    if (name.size() < 4) return {};
    return name.substr(0, name.size() - 4);
}

bool ScreenDrag::drag_all(int button, float x, float y) {
    if (button != platform::ui::LeftButton) return false;
    ctx_.screen_position.left = ctx_.screen_position.left + x - origin_x_;
    ctx_.screen_position.top = ctx_.screen_position.top + y - origin_y_;
    screens_.move_all(ctx_.screen_position);
    return true;
}

bool ScreenDrag::drag_form(platform::ui::Form& form, int button, float x, float y) {
    if (button != platform::ui::LeftButton) return false;
    form.move(form.left() + x - origin_x_, form.top() + y - origin_y_);
    return true;
}

void ItemColours::capture(const std::vector<platform::ui::Label*>& items, platform::Colour hover) {
    items_ = items;
    normal_.clear();
    hover_.clear();
    for (platform::ui::Label* l : items_) {
        normal_.push_back(l != nullptr ? l->fore_colour() : platform::colours::Black);
        hover_.push_back(hover);
    }
}

platform::Colour ItemColours::normal_colour(int i) const {
    return normal_.at(static_cast<std::size_t>(i));
}

platform::Colour ItemColours::hover_colour(int i) const {
    return hover_.at(static_cast<std::size_t>(i));
}

void ItemColours::hover(int i) const {
    items_.at(static_cast<std::size_t>(i))->set_fore_colour(hover_colour(i));
}

void ItemColours::press(int i, platform::Colour pressed) const {
    items_.at(static_cast<std::size_t>(i))->set_fore_colour(pressed);
}

void ItemColours::restore(int i) const {
    items_.at(static_cast<std::size_t>(i))->set_fore_colour(normal_colour(i));
}

void ItemColours::reset_hovered() const {
    if (!items_.empty()) reset_hovered(0, static_cast<int>(items_.size()) - 1);
}

void ItemColours::reset_hovered(int first, int last) const {
    for (int i = first; i <= last; ++i) {
        platform::ui::Label* l = items_.at(static_cast<std::size_t>(i));
        if (l != nullptr && l->fore_colour() == hover_colour(i))
            l->set_fore_colour(normal_colour(i));
    }
}

void ItemColours::reset_changed(int keep) const {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (static_cast<int>(i) == keep || items_[i] == nullptr) continue;
        if (items_[i]->fore_colour() != normal_[i]) items_[i]->set_fore_colour(normal_[i]);
    }
}

void glow_if_dark(platform::ui::Label& label) {
    const platform::Colour c = label.fore_colour();
    const int luma =
        2126 * platform::red_of(c) + 7152 * platform::green_of(c) + 722 * platform::blue_of(c);
    if (luma < 10000 * 60) label.set_halo(platform::rgb(192, 192, 255));
}

}  // namespace context
