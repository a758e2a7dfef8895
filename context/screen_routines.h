#pragma once
#include <string>
#include <vector>

#include "context/game_context.h"
#include "context/screens.h"
#include "platform/core/colour.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace context {

// The name without its last four characters (a dot and a three-letter extension); a name
// shorter than four characters gives an empty string.
std::string strip_extension(const std::string& name);

// The drag of a screen by its background picture: a press remembers the pointer position,
// each move with the left button alone held moves by the pointer's offset from it. The
// origin is not updated, since the screen moves under the pointer.
class ScreenDrag {
  public:
    ScreenDrag(GameContext& ctx, const Screens& screens) : ctx_(ctx), screens_(screens) {}

    void mouse_down(float x, float y) {
        origin_x_ = x;
        origin_y_ = y;
    }
    // Full-size screens: adds the offset to the shared position and moves all screens.
    // True when they moved (button value exactly 1).
    bool drag_all(int button, float x, float y);
    // A dialog: moves that one form alone.
    bool drag_form(platform::ui::Form& form, int button, float x, float y);
    float origin_x() const { return origin_x_; }
    float origin_y() const { return origin_y_; }

  private:
    GameContext& ctx_;
    const Screens& screens_;
    float origin_x_ = 0;
    float origin_y_ = 0;
};

// Gives a caption in a dark design colour (the navy items of the menu and the options
// screen) a light glow, so that it reads on the dark backgrounds; lighter captions are left.
void glow_if_dark(platform::ui::Label& label);

// The shared colouring of clickable items: each item's design colour (captured when the
// screen loads) and its hover colour.
class ItemColours {
  public:
    // Records every item's current text colour as its normal colour.
    void capture(const std::vector<platform::ui::Label*>& items,
                 platform::Colour hover = platform::colours::Green);

    platform::Colour normal_colour(int i) const;
    platform::Colour hover_colour(int i) const;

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
    std::vector<platform::Colour> normal_;
    std::vector<platform::Colour> hover_;
};

}  // namespace context
