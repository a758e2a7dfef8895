#pragma once
#include <array>
#include <memory>

#include "context/screen.h"
#include "context/screens.h"
#include "frontend/about_box.h"
#include "platform/ui/app.h"
#include "platform/ui/form.h"

namespace frontend {

// The main menu: starts a game at a chosen level with one or two players or on a custom
// map file, opens the map editor, the options screen and the About box, and quits.
class MainMenu : public context::Screen {
  public:
    MainMenu(platform::ui::App& app, context::GameContext& ctx, context::Screens& screens);
    ~MainMenu() override;

    platform::ui::Picture* Image1 = nullptr;
    platform::ui::Label* Label1 = nullptr;  // the title
    platform::ui::Label* Label2 = nullptr;  // the version caption
    // Start Game, Players, Level, the two arrows, Load, Quit Game, Map Editor, Options,
    // About.
    std::array<platform::ui::Label*, 10> Lab{};
    platform::ui::Label* LabL = nullptr;  // the selected level
    platform::ui::Label* LabP = nullptr;  // the player count
    platform::ui::Timer* Timer1 = nullptr;

    int SelectedLevel() const { return selected_level_; }
    int Players() const { return players_; }
    int PressedItem() const { return pressed_item_; }
    const context::ItemColours& Colours() const { return colours_; }
    // The About box while it is shown.
    AboutBox* About() const { return about_.get(); }

    void Form_Load();
    void Form_Activate();
    void Form_Deactivate();
    void Lab_Click(int index);
    void Lab_MouseDown(int index);
    void Lab_MouseMove(int index, int button);
    void Lab_MouseUp(int index);
    void Image1_MouseDown(float x, float y);
    void Image1_MouseMove(int button, float x, float y);
    void Timer1_Timer();

  private:
    void SaveSettings();
    void StartGame();
    void StepLevel(int delta);
    void RefreshLevel();
    void Quit();

    int selected_level_ = 0;
    int players_ = 1;
    int pressed_item_ = -1;
    context::ItemColours colours_;
    std::unique_ptr<AboutBox> about_;
};

}  // namespace frontend
