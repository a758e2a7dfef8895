#pragma once
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "context/game_context.h"
#include "context/screen_colours.h"
#include "context/screens.h"
#include "platform/core/colour.h"
#include "platform/core/image.h"
#include "platform/core/text.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "platform/ui/word_wrap.h"

namespace context {

// The place of a screen's named item (an enum whose values are the items' fixed numbers)
// in its array of items.
template <class Item>
requires std::is_enum_v<Item>
constexpr std::size_t slot(Item item) {
    return static_cast<std::size_t>(item);
}

// ---- pictures

// Loads a picture file into a picture control. Empty when it was loaded; otherwise the
// control shows nothing and the answer says why: the loader's reason, or `what` followed
// by "<path> could not be read".
std::string load_picture(platform::ui::Picture& picture, const std::string& path,
                         const std::string& what = {});

// The two-pixel 3-D edge the system draws round a box: the colours of its outer and inner
// rings, top-left and bottom-right.
struct EdgeColours {
    platform::Colour outer_top_left;
    platform::Colour inner_top_left;
    platform::Colour outer_bottom_right;
    platform::Colour inner_bottom_right;
};
// A picture box's edge, sunken into the screen.
inline constexpr EdgeColours SunkenEdge{platform::rgb(128, 128, 128), platform::rgb(64, 64, 64),
                                        platform::colours::White, platform::rgb(212, 208, 200)};
// A button's edge, raised from its grey face (the inner top-left ring is the face itself).
inline constexpr EdgeColours RaisedEdge{platform::colours::White, screen_colours::ButtonFace,
                                        platform::rgb(64, 64, 64), platform::rgb(128, 128, 128)};
// Draws the edge over the border of `img`: the top-left rings first, the bottom-right ones
// over them where they meet in the corners.
void draw_edge(platform::Image& img, const EdgeColours& edge);

// ---- text

// Sets a caption's font smaller, 0.75 points at a time, until the caption fits the label's
// width or the size has come down to 8 points or less (a big title in a face wider than
// the one it was laid out in). The family, bold and italic stay.
void shrink_to_fit(platform::ui::Label& label, platform::TextRenderer& fonts);

// `font`, or the same font smaller 0.75 points at a time, until `text` fits `width_px` or the
// size has come down to 8 points or less: the font shrink_to_fit would give a label that
// wide.
platform::FontSpec font_to_fit(platform::TextRenderer& fonts, const std::string& text,
                               const platform::FontSpec& font, int width_px);

// Widens a label to the right so that its caption fits with two pixels to spare,
// and back to `min_width_twips` when it needs no more.
void widen_to_fit(platform::ui::Label& label, platform::TextRenderer& fonts, int min_width_twips);

// The lines as one caption, each but the last ended by '\n'.
std::string join_lines(const std::vector<std::string>& lines);

// Sets `text` on a label of fixed size so that all of it is read: a word wider than the
// label (a long path) is broken where the line is full, and the font is set smaller than
// `font`, 0.75 points at a time but never below 8 points, until every line fits the label's
// height.
// The family, bold and italic stay.
void fit_text(platform::ui::Label& label, platform::TextRenderer& fonts, const std::string& text,
              const platform::FontSpec& font);

// `text` as it fits `width_px` in `font`: whole, or cut between characters and ended by an
// ellipsis ("…") where it is too wide.
std::string cut_to_width(platform::TextRenderer& fonts, const std::string& text,
                         const platform::FontSpec& font, int width_px);

// How much of a dragged screen stays where the pointer can reach it, each way: enough to take
// hold of it again.
inline constexpr int GrabPx = 32;

// Brings a dialog (a form drawn inside the window) back to where at least GrabPx of its width
// and its top GrabPx are inside the 800 x 600 window; one that is already there stays put.
void keep_in_window(platform::ui::Form& dialog);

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
    // Full-size screens: adds the offset to the shared position and moves all screens, at
    // most as far as leaves GrabPx of the window on the desktop each way. True when they
    // moved (button value exactly 1).
    bool drag_all(int button, float x, float y);
    // A dialog: moves that one form alone, never further out than keep_in_window allows.
    bool drag_form(platform::ui::Form& form, int button, float x, float y);
    float origin_x() const { return origin_x_; }
    float origin_y() const { return origin_y_; }

