#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>

#include "platform/core/keycodes.h"
#include "tests/maps/maps_fixture.h"

namespace {

using engine::LevelRecord;
using mapstest::DialogItem;
using mapstest::EditorButton;
using mapstest::Grey;
using mapstest::tile_colour;
using mapstest::Tool;
using platform::ui::LeftButton;
using platform::ui::RightButton;

class MapEditorTest : public mapstest::MapScreensTest {
  protected:
    void SetUp() override {
        MapScreensTest::SetUp();
        make_editor();
    }
    // Record offset of cell (x, y).
    static std::size_t at(int x, int y) {
        return static_cast<std::size_t>(engine::Grid::offset(x, y));
    }
    platform::Bytes saved(const std::string& name) const {
        return bytes_of("maps/" + name + ".map");
    }
    // The message on the editor holds `text`, wherever its lines were broken.
    bool message_has(const std::string& text) const {
        auto squeeze = [](std::string s) {
            std::erase_if(s, [](char c) { return c == ' ' || c == '\n'; });
            return s;
        };
        return squeeze(editor->message().caption()).find(squeeze(text)) != std::string::npos;
    }
};

TEST_F(MapEditorTest, StartsWithTheNewMapAndToolZero) {
    EXPECT_EQ(editor->record(), LevelRecord::new_map());
    EXPECT_EQ(editor->tool(), Tool::Empty);
    EXPECT_EQ(editor->map_back_colour(), Grey);
    EXPECT_EQ(editor->normal_colour(), platform::rgb(128, 128, 255));
    for (int k = 0; k < 11; ++k)
        EXPECT_EQ(editor->tool_frame(static_cast<Tool>(k)).visible(), k == 0) << k;
    EXPECT_EQ(editor->map().canvas().width_px(), 700);
    EXPECT_EQ(editor->map().canvas().height_px(), 588);
    // Cells, the base through its code and the five marker pictures.
    EXPECT_EQ(cell_colour(3, 3), Grey);
    EXPECT_EQ(cell_colour(12, 20), tile_colour(7));
    EXPECT_EQ(cell_colour(10, 20), tile_colour(10));
    EXPECT_EQ(cell_colour(14, 20), tile_colour(11));
    EXPECT_EQ(cell_colour(0, 0), tile_colour(12));
    EXPECT_EQ(cell_colour(12, 0), tile_colour(13));
    EXPECT_EQ(cell_colour(24, 0), tile_colour(14));
    // An empty cell is grey to its last pixel.
    EXPECT_EQ(editor->map().canvas().visible().pixel(3 * 28 + 27, 3 * 28 + 27), Grey);
}

TEST_F(MapEditorTest, PaletteBoxesShowTheirToolsTiles) {
    const int tile[11] = {-1, 0, 1, 2, 3, 7, 10, 11, 12, 13, 14};
    const platform::Image frame = editor->render();
    // Box 0, the eraser, shows no tile (TheEraserIsRecognisable).
    for (int k = 1; k < 11; ++k) {
        const auto r = editor->palette_box(static_cast<Tool>(k)).form_rect();
        const platform::Colour c = frame.pixel(r.x + r.w / 2, r.y + r.h / 2);
        EXPECT_EQ(c, tile_colour(tile[k])) << "box " << k;
    }
}

// Under the palette a caption says what a box paints: the box under the pointer, else the
// tool in use. Each tool has a name of its own, read whole.
TEST_F(MapEditorTest, ThePaletteSaysWhatEachBoxPaints) {
    platform::ui::Label& caption = editor->tool_caption();
    EXPECT_EQ(caption.caption(), maps::tool_name(Tool::Empty));
    std::vector<std::string> names;
    for (int k = 0; k < 11; ++k) {
        const auto t = static_cast<Tool>(k);
        int x = 0, y = 0;
        platform::ui::App::centre_of(editor->palette_box(t), x, y);
        app->mouse_move(x, y);
        EXPECT_EQ(caption.caption(), maps::tool_name(t)) << k;
        names.push_back(caption.caption());
        const auto r = caption.form_rect();
        EXPECT_LE(
            static_cast<int>(caption.lines().size()) * app->fonts().line_height(caption.font()),
            r.h)
            << caption.caption();
        for (const std::string& line : caption.lines())
            EXPECT_LE(app->fonts().text_width(line, caption.font()), r.w) << line;
        EXPECT_LE(r.x + r.w, 800);
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::unique(names.begin(), names.end()), names.end()) << "two boxes share a name";
    EXPECT_EQ(std::string(maps::tool_name(Tool::Empty)), "Eraser");
    pick_tool(Tool::Water);
    app->mouse_move(790, 300);  // the background
    EXPECT_EQ(caption.caption(), maps::tool_name(Tool::Water));
}

// The eraser's box shows an eraser, not the bare ground every empty box would show.
TEST_F(MapEditorTest, TheEraserIsRecognisable) {
    const platform::Image frame = editor->render();
    const auto r = editor->palette_box(Tool::Empty).form_rect();
    int drawn = 0;
    for (int y = r.y + 3; y < r.y + r.h - 3; ++y)
        for (int x = r.x + 3; x < r.x + r.w - 3; ++x) drawn += frame.pixel(x, y) != Grey;
    EXPECT_GT(drawn, (r.w - 6) * (r.h - 6) / 5);
}

// The frame round the tool in use stands clear of the box's own bevel and apart from the
// panel behind it.
TEST_F(MapEditorTest, TheBoxInUseStandsOutFromTheBevels) {
    for (const Tool t : {Tool::Empty, Tool::Brick, Tool::Spawn3}) {
        SCOPED_TRACE(static_cast<int>(t));
        pick_tool(t == Tool::Empty ? Tool::Water : Tool::Empty);
        const platform::Image before = editor->render();
        pick_tool(t);
        const platform::Image after = editor->render();
        const auto r = editor->palette_box(t).form_rect();
        // The box as it was, bevel and all.
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x)
                ASSERT_EQ(after.pixel(x, y), before.pixel(x, y)) << x << ", " << y;
        // A ring a little outside it in the frame's colour, which stands out from the panel.
        const platform::Colour ring = after.pixel(r.x + r.w / 2, r.y - 3);
        EXPECT_EQ(after.pixel(r.x - 3, r.y + r.h / 2), ring);
        EXPECT_EQ(after.pixel(r.x + r.w + 2, r.y + r.h / 2), ring);
        EXPECT_EQ(after.pixel(r.x + r.w / 2, r.y + r.h + 2), ring);
        EXPECT_GE(context::contrast_ratio(ring, before.pixel(r.x + r.w / 2, r.y - 3)), 3.0)
            << std::hex << ring;
    }
}

