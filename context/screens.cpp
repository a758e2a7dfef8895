#include "context/screens.h"

namespace context {

std::vector<platform::ui::Form*> Screens::full_size() const {
    std::vector<platform::ui::Form*> out;
    for (platform::ui::Form* f :
         {game != nullptr ? &game->form() : nullptr, editor != nullptr ? &editor->form() : nullptr,
          menu, level_intro != nullptr ? &level_intro->form() : nullptr, options})
        if (f != nullptr) out.push_back(f);
    for (platform::ui::Form* f : more_screens)
        if (f->full_size()) out.push_back(f);
    return out;
}

void Screens::move_all(const ScreenPosition& to) const {
    for (platform::ui::Form* f : full_size()) {
        f->set_left(to.left);
        f->set_top(to.top);
    }
}

void Screens::unload_all() const {
    std::vector<platform::ui::Form*> all = {
        game != nullptr ? &game->form() : nullptr, editor != nullptr ? &editor->form() : nullptr,
        level_intro != nullptr ? &level_intro->form() : nullptr,
        map_dialog != nullptr ? &map_dialog->form() : nullptr, options};
    all.insert(all.end(), more_screens.begin(), more_screens.end());
    all.push_back(menu);
    for (platform::ui::Form* f : all)
        if (f != nullptr) f->unload();
}

void Screens::show_menu() const {
    if (menu != nullptr) menu->show();
}

}  // namespace context
