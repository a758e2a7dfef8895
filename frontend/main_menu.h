#pragma once
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "context/message_box.h"
#include "context/screen.h"
#include "context/screens.h"
#include "frontend/about_box.h"
#include "frontend/net_game_box.h"
#include "platform/ui/app.h"
#include "platform/ui/form.h"

namespace frontend {

// The menu's clickable items, by their fixed numbers.
enum class MenuItem {
    StartGame = 0,
    Players = 1,
    Level = 2,
    PreviousLevel = 3,  // the arrows beside the level, stepping while held
    NextLevel = 4,
    Load = 5,  // picks the map file of the "Custom" level
    QuitGame = 6,
    MapEditor = 7,
    Options = 8,
    About = 9,
    Replays = 10,  // the list of saved replays, to watch one
    HighScores = 11,
    // A game at any level of the set that leaves the level reached and the high scores as
    // they are, with its own level and arrows.
    Practice = 12,
    PreviousPracticeLevel = 13,
    NextPracticeLevel = 14,
    NetworkGame = 15,  // hosts or joins a game with a player on another machine
};

// How an item reads: a large item, an arrow of the level selector, a small item beside one.
enum class MenuLook { Large, Arrow, Small };
// What is drawn round an item: nothing, the navy outline of the large items, or the light
// frame of a value.
enum class MenuFrame { None, Outline, Value };

// One row of the menu's table: where an item stands, how it looks and whether the keys stop
// on it. The rows are in reading order, top to bottom and left to right; a row that starts a
// line stands at the left, one beside it on the same line. The lines are spread over the
// room between the title and the message, so a new row moves the others itself.
struct MenuRow {
    MenuItem item;
    const char* name;  // the control's name
    const char* caption;
    MenuLook look;
    MenuFrame frame;
    bool starts_line;
    int left;   // twips
    int width;  // twips; the height follows from the look
    // The outline is made this wide when the caption is short (0: the item's width).
    int frame_width;
    // The arrows and Tab stop on it, in the table's order.
    bool in_key_order;
};

// The menu's table, in reading order.
std::span<const MenuRow> menu_rows();
const MenuRow& menu_row(MenuItem item);
// The items the arrows and Tab take, in their order.
std::vector<MenuItem> menu_key_order();
// Where an item stands on the menu.
platform::ui::TwipRect menu_rect(MenuItem item);

// The main menu: starts a game at a chosen level with one or two players or on a custom
// map file, opens the map editor, the options screen, the list of replays and the About box,
// and quits. It is driven by the mouse or the keyboard alone (arrows and Tab move the
// highlight, Left and Right step the level, Enter picks).
class MainMenu : public context::Screen {
  public:
    MainMenu(platform::ui::App& app, context::GameContext& ctx, context::Screens& screens);
    ~MainMenu() override;

    platform::ui::Label& title() const { return *title_; }
    platform::ui::Label& version() const { return *version_; }
    platform::ui::Label& item(MenuItem i) const { return *items_[context::slot(i)]; }
    // The selected level ("Custom" for 0) and the player count shown beside their items.
    platform::ui::Label& level_value() const { return *level_value_; }
    platform::ui::Label& players_value() const { return *players_value_; }
    // The level Practice plays, any of the level set.
    platform::ui::Label& practice_value() const { return *practice_value_; }
    // Steps the level while an arrow is held: first after a short delay, then faster.
    platform::ui::Timer& repeat_timer() const { return *repeat_timer_; }
    // Why the settings were not saved, for a few seconds after Start Game or Quit Game.
    platform::ui::Label& message() const { return message_->label(); }