TEST_F(MapEditorTest, PickingAToolMovesTheFrame) {
    pick_tool(Tool::Player2Start);
    EXPECT_EQ(editor->tool(), Tool::Player2Start);
    for (int k = 0; k < 11; ++k)
        EXPECT_EQ(editor->tool_frame(static_cast<Tool>(k)).visible(), k == 7) << k;
    pick_tool(Tool::Empty);
    EXPECT_EQ(editor->tool(), Tool::Empty);
    EXPECT_TRUE(editor->tool_frame(Tool::Empty).visible());
    EXPECT_FALSE(editor->tool_frame(Tool::Player2Start).visible());
}

TEST_F(MapEditorTest, AClickPaintsTheCellUnderThePointer) {
    pick_tool(Tool::Armour);
    click_cell(6, 9);
    EXPECT_EQ(editor->record().grid(6, 9), engine::Armoured);
    EXPECT_EQ(cell_colour(6, 9), tile_colour(2));
    pick_tool(Tool::Empty);
    click_cell(6, 9);
    EXPECT_EQ(editor->record().grid(6, 9), engine::Empty);
    EXPECT_EQ(cell_colour(6, 9), Grey);
    // The last column and the last row are still the field.
    pick_tool(Tool::Brick);
    click_cell(24, 20);
    EXPECT_EQ(editor->record().grid(24, 20), engine::Brick);
}

