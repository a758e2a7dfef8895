#pragma once
#include <string>

#include "context/screen.h"
#include "platform/core/colour.h"
#include "platform/ui/app.h"
#include "platform/ui/form.h"

namespace frontend {

// The About box: the game's name, version and credits, and OK. Made each time the menu
// shows it and unloaded by OK.
class AboutBox : public context::Screen {
  public:
    AboutBox(platform::ui::App& app, context::GameContext& ctx, context::Screens& screens);
    ~AboutBox() override;

    platform::ui::Label* Label1 = nullptr;
    platform::ui::Picture* Image1 = nullptr;
    platform::ui::Label* Label2 = nullptr;
    platform::ui::Label* Label3 = nullptr;
    platform::ui::Label* Label4 = nullptr;
    platform::ui::Label* LabEx = nullptr;

    void Form_Load();
    void Form_MouseMove();
    void LabEx_Click();
    void LabEx_MouseDown();
    void LabEx_MouseMove();
    void LabEx_MouseUp();

  private:
    platform::Colour normal_colour_ = 0;
};

}  // namespace frontend
