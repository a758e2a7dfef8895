#pragma once
#include <string>

#include "context/screen.h"
#include "context/screens.h"
#include "platform/ui/app.h"
#include "platform/ui/form.h"

namespace frontend {

// The level intro: "Level" and the level number for a moment before play begins. Its
// one-shot timer reveals the game screen, starts the game tick and focuses the field. Enter
// or Space starts at once; Esc goes back to the menu when the menu started it. Level 1 says
// how to play, and waits longer the first time in a run so that it can be read; a practice
// says that it is one.
class LevelIntro : public context::Screen, public context::LevelIntroPort {
  public:
    LevelIntro(platform::ui::App& app, context::GameContext& ctx, context::Screens& screens);
    ~LevelIntro() override;

    // ---- context::LevelIntroPort
    platform::ui::Form& form() override { return *this; }
    // Sets the level number, shows the intro and starts its timer.
    void show_level(int level) override;

    platform::ui::Label& level_caption() const { return *level_caption_; }
    platform::ui::Label& level_number() const { return *level_number_; }
    // How to play (on level 1) and whether the game is a practice; empty otherwise.
    platform::ui::Label& note() const { return *note_; }
    // How long the intro waits, at the least, when it first shows how to play in a run.
    static constexpr int HowToPlayMs = 6000;
    // How long the intro shows; start-up sets its interval from the settings.
    platform::ui::Timer& intro_timer() const { return *intro_timer_; }

    // Why the background is missing (empty when it was loaded).
    const std::string& load_error() const { return load_error_; }

  private:
    void set_up();
    void activate();
    void start_play();
    void back_to_menu();
    void on_key(int key_code);
    // The players' keys, the base and the quota, as they are now.
    std::string how_to_play() const;

    platform::ui::Label* level_caption_ = nullptr;
    platform::ui::Label* level_number_ = nullptr;
    platform::ui::Label* note_ = nullptr;
    platform::ui::Timer* intro_timer_ = nullptr;
    std::string load_error_;
    // The menu started this intro (rather than the game between two levels).
    bool from_menu_ = false;
    // The key help is over the intro, whose timer waits for it.
    bool waiting_for_help_ = false;
    // How to play has been shown this run, with the longer wait.
    bool shown_how_to_play_ = false;
    // The intro's own time, as start-up set it; 0 until the intro first shows.
    int intro_ms_ = 0;
};

}  // namespace frontend