// Points outside the visible field, as the surface reports them while the mouse is held or
// on its frame, change nothing.
TEST_F(MapEditorTest, PointsOffTheFieldChangeNothing) {
    pick_tool(Tool::Brick);
    const platform::Image before = editor->map().canvas().visible();
    const struct {
        float x, y;
    } points[] = {{25.0f, 3.5f},  {25.9f, 0.5f}, {3.5f, 21.0f},  {3.5f, 22.5f},
                  {-0.01f, 4.0f}, {4.0f, -0.5f}, {25.0f, 21.0f}, {-3.0f, -3.0f}};
    for (const auto& p : points) {
        editor->on_map_press(LeftButton, p.x, p.y);
        editor->on_map_move(LeftButton, p.x, p.y);
    }
    EXPECT_EQ(editor->record(), LevelRecord::new_map());
    EXPECT_EQ(editor->map().canvas().visible(), before);
    // Just inside is the field.
    editor->on_map_press(LeftButton, 24.99f, 20.99f);
    EXPECT_EQ(editor->record().grid(24, 20), engine::Brick);

    // The frame pixel right of the last column reads as x = 25.
    const auto pr = editor->map().form_rect();
    app->mouse_down(pr.x + pr.w - 1, pr.y + 100, LeftButton);
    app->mouse_up(pr.x + pr.w - 1, pr.y + 100, LeftButton);
    auto expected = LevelRecord::new_map();
    expected.grid(24, 20) = engine::Brick;
    EXPECT_EQ(editor->record(), expected);
}

TEST_F(MapEditorTest, PaintingToolsLeaveTheMarkersAlone) {
    const auto fresh = LevelRecord::new_map();
    const engine::CellPos marks[6] = {fresh.base,     fresh.start[0], fresh.start[1],
                                      fresh.spawn[0], fresh.spawn[1], fresh.spawn[2]};
    const platform::Image before = editor->map().canvas().visible();
    for (int tool = 0; tool <= 4; ++tool) {
        pick_tool(static_cast<Tool>(tool));
        for (const auto& m : marks) click_cell(m.x, m.y);
    }
    EXPECT_EQ(editor->record(), fresh);
    EXPECT_EQ(editor->map().canvas().visible(), before);
    // Next to a marker is an ordinary cell.
    pick_tool(Tool::Armour);
    click_cell(11, 20);
    EXPECT_EQ(editor->record().grid(11, 20), engine::Armoured);
    EXPECT_EQ(cell_colour(11, 20), tile_colour(2));
}

TEST_F(MapEditorTest, MovingTheBaseMovesItsCodeAndItsCoordinates) {
    pick_tool(Tool::Base);
    click_cell(3, 4);
    EXPECT_EQ(editor->record().grid(12, 20), engine::Empty);
    EXPECT_EQ(cell_colour(12, 20), Grey);
    EXPECT_EQ(editor->record().grid(3, 4), engine::Base);
    EXPECT_EQ(cell_colour(3, 4), tile_colour(7));
    save_as("moved");
    const auto b = saved("moved");
    ASSERT_EQ(b.size(), 633u);
    EXPECT_EQ(b[621], 3);
    EXPECT_EQ(b[622], 4);
    EXPECT_EQ(b[at(3, 4)], engine::Base);
    EXPECT_EQ(b[at(12, 20)], engine::Empty);
    // The old base cell is an ordinary cell again.
    pick_tool(Tool::Brick);
    click_cell(12, 20);
    EXPECT_EQ(editor->record().grid(12, 20), engine::Brick);
}

TEST_F(MapEditorTest, AMarkerMovedOntoArmourClearsIt) {
    pick_tool(Tool::Armour);
    click_cell(5, 5);
    pick_tool(Tool::Spawn2);  // spawn point 2
    click_cell(5, 5);
    EXPECT_EQ(editor->record().grid(5, 5), engine::Empty);
    EXPECT_EQ(cell_colour(5, 5), tile_colour(13));
    EXPECT_EQ(cell_colour(12, 0), Grey);
    save_as("spawn");
    const auto b = saved("spawn");
    ASSERT_EQ(b.size(), 633u);
    EXPECT_EQ(b[at(5, 5)], 0);
    EXPECT_EQ(b[629], 5);
    EXPECT_EQ(b[630], 5);
}

