// The two screens with the game's own pictures, saved as PNG files to look at.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/skin.h"
#include "tests/maps/maps_fixture.h"

namespace {

class MapScreensAsSeen : public mapstest::MapScreens {
  protected:
    void SetUp() override {
        MapScreens::SetUp();
        const std::filesystem::path shipped = std::filesystem::path(BULWARK_RUNTIME_DIR) / "data";
        for (const char* f : {"back1.jpg", "back3.jpg", "main.bmp"})
            std::filesystem::copy_file(shipped / f, dir_ / "data" / f,
                                       std::filesystem::copy_options::overwrite_existing);
        const auto skin = platform::load_bmp(path("data/main.bmp"));
        ASSERT_TRUE(skin.has_value());
        ctx.tiles = game::cut_skin(*skin).tiles;
    }
    static std::string Out(const std::string& name) {
        return std::string(MAPS_TESTS_OUT_DIR) + "/" + name;
    }
};

TEST_F(MapScreensAsSeen, EditorAndDialog) {
    PutMaps({"castle.map", "long river crossing.map", "maze.map", "twin bases.map"});
    MakeEditor();
    // A small level: brick walls round the base, a river, cover and armour.
    PickTool(4);
    for (auto c : {std::pair{11, 19}, {12, 19}, {13, 19}, {11, 20}, {13, 20}})
        ClickCell(c.first, c.second);
    PickTool(2);
    for (int x = 3; x <= 21; ++x) ClickCell(x, 10);
    PickTool(1);
    for (int x = 5; x <= 8; ++x) ClickCell(x, 5);
    PickTool(3);
    for (int y = 13; y <= 16; ++y) ClickCell(18, y);
    PickTool(8);
    const platform::Image editor_frame = app->compose();
    ASSERT_TRUE(platform::save_png(editor_frame, Out("form2.png")));
    // The background was loaded: the panel right of the map is not the form's plain colour.
    EXPECT_NE(editor_frame.pixel(795, 350), editor->back_colour());
    // The palette shows the skin's brick and the map its river.
    const auto r = editor->Pic[4]->form_rect();
    EXPECT_EQ(editor_frame.pixel(r.x + 16, r.y + 16), ctx.tiles[3].pixel(14, 14));
    int x = 0, y = 0;
    CellPoint(10, 10, x, y);
    EXPECT_EQ(editor_frame.pixel(x, y), ctx.tiles[1].pixel(14, 14));

    app->click(*editor->Lab[0]);
    app->type_text("my level");
    const platform::Image save_frame = app->compose();
    ASSERT_TRUE(platform::save_png(save_frame, Out("form7_save.png")));
    app->click(*dialog->Lab[2]);
    app->click(*editor->Lab[3]);
    ClickRow(1);
    const platform::Image open_frame = app->compose();
    ASSERT_TRUE(platform::save_png(open_frame, Out("form7_open.png")));
    ASSERT_TRUE(platform::save_png(dialog->render(), Out("form7.png")));
    EXPECT_TRUE(dialog->Lab[3]->enabled());
    EXPECT_EQ(dialog->Text1->text(), "long river crossing");
    app->click(*dialog->Lab[2]);

    // A map that cannot be written: the message stands over the map.
    std::filesystem::create_directories(MapsDir() + "/taken.map");
    testing::internal::CaptureStderr();
    SaveAs("taken");
    testing::internal::GetCapturedStderr();
    const platform::Image error_frame = app->compose();
    ASSERT_TRUE(platform::save_png(error_frame, Out("form2_error.png")));
    EXPECT_TRUE(editor->LabMsg->visible());
}

}  // namespace
