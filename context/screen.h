#pragma once
#include <string>

#include "context/game_context.h"
#include "context/screen_routines.h"
#include "context/screens.h"
#include "platform/ui/app.h"
#include "platform/ui/form.h"

namespace context {

// A screen of the game: a form that knows the run's shared values and the table through
// which it reaches the other screens. Both outlive every screen.
class Screen : public platform::ui::Form {
  public:
    Screen(platform::ui::App& app, GameContext& ctx, Screens& screens, std::string name,
           int width_twips = platform::ui::FullWidthTwips,
           int height_twips = platform::ui::FullHeightTwips)
        : Form(app, std::move(name), width_twips, height_twips),
          ctx_(ctx),
          screens_(screens),
          drag_(ctx, screens) {}

    GameContext& ctx() const { return ctx_; }
    Screens& screens() const { return screens_; }

  protected:
    GameContext& ctx_;
    Screens& screens_;
    // Dragging the screen by its background.
    ScreenDrag drag_;
};

}  // namespace context