// Each marker tool moves its own marker and shows its picture there.
TEST_F(MapEditorTest, EachMarkerToolMovesItsMarker) {
    for (int tool = 6; tool <= 10; ++tool) {
        pick_tool(static_cast<Tool>(tool));
        click_cell(tool, 8);
        EXPECT_EQ(cell_colour(tool, 8), tile_colour(tool + 4)) << tool;
    }
    const auto& m = editor->record();
    EXPECT_EQ(m.start[0], (engine::CellPos{6, 8}));
    EXPECT_EQ(m.start[1], (engine::CellPos{7, 8}));
    EXPECT_EQ(m.spawn[0], (engine::CellPos{8, 8}));
    EXPECT_EQ(m.spawn[1], (engine::CellPos{9, 8}));
    EXPECT_EQ(m.spawn[2], (engine::CellPos{10, 8}));
    for (auto c : {std::pair{10, 20}, {14, 20}, {0, 0}, {12, 0}, {24, 0}})
        EXPECT_EQ(cell_colour(c.first, c.second), Grey);
}

TEST_F(MapEditorTest, AMarkerIsNotPutOnAnotherMarker) {
    pick_tool(Tool::Player1Start);
    click_cell(12, 20);  // onto the base
    click_cell(14, 20);  // onto player 2
    pick_tool(Tool::Base);
    click_cell(0, 0);  // the base onto spawn point 1
    EXPECT_EQ(editor->record(), LevelRecord::new_map());
    EXPECT_EQ(cell_colour(12, 20), tile_colour(7));
    EXPECT_EQ(cell_colour(10, 20), tile_colour(10));
}

TEST_F(MapEditorTest, ALeftDragPaintsAStrokeAndARightDragOneCell) {
    pick_tool(Tool::Brick);
    int x = 0, y = 0;
    cell_point(1, 2, x, y);
    app->mouse_down(x, y, LeftButton);
    for (int k = 1; k <= 6; ++k) app->mouse_move(x + 28 * k, y);
    app->mouse_move(x + 28 * 6, y + 28);
    app->mouse_up(x + 28 * 6, y + 28, LeftButton);
    for (int cx = 1; cx <= 7; ++cx) EXPECT_EQ(editor->record().grid(cx, 2), engine::Brick) << cx;
    EXPECT_EQ(editor->record().grid(7, 3), engine::Brick);
    EXPECT_EQ(editor->record().grid(8, 2), engine::Empty);

    cell_point(1, 6, x, y);
    app->mouse_down(x, y, RightButton);
    for (int k = 1; k <= 6; ++k) app->mouse_move(x + 28 * k, y);
    app->mouse_up(x + 28 * 6, y, RightButton);
    EXPECT_EQ(editor->record().grid(1, 6), engine::Brick);
    for (int cx = 2; cx <= 7; ++cx) EXPECT_EQ(editor->record().grid(cx, 6), engine::Empty) << cx;

    // Moving without a button paints nothing; dragging out past the edge stops at it.
    cell_point(1, 10, x, y);
    app->mouse_move(x, y);
    app->mouse_move(x + 28, y);
    EXPECT_EQ(editor->record().grid(1, 10), engine::Empty);
    cell_point(23, 10, x, y);
    app->mouse_down(x, y, LeftButton);
    app->mouse_move(x + 28, y);
    app->mouse_move(x + 56, y);
    app->mouse_move(x + 90, y);
    app->mouse_up(x + 90, y, LeftButton);
    EXPECT_EQ(editor->record().grid(24, 10), engine::Brick);
    EXPECT_EQ(editor->record().grid(25, 10), engine::Solid);
}

TEST_F(MapEditorTest, DraggingTheBaseTakesItAlong) {
    pick_tool(Tool::Base);
    int x = 0, y = 0;
    cell_point(12, 20, x, y);
    app->mouse_down(x, y, LeftButton);
    for (int k = 1; k <= 4; ++k) app->mouse_move(x, y - 28 * k);
    app->mouse_up(x, y - 28 * 4, LeftButton);
    EXPECT_EQ(editor->record().base, (engine::CellPos{12, 16}));
    int bases = 0;
    for (int cx = 0; cx < 25; ++cx)
        for (int cy = 0; cy < 21; ++cy) bases += editor->record().grid(cx, cy) == engine::Base;
    EXPECT_EQ(bases, 1);
    for (int cy = 17; cy <= 20; ++cy) EXPECT_EQ(cell_colour(12, cy), Grey) << cy;
    EXPECT_EQ(cell_colour(12, 16), tile_colour(7));
}

