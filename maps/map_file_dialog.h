#pragma once
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "context/screen.h"
#include "context/screens.h"
#include "engine/replay.h"
#include "platform/ui/app.h"
#include "platform/ui/form.h"
#include "platform/ui/geometry.h"

namespace maps {

// The dialog's clickable items, by their fixed numbers; Yes and No answer the question
// before a map is replaced.
enum class DialogItem { Up = 0, Down = 1, Cancel = 2, Ok = 3, Yes = 4, No = 5 };
inline constexpr int DialogItemCount = 6;

// What an item of the dialog is.
enum class DialogItemKind {
    Arrow,   // scrolls the list, on the scroll column; a quick second click scrolls again
    Button,  // Cancel and OK, each on a rounded frame of its own
    Answer,  // Yes and No, inside the question before a map is replaced
};

// One row of the dialog's table: the control's name and caption, where it stands (an answer
// inside the question), the rounded frame it stands on, and whether Tab stops on it. Each
// caption is centred on what it stands on: a label is as wide as puts its centre on its
// frame's (the free face draws "Cancel" wider than the frame's left part), an arrow on the
// scroll column.
struct DialogItemRow {
    DialogItem item;
    const char* name;
    const char* caption;
    platform::ui::TwipRect rect;
    DialogItemKind kind;
    platform::ui::TwipRect frame;  // none (all 0) for the arrows and the answers
    bool in_tab_order;
};

// The dialog's items, in the order of their numbers: the one table the dialog is made from.
inline constexpr DialogItemRow DialogItems[DialogItemCount] = {
    {DialogItem::Up,
     "up",
     "p",
     platform::ui::tw(3285, 1320, 255, 375),
     DialogItemKind::Arrow,
     {},
     false},
    {DialogItem::Down,
     "down",
     "q",
     platform::ui::tw(3285, 4110, 255, 255),
     DialogItemKind::Arrow,
     {},
     false},
    {DialogItem::Cancel, "cancel", "Cancel", platform::ui::tw(240, 4620, 1215, 495),
     DialogItemKind::Button, platform::ui::tw(120, 4620, 1455, 495), true},
    {DialogItem::Ok, "ok", "OK", platform::ui::tw(2080, 4620, 654, 495), DialogItemKind::Button,
     platform::ui::tw(1680, 4620, 1455, 495), true},
    {DialogItem::Yes,
     "yes",
     "Yes",
     platform::ui::px(22, 54, 60, 30),
     DialogItemKind::Answer,
     {},
     false},
    {DialogItem::No,
     "no",
     "No",
     platform::ui::px(101, 54, 60, 30),
     DialogItemKind::Answer,
     {},
     false},
};

// The ring Tab lights the dialog's parts in, Shift+Tab the other way: the name (nothing lit),
// then the rows Tab stops on, in the table's order (OK only when it can be taken). Enter takes
// what is lit, else the name; Esc cancels. In the question Enter says Yes and Esc No.
std::vector<std::optional<DialogItem>> dialog_tab_order();

// The map file dialog: lists the maps folder, lets the user pick or type a name, and
// returns a full path (or nothing after Cancel). Saving over a map that is there asks first;
// a name is saved without the blanks at its ends. When OK is off for a name typed, a note
// under the name box says why. It never reads or writes a map itself. It is driven by the
// mouse or the keyboard alone (Up and Down pick names, Tab lights Cancel and OK, Enter takes,
// Esc cancels).
//
// Titled "Replays", the same dialog lists the replays folder to open a replay: it opens on
// the first one, each row a replay's name (cut with an ellipsis where it is too long), with
// what it holds beside it when there is room, and the picked one's players, level and length
// on a line over its name. Replays are picked, not typed: the name stands in the name box's
// place. A replay that cannot be read is not taken: the note under its name says why.
class MapFileDialog : public context::Screen, public context::MapFileDialogPort {
  public:
    MapFileDialog(platform::ui::App& app, context::GameContext& ctx, context::Screens& screens);
    ~MapFileDialog() override;

    // ---- context::MapFileDialogPort
    platform::ui::Form& form() override { return *this; }
    // Titles the dialog for `mode`, shows it modally and hands the chosen path to `done`
    // when it hides.
    void choose(context::MapDialogMode mode,
                std::function<void(const std::string& path)> done) override;

    // ---- the controls of the dialog
    // "Save Map", "Open Map" or "Replays".
    platform::ui::Label& title() const { return *title_; }
    platform::ui::TextBox& name_box() const { return *name_box_; }
    // The list, one name per row.
    platform::ui::Surface& list() const { return *list_; }
    // The scroll thumb.
    platform::ui::Picture& thumb() const { return *thumb_; }
    platform::ui::Label& item(DialogItem i) const { return *items_[context::slot(i)]; }
    // "Replace 'name'?" with Yes and No, over the list while it asks.
    platform::ui::Surface& question() const { return *question_; }
    platform::ui::Label& question_text() const { return *question_text_; }
    // Cancel or OK while the keyboard has lit it; nothing while it is on the name.
    std::optional<DialogItem> highlighted() const { return highlighted_; }

