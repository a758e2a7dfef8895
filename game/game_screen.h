#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "context/screen.h"
#include "context/screens.h"
#include "engine/battle.h"
#include "game/upgrades.h"
#include "platform/core/random.h"
#include "platform/ui/app.h"
#include "platform/ui/form.h"

namespace game {

// The game screen: the play field on the left; on the right the players' lives, cash and
// shop rows, the destroyed count, the two countdowns, the level number and the items Pause,
// Next, Restart and Exit, with the "Are you sure?" box over the field.
class GameScreen : public context::Screen,
                   public engine::BattleScreen,
                   public context::GameScreenPort {
  public:
    GameScreen(platform::ui::App& app, context::GameContext& ctx, context::Screens& screens);
    // The same screen drawing its random numbers from `random` (tests script them).
    GameScreen(platform::ui::App& app, context::GameContext& ctx, context::Screens& screens,
               platform::Random& random);
    ~GameScreen() override;

    // ---- context::GameScreenPort
    platform::ui::Form& form() override { return *this; }
    engine::Battle& battle() override;
    // Prepares level `Level` of the level set, or the map file `FileName` when it is not
    // empty, as a new game (NGame) or carrying the players over. False when the record
    // cannot be read: the field then says why, and nothing else changes.
    bool load_level(bool NGame, int Level, const std::string& FileName) override;
    // Loads a skin bitmap and cuts it into the pictures of the field and the shared tiles.
    // False (the old pictures kept, the reason on stderr) when the bitmap cannot be read.
    bool load_skin(const std::string& FileName) override;
    platform::ui::Timer& tick_timer() override { return *Timer1; }
    platform::ui::Control& field() override { return *Pic1; }

    void DrawB();

    // The game tick and the field surface, which the level intro starts and focuses.
    platform::ui::Timer* Timer1 = nullptr;
    platform::ui::Surface* Pic1 = nullptr;

    // ---- the controls of the screen
    platform::ui::Picture* Image1 = nullptr;
    platform::ui::Surface* Pic3 = nullptr;  // "Are you sure?"
    platform::ui::Label* Label1 = nullptr;
    platform::ui::Label* Label2 = nullptr;
    platform::ui::Label* Label3 = nullptr;
    platform::ui::Label* Label4 = nullptr;
    platform::ui::Label* Label5 = nullptr;
    platform::ui::Label* Label6 = nullptr;
    platform::ui::Label* Label7 = nullptr;
    platform::ui::Label* Label8 = nullptr;
    platform::ui::Label* Label9 = nullptr;
    platform::ui::Label* Label10 = nullptr;
    platform::ui::Label* Label11 = nullptr;
    platform::ui::Label* Label12 = nullptr;
    platform::ui::Label* Label13 = nullptr;  // "Are you sure?"
    platform::ui::Label* LabL1 = nullptr;
    platform::ui::Label* LabL2 = nullptr;
    platform::ui::Label* LabNTanks = nullptr;
    platform::ui::Label* LabStp = nullptr;
    platform::ui::Label* LabB = nullptr;
    platform::ui::Label* LabLev = nullptr;
    std::array<platform::ui::Label*, 2> LabC{};
    std::array<platform::ui::Label*, 2> LabBy{};
    std::array<platform::ui::Label*, 2> LabP{};
    std::array<platform::ui::Label*, 2> LabN{};
    std::array<platform::ui::Label*, 2> LabW{};
    // Pause, Next, Restart, Exit, Yes, No.
    std::array<platform::ui::Label*, 6> Lab{};

    // ---- handlers, as the controls call them
    void Form_Load();
    void Form_Activate();
    void Timer1_Timer();
    void Lab_Click(int index);
    void Lab_MouseMove(int index);
    void Lab_MouseDown(int index);
    void Lab_MouseUp(int index);
    void Image1_MouseDown(int button, float x, float y);
    void Image1_MouseMove(int button, float x, float y);
    void Pic3_MouseMove();
    void LabN_Click(int row);
    void LabP_Click(int row);
    void LabBy_Click(int row);

    // ---- the shop
    const UpgradeTable& Upgrades() const { return upgrades_; }
    // The selected item of a shop row, 1 to 10.
    int SelectedItem(int row) const;
    bool CanAfford(int row) const;
    void ShowUpgrade(platform::ui::Label& label, int item);
    // True when a live tank of any slot overlaps the cell.
    bool TankOnCell(int x, int y) const;
    // The first slot from NTnk up whose live tank overlaps the bonus cell; -2 for none.
    int TankOnBonus() const;

    // ---- engine::BattleScreen
    void SetCaption(Label label, const std::string& text) override;
    bool NextEnabled() const override;
    void EnableNext() override;
    void StopTimer() override;
    void CheckBonus() override;
    void PlaceBonus() override;
    void SetBaseWalls(int code) override;

    // The design text colours of the items Lab(0) to Lab(5).
    const context::ItemColours& Colours() const { return colours_; }

  private:
    GameScreen(platform::ui::App& app, context::GameContext& ctx, context::Screens& screens,
               std::unique_ptr<platform::Random> random);
    void Build();
    void TogglePause();
    void NextLevel();
    void RestartLevel();
    // Leaves the level: the intro when there is one, else straight back into play.
    void GoToLevel(bool NGame, int Level, const std::string& FileName);
    void ShowSelected(int row);
    void RefreshLives();
    void ChooseSkin();
    void ShowLoadError(const std::string& error);
    engine::KeyTable BoundKeys() const;
    void PaintBonusCell();

    std::unique_ptr<platform::Random> own_random_;
    platform::Random& random_;
    std::unique_ptr<engine::Battle> battle_;
    UpgradeTable upgrades_;
    context::ItemColours colours_;
    // A level is on the field; until then (and after a record could not be read) the tick
    // does nothing but stop itself.
    bool level_ready_ = false;
};

}  // namespace game