TEST_F(MapEditorTest, NewRestoresTheNewMapAndKeepsTheTool) {
    const platform::Image fresh = editor->map().canvas().visible();
    pick_tool(Tool::Water);
    click_cell(4, 4);
    click_cell(5, 4);
    pick_tool(Tool::Base);
    click_cell(9, 9);
    pick_tool(Tool::Spawn3);
    click_cell(20, 10);
    pick_tool(Tool::Player2Start);
    click_cell(1, 1);
    app->click(editor->button(EditorButton::New));  // New
    EXPECT_EQ(editor->record(), LevelRecord::new_map());
    EXPECT_EQ(editor->map().canvas().visible(), fresh);
    EXPECT_EQ(editor->tool(), Tool::Player2Start);
    EXPECT_TRUE(editor->tool_frame(Tool::Player2Start).visible());
    EXPECT_FALSE(editor->tool_frame(Tool::Empty).visible());
    EXPECT_EQ(editor->button(EditorButton::New).fore_colour(), editor->normal_colour());
    save_as("new");
    EXPECT_EQ(saved("new"), LevelRecord::new_map().to_bytes());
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

    open_map("hand made");
    EXPECT_EQ(editor->record(), rec);
    EXPECT_EQ(cell_colour(2, 2), tile_colour(4));
    EXPECT_EQ(cell_colour(4, 2), tile_colour(9));
    EXPECT_EQ(cell_colour(5, 2), tile_colour(8));
    EXPECT_EQ(cell_colour(20, 1), tile_colour(7));
    EXPECT_EQ(cell_colour(12, 20), Grey);
    EXPECT_EQ(cell_colour(1, 19), tile_colour(10));
    EXPECT_EQ(cell_colour(23, 3), tile_colour(14));

    save_as("copy");
    EXPECT_EQ(saved("copy"), rec.to_bytes());
    save_as("hand made");  // over itself: the first 633 bytes as they were, the tail kept
    EXPECT_EQ(saved("hand made"), file);

    // A map saved by the editor comes back whole, and saves to the same bytes.
    app->click(editor->button(EditorButton::New));
    pick_tool(Tool::Brick);
    click_cell(8, 8);
    pick_tool(Tool::Spawn1);
    click_cell(2, 14);
    save_as("drawn");
    const auto drawn = saved("drawn");
    const auto drawn_map = editor->record();
    app->click(editor->button(EditorButton::New));
    open_map("drawn");
    EXPECT_EQ(editor->record(), drawn_map);
    save_as("drawn");
    EXPECT_EQ(saved("drawn"), drawn);
}

TEST_F(MapEditorTest, TheDialogIsAskedForTheRightMode) {
    app->click(editor->button(EditorButton::Save));
    EXPECT_TRUE(dialog->visible());
    EXPECT_TRUE(dialog->is_modal());
    EXPECT_EQ(dialog->title().caption(), "Save Map");
    EXPECT_TRUE(dialog->saving());
    app->click(dialog->item(DialogItem::Cancel));
    app->click(editor->button(EditorButton::Load));
    EXPECT_EQ(dialog->title().caption(), "Open Map");
    EXPECT_FALSE(dialog->saving());
    // While it is shown the editor takes no clicks.
    pick_tool(Tool::Brick);
    click_cell(3, 3);
    EXPECT_EQ(editor->tool(), Tool::Empty);
    EXPECT_EQ(editor->record(), LevelRecord::new_map());
    app->click(dialog->item(DialogItem::Cancel));
    EXPECT_FALSE(dialog->visible());
}

TEST_F(MapEditorTest, CancelLeavesTheMapAndTheFolderAlone) {
    pick_tool(Tool::Brick);
    click_cell(3, 3);
    const auto drawn = editor->record();
    app->click(editor->button(EditorButton::Save));
    app->type_text("never");
    app->click(dialog->item(DialogItem::Cancel));
    EXPECT_FALSE(std::filesystem::exists(maps_dir() + "/never.map"));
    EXPECT_TRUE(std::filesystem::is_empty(maps_dir()));
    put("maps/other.map", LevelRecord::new_map().to_bytes());
    app->click(editor->button(EditorButton::Load));
    dialog->name_box().set_text("other");
    app->click(dialog->item(DialogItem::Cancel));
    EXPECT_EQ(editor->record(), drawn);
}

