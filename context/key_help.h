#pragma once
#include <string>
#include <vector>

#include "context/game_context.h"
#include "context/key_names.h"
#include "platform/ui/app.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace context {

// Every key of the game in one box over the current screen: both players' bindings and shop
// keys as they are in use, the pause key, Esc, the full-screen key and F1 itself, then the keys
// of the results after Game Over and on a won level. It is shown
// modally and goes at the first key pressed and let go (the key does nothing else) or at a
// click. Screen::show_key_help_on_f1 makes and shows it.
class KeyHelp : public platform::ui::Form {
  public:
    KeyHelp(platform::ui::App& app, const GameContext& ctx);
    ~KeyHelp() override;

    // One line of the box: what it does, and the key of each player (one key for both, or
    // none, leaves the second empty).
    struct Row {
        std::string action;
        std::string player_1;
        std::string player_2;
        bool operator==(const Row&) const = default;
    };
    const std::vector<Row>& rows() const { return rows_; }
    platform::ui::Label& title() const { return *title_; }
    platform::ui::Label& footer() const { return *footer_; }
    // The heading of the keys that act after Game Over and on a won level.
    platform::ui::Label& end_heading() const { return *end_heading_; }
    // What a game pad's buttons do, under the keys.
    platform::ui::Label& pad_note() const { return *pad_note_; }
    // The labels of the keys, each sized to be read whole.
    const std::vector<platform::ui::Label*>& key_labels() const { return key_labels_; }

  private:
    void close();

    std::vector<Row> rows_;
    platform::ui::Label* title_ = nullptr;
    platform::ui::Label* footer_ = nullptr;
    platform::ui::Label* pad_note_ = nullptr;
    platform::ui::Label* end_heading_ = nullptr;
    std::vector<platform::ui::Label*> key_labels_;
    // The key whose press reached the box: its release closes it (the F1 that opened it is
    // let go before any press of the box's own).
    int pressed_key_ = 0;
};

}  // namespace context
