#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "context/screen.h"
#include "context/screens.h"
#include "platform/ui/app.h"
#include "platform/ui/form.h"

namespace frontend {

// The options screen's clickable items, by their fixed numbers: the ten key bindings
// first (in the order of their numbers, not of the key table), then the rest.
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
};
inline constexpr int OptionsItemCount = 15;
inline constexpr int BindingCount = 10;

// Binding `n` (0 to 9) as its item.
constexpr OptionsItem binding(int n) {
    return static_cast<OptionsItem>(n);
}
constexpr bool is_binding(OptionsItem i) {
    return static_cast<int>(i) < BindingCount;
}

// The options screen: both players' key bindings, sound, difficulty and skin. OK applies
// and saves them; Cancel goes back to the menu without saving anything.
class OptionsScreen : public context::Screen {
  public:
    OptionsScreen(platform::ui::App& app, context::GameContext& ctx, context::Screens& screens);
    ~OptionsScreen() override;

    platform::ui::Label& item(OptionsItem i) const { return *items_[context::slot(i)]; }
    platform::ui::Label& version() const { return *version_; }
    // The name of the key a binding item holds, beside it.
    platform::ui::Label& bound_key(OptionsItem binding) const {
        return *bound_keys_[context::slot(binding)];
    }
    platform::ui::Label& sound_value() const { return *sound_value_; }  // the check mark
    platform::ui::Label& difficulty_value() const { return *difficulty_value_; }
    platform::ui::Label& skin_value() const { return *skin_value_; }
    // "Loading Skin..." while a skin loads, or why OK could not save.
    platform::ui::Label& notice() const { return *notice_; }

    // The slot of the key table that a binding item edits.
    static int key_slot(OptionsItem binding);

    // The binding waiting for a key, if any.
    std::optional<OptionsItem> capture_item() const { return capture_item_; }
    bool sound_on() const { return sound_on_; }
    int difficulty() const { return difficulty_; }
    const std::string& skin_at_open() const { return skin_at_open_; }
    const std::vector<std::string>& key_names() const { return key_names_; }  // [0] unused
    const std::vector<std::string>& skin_files() const { return skin_files_; }
    const context::ItemColours& colours() const { return colours_; }
    // Why the key names or the background are missing, or why OK could not save.
    const std::string& load_error() const { return load_error_; }
    const std::string& save_error() const { return save_error_; }

  private:
    void set_up();
    void read_key_names();
    void activate();
    void take_key(int key_code);
    void on_item_click(OptionsItem item);
    void on_item_press(OptionsItem item);
    void on_item_hover(OptionsItem item);
    void on_background_click();
    void on_background_move(int buttons, float x, float y);

    const std::string& key_name(int code) const;
    void select_skin_in_list();
    void show_skin();
    void apply_and_save();
    void back_to_menu();
    void report(const std::string& message);

    std::array<platform::ui::Label*, OptionsItemCount> items_{};
    std::array<platform::ui::Label*, BindingCount> bound_keys_{};
    platform::ui::Label* version_ = nullptr;
    platform::ui::Label* sound_value_ = nullptr;
    platform::ui::Label* difficulty_value_ = nullptr;
    platform::ui::Label* skin_value_ = nullptr;
    platform::ui::Label* notice_ = nullptr;

    std::vector<std::string> key_names_;
    std::vector<std::string> skin_files_;
    int selected_skin_ = -1;
    bool sound_on_ = true;
    int difficulty_ = 1;
    std::optional<OptionsItem> capture_item_;
    std::string skin_at_open_;
    std::string load_error_;
    std::string save_error_;
    context::ItemColours colours_;
};

}  // namespace frontend
