#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/grid.h"
#include "frontend/settings.h"
#include "platform/core/colour.h"
#include "platform/core/image.h"

namespace platform::ui {
class Form;
class Label;
}  // namespace platform::ui

namespace frontend {

// The values every screen shares, set by start-up and read everywhere.
inline std::string AppDir;           // the executable's folder, with a trailing '/'
inline std::string DefaultSkinPath;  // AppDir + "data/main.bmp"
inline Record Settings{};            // record 1 of the settings file
inline Record Keys{};                // the ten key bindings, record 2
inline float GridW = engine::GridW;  // the play field in cells: 25 x 21
inline float GridH = engine::GridH;
inline std::int16_t LevelCount = 0;  // levels in data/levels.dat
inline float ScreenLeft = 0;         // where every full-size screen stands, twips
inline float ScreenTop = 0;
inline std::string SkinName;                   // the selected skin, empty for the default
inline std::array<platform::Image, 15> Tiles;  // tile pictures of the current skin

// The map file picked on the main menu for the "Custom" level (the menu's FN); the game
// screen's Restart reloads it.
inline std::string FN;

// Shows the level intro with a level number and starts its timer (set by the level intro
// screen when it is made; the game screen's Next and Restart and the menu's Start Game call
// it). Kept here so that the game screen needs no header of the front end.
inline std::function<void(int level)> ShowLevelIntro;

// Sets AppDir (from the running executable, or the folder given) and DefaultSkinPath.
void init_paths(const std::string& app_dir = {});

// The registry of the screens: each screen registers itself when it is made, and the others
// reach it here. Cast to the screen's own class with screen<T>().
struct FormRegistry {
    platform::ui::Form* Form1 = nullptr;  // game screen
    platform::ui::Form* Form2 = nullptr;  // map editor
    platform::ui::Form* Form3 = nullptr;  // main menu
    platform::ui::Form* Form4 = nullptr;  // level intro
    platform::ui::Form* Form5 = nullptr;  // options
    platform::ui::Form* Form6 = nullptr;  // loading screen
    platform::ui::Form* Form7 = nullptr;  // map file dialog
    platform::ui::Form* Form8 = nullptr;  // About box

    // The five full-size screens, Form1 to Form5 in order (missing ones left out).
    std::vector<platform::ui::Form*> full_size() const;
};
FormRegistry& Forms();

template <class T>
T& screen(platform::ui::Form* f) {
    return static_cast<T&>(*f);
}

// Moves the full-size screens Form1 to Form5, in this order, to (left, top) in twips,
// whether or not they are visible.
void MoveAllScreens(float& left, float& top);

// The name without its last four characters (a dot and a three-letter extension); a name
// shorter than four characters gives an empty string.
std::string StripExtension(const std::string& name);

// The drag of a screen by its background picture: a press remembers the pointer position,
// each move with the left button alone held moves by the pointer's offset from it. The
// origin is not updated, since the screen moves under the pointer.
class ScreenDrag {
  public:
    void mouse_down(float x, float y) {
        origin_x_ = x;
        origin_y_ = y;
    }
    // Full-size screens: adds the offset to ScreenLeft / ScreenTop and moves all screens.
    // True when they moved (button value exactly 1).
    bool drag_all(int button, float x, float y);
    // The map file dialog: moves that one form alone.
    bool drag_form(platform::ui::Form& form, int button, float x, float y);
    float origin_x() const { return origin_x_; }
    float origin_y() const { return origin_y_; }

  private:
    float origin_x_ = 0;
    float origin_y_ = 0;
};

// Gives a caption in a dark design colour (the navy items of the menu and the options
// screen) a light glow, so that it reads on the dark backgrounds; lighter captions are left.
void GlowIfDark(platform::ui::Label& label);

// The shared colouring of clickable items: each item's design colour (captured when the
// screen loads) and its hover colour.
class ItemColours {
  public:
    // Records every item's current text colour as its normal colour.
    void capture(const std::vector<platform::ui::Label*>& items,
                 platform::Colour hover = platform::colours::Green);

    std::vector<platform::Colour> NormalColor;
    std::vector<platform::Colour> HoverColor;

    void hover(int i) const;
    void press(int i, platform::Colour pressed = platform::colours::Pressed) const;
    void restore(int i) const;
    // Items showing their hover colour go back to normal (a pressed item keeps its colour).
    void reset_hovered() const;
    void reset_hovered(int first, int last) const;
    // Every item whose colour is not its normal colour goes back, except `keep` (-1: none).
    void reset_changed(int keep = -1) const;

    std::size_t size() const { return items_.size(); }

  private:
    std::vector<platform::ui::Label*> items_;
};

}  // namespace frontend
