#include "frontend/level_intro.h"

#include "context/screen_layout.h"
#include "platform/core/keycodes.h"

namespace frontend {

using namespace context::layout;

LevelIntro::LevelIntro(platform::ui::App& app, context::GameContext& ctx, context::Screens& screens)
    : Screen(app, ctx, screens, "level intro") {
    set_caption("Bulwark");
    set_back_colour(ScreenGrey);
    add_background();
    level_caption_ = &add_label("level caption", tw(3360, 3360, 3615, 1455), "Level");
    level_caption_->set_fore_colour(LightYellow).set_font(arial(72));
    level_number_ = &add_label("level number", tw(7920, 3360, 1575, 1455), "1");
    level_number_->set_fore_colour(LightYellow).set_font(arial(72));
    intro_timer_ = &add_timer("intro", 1500);
    intro_timer_->on_timer = [this] { start_play(); };
    on_load = [this] { set_up(); };
    on_activate = [this] { activate(); };
    on_key_down = [this](const KeyEvent& e) { on_key(e.key_code); };
}

LevelIntro::~LevelIntro() = default;

void LevelIntro::show_level(int level) {
    level_number_->set_caption(std::to_string(level));
    // A number of two or more digits is wider than the label: it grows to the right
    // rather than cutting the number off.
    context::widen_to_fit(*level_number_, app().fonts(), 1575);
    from_menu_ = screens_.menu != nullptr && screens_.menu->visible();
    show();
    intro_timer_->set_enabled(true);
}

void LevelIntro::set_up() {
    load_error_ = load_background(1);
}

void LevelIntro::activate() {
    move_to_screen_position();
    // Back from the key help: the intro runs its full time again.
    if (waiting_for_help_) intro_timer_->set_enabled(true);
    waiting_for_help_ = false;
}

void LevelIntro::start_play() {
    intro_timer_->set_enabled(false);
    if (context::GameScreenPort* game = screens_.game) {
        game->form().show();
        game->tick_timer().set_enabled(true);
        game->field().set_focus();
    }
    hide();
}

void LevelIntro::back_to_menu() {
    intro_timer_->set_enabled(false);
    screens_.show_menu();
    hide();
}

void LevelIntro::on_key(int key_code) {
    namespace vk = platform::vk;
    // The intro waits while the keys are read, so that play does not start under the help.
    if (show_key_help_on_f1(key_code)) {
        waiting_for_help_ = intro_timer_->enabled();
        intro_timer_->set_enabled(false);
        return;
    }
    if (key_code == vk::Return || key_code == vk::Space) {
        start_play();
    } else if (key_code == vk::Escape) {
        // Between levels the game's own Exit asks before a game is left: Esc only skips.
        if (from_menu_)
            back_to_menu();
        else
            start_play();
    }
}

}  // namespace frontend
