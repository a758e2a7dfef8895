#include "frontend/level_intro.h"

#include <algorithm>
#include <string>

#include "context/key_names.h"
#include "context/screen_layout.h"
#include "context/settings.h"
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
    note_ = &add_label("note", tw(600, 5400, 10800, 2400));
    note_->set_fore_colour(LightYellow).set_alignment(Align::Centre);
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
    std::string note;
    if (ctx_.practice)
        note = "Practice: this game keeps no highest level reached and no high score.";
    const bool teach = level == 1;
    if (teach) note += (note.empty() ? "" : "\n\n") + how_to_play();
    context::fit_text(*note_, app().fonts(), note, arial(14.25f));
    if (intro_ms_ == 0) intro_ms_ = intro_timer_->interval();
    const bool read_first = teach && !shown_how_to_play_;
    if (read_first) shown_how_to_play_ = true;
    intro_timer_->set_interval(read_first ? std::max(intro_ms_, HowToPlayMs) : intro_ms_);
    show();
    intro_timer_->set_enabled(true);
}

std::string LevelIntro::how_to_play() const {
    namespace key = context::key;
    namespace setting = context::setting;
    const context::KeyNames names = context::read_key_names(ctx_.paths.key_names_file());
    auto k = [&](int slot) {
        return names.name_or_code(ctx_.keys[static_cast<std::size_t>(slot)]);
    };
    auto keys = [&](int left, int right, int up, int down, int fire) {
        return "move with " + k(left) + ", " + k(right) + ", " + k(up) + " and " + k(down) +
               ", shoot with " + k(fire);
    };
    std::string out =
        "How to play: " + keys(key::P1Left, key::P1Right, key::P1Up, key::P1Down, key::P1Fire);
    if (ctx_.settings[setting::TwoPlayers] != 0)
        out +=
            "; player 2: " + keys(key::P2Left, key::P2Right, key::P2Up, key::P2Down, key::P2Fire);
    const int quota = screens_.game != nullptr ? screens_.game->battle().quota()
                                               : ctx_.settings[setting::EnemiesPerLevel];
    out += ".\nGuard your base by your start: one hit on it ends the game.\nDestroy " +
           std::to_string(quota) +
           " enemy tanks to win the level.\nP pauses, F1 lists every key. Enter or Space starts "
           "now.";
    return out;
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
