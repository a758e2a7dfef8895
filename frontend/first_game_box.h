#pragma once
#include <optional>

#include "context/screen.h"
#include "context/screen_routines.h"
#include "platform/ui/app.h"

namespace frontend {

// Offered on a newcomer's first Start Game: play on Easy, or keep the difficulty set. Easy is
// lit; Enter takes the lit answer, Esc keeps the difficulty, the arrows and Tab move the light.
// Easy is set for the game at once and saved with the settings as the game starts.
class FirstGameBox : public context::Screen {
  public:
    enum class Answer { Easy = 0, Keep = 1 };

    FirstGameBox(platform::ui::App& app, context::GameContext& ctx, context::Screens& screens);
    ~FirstGameBox() override;

    platform::ui::Label& heading() const { return *heading_; }
    platform::ui::Label& text() const { return *text_; }
    platform::ui::Label& answer(Answer a) const { return *answers_[static_cast<int>(a)]; }
    Answer lit() const { return lit_; }

  private:
    void on_key(int key_code);
    void light(Answer a);
    void take(Answer a);

    platform::ui::Label* heading_ = nullptr;
    platform::ui::Label* text_ = nullptr;
    platform::ui::Label* answers_[2] = {};
    Answer lit_ = Answer::Easy;
    context::ItemColours colours_;
};

// A newcomer: no level beyond the first reached yet, and a difficulty other than Easy.
bool is_first_time(int highest_level, int difficulty);

}  // namespace frontend
