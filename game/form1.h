#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/battle.h"
#include "frontend/module1.h"
#include "game/upgrades.h"
#include "platform/core/random.h"
#include "platform/ui/app.h"
#include "platform/ui/form.h"

namespace game {

// The game screen: the play field on the left; on the right the players' lives, cash and
// shop rows, the destroyed count, the two countdowns, the level number and the items Pause,
// Next, Restart and Exit, with the "Are you sure?" box over the field.
class Form1 : public platform::ui::Form, public engine::BattleScreen {
  public:
    explicit Form1(platform::ui::App& app);
    // The same screen drawing its random numbers from `random` (tests script them).
    Form1(platform::ui::App& app, platform::Random& random);
    ~Form1() override;

    // ---- public properties
    bool Sound() const;
    void SetSound(bool on);
    int CLev() const;
    void SetCLev(int level);
    int NTnk() const;
    void SetNTnk(int ntnk);
    int Lev() const;
    void SetLev(int level);
    int N() const;
    void SetN(int n);
    int MaxTank() const;
    void SetMaxTank(int quota);
    int Difc() const;
    void SetDifc(int difficulty);

    // ---- public methods
    void DrawB();
    // Prepares level `Level` of data/levels.dat, or the map file `FileName` when it is not
    // empty, as a new game (NGame) or carrying the players over. False when the record
    // cannot be read: the field then says why, and nothing else changes.
    bool LoadLevel(bool NGame, int Level, const std::string& FileName);
    // Loads a skin bitmap and cuts it into the pictures of the field and the shared Tiles.
    // False (the old pictures kept, the reason on stderr) when the bitmap cannot be read.
    bool LoadSkin(const std::string& FileName);

    // The game tick and the field surface, which the level intro starts and focuses.
    platform::ui::Timer* Timer1 = nullptr;
    platform::ui::Surface* Pic1 = nullptr;

    engine::Battle& battle();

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
    const std::vector<platform::Colour>& NormalColor() const { return colours_.NormalColor; }

  private:
    Form1(platform::ui::App& app, std::unique_ptr<platform::Random> random);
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
    frontend::ItemColours colours_;
    frontend::ScreenDrag drag_;
    // A level is on the field; until then (and after a record could not be read) the tick
    // does nothing but stop itself.
    bool level_ready_ = false;
};

}  // namespace game
