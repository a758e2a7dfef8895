#pragma once
#include <string>

#include "context/screen.h"
#include "platform/ui/app.h"
#include "platform/ui/form.h"

namespace frontend {

// The loading screen, shown while start-up loads the other screens. Its status line LabL
// is written and repainted by start-up.
class LoadingScreen : public context::Screen {
  public:
    LoadingScreen(platform::ui::App& app, context::GameContext& ctx, context::Screens& screens);
    ~LoadingScreen() override;

    platform::ui::Picture* Image1;
    platform::ui::Label* Label1;
    platform::ui::Label* Label2;
    platform::ui::Label* LabL;

    // Why the logo is missing (empty when it was loaded).
    const std::string& logo_error() const { return logo_error_; }

  private:
    std::string logo_error_;
};

}  // namespace frontend