TEST_F(MapEditorTest, AFailedSaveSaysSoAndKeepsTheMap) {
    std::filesystem::create_directories(maps_dir() + "/taken.map");
    pick_tool(Tool::Armour);
    click_cell(3, 3);
    const auto drawn = editor->record();
    testing::internal::CaptureStderr();
    save_as("taken");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(editor->message().visible());
    EXPECT_TRUE(message_has("The map was not saved")) << editor->message().caption();
    EXPECT_TRUE(message_has(maps_dir() + "/taken.map")) << editor->message().caption();
    EXPECT_NE(err.find(maps_dir() + "/taken.map"), std::string::npos) << err;
    EXPECT_EQ(editor->record(), drawn);
    EXPECT_TRUE(std::filesystem::is_directory(maps_dir() + "/taken.map"));
    // The message is seen on the screen, and goes with the next action.
    const auto r = editor->message().form_rect();
    const platform::Image frame = editor->render();
    EXPECT_EQ(frame.pixel(r.x + 2, r.y + 2), platform::rgb(255, 255, 192));
    click_cell(4, 4);
    EXPECT_FALSE(editor->message().visible());
    EXPECT_EQ(editor->record().grid(4, 4), engine::Empty);
}

// A press on the map that takes the message away paints nothing, even dragged on; the next
// press paints as ever.
TEST_F(MapEditorTest, APressThatTakesTheMessageAwayPaintsNothing) {
    std::filesystem::create_directories(maps_dir() + "/taken.map");
    pick_tool(Tool::Brick);
    testing::internal::CaptureStderr();
    save_as("taken");
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(editor->message().visible());
    int x = 0, y = 0;
    cell_point(2, 2, x, y);
    app->mouse_down(x, y, LeftButton);
    app->mouse_move(x + 28, y);
    app->mouse_move(x + 56, y);
    app->mouse_up(x + 56, y, LeftButton);
    EXPECT_FALSE(editor->message().visible());
    EXPECT_EQ(editor->record(), LevelRecord::new_map());
    app->advance_time(1);  // not the second half of a double click
    click_cell(2, 2);
    EXPECT_EQ(editor->record().grid(2, 2), engine::Brick);
}

TEST_F(MapEditorTest, AMapThatCannotBeReadSaysSoAndKeepsTheMap) {
    pick_tool(Tool::Brick);
    click_cell(3, 3);
    const auto drawn = editor->record();
    const platform::Image shown = editor->map().canvas().visible();
    put("maps/short.map", platform::Bytes(100, 0));
    auto bad = LevelRecord::new_map().to_bytes();
    bad[at(4, 4)] = 200;
    put("maps/bad code.map", bad);
    // A large file of zeros: every marker on the top-left square and no base.
    put("maps/zeros.map", platform::Bytes{});
    std::filesystem::resize_file(path("maps/zeros.map"), 100u << 20);
    for (const auto& [name, why] :
         {std::pair<const char*, const char*>{"short", "633 bytes"},
          {"bad code", "column 5, row 5 holds an unknown kind of ground"},
          {"zeros",
           "it has no base, and both players' starts and all three enemy spawn points "
           "are on one square (column 1, row 1)"}}) {
        testing::internal::CaptureStderr();
        open_map(name);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(editor->message().visible()) << name;
        EXPECT_TRUE(message_has("The map was not opened")) << editor->message().caption();
        EXPECT_TRUE(message_has(maps_dir() + "/" + name + ".map")) << editor->message().caption();
        EXPECT_TRUE(message_has(why)) << editor->message().caption();
        // Every line fits the message box.
        for (const std::string& line : editor->message().lines())
            EXPECT_LE(app->fonts().text_width(line, editor->message().font()),
                      editor->message().form_rect().w)
                << line;
        // The lines stand from the top of the box, in the message's own font, each at least
        // 8 pixels clear of either side.
        EXPECT_EQ(editor->message().bounds(), platform::ui::tw(600, 3600, 9330, 1200));
        EXPECT_EQ(editor->message().font(), platform::ui::arial(12, true));
        for (const std::string& line : editor->message().lines())
            EXPECT_LE(app->fonts().text_width(line, editor->message().font()),
                      editor->message().form_rect().w - 16)
                << line;
        EXPECT_NE(err.find(name), std::string::npos) << err;
        EXPECT_EQ(editor->record(), drawn);
        EXPECT_EQ(editor->map().canvas().visible(), shown);
        app->click(editor->message());
        EXPECT_FALSE(editor->message().visible());
    }
    EXPECT_EQ(bytes_of("maps/short.map").size(), 100u);
}

