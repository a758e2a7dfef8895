#pragma once
#include <array>
#include <memory>
#include <optional>

#include "context/screen.h"
#include "context/screens.h"
#include "frontend/about_box.h"
#include "platform/ui/app.h"
#include "platform/ui/form.h"

namespace frontend {

// The menu's clickable items, by their fixed numbers.
enum class MenuItem {
    StartGame = 0,
    Players = 1,
    Level = 2,
    PreviousLevel = 3,  // the arrows beside the level, stepping while held
    NextLevel = 4,
    Load = 5,  // picks the map file of the "Custom" level
    QuitGame = 6,
    MapEditor = 7,
    Options = 8,
    About = 9,
};
inline constexpr int MenuItemCount = 10;

// The main menu: starts a game at a chosen level with one or two players or on a custom
// map file, opens the map editor, the options screen and the About box, and quits.
class MainMenu : public context::Screen {
  public:
    MainMenu(platform::ui::App& app, context::GameContext& ctx, context::Screens& screens);
    ~MainMenu() override;

    platform::ui::Label& title() const { return *title_; }
    platform::ui::Label& version() const { return *version_; }
    platform::ui::Label& item(MenuItem i) const { return *items_[context::slot(i)]; }
    // The selected level ("Custom" for 0) and the player count shown beside their items.
    platform::ui::Label& level_value() const { return *level_value_; }
    platform::ui::Label& players_value() const { return *players_value_; }
    // Steps the level while an arrow is held.
    platform::ui::Timer& repeat_timer() const { return *repeat_timer_; }

    int selected_level() const { return selected_level_; }
    int players() const { return players_; }
    // The item a button is held on, if any.
    std::optional<MenuItem> pressed_item() const { return pressed_item_; }
    const context::ItemColours& colours() const { return colours_; }
    // The About box while it is shown.
    AboutBox* about_box() const { return about_.get(); }

  private:
    void set_up();
    void activate();
    void deactivate();
    void on_item_click(MenuItem item);
    void on_item_press(MenuItem item);
    void on_item_hover(MenuItem item, int buttons);
    void on_item_release(MenuItem item);
    void on_background_move(int buttons, float x, float y);
    void on_repeat_tick();

    void save_settings();
    void start_game();
    void step_level(int delta);
    void show_level();
    void pick_custom_map();
    void quit();

    platform::ui::Label* title_ = nullptr;
    platform::ui::Label* version_ = nullptr;
    std::array<platform::ui::Label*, MenuItemCount> items_{};
    platform::ui::Label* level_value_ = nullptr;
    platform::ui::Label* players_value_ = nullptr;
    platform::ui::Timer* repeat_timer_ = nullptr;

    int selected_level_ = 0;
    int players_ = 1;
    std::optional<MenuItem> pressed_item_;
    context::ItemColours colours_;
    std::unique_ptr<AboutBox> about_;
};

}  // namespace frontend
