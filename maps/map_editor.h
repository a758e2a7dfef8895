#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "context/message_box.h"
#include "context/screen.h"
#include "context/screens.h"
#include "engine/level_record.h"
#include "platform/ui/app.h"
#include "platform/ui/form.h"

namespace maps {

// The editor's tools, by the number of their palette box. The first five paint their own
// cell code; the others move the base and the markers.
enum class Tool : std::int16_t {
    Empty = 0,
    Cover = 1,
    Water = 2,
    Armour = 3,
    Brick = 4,
    Base = 5,
    Player1Start = 6,
    Player2Start = 7,
    Spawn1 = 8,
    Spawn2 = 9,
    Spawn3 = 10,
};
inline constexpr int ToolCount = 11;

// What a tool paints, as the caption under the palette says it: "Eraser", "Brick wall", ...
const char* tool_name(Tool t);

// The editor's buttons, by their fixed numbers.
enum class EditorButton { Save = 0, Exit = 1, New = 2, Load = 3 };
inline constexpr int EditorButtonCount = 4;

// The map editor: draws one level record with the mouse and keeps it as a map file through
// the map file dialog.
class MapEditor : public context::Screen, public context::MapEditorPort {
  public:
    MapEditor(platform::ui::App& app, context::GameContext& ctx, context::Screens& screens);
    ~MapEditor() override;

    // ---- context::MapEditorPort
    platform::ui::Form& form() override { return *this; }
    // Starts a new map and redraws it.
    void start_new_map() override;

    // ---- the controls of the screen
    // The map, one unit a cell.
    platform::ui::Surface& map() const { return *map_; }
    // The palette: box k selects tool k; the frame round the box of the selected tool.
    platform::ui::Picture& palette_box(Tool t) const { return *palette_[context::slot(t)]; }
    platform::ui::Shape& tool_frame(Tool t) const { return *tool_frames_[context::slot(t)]; }
    platform::ui::Label& button(EditorButton b) const { return *buttons_[context::slot(b)]; }
    // Says why a map could not be saved or opened; hidden otherwise.
    platform::ui::Label& message() const { return message_->label(); }
    // Under the palette: what the box under the pointer paints, else the tool in use.
    platform::ui::Label& tool_caption() const { return *tool_caption_; }

    // The map being edited, and the selected tool.
    const engine::LevelRecord& record() const { return record_; }
    Tool tool() const { return tool_; }
    platform::Colour map_back_colour() const { return map_back_; }
    platform::Colour normal_colour() const { return normal_colour_; }

    // A press on the map and a move over it, at a position in cells (outside the field
    // while the mouse is held and leaves it).
    void on_map_press(int buttons, float x, float y);
    void on_map_move(int buttons, float x, float y);

  private:
    void set_up();
    void activate();
    void on_button_click(EditorButton b);
    void on_button_press(EditorButton b);
    void on_button_hover(EditorButton b);
    void pick_tool(Tool t);
    void show_tool_name(Tool t);
    void on_background_move(int buttons, float x, float y);

    void redraw_map();
    void redraw_cell(int x, int y);
    // The cell from the grid, then the picture of every marker standing on it.
    void redraw_cell_with_markers(int x, int y);
    void paint(float x, float y);
    void save_map();
    void open_map();
    void show_error(const std::string& text);
    void hide_error();
    void fill_palette();
    const platform::Image& tile(int i) const;
    // Markers in record order: base, player 1 start, player 2 start, spawn points 1 to 3.
    engine::CellPos& marker(int m);
    // The marker (0 to 5) standing on a cell, other than `except`; -1 for none.
    int marker_at(int x, int y, int except = -1);

    platform::ui::Surface* map_ = nullptr;
    std::array<platform::ui::Picture*, ToolCount> palette_{};
    std::array<platform::ui::Shape*, ToolCount> tool_frames_{};
    std::array<platform::ui::Label*, EditorButtonCount> buttons_{};
    std::unique_ptr<context::MessageBox> message_;
    platform::ui::Label* tool_caption_ = nullptr;

    engine::LevelRecord record_;
    Tool tool_ = Tool::Empty;
    platform::Colour map_back_ = 0;
    platform::Colour normal_colour_ = 0;
    context::ItemColours colours_;
    // Where the pointer last moved over the map, for a double click there.
    float last_x_ = -1, last_y_ = -1;
    // The button held on the map went down to take the message away: it paints nothing
    // until it is let go.
    bool dismissing_press_ = false;
};

}  // namespace maps
