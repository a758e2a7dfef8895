#include <gtest/gtest.h>

#include <string>

#include "tests/maps/maps_fixture.h"

namespace {

using engine::LevelRecord;
using mapstest::Grey;
using mapstest::TileColour;
using platform::ui::LeftButton;
using platform::ui::RightButton;

class MapEditorTest : public mapstest::MapScreens {
  protected:
    void SetUp() override {
        MapScreens::SetUp();
        MakeEditor();
    }
    // Record offset of cell (x, y).
    static std::size_t At(int x, int y) {
        return static_cast<std::size_t>(engine::Grid::offset(x, y));
    }
    platform::Bytes Saved(const std::string& name) const {
        return bytes_of("maps/" + name + ".map");
    }
    // The message on the editor holds `text`, wherever its lines were broken.
    bool MessageHas(const std::string& text) const {
        auto squeeze = [](std::string s) {
            std::erase_if(s, [](char c) { return c == ' ' || c == '\n'; });
            return s;
        };
        return squeeze(editor->LabMsg->caption()).find(squeeze(text)) != std::string::npos;
    }
};

TEST_F(MapEditorTest, StartsWithTheNewMapAndToolZero) {
    EXPECT_EQ(editor->Map(), LevelRecord::new_map());
    EXPECT_EQ(editor->Tool(), 0);
    EXPECT_EQ(editor->MapBackColour(), Grey);
    EXPECT_EQ(editor->NormalColour(), platform::rgb(128, 128, 255));
    for (int k = 0; k < 11; ++k)
        EXPECT_EQ(editor->Shape1[static_cast<std::size_t>(k)]->visible(), k == 0) << k;
    EXPECT_EQ(editor->Pic1->canvas().width_px(), 700);
    EXPECT_EQ(editor->Pic1->canvas().height_px(), 588);
    // Cells, the base through its code and the five marker pictures.
    EXPECT_EQ(CellColour(3, 3), Grey);
    EXPECT_EQ(CellColour(12, 20), TileColour(7));
    EXPECT_EQ(CellColour(10, 20), TileColour(10));
    EXPECT_EQ(CellColour(14, 20), TileColour(11));
    EXPECT_EQ(CellColour(0, 0), TileColour(12));
    EXPECT_EQ(CellColour(12, 0), TileColour(13));
    EXPECT_EQ(CellColour(24, 0), TileColour(14));
    // An empty cell is grey to its last pixel.
    EXPECT_EQ(editor->Pic1->canvas().visible().pixel(3 * 28 + 27, 3 * 28 + 27), Grey);
}

TEST_F(MapEditorTest, PaletteBoxesShowTheirToolsTiles) {
    const int tile[11] = {-1, 0, 1, 2, 3, 7, 10, 11, 12, 13, 14};
    const platform::Image frame = editor->render();
    for (int k = 0; k < 11; ++k) {
        const auto r = editor->Pic[static_cast<std::size_t>(k)]->form_rect();
        const platform::Colour c = frame.pixel(r.x + r.w / 2, r.y + r.h / 2);
        EXPECT_EQ(c, tile[k] < 0 ? Grey : TileColour(tile[k])) << "box " << k;
    }
}

TEST_F(MapEditorTest, PickingAToolMovesTheFrame) {
    PickTool(7);
    EXPECT_EQ(editor->Tool(), 7);
    for (int k = 0; k < 11; ++k)
        EXPECT_EQ(editor->Shape1[static_cast<std::size_t>(k)]->visible(), k == 7) << k;
    PickTool(0);
    EXPECT_EQ(editor->Tool(), 0);
    EXPECT_TRUE(editor->Shape1[0]->visible());
    EXPECT_FALSE(editor->Shape1[7]->visible());
}

TEST_F(MapEditorTest, AClickPaintsTheCellUnderThePointer) {
    PickTool(3);
    ClickCell(6, 9);
    EXPECT_EQ(editor->Map().grid(6, 9), engine::Armoured);
    EXPECT_EQ(CellColour(6, 9), TileColour(2));
    PickTool(0);
    ClickCell(6, 9);
    EXPECT_EQ(editor->Map().grid(6, 9), engine::Empty);
    EXPECT_EQ(CellColour(6, 9), Grey);
    // The last column and the last row are still the field.
    PickTool(4);
    ClickCell(24, 20);
    EXPECT_EQ(editor->Map().grid(24, 20), engine::Brick);
}

// Points outside the visible field, as the surface reports them while the mouse is held or
// on its frame, change nothing.
TEST_F(MapEditorTest, PointsOffTheFieldChangeNothing) {
    PickTool(4);
    const platform::Image before = editor->Pic1->canvas().visible();
    const struct {
        float x, y;
    } points[] = {{25.0f, 3.5f},  {25.9f, 0.5f}, {3.5f, 21.0f},  {3.5f, 22.5f},
                  {-0.01f, 4.0f}, {4.0f, -0.5f}, {25.0f, 21.0f}, {-3.0f, -3.0f}};
    for (const auto& p : points) {
        editor->Pic1_MouseDown(LeftButton, 0, p.x, p.y);
        editor->Pic1_MouseMove(LeftButton, 0, p.x, p.y);
    }
    EXPECT_EQ(editor->Map(), LevelRecord::new_map());
    EXPECT_EQ(editor->Pic1->canvas().visible(), before);
    // Just inside is the field.
    editor->Pic1_MouseDown(LeftButton, 0, 24.99f, 20.99f);
    EXPECT_EQ(editor->Map().grid(24, 20), engine::Brick);

    // The frame pixel right of the last column reads as x = 25.
    const auto pr = editor->Pic1->form_rect();
    app->mouse_down(pr.x + pr.w - 1, pr.y + 100, LeftButton);
    app->mouse_up(pr.x + pr.w - 1, pr.y + 100, LeftButton);
    auto expected = LevelRecord::new_map();
    expected.grid(24, 20) = engine::Brick;
    EXPECT_EQ(editor->Map(), expected);
}

TEST_F(MapEditorTest, PaintingToolsLeaveTheMarkersAlone) {
    const auto fresh = LevelRecord::new_map();
    const engine::CellPos marks[6] = {fresh.base,     fresh.start[0], fresh.start[1],
                                      fresh.spawn[0], fresh.spawn[1], fresh.spawn[2]};
    const platform::Image before = editor->Pic1->canvas().visible();
    for (int tool = 0; tool <= 4; ++tool) {
        PickTool(tool);
        for (const auto& m : marks) ClickCell(m.x, m.y);
    }
    EXPECT_EQ(editor->Map(), fresh);
    EXPECT_EQ(editor->Pic1->canvas().visible(), before);
    // Next to a marker is an ordinary cell.
    PickTool(3);
    ClickCell(11, 20);
    EXPECT_EQ(editor->Map().grid(11, 20), engine::Armoured);
    EXPECT_EQ(CellColour(11, 20), TileColour(2));
}

TEST_F(MapEditorTest, MovingTheBaseMovesItsCodeAndItsCoordinates) {
    PickTool(5);
    ClickCell(3, 4);
    EXPECT_EQ(editor->Map().grid(12, 20), engine::Empty);
    EXPECT_EQ(CellColour(12, 20), Grey);
    EXPECT_EQ(editor->Map().grid(3, 4), engine::Base);
    EXPECT_EQ(CellColour(3, 4), TileColour(7));
    SaveAs("moved");
    const auto b = Saved("moved");
    ASSERT_EQ(b.size(), 633u);
    EXPECT_EQ(b[621], 3);
    EXPECT_EQ(b[622], 4);
    EXPECT_EQ(b[At(3, 4)], engine::Base);
    EXPECT_EQ(b[At(12, 20)], engine::Empty);
    // The old base cell is an ordinary cell again.
    PickTool(4);
    ClickCell(12, 20);
    EXPECT_EQ(editor->Map().grid(12, 20), engine::Brick);
}

TEST_F(MapEditorTest, AMarkerMovedOntoArmourClearsIt) {
    PickTool(3);
    ClickCell(5, 5);
    PickTool(9);  // spawn point 2
    ClickCell(5, 5);
    EXPECT_EQ(editor->Map().grid(5, 5), engine::Empty);
    EXPECT_EQ(CellColour(5, 5), TileColour(13));
    EXPECT_EQ(CellColour(12, 0), Grey);
    SaveAs("spawn");
    const auto b = Saved("spawn");
    ASSERT_EQ(b.size(), 633u);
    EXPECT_EQ(b[At(5, 5)], 0);
    EXPECT_EQ(b[629], 5);
    EXPECT_EQ(b[630], 5);
}

// Each marker tool moves its own marker and shows its picture there.
TEST_F(MapEditorTest, EachMarkerToolMovesItsMarker) {
    for (int tool = 6; tool <= 10; ++tool) {
        PickTool(tool);
        ClickCell(tool, 8);
        EXPECT_EQ(CellColour(tool, 8), TileColour(tool + 4)) << tool;
    }
    const auto& m = editor->Map();
    EXPECT_EQ(m.start[0], (engine::CellPos{6, 8}));
    EXPECT_EQ(m.start[1], (engine::CellPos{7, 8}));
    EXPECT_EQ(m.spawn[0], (engine::CellPos{8, 8}));
    EXPECT_EQ(m.spawn[1], (engine::CellPos{9, 8}));
    EXPECT_EQ(m.spawn[2], (engine::CellPos{10, 8}));
    for (auto c : {std::pair{10, 20}, {14, 20}, {0, 0}, {12, 0}, {24, 0}})
        EXPECT_EQ(CellColour(c.first, c.second), Grey);
}

TEST_F(MapEditorTest, AMarkerIsNotPutOnAnotherMarker) {
    PickTool(6);
    ClickCell(12, 20);  // onto the base
    ClickCell(14, 20);  // onto player 2
    PickTool(5);
    ClickCell(0, 0);  // the base onto spawn point 1
    EXPECT_EQ(editor->Map(), LevelRecord::new_map());
    EXPECT_EQ(CellColour(12, 20), TileColour(7));
    EXPECT_EQ(CellColour(10, 20), TileColour(10));
}

TEST_F(MapEditorTest, ALeftDragPaintsAStrokeAndARightDragOneCell) {
    PickTool(4);
    int x = 0, y = 0;
    CellPoint(1, 2, x, y);
    app->mouse_down(x, y, LeftButton);
    for (int k = 1; k <= 6; ++k) app->mouse_move(x + 28 * k, y);
    app->mouse_move(x + 28 * 6, y + 28);
    app->mouse_up(x + 28 * 6, y + 28, LeftButton);
    for (int cx = 1; cx <= 7; ++cx) EXPECT_EQ(editor->Map().grid(cx, 2), engine::Brick) << cx;
    EXPECT_EQ(editor->Map().grid(7, 3), engine::Brick);
    EXPECT_EQ(editor->Map().grid(8, 2), engine::Empty);

    CellPoint(1, 6, x, y);
    app->mouse_down(x, y, RightButton);
    for (int k = 1; k <= 6; ++k) app->mouse_move(x + 28 * k, y);
    app->mouse_up(x + 28 * 6, y, RightButton);
    EXPECT_EQ(editor->Map().grid(1, 6), engine::Brick);
    for (int cx = 2; cx <= 7; ++cx) EXPECT_EQ(editor->Map().grid(cx, 6), engine::Empty) << cx;

    // Moving without a button paints nothing; dragging out past the edge stops at it.
    CellPoint(1, 10, x, y);
    app->mouse_move(x, y);
    app->mouse_move(x + 28, y);
    EXPECT_EQ(editor->Map().grid(1, 10), engine::Empty);
    CellPoint(23, 10, x, y);
    app->mouse_down(x, y, LeftButton);
    app->mouse_move(x + 28, y);
    app->mouse_move(x + 56, y);
    app->mouse_move(x + 90, y);
    app->mouse_up(x + 90, y, LeftButton);
    EXPECT_EQ(editor->Map().grid(24, 10), engine::Brick);
    EXPECT_EQ(editor->Map().grid(25, 10), engine::Solid);
}

TEST_F(MapEditorTest, DraggingTheBaseTakesItAlong) {
    PickTool(5);
    int x = 0, y = 0;
    CellPoint(12, 20, x, y);
    app->mouse_down(x, y, LeftButton);
    for (int k = 1; k <= 4; ++k) app->mouse_move(x, y - 28 * k);
    app->mouse_up(x, y - 28 * 4, LeftButton);
    EXPECT_EQ(editor->Map().base, (engine::CellPos{12, 16}));
    int bases = 0;
    for (int cx = 0; cx < 25; ++cx)
        for (int cy = 0; cy < 21; ++cy) bases += editor->Map().grid(cx, cy) == engine::Base;
    EXPECT_EQ(bases, 1);
    for (int cy = 17; cy <= 20; ++cy) EXPECT_EQ(CellColour(12, cy), Grey) << cy;
    EXPECT_EQ(CellColour(12, 16), TileColour(7));
}

TEST_F(MapEditorTest, NewRestoresTheNewMapAndKeepsTheTool) {
    const platform::Image fresh = editor->Pic1->canvas().visible();
    PickTool(2);
    ClickCell(4, 4);
    ClickCell(5, 4);
    PickTool(5);
    ClickCell(9, 9);
    PickTool(10);
    ClickCell(20, 10);
    PickTool(7);
    ClickCell(1, 1);
    app->click(*editor->Lab[2]);  // New
    EXPECT_EQ(editor->Map(), LevelRecord::new_map());
    EXPECT_EQ(editor->Pic1->canvas().visible(), fresh);
    EXPECT_EQ(editor->Tool(), 7);
    EXPECT_TRUE(editor->Shape1[7]->visible());
    EXPECT_FALSE(editor->Shape1[0]->visible());
    EXPECT_EQ(editor->Lab[2]->fore_colour(), editor->NormalColour());
    SaveAs("new");
    EXPECT_EQ(Saved("new"), LevelRecord::new_map().to_bytes());
}

TEST_F(MapEditorTest, LoadReproducesTheMapAndSaveWritesTheSameBytes) {
    // A hand-made record: border ring of brick, later brick stages and a ruin in the field,
    // markers in odd places, and bytes after the record.
    auto rec = LevelRecord::new_map();
    for (int x = -1; x <= 25; ++x) rec.grid(x, -1) = engine::Brick;
    rec.grid(2, 2) = engine::Brick2;
    rec.grid(3, 2) = engine::Brick3;
    rec.grid(4, 2) = engine::Brick4;
    rec.grid(5, 2) = engine::BaseRuin;
    rec.grid(6, 2) = engine::Deep;
    rec.grid(7, 2) = engine::Cover;
    rec.grid(12, 20) = engine::Empty;
    rec.grid(20, 1) = engine::Base;
    rec.base = {20, 1};
    rec.start[0] = {1, 19};
    rec.spawn[2] = {23, 3};
    platform::Bytes file = rec.to_bytes();
    file.insert(file.end(), {9, 8, 7});
    put("maps/hand made.map", file);

    Open("hand made");
    EXPECT_EQ(editor->Map(), rec);
    EXPECT_EQ(CellColour(2, 2), TileColour(4));
    EXPECT_EQ(CellColour(4, 2), TileColour(9));
    EXPECT_EQ(CellColour(5, 2), TileColour(8));
    EXPECT_EQ(CellColour(20, 1), TileColour(7));
    EXPECT_EQ(CellColour(12, 20), Grey);
    EXPECT_EQ(CellColour(1, 19), TileColour(10));
    EXPECT_EQ(CellColour(23, 3), TileColour(14));

    SaveAs("copy");
    EXPECT_EQ(Saved("copy"), rec.to_bytes());
    SaveAs("hand made");  // over itself: the first 633 bytes as they were, the tail kept
    EXPECT_EQ(Saved("hand made"), file);

    // A map saved by the editor comes back whole, and saves to the same bytes.
    app->click(*editor->Lab[2]);
    PickTool(4);
    ClickCell(8, 8);
    PickTool(8);
    ClickCell(2, 14);
    SaveAs("drawn");
    const auto drawn = Saved("drawn");
    const auto drawn_map = editor->Map();
    app->click(*editor->Lab[2]);
    Open("drawn");
    EXPECT_EQ(editor->Map(), drawn_map);
    SaveAs("drawn");
    EXPECT_EQ(Saved("drawn"), drawn);
}

TEST_F(MapEditorTest, TheDialogIsAskedForTheRightMode) {
    app->click(*editor->Lab[0]);
    EXPECT_TRUE(dialog->visible());
    EXPECT_TRUE(dialog->is_modal());
    EXPECT_EQ(dialog->Label1->caption(), "Save Map");
    EXPECT_TRUE(dialog->IsSave);
    app->click(*dialog->Lab[2]);
    app->click(*editor->Lab[3]);
    EXPECT_EQ(dialog->Label1->caption(), "Open Map");
    EXPECT_FALSE(dialog->IsSave);
    // While it is shown the editor takes no clicks.
    PickTool(4);
    ClickCell(3, 3);
    EXPECT_EQ(editor->Tool(), 0);
    EXPECT_EQ(editor->Map(), LevelRecord::new_map());
    app->click(*dialog->Lab[2]);
    EXPECT_FALSE(dialog->visible());
}

TEST_F(MapEditorTest, CancelLeavesTheMapAndTheFolderAlone) {
    PickTool(4);
    ClickCell(3, 3);
    const auto drawn = editor->Map();
    app->click(*editor->Lab[0]);
    app->type_text("never");
    app->click(*dialog->Lab[2]);
    EXPECT_FALSE(std::filesystem::exists(MapsDir() + "/never.map"));
    EXPECT_TRUE(std::filesystem::is_empty(MapsDir()));
    put("maps/other.map", LevelRecord::new_map().to_bytes());
    app->click(*editor->Lab[3]);
    dialog->Text1->set_text("other");
    app->click(*dialog->Lab[2]);
    EXPECT_EQ(editor->Map(), drawn);
}

TEST_F(MapEditorTest, AFailedSaveSaysSoAndKeepsTheMap) {
    std::filesystem::create_directories(MapsDir() + "/taken.map");
    PickTool(3);
    ClickCell(3, 3);
    const auto drawn = editor->Map();
    testing::internal::CaptureStderr();
    SaveAs("taken");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(editor->LabMsg->visible());
    EXPECT_TRUE(MessageHas("The map was not saved")) << editor->LabMsg->caption();
    EXPECT_TRUE(MessageHas(MapsDir() + "/taken.map")) << editor->LabMsg->caption();
    EXPECT_NE(err.find(MapsDir() + "/taken.map"), std::string::npos) << err;
    EXPECT_EQ(editor->Map(), drawn);
    EXPECT_TRUE(std::filesystem::is_directory(MapsDir() + "/taken.map"));
    // The message is seen on the screen, and goes with the next action.
    const auto r = editor->LabMsg->form_rect();
    const platform::Image frame = editor->render();
    EXPECT_EQ(frame.pixel(r.x + 2, r.y + 2), platform::rgb(255, 255, 192));
    ClickCell(4, 4);
    EXPECT_FALSE(editor->LabMsg->visible());
    EXPECT_EQ(editor->Map().grid(4, 4), engine::Armoured);
}

TEST_F(MapEditorTest, AMapThatCannotBeReadSaysSoAndKeepsTheMap) {
    PickTool(4);
    ClickCell(3, 3);
    const auto drawn = editor->Map();
    const platform::Image shown = editor->Pic1->canvas().visible();
    put("maps/short.map", platform::Bytes(100, 0));
    auto bad = LevelRecord::new_map().to_bytes();
    bad[At(4, 4)] = 200;
    put("maps/bad code.map", bad);
    for (const char* name : {"short", "bad code"}) {
        testing::internal::CaptureStderr();
        Open(name);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(editor->LabMsg->visible()) << name;
        EXPECT_TRUE(MessageHas("The map was not opened")) << editor->LabMsg->caption();
        EXPECT_TRUE(MessageHas(MapsDir() + "/" + name + ".map")) << editor->LabMsg->caption();
        // Every line fits the message box.
        for (const std::string& line : editor->LabMsg->lines())
            EXPECT_LE(app->fonts().text_width(line, editor->LabMsg->font()),
                      editor->LabMsg->form_rect().w)
                << line;
        EXPECT_NE(err.find(name), std::string::npos) << err;
        EXPECT_EQ(editor->Map(), drawn);
        EXPECT_EQ(editor->Pic1->canvas().visible(), shown);
        app->click(*editor->LabMsg);
        EXPECT_FALSE(editor->LabMsg->visible());
    }
    EXPECT_EQ(bytes_of("maps/short.map").size(), 100u);
}

TEST_F(MapEditorTest, ExitShowsTheMenuAndKeepsTheMapUntilNew) {
    PickTool(4);
    ClickCell(3, 3);
    app->click(*editor->Lab[1]);
    EXPECT_FALSE(editor->visible());
    EXPECT_TRUE(menu->visible());
    EXPECT_EQ(editor->Map().grid(3, 3), engine::Brick);
    // The menu enters the editor again with a new map.
    editor->show();
    editor->start_new_map();
    EXPECT_EQ(editor->Map(), LevelRecord::new_map());
}

TEST_F(MapEditorTest, ButtonsLightUpAndTheBackgroundResetsThem) {
    int x = 0, y = 0;
    platform::ui::App::centre_of(*editor->Lab[3], x, y);
    app->mouse_move(x, y);
    EXPECT_EQ(editor->Lab[3]->fore_colour(), platform::colours::Green);
    app->mouse_down(x, y, LeftButton);
    EXPECT_EQ(editor->Lab[3]->fore_colour(), platform::colours::Pressed);
    app->mouse_move(x + 1, y);  // held: still green under the pointer, whatever the buttons
    EXPECT_EQ(editor->Lab[3]->fore_colour(), platform::colours::Green);
    app->mouse_move(x - 300, y);
    app->mouse_up(x - 300, y, LeftButton);
    EXPECT_FALSE(dialog->visible());
    platform::ui::App::centre_of(*editor->Lab[0], x, y);
    app->mouse_down(x, y, LeftButton);
    app->mouse_up(x + 200, y, LeftButton);
    EXPECT_EQ(editor->Lab[0]->fore_colour(), platform::colours::Pressed);
    app->mouse_move(790, 300);  // the background
    for (auto* l : editor->Lab) EXPECT_EQ(l->fore_colour(), editor->NormalColour());
}

TEST_F(MapEditorTest, DraggingTheBackgroundMovesEveryScreen) {
    ctx.screen_position.left = 1000;
    ctx.screen_position.top = 600;
    editor->hide();
    editor->show();  // becoming active it stands at the shared place
    EXPECT_EQ(editor->left(), 1000);
    EXPECT_EQ(editor->top(), 600);
    app->mouse_down(790, 300, LeftButton);
    app->mouse_move(800 - 5, 310);
    app->mouse_up(800 - 5, 310, LeftButton);
    EXPECT_EQ(ctx.screen_position.left, 1000 + 5 * 15);
    EXPECT_EQ(ctx.screen_position.top, 600 + 10 * 15);
    EXPECT_EQ(editor->left(), ctx.screen_position.left);
    EXPECT_EQ(menu->top(), ctx.screen_position.top);
    app->mouse_down(790, 300, RightButton);
    app->mouse_move(700, 200);
    app->mouse_up(700, 200, RightButton);
    EXPECT_EQ(ctx.screen_position.left, 1000 + 5 * 15);
}

TEST_F(MapEditorTest, ThePaletteFollowsANewSkin) {
    for (int i = 0; i < 15; ++i)
        if (i != 6)
            ctx.tiles[static_cast<std::size_t>(i)] =
                platform::Image(28, 28, platform::rgb(i, 7, 99));
    app->click(*editor->Lab[1]);
    editor->show();
    editor->start_new_map();
    const platform::Image frame = editor->render();
    const auto r = editor->Pic[3]->form_rect();
    EXPECT_EQ(frame.pixel(r.x + r.w / 2, r.y + r.h / 2), platform::rgb(2, 7, 99));
    EXPECT_EQ(CellColour(12, 20), platform::rgb(7, 7, 99));
}

}  // namespace
