#pragma once
#include <array>
#include <cstddef>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "context/high_scores.h"
#include "context/screen.h"
#include "context/screens.h"
#include "engine/battle.h"
#include "engine/replay.h"
#include "game/battle_sounds.h"
#include "net/protocol.h"
#include "platform/core/clock.h"
#include "platform/core/random.h"
#include "platform/ui/app.h"
#include "platform/ui/form.h"
#include "platform/ui/pad.h"

namespace net {
class Session;
}

namespace game {

// The game screen: the play field on the left; on the right the players' lives, cash and
// shop rows, the destroyed count against the quota, the two countdowns, the level number (or
// the map's name) and the items Pause, Next, Restart and Exit, with the "Are you sure?" box
// over the field. Over the middle of the field a message area says when the game is paused,
// when the level is won, and what went wrong with a file the game needed; after Game Over and
// when the level is won the results stand there too, and the question. They stand one under
// another and never over each other. The battle keeps every rule; the screen turns clicks and
// keys into its commands and shows what it reports.
//
// Keys: a bound movement or fire key goes to the battle first, then come the players' shop
// keys, then P (pause) and Esc (the same question as Exit). While the question is up, Y and N
// answer it, Enter gives the highlighted answer, Esc says No, and the arrows and Tab move the
// highlight. After Game Over, Enter restarts, S saves the replay and Esc leaves, asking first
// while the replay is not saved; on a won level Enter is Next and S saves the replay, each
// only while no player in play drives or shops with that key.
//
// Pads: pad 1 drives player 1 and pad 2 player 2 with that player's own keys, each button
// pressed and let go as the key it stands for (the directions and the fire key, the shop's
// previous, next and buy keys), so every rule of the keys holds; Start pauses and East is
// Esc. While the question is up, South and East answer as Enter and Esc do.
//
// Replays: every game is recorded from its start (from the menu, or a Restart after Game
// Over) to Game Over or Exit; a Restart in the middle stays in the same replay. After Game
// Over the Pause item reads "Save replay", and the question before leaving offers "Save
// replay and leave" as a third answer (S): either writes the replay into the replays folder
// under the date, time and levels played. play_replay shows a replay file on the field tick
// for tick: Pause (P, Space) stops and goes on, Next reads the speed and steps it through
// 1x, 2x and 4x (keys 1, 2 and 4), Restart watches it again from the start, Exit and Esc go
// back to the menu, as a pad's Start and East do. The players' keys and buttons and the shop
// do nothing while it plays.
//
// A player's controls are indexed by player: 0 for player 1 (slot 0), 1 for player 2
// (slot -1).
class GameScreen : public context::Screen,
                   public engine::BattleScreen,
                   public context::GameScreenPort {
  public:
    // The items of the panel and of the "Are you sure?" box, in the order of their table.
    // SaveAndLeave ("Save replay and leave") is offered in the box when the game has a
    // replay to save.
    enum class Item {
        Pause = 0,
        Next = 1,
        Restart = 2,
        Exit = 3,
        Yes = 4,
        No = 5,
        SaveAndLeave = 6
    };
    static constexpr int ItemCount = 7;

    GameScreen(platform::ui::App& app, context::GameContext& ctx, context::Screens& screens);
    // The same screen drawing its random numbers from `random` (tests script them).
    GameScreen(platform::ui::App& app, context::GameContext& ctx, context::Screens& screens,
               platform::Random& random);
    ~GameScreen() override;

    // ---- context::GameScreenPort
    platform::ui::Form& form() override { return *this; }
    engine::Battle& battle() override;
    // Prepares level `level` of the level set, or the map file `map_file` when it is not
    // empty, as a new game or carrying the players over. False when the record cannot be
    // read: the field then says in plain words what is wrong and what to do, Next goes off,
    // and nothing else changes.
    bool load_level(bool new_game, int level, const std::string& map_file) override;
    // Loads a skin bitmap and cuts it into the pictures of the field and the shared tiles.
    // False (the old pictures kept, the reason on stderr) when the bitmap cannot be read.
    bool load_skin(const std::string& path) override;
    platform::ui::Timer& tick_timer() override { return *tick_timer_; }
    platform::ui::Surface& field() override { return *field_; }
    // Reads the replay file and shows it from its start; false with `error` (the file's
    // problem) when it cannot be played, the screen as it was.
    bool play_replay(const std::string& path, std::string* error) override;
    std::string take_note_for_menu() override;
    // Hosts or joins a net game (game_screen_net.cpp): the field says what the link is doing
    // until the other player is in, then shows the match's battle.
    void play_net_game(const context::NetGameRequest& request) override;
    // A net game is on the field (or waiting for its other player).
    bool playing_net() const { return net_ != nullptr; }
    // The net game's session; null when there is none.
    const net::Session* net_session() const;

    // ---- the controls of the screen
    platform::ui::Surface& confirm_box() const { return *confirm_box_; }  // "Are you sure?"
    platform::ui::Label& confirm_question() const { return *confirm_question_; }
    platform::ui::Label& item(Item which) const { return *items_[static_cast<std::size_t>(which)]; }
    platform::ui::Label& player_name(int player) const { return *player_name_[at(player)]; }
    platform::ui::Label& lives_caption(int player) const { return *lives_caption_[at(player)]; }
    platform::ui::Label& lives_value(int player) const { return *lives_value_[at(player)]; }
    platform::ui::Label& cash_caption(int player) const { return *cash_caption_[at(player)]; }
    platform::ui::Label& cash_value(int player) const { return *cash_value_[at(player)]; }
    platform::ui::Label& buy(int player) const { return *buy_[at(player)]; }
    platform::ui::Label& previous_item(int player) const { return *previous_item_[at(player)]; }
    platform::ui::Label& next_item(int player) const { return *next_item_[at(player)]; }
    // The selected shop item's name and price.
    platform::ui::Label& shop_item(int player) const { return *shop_item_[at(player)]; }
    platform::ui::Label& destroyed_caption() const { return *destroyed_caption_; }
    platform::ui::Label& tanks_caption() const { return *tanks_caption_; }
    platform::ui::Label& destroyed_value() const { return *destroyed_value_; }
    platform::ui::Label& time_caption() const { return *time_caption_; }
    // The time played on the level, m:ss.
    platform::ui::Label& time_value() const { return *time_value_; }
    platform::ui::Label& freeze_caption() const { return *freeze_caption_; }
    platform::ui::Label& freeze_value() const { return *freeze_value_; }
    platform::ui::Label& fortify_caption() const { return *fortify_caption_; }
    platform::ui::Label& fortify_value() const { return *fortify_value_; }
    platform::ui::Label& level_caption() const { return *level_caption_; }
    platform::ui::Label& level_value() const { return *level_value_; }
    // The message area over the field: a title and a line under it, hidden when empty.
    platform::ui::Label& message_title() const { return *message_title_; }
    platform::ui::Label& message_line() const { return *message_line_; }
    // The results over the field after Game Over and on a won level (see show_results): a
    // frame, why the level ended, the names of the rows and each player's figures under a
    // heading, the time played and the keys that act. On a won level the frame stands on a
    // dimmed field, the backing, so that the battle shows under the letters but not through
    // them.
    bool results_shown() const;
    platform::ui::Shape& results_frame() const { return *results_.frame; }
    platform::ui::Picture& results_backing() const { return *results_.backing; }
    platform::ui::Label& results_reason() const { return *results_.reason; }
    platform::ui::Label& results_rows() const { return *results_.rows; }
    platform::ui::Label& results_heading(int player) const { return *results_.heading[at(player)]; }
    platform::ui::Label& results_figures(int player) const { return *results_.figures[at(player)]; }
    platform::ui::Label& results_time() const { return *results_.time; }
    platform::ui::Label& results_keys() const { return *results_.keys; }
    // The frame round an answer of the box; the highlighted answer's is drawn thicker.
    platform::ui::Shape& answer_frame(Item which) const {
        return *answer_frames_[static_cast<std::size_t>(which) -
                               static_cast<std::size_t>(Item::Yes)];
    }
    // The answer Enter gives while the question is up.
    Item highlighted_answer() const { return highlighted_answer_; }
    // The game is paused: the tick stands until Pause (now "Resume") or P is pressed again.
    bool paused() const { return paused_; }
    // What the field says when a level cannot be played, line by line; empty otherwise.
    const std::vector<std::string>& load_problem() const { return load_problem_; }

    // ---- replays
    // The recording of the game in play (or of the last game, once it has ended).
    const engine::ReplayRecorder& recorder() const { return recorder_; }
    // The game has a replay that can be saved: "Save replay" after Game Over, and the third
    // answer before leaving.
    bool replay_to_save() const;
    // The name the replay of this game was saved under; empty until it is.
    const std::string& replay_saved_as() const { return replay_saved_as_; }
    // There is a replay to save and the file does not hold all of it yet.
    bool replay_unsaved() const;
    // The local time a saved replay is named by; the clock of the computer unless a test
    // gives another.
    void set_local_time(std::function<std::tm()> local_time) {
        local_time_ = std::move(local_time);
    }
    // A replay is on the field.
    bool playing() const { return player_ != nullptr; }
    const engine::ReplayPlayer* replay_player() const { return player_.get(); }
    // Ticks shown for each tick of the timer: 1, 2 or 4.
    int playback_speed() const { return playback_.speed; }
    bool playback_paused() const { return playback_.paused; }
    bool playback_ended() const { return playback_.ended; }
    // The first tick after which the world shown is not the recorded one; 0 while all match.
    int playback_parted_at() const { return player_ ? player_->first_mismatch() : 0; }
    // The line over the field's top left corner saying that a replay is shown, at what speed.
    platform::ui::Label& replay_line() const { return *replay_line_; }

    // The design text colours of the six items.
    const context::ItemColours& colours() const { return colours_; }

    // ---- handlers, as the controls call them
    // Sets the battle's starting values, reads the background, the shop's upgrade table and
    // the chosen skin.
    void set_up();
    void run_tick();
    void carry_out(Item which);
    void highlight_item(Item which);
    void show_item_pressed(Item which);
    void restore_item_colour(Item which);
    // The pointer over the background: the panel items lose their hover colour, and a held
    // left button drags every screen.
    void unhighlight_items_and_drag(int button, float x, float y);
    // The pointer over the box's own ground: "Yes" and "No" lose their hover colour.
    void unhighlight_answers();
    void select_next_item(int player);
    void select_previous_item(int player);
    void buy_selected_item(int player);
    void key_pressed(int key_code);
    void pause_for_key_help();
    void play_on_after_key_help();
    void key_released(int key_code);
    void pad_button(const platform::ui::PadEvent& e);
    // A key while a replay plays: its own controls, and nothing for the players' keys.
    void playback_key(int key_code);

    // ---- engine::BattleScreen
    // The battle's captions; the form's own caption (the window title) stays reachable.
    using platform::ui::Form::set_caption;
    void set_caption(Caption which, const std::string& text) override;
    bool next_enabled() const override;
    void enable_next() override;
    void stop_timer() override;
    void cash_changed(int slot) override;
    void sound_cue(engine::SoundCue cue, int slot) override;

  private:
    using PlayerLabels = std::array<platform::ui::Label*, 2>;

    GameScreen(platform::ui::App& app, context::GameContext& ctx, context::Screens& screens,
               std::unique_ptr<platform::Random> random);
    static std::size_t at(int player) { return static_cast<std::size_t>(player); }
    // A title and its line in the message area.
    struct Note {
        std::string title;
        std::string line;
    };
    // A problem the player must hear of, shown in the message area for a few seconds once
    // play starts.
    struct Notice : Note {
        double until = 0;  // clock time it goes; 0 until play has started
    };

    void build_controls();
    void toggle_pause();
    void pause_play();
    void resume_play();
    void show_paused(bool paused);
    // The message area shows, in this order of precedence: the pause, a notice, a won level.
    // Then the results and the place of everything over the field follow.
    void show_message();
    // The field's texts in `text` with a glow of the field colour `field`.
    void colour_field_texts(platform::Colour text, platform::Colour field);

    // ---- the results and the place of the field's messages (game_screen_results.cpp)
    void build_results_panel();
    // The results' letters in `text` with a glow of the field's colour, and their backing.
    void colour_results(platform::Colour text, platform::Colour field);
    // Fills the results and shows them after Game Over (the game's figures) and on a won
    // level (the level's), unless the question is up: it takes their place.
    void show_results();
    // Stacks what is shown over the field, one under another: "Game Over" and the results
    // first after Game Over, else the message, the results and the question.
    void lay_out_messages();
    // Enter, S and Esc while the results are shown; false for a key they leave alone.
    bool results_key(int key_code);
    // No player in play drives, fires or shops with the key.
    bool key_is_free(int key_code) const;
    // The time played on the level on the panel.
    void show_time_played();
    void post_notice(std::string title, std::string line);
    // The keys of the question box; false for a key it does not use.
    bool answer_key(int key_code);
    void highlight_answer(Item which);
    // A player's shop key: false for a key that is none.
    bool shop_key(int key_code);
    int players_in_play() const;
    void show_level_name(int level, const std::string& map_file);
    void show_destroyed(const std::string& destroyed);
    void go_to_next_level();
    void restart_level();
    // Leaves the level: the intro when there is one, else straight back into play.
    void go_to_level(bool new_game, int level, const std::string& map_file);
    // The player's shop row shows the battle's selected item ...
    void show_shop_item(int player);
    // ... and Buy is on when the player can pay for it.
    void show_selected_item(int player);
    void show_buy(int player);
    // The player is in play and can pay for no item of the shop.
    bool can_pay_for_nothing(int player) const;
    // Both players' cash as a level starts, from which gains are counted.
    void start_cash_shown();
    // The cash gains not yet risen away, each drawn over the field for a frame.
    void draw_cash_gains();
    void choose_skin();
    void show_load_error(const std::string& error, int level, const std::string& map_file);
    engine::KeyTable bound_keys() const;
    // The key a pad's button stands for, for the pad's player; 0 for a button that has none.
    int pad_key(int player, platform::ui::PadButton button) const;
    // The pads' held keys are let go: the screen no longer hears their buttons.
    void let_go_of_pads();
    // The battle on the field: the replay's while one plays, else the game's.
    const engine::Battle& battle() const;
    // The panel and field of a level just started, game or replay.
    void show_level_start(int level, const std::string& map_file);
    // A panel item's caption, set smaller when it is wider than its frame; any caption but
    // the item's own centred in the frame.
    void set_item_caption(Item which, const std::string& caption);
    void leave_for_menu();
    // M: the game's sound off or back, said over the field.
    void toggle_mute();

    // ---- replays (game_screen_replay.cpp)
    void build_replay_controls();
    // The box before leaving, with the third answer when there is a replay to save.
    void ask_before_leaving();
    void offer_replay_save();
    // Saves the replay (again, when it has grown since) and says where it is.
    void save_replay_now();
    // Exit and Esc after Game Over: straight to the menu, or the question while the replay
    // is not saved.
    void leave_after_game_over();

    // ---- the high scores
    // The enemies the players destroyed on the level in play.
    int destroyed_on_level() const;
    // The game is over: its score goes to the high scores, which ask for a name when it
    // earns a place (never for a practice). The name box opens once the keys held as the game
    // ended are let go (at the latest after 3 s): a held fire key typed into it.
    void offer_high_score();
    void offer_high_score_now();
    void save_replay_and_leave();
    // Writes the recorded replay into the replays folder: the name it was given, or nullopt
    // and `error`.
    std::optional<std::string> save_recorded_replay(std::string* error);
    // Writes `replay` there, its name ending in `suffix` (" net host").
    std::optional<std::string> save_replay_file(const engine::Replay& replay,
                                                const std::string& suffix, std::string* error);
    // Saves it and keeps its name; when it cannot be saved the field says why: false.
    bool save_replay_or_say_why();
    void show_replay_note(std::string title, std::string line);
    bool start_playback(std::unique_ptr<engine::ReplayPlayer> player, std::string* error);
    void leave_playback();
    void carry_out_in_playback(Item which);
    void playback_tick();
    void play_one_tick();
    void show_playback_events(const engine::ReplayStep& step);
    void end_playback();
    void toggle_playback_pause();
    void set_playback_speed(int speed);
    void show_playback_state();
    // The message area while a replay plays; false when it shows none of its own.
    bool playback_message(std::string& title, std::string& line) const;

    // ---- net games (game_screen_net.cpp)
    struct NetPlay;
    struct NetPlayDeleter {
        void operator()(NetPlay* play) const;
    };
    void build_net_controls();
    // The match's live battle, once the other player is in; null otherwise.
    engine::Battle* net_battle();
    // Draws a net game's field anew without moving its world on; false when no net game
    // is on the field.
    bool redraw_net_field();
    void net_tick();
    void net_key_down(int key_code);
    void net_key_up(int key_code);
    void net_input(net::InputEvent::Kind kind, int value = 0);
    // A click on a player's shop row: this machine's player's only.
    void net_shop_click(int player, net::InputEvent::Kind kind);
    void carry_out_in_net(Item which);
    bool net_message(std::string& title, std::string& line) const;
    // The game's replay of confirmed frames into the replays folder, once.
    void save_net_replay();
    void leave_net_game();
    void net_failed(const std::string& why);

    std::unique_ptr<platform::Random> own_random_;
    // The battle reads the clock in whole milliseconds, as a replay keeps its readings.
    platform::MillisecondClock battle_clock_;
    BattleSounds sounds_;
    std::unique_ptr<engine::Battle> battle_;
    engine::ReplayRecorder recorder_;
    // The recorder took the game in play (it refuses a battle whose draws it cannot keep).
    bool has_replay_ = false;
    std::string replay_saved_as_;
    int replay_saved_ticks_ = 0;  // the ticks of the replay when it was saved
    std::function<std::tm()> local_time_;
    // A title and line of the message area about a replay saved or not, shown over the rest
    // until the level or the screen is left.
    Note replay_note_;
    std::string note_for_menu_;
    // Playback: the player and how it is shown.
    struct Playback {
        int speed = 1;
        bool paused = false;
        bool ended = false;
        bool level_won = false;  // what the game's Next would be
    };
    std::unique_ptr<engine::ReplayPlayer> player_;
    Playback playback_;
    std::unique_ptr<NetPlay, NetPlayDeleter> net_;
    // Services the link between ticks, so that packets are answered as they come.
    platform::ui::Timer* net_timer_ = nullptr;
    context::ItemColours colours_;
    // F1 paused the game, which goes on when the key list goes.
    bool paused_for_key_help_ = false;
    // A level is on the field; until then (and after a record could not be read) the tick
    // does nothing but stop itself.
    bool level_ready_ = false;
    bool paused_ = false;
    Item highlighted_answer_ = Item::Yes;
    Notice notice_;
    std::vector<std::string> load_problem_;
    // Cash a player took ("+$10") rising from the tank for a second of play.
    struct CashGain {
        int player = 0;
        int amount = 0;
        bool placed = false;  // drawn once: where and when it started are known
        float x = 0, y = 0;   // where the tank was then
        double since = 0;     // the level's time played then
    };
    std::vector<CashGain> cash_gains_;
    // The game's score as its levels end: left with Next, or lost.
    context::GameScore score_;
    bool high_score_due_ = false;  // offered once the keys held are let go
    std::vector<int> keys_held_;   // the keyboard's and pads' keys down on this screen
    platform::ui::Timer* let_go_timer_ = nullptr;
    bool gains_drawn_ = false;  // the last frame drew some
    std::array<int, 2> shown_cash_{};
    // A player's buy key is down: held, it buys once.
    std::array<bool, 2> buy_key_down_{};
    // The key each pad's button was pressed as, while it is held (0 when it is not).
    std::array<std::array<int, platform::ui::PadButtonCount>, platform::ui::MaxPads> pad_keys_{};

    platform::ui::Timer* tick_timer_ = nullptr;
    platform::ui::Surface* field_ = nullptr;
    platform::ui::Surface* confirm_box_ = nullptr;
    platform::ui::Label* confirm_question_ = nullptr;
    std::array<platform::ui::Label*, ItemCount> items_{};
    PlayerLabels player_name_{};
    PlayerLabels lives_caption_{};
    PlayerLabels lives_value_{};
    PlayerLabels cash_caption_{};
    PlayerLabels cash_value_{};
    PlayerLabels buy_{};
    PlayerLabels previous_item_{};
    PlayerLabels next_item_{};
    PlayerLabels shop_item_{};
    platform::ui::Label* destroyed_caption_ = nullptr;
    platform::ui::Label* tanks_caption_ = nullptr;
    platform::ui::Label* destroyed_value_ = nullptr;
    platform::ui::Label* time_caption_ = nullptr;
    platform::ui::Label* time_value_ = nullptr;
    platform::ui::Label* freeze_caption_ = nullptr;
    platform::ui::Label* freeze_value_ = nullptr;
    platform::ui::Label* fortify_caption_ = nullptr;
    platform::ui::Label* fortify_value_ = nullptr;
    platform::ui::Label* level_caption_ = nullptr;
    platform::ui::Label* level_value_ = nullptr;
    platform::ui::Label* message_title_ = nullptr;
    platform::ui::Label* message_line_ = nullptr;
    std::array<platform::ui::Shape*, 3> answer_frames_{};
    struct ResultsPanel {
        platform::ui::Picture* backing = nullptr;
        platform::ui::Shape* frame = nullptr;
        platform::ui::Label* reason = nullptr;
        platform::ui::Label* rows = nullptr;
        PlayerLabels heading{};
        PlayerLabels figures{};
        platform::ui::Label* time = nullptr;
        platform::ui::Label* keys = nullptr;
    };
    ResultsPanel results_;
    int game_over_ink_ = 0;  // pixels from the top of "Game Over" to the foot of its letters
    platform::ui::Label* replay_line_ = nullptr;
};

}  // namespace game
