#pragma once
// The map editor and the map file dialog on a headless app and a fake clock, over a folder
// of their own: backgrounds, an empty maps folder, tiles of one colour each, a stand-in menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "context/game_context.h"
#include "context/screens.h"
#include "engine/level_record.h"
#include "maps/map_editor.h"
#include "maps/map_file_dialog.h"
#include "platform/core/clock.h"
#include "platform/sdl/headless_backend.h"
#include "platform/sdl/image_io.h"
#include "platform/ui/app.h"
#include "tests/support/temp_dir.h"

namespace mapstest {

using maps::DialogItem;
using maps::EditorButton;
using maps::Tool;
using platform::Colour;
using platform::Image;
using platform::rgb;

constexpr Colour Lavender = rgb(192, 192, 255);
constexpr Colour Navy = rgb(0, 0, 128);
constexpr Colour Red = rgb(255, 0, 0);
constexpr Colour Grey = rgb(128, 128, 128);

// Tile i in a colour of its own; code 7 has no picture.
inline Colour tile_colour(int i) {
    return rgb(20 + 15 * i, 230 - 13 * i, 40 + 11 * i);
}
inline void fill_tiles(context::GameContext& ctx) {
    for (int i = 0; i < 15; ++i)
        ctx.tiles[static_cast<std::size_t>(i)] = i == 6 ? Image() : Image(28, 28, tile_colour(i));
}

class MapScreensTest : public testsupport::TempDirTest {
  protected:
    void SetUp() override {
        TempDirTest::SetUp();
        std::filesystem::create_directories(dir_ / "data");
        std::filesystem::create_directories(dir_ / "maps");
        ASSERT_TRUE(platform::save_jpeg(Image(800, 600, rgb(40, 40, 60)), path("data/back1.jpg")));
        ASSERT_TRUE(platform::save_jpeg(Image(249, 354, rgb(60, 40, 40)), path("data/back3.jpg")));
        ctx = context::make_context(dir_.string());
        screens = {};
        fill_tiles(ctx);
        app = std::make_unique<platform::ui::App>(clock, platform::sdl::headless_backend());
    }
    void TearDown() override {
        editor.reset();
        dialog.reset();
        menu.reset();
        app.reset();
        TempDirTest::TearDown();
    }

    void make_dialog() {
        dialog = std::make_unique<maps::MapFileDialog>(*app, ctx, screens);
        screens.map_dialog = dialog.get();
        dialog->load();
    }
    // The dialog, a stand-in menu and the editor, made as start-up makes them; the editor shown.
    void make_editor() {
        if (!dialog) make_dialog();
        menu = std::make_unique<platform::ui::Form>(*app, "main menu");
        screens.menu = menu.get();
        editor = std::make_unique<maps::MapEditor>(*app, ctx, screens);
        screens.editor = editor.get();
        editor->load();
        editor->show();
    }

    void put_maps(const std::vector<std::string>& names) {
        for (const std::string& n : names) put("maps/" + n, platform::Bytes(633, 0));
    }
    std::string maps_dir() const { return path("maps"); }

    // Shows the dialog modally as a caller does; `closed` and `result` tell how it ended.
    void show_dialog(bool save) {
        closed = false;
        dialog->choose(save ? context::MapDialogMode::Save : context::MapDialogMode::Open,
                       [this](const std::string& path) {
                           closed = true;
                           result = path;
                       });
    }

    // A pixel of the dialog's list surface in window pixels: column px, the middle of row r.
    void list_point(int r, int px, int& x, int& y) const {
        const auto fr = app->form_screen_rect(*dialog);
        const auto pr = dialog->list().form_rect();
        const auto& c = dialog->list().canvas();
        x = fr.x + pr.x + 1 + px;
        y = fr.y + pr.y + 1 + (c.to_px_y(static_cast<float>(r)) + c.to_px_y(r + 1.0f)) / 2;
    }
    void click_row(int r) {
        int x = 0, y = 0;
        list_point(r, 40, x, y);
        app->click(x, y);
    }

