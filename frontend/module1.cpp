#include "frontend/module1.h"

#include "platform/core/files.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace frontend {

void init_paths(const std::string& app_dir) {
    if (!app_dir.empty()) platform::set_app_dir(app_dir);
    AppDir = platform::app_dir();
    DefaultSkinPath = AppDir + "data/main.bmp";
}

FormRegistry& Forms() {
    static FormRegistry registry;
    return registry;
}

std::vector<platform::ui::Form*> FormRegistry::full_size() const {
    std::vector<platform::ui::Form*> out;
    for (platform::ui::Form* f : {Form1, Form2, Form3, Form4, Form5})
        if (f != nullptr) out.push_back(f);
    return out;
}

void MoveAllScreens(float& left, float& top) {
    for (platform::ui::Form* f : Forms().full_size()) {
        f->set_left(left);
        f->set_top(top);
    }
}

std::string StripExtension(const std::string& name) {
    if (name.size() < 4) return {};
    return name.substr(0, name.size() - 4);
}

bool ScreenDrag::drag_all(int button, float x, float y) {
    if (button != platform::ui::LeftButton) return false;
    ScreenLeft = ScreenLeft + x - origin_x_;
    ScreenTop = ScreenTop + y - origin_y_;
    MoveAllScreens(ScreenLeft, ScreenTop);
    return true;
}

bool ScreenDrag::drag_form(platform::ui::Form& form, int button, float x, float y) {
    if (button != platform::ui::LeftButton) return false;
    form.move(form.left() + x - origin_x_, form.top() + y - origin_y_);
    return true;
}

void ItemColours::capture(const std::vector<platform::ui::Label*>& items, platform::Colour hover) {
    items_ = items;
    NormalColor.clear();
    HoverColor.clear();
    for (platform::ui::Label* l : items_) {
        NormalColor.push_back(l != nullptr ? l->fore_colour() : platform::colours::Black);
        HoverColor.push_back(hover);
    }
}

void ItemColours::hover(int i) const {
    items_.at(static_cast<std::size_t>(i))
        ->set_fore_colour(HoverColor.at(static_cast<std::size_t>(i)));
}

void ItemColours::press(int i, platform::Colour pressed) const {
    items_.at(static_cast<std::size_t>(i))->set_fore_colour(pressed);
}

void ItemColours::restore(int i) const {
    items_.at(static_cast<std::size_t>(i))
        ->set_fore_colour(NormalColor.at(static_cast<std::size_t>(i)));
}

void ItemColours::reset_hovered() const {
    if (!items_.empty()) reset_hovered(0, static_cast<int>(items_.size()) - 1);
}

void ItemColours::reset_hovered(int first, int last) const {
    for (int i = first; i <= last; ++i) {
        platform::ui::Label* l = items_.at(static_cast<std::size_t>(i));
        if (l != nullptr && l->fore_colour() == HoverColor[static_cast<std::size_t>(i)])
            l->set_fore_colour(NormalColor[static_cast<std::size_t>(i)]);
    }
}

void ItemColours::reset_changed(int keep) const {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (static_cast<int>(i) == keep || items_[i] == nullptr) continue;
        if (items_[i]->fore_colour() != NormalColor[i]) items_[i]->set_fore_colour(NormalColor[i]);
    }
}

void GlowIfDark(platform::ui::Label& label) {
    const platform::Colour c = label.fore_colour();
    const int luma =
        2126 * platform::red_of(c) + 7152 * platform::green_of(c) + 722 * platform::blue_of(c);
    if (luma < 10000 * 60) label.set_halo(platform::rgb(192, 192, 255));
}

}  // namespace frontend
