#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/app.h"
#include "platform/ui/form.h"

namespace frontend {

// What the front end uses of the game screen: its public properties and methods, and the
// tick and field surface that the level intro starts and focuses.
class GameScreen {
  public:
    virtual ~GameScreen() = default;
    virtual platform::ui::Form& form() = 0;
    virtual bool Sound() const = 0;
    virtual void SetSound(bool on) = 0;
    virtual int CLev() const = 0;
    virtual void SetCLev(int level) = 0;
    virtual int NTnk() const = 0;
    virtual void SetNTnk(int ntnk) = 0;
    virtual int Lev() const = 0;
    virtual void SetLev(int level) = 0;
    virtual int N() const = 0;
    virtual void SetN(int n) = 0;
    virtual int MaxTank() const = 0;
    virtual void SetMaxTank(int quota) = 0;
    virtual int Difc() const = 0;
    virtual void SetDifc(int difficulty) = 0;
    virtual bool LoadLevel(bool NGame, int Level, const std::string& FileName) = 0;
    virtual bool LoadSkin(const std::string& FileName) = 0;
    virtual platform::ui::Timer& Timer1() = 0;
    virtual platform::ui::Control& Pic1() = 0;
};

// What the menu uses of the map editor.
class MapEditor {
  public:
    virtual ~MapEditor() = default;
    virtual platform::ui::Form& form() = 0;
    virtual void Init() = 0;
};

// What the menu uses of the map file dialog.
class MapDialog {
  public:
    virtual ~MapDialog() = default;
    virtual platform::ui::Form& form() = 0;
    virtual void SetTitle(const std::string& caption) = 0;  // Label1's caption
    virtual void SetIsSave(bool save) = 0;
    virtual std::string FileName() const = 0;
};

// The other subsystems' screens as the front end reaches them; set by start-up.
struct ScreenLinks {
    GameScreen* Game = nullptr;
    MapEditor* Editor = nullptr;
    MapDialog* Dialog = nullptr;
};
inline ScreenLinks Links;

// Makes each of those screens (its constructor only; start-up loads it).
struct ScreenMakers {
    std::function<std::unique_ptr<GameScreen>(platform::ui::App&)> game;
    std::function<std::unique_ptr<MapEditor>(platform::ui::App&)> editor;
    std::function<std::unique_ptr<MapDialog>(platform::ui::App&)> dialog;
};

// The game's own screens: game::Form1, maps::Form2 and maps::Form7.
std::unique_ptr<GameScreen> make_game_screen(platform::ui::App& app);
std::unique_ptr<MapEditor> make_map_editor(platform::ui::App& app);
std::unique_ptr<MapDialog> make_map_dialog(platform::ui::App& app);
ScreenMakers real_screens();

}  // namespace frontend
