#pragma once
#include <functional>
#include <string>
#include <vector>

#include "context/game_context.h"
#include "context/high_scores.h"
#include "engine/battle.h"
#include "platform/ui/form.h"

namespace context {

// What the other screens use of the game screen. The values start-up, the menu and the
// options screen hand to the game (sound, highest level, players, enemy slots, quota,
// difficulty) are the battle's own.
class GameScreenPort {
  public:
    virtual ~GameScreenPort() = default;
    virtual platform::ui::Form& form() = 0;
    virtual engine::Battle& battle() = 0;
    // Prepares level `level` of the level set, or the map file `map_file` when it is not
    // empty, as a new game or carrying the players over. False when the record cannot be
    // read: the field then says why.
    virtual bool load_level(bool new_game, int level, const std::string& map_file) = 0;
    // Loads a skin bitmap into the field's pictures and the shared tiles; false (the old
    // pictures kept) when it cannot be read.
    virtual bool load_skin(const std::string& path) = 0;
    // The game tick and the field, which the level intro starts and focuses.
    virtual platform::ui::Timer& tick_timer() = 0;
    virtual platform::ui::Control& field() = 0;
    // Shows the replay file at `path` from its start; the main menu shows again when it is
    // left. False, with `error` saying why and nothing changed, when the file cannot be read
    // or played.
    virtual bool play_replay(const std::string& path, std::string* error) = 0;
    // What the game screen has to tell the player once back on the menu (where a replay was
    // saved as the game was left), said once; empty when nothing.
    virtual std::string take_note_for_menu() = 0;
};

// What the menu uses of the map editor.
class MapEditorPort {
  public:
    virtual ~MapEditorPort() = default;
    virtual platform::ui::Form& form() = 0;
    // Starts a new map and redraws it.
    virtual void start_new_map() = 0;
};

// Open and Save list the maps folder; OpenReplay lists the replays folder instead.
enum class MapDialogMode { Open, Save, OpenReplay };

// What the menu and the editor use of the map file dialog.
class MapFileDialogPort {
  public:
    virtual ~MapFileDialogPort() = default;
    virtual platform::ui::Form& form() = 0;
    // Shows the dialog modally, titled for `mode`; when it hides, `done` gets the chosen
    // file's full path, or an empty string after Cancel.
    virtual void choose(MapDialogMode mode, std::function<void(const std::string& path)> done) = 0;
};

// What the game screen and the menu use of the level intro.
class LevelIntroPort {
  public:
    virtual ~LevelIntroPort() = default;
    virtual platform::ui::Form& form() = 0;
    // Shows the level number and starts the intro's timer, which then starts the game.
    virtual void show_level(int level) = 0;
};

// A dialog shown modally over the screen that opens it, made afresh each time it opens and
// gone once it has closed, as the About box is (see FreshDialog in context/screen.h).
class DialogPort {
  public:
    virtual ~DialogPort() = default;
    // Shows the dialog; `closed` runs once it has gone. Does nothing while it is shown.
    virtual void open(std::function<void()> closed) = 0;
    // The dialog while it is shown; nullptr otherwise.
    virtual platform::ui::Form* shown() const = 0;
};

// The dialog that asks a player's name for the high scores, by keyboard or pad.
class NameEntryPort {
  public:
    virtual ~NameEntryPort() = default;
    // Shows the dialog under `heading` ("A high score: ..."), its box holding `name` to start
    // with; once it has gone `done` gets the name entered, cleaned as a table keeps it and
    // never empty. Does nothing while it is shown.
    virtual void ask(const std::string& heading, const std::string& name,
                     std::function<void(const std::string& name)> done) = 0;
    virtual platform::ui::Form* shown() const = 0;
};

// What the game screen and the menu use of the high scores.
class HighScoresPort {
  public:
    virtual ~HighScoresPort() = default;
    // The one call after Game Over. When `game` earns a place in its difficulty's table, the
    // name entry asks for the player's name, the score is entered and saved, and the table is
    // shown with the new line lit; a save that fails is said on the table and in the terminal.
    // `done` runs once the last dialog has gone, or at once when the game earns no place (a
    // practice game, a game ended on a map of one's own, too few points).
    virtual void after_game(const GameScore& game, std::function<void()> done) = 0;
    // Shows the tables, `difficulty`'s first; `closed` runs once they have gone.
    virtual void show_tables(int difficulty, std::function<void()> closed) = 0;
    // The table dialog while it is shown; nullptr otherwise.
    virtual platform::ui::Form* shown() const = 0;
};

template <class D>
class FreshDialog;

// The one table through which a screen reaches another. Start-up owns it, fills it as it
// makes the screens and hands it by reference to each; an empty entry is a screen this run
// (or test) does not have.
struct Screens {
    GameScreenPort* game = nullptr;
    MapEditorPort* editor = nullptr;
    MapFileDialogPort* map_dialog = nullptr;
    LevelIntroPort* level_intro = nullptr;
    platform::ui::Form* menu = nullptr;
    platform::ui::Form* options = nullptr;
    HighScoresPort* high_scores = nullptr;
    NameEntryPort* name_entry = nullptr;
    // The other screens, which others only show, and the openers of the other dialogs, as
    // start-up made them (frontend::add_screen, add_dialog): each is found by its type.
    std::vector<platform::ui::Form*> more_screens;
    std::vector<DialogPort*> dialogs;

    // The screen of type S start-up made, or nullptr.
    template <class S>
    S* find_screen() const {
        for (platform::ui::Form* f : more_screens)
            if (auto* s = dynamic_cast<S*>(f)) return s;
        return nullptr;
    }
    // The opener of the dialog of type D (a FreshDialog<D>), or nullptr.
    template <class D>
    FreshDialog<D>* find_dialog() const {
        for (DialogPort* d : dialogs)
            if (auto* f = dynamic_cast<FreshDialog<D>*>(d)) return f;
        return nullptr;
    }

    // The full-size screens that are there, in the order they move together: game screen,
    // editor, menu, intro, options, then the others as they were made.
    std::vector<platform::ui::Form*> full_size() const;
    // Moves every full-size screen, visible or not, to `to`.
    void move_all(const ScreenPosition& to) const;
    // Unloads every screen there is, as the game ends: the game screen, editor, intro, map
    // dialog, options and the others, the menu last.
    void unload_all() const;
    // Shows the main menu, when there is one.
    void show_menu() const;
};

}  // namespace context