  private:
    GameContext& ctx_;
    const Screens& screens_;
    float origin_x_ = 0;
    float origin_y_ = 0;
};

// ---- the game

// The difficulty the next game plays on: the game screen's, else the settings'.
int difficulty_in_use(const GameContext& ctx, const Screens& screens);

// ---- items

// How well two colours tell apart, as the accessibility guidelines measure it: from 1 (the
// same) to 21 (black on white). Text wants 4.5, large text and controls 3.
double contrast_ratio(platform::Colour a, platform::Colour b);

// Gives a caption in a dark design colour (the navy items of the menu and the options
// screen) a light glow, so that it reads on the dark backgrounds; lighter captions are left.
void glow_if_dark(platform::ui::Label& label);

// An item's fixed number, given as a number or as a value of a screen's enum of items.
struct ItemIndex {
    constexpr ItemIndex(int i) : value(i) {}
    template <class Item>
    requires std::is_enum_v<Item>
    constexpr ItemIndex(Item item) : value(static_cast<int>(item)) {}
    int value;
};

// The shared colouring of clickable items: each item's design colour (captured when the
// screen loads) and its hover colour.
class ItemColours {
  public:
    // Records every item's current text colour as its normal colour.
    void capture(const std::vector<platform::ui::Label*>& items,
                 platform::Colour hover = platform::colours::Green);

    platform::Colour normal_colour(ItemIndex i) const;
    platform::Colour hover_colour(ItemIndex i) const;

    void hover(ItemIndex i) const;
    void press(ItemIndex i, platform::Colour pressed = platform::colours::Pressed) const;
    void restore(ItemIndex i) const;
    // Items showing their hover colour go back to normal (a pressed item keeps its colour).
    void reset_hovered() const;
    void reset_hovered(ItemIndex first, ItemIndex last) const;
    // Every item whose colour is not its normal colour goes back, except `keep` (-1: none).
    void reset_changed(ItemIndex keep = -1) const;
    // The keyboard's highlight moves from `from` to `to` (either may be none): the item left
    // goes back to normal if it still shows its hover colour (a pressed item keeps its
    // colour), the item reached takes the hover colour.
    void move_highlight(std::optional<ItemIndex> from, std::optional<ItemIndex> to) const;

    std::size_t size() const { return items_.size(); }

  private:
    std::vector<platform::ui::Label*> items_;
    std::vector<platform::Colour> normal_;
    std::vector<platform::Colour> hover_;
};

// Any item can be taken.
struct EveryItem {
    template <class Item>
    constexpr bool operator()(const Item&) const {
        return true;
    }
};

// Where a step of `step` (1 or -1) leads round the ring `order` from `current`, passing over
// the items `usable` refuses: the next usable item after it, or before it, the last item
// followed by the first. From a `current` that is not in the ring (nothing highlighted) a
// step forward reaches the first usable item and one back the last. None when no item is
// usable.
template <class Ring, class Current, class Usable = EveryItem>
auto next_in_ring(const Ring& order, const Current& current, int step, Usable usable = {})
    -> std::optional<std::decay_t<decltype(*std::begin(order))>> {
    const auto first = std::begin(order);
    const int n = static_cast<int>(std::size(order));
    const auto found = std::find(first, std::end(order), current);
    int at = found != std::end(order) ? static_cast<int>(found - first) : (step > 0 ? -1 : 0);
    for (int tries = 0; tries < n; ++tries) {
        at = (at + step % n + n) % n;
        if (usable(first[at])) return first[at];
    }
    return std::nullopt;
}

}  // namespace context
