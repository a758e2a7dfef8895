#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "context/screen.h"
#include "context/screens.h"
#include "engine/level_record.h"
#include "platform/ui/app.h"
#include "platform/ui/form.h"

namespace maps {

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
    platform::ui::Picture* Image1 = nullptr;        // background, drag area
    platform::ui::Surface* Pic1 = nullptr;          // the map, one unit a cell
    std::array<platform::ui::Picture*, 11> Pic{};   // the palette: box k selects tool k
    std::array<platform::ui::Shape*, 11> Shape1{};  // the selection frame of each box
    // "Save", "Exit", "New", "Load".
    std::array<platform::ui::Label*, 4> Lab{};
    // Says why a map could not be saved or opened; hidden otherwise.
    platform::ui::Label* LabMsg = nullptr;
    platform::ui::Shape* ShapeMsg = nullptr;  // its frame

    // The map being edited, and the selected tool (0 to 10).
    const engine::LevelRecord& Map() const { return map_; }
    int Tool() const { return tool_; }
    platform::Colour MapBackColour() const { return map_back_; }
    platform::Colour NormalColour() const { return normal_colour_; }

    // ---- handlers, as the controls call them
    void Form_Load();
    void Form_Activate();
    void Lab_Click(int index);
    void Lab_MouseDown(int index);
    void Lab_MouseMove(int index);
    void Pic_Click(int index);
    void Pic1_MouseDown(int button, int shift, float x, float y);
    void Pic1_MouseMove(int button, int shift, float x, float y);
    void Image1_MouseDown(float x, float y);
    void Image1_MouseMove(int button, float x, float y);

  private:
    void RedrawMap();
    void RedrawCell(int x, int y);
    // The cell from the grid, then the picture of every marker standing on it.
    void RedrawCellWithMarkers(int x, int y);
    void Paint(float x, float y);
    void SaveMap();
    void OpenMap();
    void ShowError(const std::string& text);
    void HideError();
    void FillPalette();
    const platform::Image& Tile(int i) const;
    // Markers in record order: base, player 1 start, player 2 start, spawn points 1 to 3.
    engine::CellPos& Marker(int m);
    // The marker (0 to 5) standing on a cell, other than `except`; -1 for none.
    int MarkerAt(int x, int y, int except = -1);

    engine::LevelRecord map_;
    std::int16_t tool_ = 0;
    platform::Colour map_back_ = 0;
    platform::Colour normal_colour_ = 0;
    context::ItemColours colours_;
    // Where the pointer last moved over the map, for a double click there.
    float last_x_ = -1, last_y_ = -1;
};

}  // namespace maps