TEST_F(MapEditorTest, ExitShowsTheMenuAndKeepsTheMapUntilNew) {
    pick_tool(Tool::Brick);
    click_cell(3, 3);
    app->click(editor->button(EditorButton::Exit));
    EXPECT_FALSE(editor->visible());
    EXPECT_TRUE(menu->visible());
    EXPECT_EQ(editor->record().grid(3, 3), engine::Brick);
    // The menu enters the editor again with a new map.
    editor->show();
    editor->start_new_map();
    EXPECT_EQ(editor->record(), LevelRecord::new_map());
}

TEST_F(MapEditorTest, ButtonsLightUpAndTheBackgroundResetsThem) {
    int x = 0, y = 0;
    platform::ui::App::centre_of(editor->button(EditorButton::Load), x, y);
    app->mouse_move(x, y);
    EXPECT_EQ(editor->button(EditorButton::Load).fore_colour(), platform::colours::Green);
    app->mouse_down(x, y, LeftButton);
    EXPECT_EQ(editor->button(EditorButton::Load).fore_colour(), platform::colours::Pressed);
    app->mouse_move(x + 1, y);  // held: still green under the pointer, whatever the buttons
    EXPECT_EQ(editor->button(EditorButton::Load).fore_colour(), platform::colours::Green);
    app->mouse_move(x - 300, y);
    app->mouse_up(x - 300, y, LeftButton);
    EXPECT_FALSE(dialog->visible());
    platform::ui::App::centre_of(editor->button(EditorButton::Save), x, y);
    app->mouse_down(x, y, LeftButton);
    app->mouse_up(x + 200, y, LeftButton);
    EXPECT_EQ(editor->button(EditorButton::Save).fore_colour(), platform::colours::Pressed);
    app->mouse_move(790, 300);  // the background
    for (EditorButton b :
         {EditorButton::Save, EditorButton::Exit, EditorButton::New, EditorButton::Load})
        EXPECT_EQ(editor->button(b).fore_colour(), editor->normal_colour());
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
    app->click(editor->button(EditorButton::Exit));
    editor->show();
    editor->start_new_map();
    const platform::Image frame = editor->render();
    const auto r = editor->palette_box(Tool::Armour).form_rect();
    EXPECT_EQ(frame.pixel(r.x + r.w / 2, r.y + r.h / 2), platform::rgb(2, 7, 99));
    EXPECT_EQ(cell_colour(12, 20), platform::rgb(7, 7, 99));
}

// F1 shows the key help over the editor; a key or a click on it takes it away and does
// nothing else.
TEST_F(MapEditorTest, F1ShowsTheKeysOverTheEditor) {
    pick_tool(Tool::Brick);
    for (const bool by_click : {false, true}) {
        app->press_key(platform::vk::F1);
        ASSERT_NE(editor->key_help(), nullptr);
        EXPECT_TRUE(editor->key_help()->is_modal());
        pick_tool(Tool::Water);  // off the help: nothing
        EXPECT_EQ(editor->tool(), Tool::Brick);
        if (by_click)
            click_cell(12, 10);  // on the help, over the map
        else
            app->press_key(platform::vk::Escape);
        app->do_events();
        EXPECT_EQ(editor->key_help(), nullptr);
        EXPECT_EQ(editor->record(), LevelRecord::new_map());
    }
    click_cell(12, 10);
    EXPECT_EQ(editor->record().grid(12, 10), engine::Brick);
}

}  // namespace
