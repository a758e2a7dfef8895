#pragma once
#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "context/key_help.h"
#include "context/screen.h"
#include "context/screens.h"
#include "context/shop_keys.h"
#include "platform/ui/app.h"
#include "platform/ui/form.h"

namespace frontend {

// The options screen's clickable items, by their fixed numbers: the ten key bindings
// first (in the order of their numbers, not of the key table), then the rest, then each
// player's three shop keys.
enum class OptionsItem {
    Player1Left = 0,
    Player1Up = 1,
    Player1Right = 2,
    Player1Down = 3,
    Player1Shoot = 4,
    Player2Shoot = 5,
    Player2Left = 6,
    Player2Down = 7,
    Player2Right = 8,
    Player2Up = 9,
    Cancel = 10,
    Ok = 11,
    Difficulty = 12,
    Sound = 13,
    Skin = 14,
    Player1PreviousItem = 15,
    Player1NextItem = 16,
    Player1Buy = 17,
    Player2PreviousItem = 18,
    Player2NextItem = 19,
    Player2Buy = 20,
    MasterLevel = 21,
    EffectsLevel = 22,
    MusicLevel = 23,
};
inline constexpr int OptionsItemCount = 24;
inline constexpr int BindingCount = 10;

// Binding `n` (0 to 9) as its item.
constexpr OptionsItem binding(int n) {
    return static_cast<OptionsItem>(n);
}
constexpr bool is_binding(OptionsItem i) {
    return static_cast<int>(i) < BindingCount;
}

// The three columns of the screen: the general settings with OK and Cancel, and each
// player's keys. The arrows move within a column and across to the next; Tab goes down each
// column in turn.
enum class OptionsColumn { General = 0, Player1 = 1, Player2 = 2 };
inline constexpr int OptionsColumnCount = 3;
// What an item holds: a setting with its value beside it, a button, one of the player's
// keys of the key table, or one of the player's shop keys.
enum class OptionsKind { Setting, Button, Key, ShopKey };

// One row of the options' table. The rows of a column are in the order they stand and the
// keys take them; a column's rows are laid out one below the other from their order, so a
// new row moves the rows after it itself.
struct OptionsRow {
    OptionsItem item;
    const char* name;  // the control's name
    const char* caption;
    OptionsColumn column;
    OptionsKind kind;
    // A key: its slot in the key table (context::key::*); a shop key: its ShopAction.
    int slot;
    int width;  // twips
    // A setting: its value stands from here to the right edge of the column (twips).
    int value_left = 0;
};

// The table, column by column.
std::span<const OptionsRow> options_rows();
const OptionsRow& options_row(OptionsItem item);
// A column's items in their order.
std::vector<OptionsItem> options_column(OptionsColumn column);
// Where an item stands on the screen.
platform::ui::TwipRect options_rect(OptionsItem item);

constexpr int player_of(OptionsColumn c) {
    return c == OptionsColumn::Player2 ? 1 : 0;
}
// The items that wait for a key when picked: the bindings and the shop keys.
bool takes_a_key(OptionsItem i);

// The options screen: both players' key bindings and shop keys, sound, difficulty and skin.
// OK saves them and applies what was saved; Cancel goes back to the menu without saving
// anything. It is driven by the mouse or the keyboard alone (arrows and Tab move the
// highlight, Enter picks, Esc backs out).
class OptionsScreen : public context::Screen {
  public:
    OptionsScreen(platform::ui::App& app, context::GameContext& ctx, context::Screens& screens);
    ~OptionsScreen() override;

    platform::ui::Label& item(OptionsItem i) const { return *items_[context::slot(i)]; }
    platform::ui::Label& version() const { return *version_; }
    // The name of the key a binding or shop item holds, beside it.
    platform::ui::Label& bound_key(OptionsItem key_item) const {
        return *bound_keys_[context::slot(key_item)];
    }
    platform::ui::Label& sound_value() const { return *sound_value_; }  // the check mark
    platform::ui::Label& difficulty_value() const { return *difficulty_value_; }
    platform::ui::Label& skin_value() const { return *skin_value_; }
    // "Loading Skin..." while a skin loads, or why OK could not save, below everything else.
    platform::ui::Label& notice() const { return *notice_; }
    // The line under the frames: how to change a key, what the screen waits for, and what
    // the last key did.
    platform::ui::Label& prompt() const { return *prompt_; }