    // The columns a row's text covers (first and last pixel not of the list's colour), and
    // how many of its pixels are of the text colour `colour` (navy or red).
    struct Ink {
        int first = -1, last = -1, in_colour = 0;
    };
    Ink row_ink(int r, Colour colour) const {
        const auto& c = dialog->list().canvas();
        const Image& img = c.visible();
        Ink ink;
        for (int y = c.to_px_y(static_cast<float>(r)); y < c.to_px_y(r + 1.0f); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const Colour p = img.pixel(x, y);
                if (p == Lavender) continue;
                if (ink.first < 0 || x < ink.first) ink.first = x;
                ink.last = std::max(ink.last, x);
                // Smoothed text lies between the list's colour and its own: red text keeps
                // more red than green, navy text keeps them equal.
                const int rd = platform::red_of(p), gr = platform::green_of(p),
                          bl = platform::blue_of(p);
                ink.in_colour +=
                    colour == Red ? rd - gr > 30 : std::abs(rd - gr) <= 4 && bl - rd > 30;
            }
        return ink;
    }
    // The width of the ink a name leaves when the font draws it.
    int ink_width(const std::string& name) const {
        const Image img = app->fonts().render(name, platform::ui::arial(14.25f), Navy);
        int first = -1, last = -1;
        for (int x = 0; x < img.width(); ++x)
            for (int y = 0; y < img.height(); ++y)
                if ((img.raw(x, y) >> 24) != 0) {
                    if (first < 0) first = x;
                    last = x;
                }
        return first < 0 ? 0 : last - first + 1;
    }
    // The row showing `name` in `colour`: its ink is as wide as the name's, and coloured.
    bool row_shows(int r, const std::string& name, Colour colour) const {
        const Ink ink = row_ink(r, colour);
        return ink.first >= 0 && std::abs((ink.last - ink.first + 1) - ink_width(name)) <= 1 &&
               ink.in_colour * 2 > ink.last - ink.first;
    }

    // The editor's map surface: the middle of cell (cx, cy) in window pixels, and the colour
    // the player sees there.
    void cell_point(int cx, int cy, int& x, int& y) const {
        const auto pr = editor->map().form_rect();
        x = pr.x + 1 + 28 * cx + 14;
        y = pr.y + 1 + 28 * cy + 14;
    }
    Colour cell_colour(int cx, int cy) const {
        return editor->map().canvas().visible().pixel(28 * cx + 14, 28 * cy + 14);
    }
    // Picks a tool by clicking its palette box, and paints by clicking a cell.
    void pick_tool(Tool t) { app->click(editor->palette_box(t)); }
    void click_cell(int cx, int cy) {
        int x = 0, y = 0;
        cell_point(cx, cy, x, y);
        app->click(x, y);
    }
    // Save or Load through the dialog: click the button, type the name, click OK (and Yes
    // when it asks before replacing a map).
    void save_as(const std::string& name) {
        app->click(editor->button(EditorButton::Save));
        dialog->name_box().set_text("");
        app->type_text(name);
        app->click(dialog->item(DialogItem::Ok));
        if (dialog->question().visible()) app->click(dialog->item(DialogItem::Yes));
        EXPECT_FALSE(dialog->visible()) << "saving " << name;
    }
    void open_map(const std::string& name) {
        app->click(editor->button(EditorButton::Load));
        dialog->name_box().set_text("");
        app->type_text(name);
        app->click(dialog->item(DialogItem::Ok));
    }

    platform::FakeClock clock;
    context::GameContext ctx;
    context::Screens screens;
    std::unique_ptr<platform::ui::App> app;
    std::unique_ptr<maps::MapFileDialog> dialog;
    std::unique_ptr<maps::MapEditor> editor;
    std::unique_ptr<platform::ui::Form> menu;
    bool closed = false;
    std::string result;
};

}  // namespace mapstest
