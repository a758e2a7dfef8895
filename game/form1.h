#pragma once
#include <string>

#include "engine/battle.h"
#include "platform/ui/app.h"
#include "platform/ui/form.h"

namespace game {

// The game screen: the play field on the left; on the right the players' lives, cash and
// shop rows, the destroyed count, the two countdowns, the level number and the items Pause,
// Next, Restart and Exit, with the "Are you sure?" box over the field.
class Form1 : public platform::ui::Form, public engine::BattleScreen {
  public:
    explicit Form1(platform::ui::App& app);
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
};

}  // namespace game