    // The slot of the key table that a binding item edits.
    static int key_slot(OptionsItem binding);

    // The item waiting for a key, if any.
    std::optional<OptionsItem> capture_item() const { return capture_item_; }
    // The item the keyboard (or the pointer) is on, shown in its hover colour.
    std::optional<OptionsItem> highlighted() const { return highlighted_; }
    // The key code an item shows (not saved before OK); 0 for an item without a key.
    int shown_key(OptionsItem key_item) const { return codes_[context::slot(key_item)]; }
    bool sound_on() const { return sound_on_; }
    // The sound's levels as the screen shows them; they are heard at once, and kept by OK.
    const platform::SoundLevels& sound_levels() const { return levels_; }
    platform::ui::Label& level_value(OptionsItem level) const {
        return *values_[context::slot(level)];
    }
    int difficulty() const { return difficulty_; }
    const std::string& skin_at_open() const { return skin_at_open_; }
    const context::KeyNames& key_names() const { return key_names_; }
    // The skins the Skin item steps through, by name (see context::list_skins).
    const std::vector<std::string>& skin_names() const { return skin_names_; }
    const context::ItemColours& colours() const { return colours_; }
    // Why the key names or the background are missing, or why OK could not save.
    const std::string& load_error() const { return load_error_; }
    const std::string& save_error() const { return save_error_; }

  private:
    void set_up();
    void read_key_names();
    void activate();
    void on_key(int key_code, int shift);
    void take_key(int key_code);
    void on_item_click(OptionsItem item);
    void on_item_press(OptionsItem item);
    void on_item_hover(OptionsItem item);
    void on_background_click();
    void on_background_move(int buttons, float x, float y);

    // Waits for a key for `key_item`, or stops waiting.
    void wait_for_key(OptionsItem key_item);
    void stop_waiting();
    // Shows `code` beside a key item, its name as large as fits.
    void show_key(OptionsItem key_item, int code);
    void move_highlight(int key_code, int shift);
    void highlight(std::optional<OptionsItem> i);
    // The colour an item shows when nothing is pressed on it.
    void settle_colour(OptionsItem i);

    // A level row stepped by `step` points, held between 0 and 100; with `wraps` a step down
    // from 0 goes round to 100. On a muted sound the master level unmutes it first. The new
    // level is heard at once.
    void step_level(OptionsItem level, int step, bool wraps);
    void show_levels();
    void select_skin_in_list();
    void show_skin();
    void apply_and_save();
    void back_to_menu();
    void report(const std::string& message);
    void say(const std::string& line);

    std::array<platform::ui::Label*, OptionsItemCount> items_{};
    std::array<platform::ui::Label*, OptionsItemCount> bound_keys_{};
    // The value shown beside each setting.
    std::array<platform::ui::Label*, OptionsItemCount> values_{};
    std::array<int, OptionsItemCount> codes_{};
    platform::ui::Label* version_ = nullptr;
    platform::ui::Label* sound_value_ = nullptr;
    platform::ui::Label* difficulty_value_ = nullptr;
    platform::ui::Label* skin_value_ = nullptr;
    platform::ui::Label* notice_ = nullptr;
    platform::ui::Label* prompt_ = nullptr;

    context::KeyNames key_names_;
    std::vector<std::string> skin_names_;
    int selected_skin_ = -1;
    bool sound_on_ = true;
    platform::SoundLevels levels_;
    platform::SoundLevels levels_at_open_;
    int difficulty_ = 1;
    std::optional<OptionsItem> capture_item_;
    std::optional<OptionsItem> highlighted_;
    // Where the highlight was when the pointer took it away: the keys go on from there.
    std::optional<OptionsItem> resume_from_;
    std::string skin_at_open_;
    std::string load_error_;
    std::string save_error_;
    context::ItemColours colours_;
};

}  // namespace frontend
