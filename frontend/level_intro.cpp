#include "frontend/level_intro.h"

#include <iostream>

namespace frontend {

using platform::rgb;
using platform::ui::arial;
using platform::ui::tw;

LevelIntro::LevelIntro(platform::ui::App& app, context::GameContext& ctx, context::Screens& screens)
    : Screen(app, ctx, screens, "level intro") {
    set_caption("Form4");
    set_back_colour(rgb(64, 64, 64));
    Image1 = &add_picture("background", tw(0, 0, 12000, 9000));
    Label1 = &add_label("Label1", tw(3360, 3360, 3615, 1455), "Level");
    Label1->set_fore_colour(rgb(255, 255, 192)).set_font(arial(72));
    Label2 = &add_label("Label2", tw(7920, 3360, 1575, 1455), "1");
    Label2->set_fore_colour(rgb(255, 255, 192)).set_font(arial(72));
    Timer1 = &add_timer("Timer1", 1500);
    Timer1->on_timer = [this] { Timer1_Timer(); };
    on_load = [this] { Form_Load(); };
    on_activate = [this] { Form_Activate(); };
}

LevelIntro::~LevelIntro() = default;

void LevelIntro::show_level(int level) {
    Label2->set_caption(std::to_string(level));
    // A number of two or more digits is wider than the label: it grows to the right
    // rather than cutting the number off.
    const int needed = app().fonts().text_width(Label2->caption(), Label2->font()) + 2;
    const int width = std::max(1575, platform::ui::twips_from_px(needed));
    if (width != Label2->width()) Label2->set_size(width, Label2->height());
    show();
    Timer1->set_enabled(true);
}

void LevelIntro::Form_Load() {
    const std::string background = ctx_.paths.background(1);
    if (!Image1->load(background, &load_error_)) {
        if (load_error_.empty()) load_error_ = background + " could not be read";
        std::cerr << load_error_ << "\n";
    }
}

void LevelIntro::Form_Activate() {
    move(ctx_.screen_position.left, ctx_.screen_position.top);
}

void LevelIntro::Timer1_Timer() {
    Timer1->set_enabled(false);
    if (context::GameScreenPort* game = screens_.game) {
        game->form().show();
        game->tick_timer().set_enabled(true);
        game->field().set_focus();
    }
    hide();
}

}  // namespace frontend
