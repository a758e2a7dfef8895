// The two screens with the game's own pictures, saved as PNG files to look at.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/skin.h"
#include "tests/maps/maps_fixture.h"

namespace {

using mapstest::DialogItem;
using mapstest::EditorButton;
using mapstest::Tool;

class MapScreensAsSeenTest : public mapstest::MapScreensTest {
  protected:
    void SetUp() override {
        MapScreensTest::SetUp();
        const std::filesystem::path shipped = std::filesystem::path(BULWARK_RUNTIME_DIR) / "data";
        for (const char* f : {"back1.jpg", "back3.jpg", "main.bmp"})
            std::filesystem::copy_file(shipped / f, dir_ / "data" / f,
                                       std::filesystem::copy_options::overwrite_existing);
        const auto skin = platform::load_bmp(path("data/main.bmp"));
        ASSERT_TRUE(skin.has_value());
        ctx.tiles = game::cut_skin(*skin).tiles;
    }
    static std::string out_path(const std::string& name) {
        return std::string(MAPS_TESTS_OUT_DIR) + "/" + name;
    }
};

TEST_F(MapScreensAsSeenTest, EditorAndDialog) {
    put_maps({"castle.map", "long river crossing.map", "maze.map", "twin bases.map"});
    make_editor();
    // A small level: brick walls round the base, a river, cover and armour.
    pick_tool(Tool::Brick);
    for (auto c : {std::pair{11, 19}, {12, 19}, {13, 19}, {11, 20}, {13, 20}})
        click_cell(c.first, c.second);
    pick_tool(Tool::Water);
    for (int x = 3; x <= 21; ++x) click_cell(x, 10);
    pick_tool(Tool::Cover);
    for (int x = 5; x <= 8; ++x) click_cell(x, 5);
    pick_tool(Tool::Armour);
    for (int y = 13; y <= 16; ++y) click_cell(18, y);
    pick_tool(Tool::Spawn1);
    int bx = 0, by = 0;
    platform::ui::App::centre_of(editor->palette_box(Tool::Brick), bx, by);
    app->mouse_move(bx, by);  // the caption names the box under the pointer
    const platform::Image editor_frame = app->compose();
    ASSERT_TRUE(platform::save_png(editor_frame, out_path("map_editor.png")));
    // The background was loaded: the panel right of the map is not the form's plain colour.
    EXPECT_NE(editor_frame.pixel(795, 350), editor->back_colour());
    // The palette shows the skin's brick and the map its river.
    const auto r = editor->palette_box(Tool::Brick).form_rect();
    EXPECT_EQ(editor_frame.pixel(r.x + 16, r.y + 16), ctx.tiles[3].pixel(14, 14));
    int x = 0, y = 0;
    cell_point(10, 10, x, y);
    EXPECT_EQ(editor_frame.pixel(x, y), ctx.tiles[1].pixel(14, 14));

    app->click(editor->button(EditorButton::Save));
    app->type_text("my level");
    const platform::Image save_frame = app->compose();
    ASSERT_TRUE(platform::save_png(save_frame, out_path("map_dialog_save.png")));
    app->click(dialog->item(DialogItem::Cancel));
    // Saving over a map that is there: the question stands over the list.
    app->click(editor->button(EditorButton::Save));
    dialog->name_box().set_text("castle");
    app->click(dialog->item(DialogItem::Ok));
    const platform::Image replace_frame = app->compose();
    ASSERT_TRUE(platform::save_png(replace_frame, out_path("map_dialog_replace.png")));
    EXPECT_TRUE(dialog->question().visible());
    app->click(dialog->item(DialogItem::No));
    app->click(dialog->item(DialogItem::Cancel));
    app->click(editor->button(EditorButton::Load));
    click_row(1);
    const platform::Image open_frame = app->compose();
    ASSERT_TRUE(platform::save_png(open_frame, out_path("map_dialog_open.png")));
    ASSERT_TRUE(platform::save_png(dialog->render(), out_path("map_dialog.png")));
    EXPECT_TRUE(dialog->item(DialogItem::Ok).enabled());
    EXPECT_EQ(dialog->name_box().text(), "long river crossing");
    app->click(dialog->item(DialogItem::Cancel));

    // A map that cannot be written: the message stands over the map.
    std::filesystem::create_directories(maps_dir() + "/taken.map");
    testing::internal::CaptureStderr();
    save_as("taken");
    testing::internal::GetCapturedStderr();
    const platform::Image error_frame = app->compose();
    ASSERT_TRUE(platform::save_png(error_frame, out_path("map_editor_error.png")));
    EXPECT_TRUE(editor->message().visible());
}

}  // namespace