    int selected_level() const { return selected_level_; }
    int practice_level() const { return practice_level_; }
    int players() const { return players_; }
    // The item a button is held on, if any.
    std::optional<MenuItem> pressed_item() const { return pressed_item_; }
    // The item the keyboard (or the pointer) is on, shown in its hover colour.
    std::optional<MenuItem> highlighted() const { return highlighted_; }
    const context::ItemColours& colours() const { return colours_; }
    // The About box while it is shown.
    AboutBox* about_box() const {
        const auto* opener = screens_.find_dialog<AboutBox>();
        return opener != nullptr ? opener->dialog() : nullptr;
    }
    // The Network game box while it is shown.
    NetGameBox* net_game_box() const {
        const auto* opener = screens_.find_dialog<NetGameBox>();
        return opener != nullptr ? opener->dialog() : nullptr;
    }

    // Plays the replay file on the game screen in place of the menu. When it cannot be
    // played the menu stays and says why; false, with `error` the file's problem.
    bool play_replay(const std::string& path, std::string* error = nullptr);

  private:
    void set_up();
    void activate();
    void deactivate();
    void on_item_click(MenuItem item);
    void on_item_press(MenuItem item);
    void on_item_hover(MenuItem item, int buttons);
    void on_item_release(MenuItem item);
    void on_background_move(int buttons, float x, float y);
    void on_repeat_tick();
    void on_key(int key_code, int shift);
    // The menu's music, for a few rounds more: it plays on while the menu is used, and a
    // menu left alone falls silent.
    void keep_music_playing();
    void move_highlight(int step);
    void highlight(std::optional<MenuItem> i);

    // Writes the settings record; false (and the reason on the menu) when it could not be
    // written and the player has not yet been told for `item`, whose action then waits.
    bool save_settings_before(MenuItem item);
    void show_message(const std::string& text);
    void hide_message();
    void start_game();
    void choose_net_game();
    void start_net_game(const context::NetGameRequest& request);
    // Shows the intro of `level` (of the level set, or 0 for `map_file`) and has the game
    // screen build it as a new game with the menu's players, in place of the menu.
    void launch(MenuItem from, int level, const std::string& map_file);
    // The highest level reached, as the settings hold it.
    int highest_level() const;
    void step_level(int delta);
    void show_level();
    void step_practice_level(int delta);
    void show_practice_level();
    // What an arrow does, pressed or held: steps the level or the practice level.
    void step_arrow(MenuItem arrow);
    void start_practice();
    void show_high_scores();
    // Opens the dialog of type D over the menu, which keeps its highlight; `closed` runs once
    // it has gone.
    template <class D>
    void open_dialog(std::function<void()> closed = {}) {
        if (auto* d = screens_.find_dialog<D>()) {
            dialog_over_menu_ = true;
            d->open(std::move(closed));
        }
    }
    void pick_custom_map();
    void choose_replay();
    void quit();

    platform::ui::Label* title_ = nullptr;
    platform::ui::Label* version_ = nullptr;
    std::vector<platform::ui::Label*> items_;
    platform::ui::Label* level_value_ = nullptr;
    platform::ui::Label* players_value_ = nullptr;
    platform::ui::Label* practice_value_ = nullptr;
    platform::ui::Timer* repeat_timer_ = nullptr;
    std::unique_ptr<context::MessageBox> message_;

    int selected_level_ = 0;
    int practice_level_ = 1;
    int players_ = 1;
    std::optional<MenuItem> pressed_item_;
    std::optional<MenuItem> highlighted_;
    // Where the highlight was when the pointer took it away: the keys go on from there.
    std::optional<MenuItem> resume_from_;
    // The item whose action goes ahead without saving when pressed again while the message
    // about the failed save shows.
    std::optional<MenuItem> unsaved_item_;
    // A dialog (the About box, the map dialog) is shown over the menu, which keeps its
    // highlight when it is active again.
    bool dialog_over_menu_ = false;
    // A newcomer has been offered Easy this run (once is enough).
    bool easy_offered_ = false;
    context::ItemColours colours_;
    // The net game the Network game box chose, started once the box has gone.
    std::optional<context::NetGameRequest> net_choice_;
};

}  // namespace frontend
