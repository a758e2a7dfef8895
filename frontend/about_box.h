#pragma once
#include <string>

#include "context/screen.h"
#include "context/screen_routines.h"
#include "platform/ui/app.h"
#include "platform/ui/form.h"

namespace frontend {

// The About box: the game's name, version and credits, and OK. Made each time the menu
// shows it and unloaded by OK, Enter or Esc; dragged by anything on it but OK.
class AboutBox : public context::Screen {
  public:
    AboutBox(platform::ui::App& app, context::GameContext& ctx, context::Screens& screens);
    ~AboutBox() override;

    platform::ui::Label& heading() const { return *heading_; }
    platform::ui::Picture& icon() const { return *icon_; }
    platform::ui::Label& game_name() const { return *game_name_; }
    platform::ui::Label& version() const { return *version_; }
    platform::ui::Label& credits() const { return *credits_; }
    platform::ui::Label& ok() const { return *ok_; }

  private:
    void set_up();
    // The pointer is over the box but off OK: OK loses its hover colour, and with the left
    // button held the box is dragged.
    void on_move_off_ok(int buttons, float x, float y);
    // Enter, Space and Esc close the box; the arrows and Tab light OK.
    void on_key(int key_code);
    void on_ok_click();
    void on_ok_press();
    void on_ok_hover();
    void on_ok_release();

    platform::ui::Label* heading_ = nullptr;
    platform::ui::Picture* icon_ = nullptr;
    platform::ui::Label* game_name_ = nullptr;
    platform::ui::Label* version_ = nullptr;
    platform::ui::Label* credits_ = nullptr;
    platform::ui::Label* ok_ = nullptr;
    // OK's colours: it is the box's one item.
    context::ItemColours colours_;
};

}  // namespace frontend
