#include "frontend/form4.h"

#include <iostream>

#include "frontend/links.h"
#include "frontend/module1.h"

namespace frontend {

using platform::rgb;
using platform::ui::arial;
using platform::ui::tw;

Form4::Form4(platform::ui::App& app) : Form(app, "Form4") {
    set_caption("Form4");
    set_back_colour(rgb(64, 64, 64));
    Image1 = &add_picture("Image1", tw(0, 0, 12000, 9000));
    Label1 = &add_label("Label1", tw(3360, 3360, 3615, 1455), "Level");
    Label1->set_fore_colour(rgb(255, 255, 192)).set_font(arial(72));
    Label2 = &add_label("Label2", tw(7920, 3360, 1575, 1455), "1");
    Label2->set_fore_colour(rgb(255, 255, 192)).set_font(arial(72));
    Timer1 = &add_timer("Timer1", 1500);
    Timer1->on_timer = [this] { Timer1_Timer(); };
    on_load = [this] { Form_Load(); };
    on_activate = [this] { Form_Activate(); };

    Forms().Form4 = this;
    ShowLevelIntro = [this](int level) { ShowLevel(level); };
}

Form4::~Form4() {
    if (Forms().Form4 == this) {
        Forms().Form4 = nullptr;
        ShowLevelIntro = nullptr;
    }
}

void Form4::ShowLevel(int level) {
    Label2->set_caption(std::to_string(level));
    // A number of two or more digits is wider than the label: it grows to the right
    // rather than cutting the number off.
    const int needed = app().fonts().text_width(Label2->caption(), Label2->font()) + 2;
    const int width = std::max(1575, platform::ui::twips_from_px(needed));
    if (width != Label2->width()) Label2->set_size(width, Label2->height());
    show();
    Timer1->set_enabled(true);
}

void Form4::Form_Load() {
    if (!Image1->load(AppDir + "data/back1.jpg", &load_error_)) {
        if (load_error_.empty()) load_error_ = AppDir + "data/back1.jpg could not be read";
        std::cerr << load_error_ << "\n";
    }
}

void Form4::Form_Activate() {
    move(ScreenLeft, ScreenTop);
}

void Form4::Timer1_Timer() {
    Timer1->set_enabled(false);
    if (GameScreen* game = Links.Game) {
        game->form().show();
        game->Timer1().set_enabled(true);
        game->Pic1().set_focus();
    }
    hide();
}

}  // namespace frontend
