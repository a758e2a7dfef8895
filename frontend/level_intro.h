#pragma once
#include <string>

#include "context/screen.h"
#include "context/screens.h"
#include "platform/ui/app.h"
#include "platform/ui/form.h"

namespace frontend {

// The level intro: "Level" and the level number for a moment before play begins. Its
// one-shot timer reveals the game screen, starts the game tick and focuses the field.
class LevelIntro : public context::Screen, public context::LevelIntroPort {
  public:
    LevelIntro(platform::ui::App& app, context::GameContext& ctx, context::Screens& screens);
    ~LevelIntro() override;

    // ---- context::LevelIntroPort
    platform::ui::Form& form() override { return *this; }
    // Sets the level number, shows the intro and starts its timer.
    void show_level(int level) override;

    platform::ui::Picture* Image1 = nullptr;
    platform::ui::Label* Label1 = nullptr;
    platform::ui::Label* Label2 = nullptr;
    platform::ui::Timer* Timer1 = nullptr;

    void Form_Load();
    void Form_Activate();
    void Timer1_Timer();

    // Why the background is missing (empty when it was loaded).
    const std::string& load_error() const { return load_error_; }

  private:
    std::string load_error_;
};

}  // namespace frontend
