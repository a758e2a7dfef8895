#pragma once
#include <string>

#include "context/screen.h"
#include "platform/ui/app.h"
#include "platform/ui/form.h"

namespace frontend {

// The loading screen, shown while start-up loads the other screens. Its status line is
// written and repainted by start-up.
class LoadingScreen : public context::Screen {
  public:
    LoadingScreen(platform::ui::App& app, context::GameContext& ctx, context::Screens& screens);
    ~LoadingScreen() override;

    platform::ui::Picture& logo() const { return *logo_; }
    platform::ui::Label& title() const { return *title_; }
    platform::ui::Label& loading_caption() const { return *loading_caption_; }
    platform::ui::Label& status() const { return *status_; }

    // Why the logo is missing (empty when it was loaded).
    const std::string& logo_error() const { return logo_error_; }

  private:
    platform::ui::Picture* logo_ = nullptr;
    platform::ui::Label* title_ = nullptr;
    platform::ui::Label* loading_caption_ = nullptr;
    platform::ui::Label* status_ = nullptr;
    std::string logo_error_;
};

}  // namespace frontend