    // Asked for a name to save to (any name a file can have), rather than a map to open.
    bool saving() const { return saving_; }
    // Listing the replays folder rather than the maps.
    bool listing_replays() const { return replays_; }
    // Over the name box while replays are listed: what the named replay holds, or that it
    // cannot be watched (the note under it says why).
    platform::ui::Label& summary() const { return *summary_; }
    // In the name box's place while replays are listed: the picked replay's name, cut on the
    // right with an ellipsis when it is too long for the box, and that text.
    platform::ui::Picture& picked_name() const { return *picked_name_; }
    const std::string& picked_name_text() const { return picked_name_text_; }
    // Under the name box, over the top of the list: why OK is off for the name typed, or why
    // the picked replay cannot be watched, broken into lines; hidden when there is nothing to
    // say, and by a click on it until the reason changes.
    platform::ui::Label& reason() const { return *reason_; }
    platform::ui::Shape& reason_frame() const { return *reason_frame_; }
    // What a replay's row shows beside its name when there is room, and the summary line,
    // for a replay of that summary.
    static std::string row_note(const engine::ReplaySummary& s);
    static std::string summary_line(const engine::ReplaySummary& s);
    // The chosen map file's full path; empty after Cancel.
    const std::string& chosen_path() const { return chosen_path_; }

    // The folder listed (no trailing slash) and the names listed there when last read.
    const std::string& maps_folder() const { return folder_; }
    const std::vector<std::string>& names() const { return names_; }
    int name_count() const { return name_count_; }
    int visible_rows() const { return visible_rows_; }
    int top_line() const { return top_line_; }
    // The selection as a row offset from the top line; -1 when nothing is selected.
    int selected_row() const { return selected_row_; }
    int greatest_top_line() const { return greatest_top_line_; }
    float scroll_step() const { return scroll_step_; }
    const context::ItemColours& colours() const { return colours_; }

  private:
    void activate();
    void on_item_click(DialogItem i);
    void on_item_press(DialogItem i);
    void on_item_hover(DialogItem i, int buttons);
    void on_item_release(DialogItem i);
    void on_list_press(float y);
    void on_name_change();
    // The name a map is saved or opened under: saved without the blanks at its ends, opened
    // as it stands (a listed name is opened as it is listed).
    std::string name_to_take() const;
    void show_reason(const std::string& text);
    // Puts the reason where it hides nothing picked.
    void place_reason();
    void show_picked_name();
    void on_thumb_press(float y);
    void on_thumb_drag(int buttons, float y);
    void on_thumb_release();
    void on_background_move(int buttons, float x, float y);
    void on_key(int key_code, int shift);
    void take_name();
    void ask_to_replace(const std::string& path);
    void answer(bool replace);
    // Picks the name `step` rows from the one picked (the first or the last when none is),
    // scrolling the list to show it.
    void pick_by_key(int step);
    void highlight(std::optional<DialogItem> i);

    void read_folder();
    void redraw_list();
    // The path of the name in the box: the listed file of that name when there is one (the
    // folder is listed whatever the letter case of ".map"), else the name plus ".map"
    // (".replay" for a replay).
    std::string path_for(const std::string& name) const;
    // A listed file's name as the list shows it: without its ending.
    std::string name_of(const std::string& file) const;
    // What a replay file's row shows beside its name.
    std::string note_of(const std::string& file);
    // What the replay file at `path` holds, or why it cannot be read: the row's note, the
    // line over the name box and OK all go by it. Each file is read once each time the
    // dialog opens.
    struct ReplayLook {
        std::optional<engine::ReplaySummary> summary;
        std::string error;  // read_replay's reason, when there is no summary
    };
    const ReplayLook& look_at(const std::string& path);

    platform::ui::Label* title_ = nullptr;
    platform::ui::TextBox* name_box_ = nullptr;
    platform::ui::Surface* list_ = nullptr;
    platform::ui::Picture* thumb_ = nullptr;
    std::array<platform::ui::Label*, DialogItemCount> items_{};
    platform::ui::Surface* question_ = nullptr;
    platform::ui::Label* question_text_ = nullptr;
    platform::ui::Label* summary_ = nullptr;
    platform::ui::Picture* picked_name_ = nullptr;
    std::string picked_name_text_;
    platform::ui::Shape* reason_frame_ = nullptr;
    platform::ui::Label* reason_ = nullptr;
    // The reason given, and the one a click took away (it comes back when the reason
    // changes).
    std::string reason_text_;
    std::string reason_dismissed_;

    bool saving_ = true;
    bool replays_ = false;
    std::string ending_ = ".map";
    // The name box's text for the maps, kept while replays are listed.
    std::string map_name_;
    std::map<std::string, ReplayLook> looks_;
    std::string chosen_path_;
    std::string folder_;
    std::vector<std::string> names_;
    // The listed names that are the game's own maps, not the player's.
    std::vector<std::string> shipped_only_;
    int name_count_ = 0;
    int visible_rows_ = 1;
    int top_line_ = 0;
    int selected_row_ = -1;
    int greatest_top_line_ = 0;
    float scroll_step_ = 10000;
    float thumb_press_y_ = 0;
    // The last press on the list picked a name, so a double click there takes it.
    bool picked_by_press_ = false;
    std::optional<DialogItem> highlighted_;
    // The line of the name picked from the list by a press or a key; -1 for none.
    int picked_line_ = -1;
    // The path the question asks about.
    std::string replace_path_;
    context::ItemColours colours_;
};

}  // namespace maps
