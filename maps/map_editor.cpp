// The map editor: the map surface, the palette of tools, and New, Load, Save and Exit.
#include "maps/map_editor.h"

#include <cmath>
#include <iostream>

namespace maps {

using platform::Colour;
using platform::rgb;
using platform::ui::arial;
using platform::ui::MouseEvent;
using platform::ui::ShapeKind;
using platform::ui::tw;

namespace {

constexpr Colour MapGrey = rgb(128, 128, 128);
constexpr Colour ButtonBlue = rgb(128, 128, 255);
constexpr Colour FrameFill = rgb(0, 0, 64);
constexpr Colour LightYellow = rgb(255, 255, 192);
constexpr Colour MessageText = rgb(128, 0, 0);
const platform::FontSpec MessageFont = arial(12, true);

// Tools 0-4 paint their own cell code, 5 moves the base, 6-10 move the other markers.
constexpr int BaseTool = 5;
constexpr int FirstMarkerTool = 6;
constexpr int Markers = 6;

// The palette boxes: left, top and size (twips) of box k.
struct Box {
    int left, top, size;
};
constexpr Box Boxes[11] = {
    {11400, 1680, 450}, {10680, 240, 480},  {11400, 240, 480},  {10680, 960, 480},
    {11400, 960, 480},  {10680, 1680, 480}, {10680, 2400, 480}, {11400, 2400, 480},
    {10680, 3120, 480}, {11400, 3120, 450}, {10680, 3840, 480},
};

// The tile each palette box shows (element of Tiles), -1 for none.
constexpr int BoxTile[11] = {-1, 0, 1, 2, 3, 7, 10, 11, 12, 13, 14};

// The buttons by index: "Save", "Exit", "New", "Load".
struct Button {
    const char* caption;
    platform::ui::TwipRect rect;
};
constexpr Button Buttons[4] = {
    {"Save", tw(10800, 7800, 735, 375)},
    {"Exit", tw(10800, 8520, 495, 375)},
    {"New", tw(10800, 6600, 615, 375)},
    {"Load", tw(10800, 7200, 735, 375)},
};

// A palette box as the system draws a picture box: a sunken frame round its picture.
platform::Image BoxPicture(int w, int h, Colour back, const platform::Image* tile) {
    platform::Image img(w, h, back);
    if (tile != nullptr) img.blit(*tile, 2, 2);
    img.fill_rect(0, 0, w, 1, rgb(128, 128, 128));
    img.fill_rect(0, 0, 1, h, rgb(128, 128, 128));
    img.fill_rect(1, 1, w - 2, 1, rgb(64, 64, 64));
    img.fill_rect(1, 1, 1, h - 2, rgb(64, 64, 64));
    img.fill_rect(0, h - 1, w, 1, rgb(255, 255, 255));
    img.fill_rect(w - 1, 0, 1, h, rgb(255, 255, 255));
    img.fill_rect(1, h - 2, w - 2, 1, rgb(212, 208, 200));
    img.fill_rect(w - 2, 1, 1, h - 2, rgb(212, 208, 200));
    return img;
}

}  // namespace

MapEditor::MapEditor(platform::ui::App& app, context::GameContext& ctx, context::Screens& screens)
    : Screen(app, ctx, screens, "map editor") {
    set_caption("Bulwark - Map Editor");
    set_back_colour(rgb(64, 64, 64));

    Image1 = &add_picture("background", tw(0, 0, 12000, 9000));
    Image1->on_mouse_down = [this](const MouseEvent& e) { Image1_MouseDown(e.x, e.y); };
    Image1->on_mouse_move = [this](const MouseEvent& e) { Image1_MouseMove(e.button, e.x, e.y); };

    // 702 x 590 pixels with its frame: 700 x 588 inside, 28 pixels a cell.
    Pic1 = &add_surface("Pic1", tw(0, 72, 10530, 8855), true);
    Pic1->set_inner_size(28 * engine::FieldW, 28 * engine::FieldH);
    Pic1->canvas().set_back_colour(MapGrey);
    Pic1->canvas().clear();
    Pic1->on_mouse_down = [this](const MouseEvent& e) {
        Pic1_MouseDown(e.button, e.shift, e.x, e.y);
    };
    Pic1->on_mouse_move = [this](const MouseEvent& e) {
        Pic1_MouseMove(e.button, e.shift, e.x, e.y);
    };
    // The second press of a quick double click comes without a press of its own.
    Pic1->on_dbl_click = [this] { Pic1_MouseDown(platform::ui::LeftButton, 0, last_x_, last_y_); };

    for (int k = 0; k < 11; ++k) {
        const Box& b = Boxes[k];
        platform::ui::Picture& p = add_picture("Pic", tw(b.left, b.top, b.size, b.size));
        p.index = k;
        p.set_stretch(false);
        p.on_click = [this, k] { Pic_Click(k); };
        p.on_dbl_click = [this, k] { Pic_Click(k); };
        Pic[static_cast<std::size_t>(k)] = &p;
    }
    for (int k = 0; k < 11; ++k) {
        const Box& b = Boxes[k];
        platform::ui::Shape& s = add_shape("Shape1", tw(b.left, b.top, 465, 465));
        s.index = k;
        s.set_border(LightYellow, 2);
        s.set_visible(k == 0);
        Shape1[static_cast<std::size_t>(k)] = &s;
    }

    for (int i = 0; i < 4; ++i) {
        const Button& b = Buttons[i];
        add_shape("Frame", tw(10680, b.rect.top, 1215, 360), ShapeKind::RoundedRectangle)
            .set_border(ButtonBlue, 2)
            .set_fill(FrameFill);
    }
    for (int i = 0; i < 4; ++i) {
        const Button& b = Buttons[i];
        platform::ui::Label& l = add_label("Lab", b.rect, b.caption);
        l.index = i;
        l.set_fore_colour(ButtonBlue).set_font(arial(14.25f));
        l.on_click = [this, i] { Lab_Click(i); };
        l.on_mouse_down = [this, i](const MouseEvent&) { Lab_MouseDown(i); };
        l.on_mouse_move = [this, i](const MouseEvent&) { Lab_MouseMove(i); };
        Lab[static_cast<std::size_t>(i)] = &l;
    }

    ShapeMsg = &add_shape("ShapeMsg", tw(570, 3570, 9390, 1260));
    ShapeMsg->set_border(MessageText, 2).set_fill(LightYellow);
    ShapeMsg->set_visible(false);
    LabMsg = &add_label("LabMsg", tw(600, 3600, 9330, 1200));
    LabMsg->set_fore_colour(MessageText)
        .set_font(MessageFont)
        .set_alignment(platform::ui::Align::Centre);
    LabMsg->set_visible(false);
    LabMsg->on_click = [this] { HideError(); };

    on_load = [this] { Form_Load(); };
    on_activate = [this] { Form_Activate(); };
}

MapEditor::~MapEditor() = default;

void MapEditor::Form_Load() {
    Pic1->canvas().set_scale(0, 0, engine::GridW, engine::GridH);
    normal_colour_ = Lab[0]->fore_colour();
    map_back_ = Pic1->canvas().back_colour();
    colours_.capture({Lab.begin(), Lab.end()});
    std::string error;
    const std::string background = ctx_.paths.background(1);
    if (!Image1->load(background, &error))
        std::cerr << (error.empty() ? background + " could not be read" : error) << "\n";
    FillPalette();
    tool_ = 0;
    start_new_map();
}

void MapEditor::Form_Activate() {
    move(ctx_.screen_position.left, ctx_.screen_position.top);
    // The palette follows a skin chosen since it was last shown.
    FillPalette();
}

void MapEditor::FillPalette() {
    for (int k = 0; k < 11; ++k) {
        platform::ui::Picture& p = *Pic[static_cast<std::size_t>(k)];
        const platform::ui::PixelRect r = p.form_rect();
        const platform::Image* tile = BoxTile[k] < 0 ? nullptr : &Tile(BoxTile[k]);
        p.set_picture(BoxPicture(r.w, r.h, map_back_, tile));
    }
}

const platform::Image& MapEditor::Tile(int i) const {
    return ctx_.tiles[static_cast<std::size_t>(i)];
}

engine::CellPos& MapEditor::Marker(int m) {
    switch (m) {
        case 0:
            return map_.base;
        case 1:
            return map_.start[0];
        case 2:
            return map_.start[1];
        default:
            return map_.spawn[static_cast<std::size_t>(m - 3)];
    }
}

int MapEditor::MarkerAt(int x, int y, int except) {
    for (int m = 0; m < Markers; ++m) {
        if (m == except) continue;
        const engine::CellPos& p = Marker(m);
        if (p.x == x && p.y == y) return m;
    }
    return -1;
}

void MapEditor::start_new_map() {
    HideError();
    map_ = engine::LevelRecord::new_map();
    RedrawMap();
}

void MapEditor::RedrawCell(int x, int y) {
    platform::DrawSurface& c = Pic1->canvas();
    const int code = map_.grid(x, y);
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    // A code without a picture (the solid wall of a hand-made map) shows as empty ground.
    if (code <= 0 || code > 15 || Tile(code - 1).empty())
        c.fill_box(fx, fy, fx + 0.98f, fy + 0.98f, map_back_);
    else
        c.draw_picture(Tile(code - 1), fx, fy);
}

void MapEditor::RedrawCellWithMarkers(int x, int y) {
    RedrawCell(x, y);
    for (int m = 1; m < Markers; ++m) {
        const engine::CellPos& p = Marker(m);
        if (p.x == x && p.y == y)
            Pic1->canvas().draw_picture(Tile(9 + m), static_cast<float>(x), static_cast<float>(y));
    }
}

void MapEditor::RedrawMap() {
    Pic1->canvas().clear();
    for (int x = 0; x < engine::FieldW; ++x)
        for (int y = 0; y < engine::FieldH; ++y) RedrawCell(x, y);
    for (int m = 1; m < Markers; ++m) {
        const engine::CellPos& p = Marker(m);
        Pic1->canvas().draw_picture(Tile(9 + m), p.x, p.y);
    }
}

void MapEditor::Paint(float x, float y) {
    const int cx = static_cast<int>(std::floor(x));
    const int cy = static_cast<int>(std::floor(y));
    if (!engine::Grid::visible(cx, cy)) return;
    if (tool_ < BaseTool) {
        if (MarkerAt(cx, cy) >= 0) return;
        map_.grid(cx, cy) = tool_;
        RedrawCell(cx, cy);
        return;
    }
    const int m = tool_ - BaseTool;  // 0 the base, 1 to 5 the other markers
    // Two markers on one cell would put a player or a spawn point inside the base, or two of
    // them on one start; such a move is refused.
    if (MarkerAt(cx, cy, m) >= 0) return;
    engine::CellPos& p = Marker(m);
    const int ox = p.x, oy = p.y;
    platform::DrawSurface& c = Pic1->canvas();
    c.fill_box(static_cast<float>(ox), static_cast<float>(oy), ox + 0.98f, oy + 0.98f, map_back_);
    c.draw_picture(Tile(m == 0 ? 7 : 9 + m), static_cast<float>(cx), static_cast<float>(cy));
    map_.grid(ox, oy) = engine::Empty;
    p = {static_cast<std::int16_t>(cx), static_cast<std::int16_t>(cy)};
    if (m == 0) {
        RedrawCellWithMarkers(ox, oy);
        map_.grid(cx, cy) = engine::Base;
        RedrawCell(cx, cy);
    } else {
        // A marker of a hand-made map may have shared the old cell with another one.
        if (ox != cx || oy != cy) RedrawCellWithMarkers(ox, oy);
        map_.grid(cx, cy) = engine::Empty;
    }
}

void MapEditor::Pic1_MouseDown(int, int, float x, float y) {
    HideError();
    Paint(x, y);
}

void MapEditor::Pic1_MouseMove(int button, int shift, float x, float y) {
    last_x_ = x;
    last_y_ = y;
    if (button == platform::ui::LeftButton) Pic1_MouseDown(button, shift, x, y);
}

void MapEditor::Pic_Click(int index) {
    HideError();
    for (platform::ui::Shape* s : Shape1) s->set_visible(false);
    Shape1[static_cast<std::size_t>(index)]->set_visible(true);
    tool_ = static_cast<std::int16_t>(index);
}

void MapEditor::Lab_Click(int index) {
    HideError();
    switch (index) {
        case 0:
            SaveMap();
            break;
        case 1:
            screens_.show_menu();
            hide();
            break;
        case 2:
            start_new_map();
            break;
        case 3:
            OpenMap();
            break;
        default:
            break;
    }
    colours_.restore(index);
}

void MapEditor::Lab_MouseDown(int index) {
    colours_.press(index);
}

void MapEditor::Lab_MouseMove(int index) {
    colours_.hover(index);
}

void MapEditor::SaveMap() {
    if (screens_.map_dialog == nullptr) {
        ShowError("The map cannot be saved: the map file dialog is missing.");
        return;
    }
    screens_.map_dialog->choose(context::MapDialogMode::Save, [this](const std::string& path) {
        if (path.empty()) return;
        std::string error;
        if (!engine::write_map(path, map_, &error))
            ShowError("The map was not saved: " + (error.empty() ? "cannot write " + path : error));
    });
}

void MapEditor::OpenMap() {
    if (screens_.map_dialog == nullptr) {
        ShowError("No map can be opened: the map file dialog is missing.");
        return;
    }
    screens_.map_dialog->choose(context::MapDialogMode::Open, [this](const std::string& path) {
        if (path.empty()) return;
        std::string error;
        const auto record = engine::read_map(path, &error);
        if (!record) {
            ShowError("The map was not opened: " + (error.empty() ? "cannot read " + path : error));
            return;
        }
        map_ = *record;
        RedrawMap();
    });
}

void MapEditor::ShowError(const std::string& text) {
    std::cerr << text << "\n";
    // Broken into lines by hand: a long path has no spaces to break at.
    platform::ui::FontLibrary& fonts = app().fonts();
    const int width = LabMsg->form_rect().w - 16;
    std::string lines, line;
    for (const char ch : text) {
        const bool at_space = ch == ' ';
        if (!line.empty() && fonts.text_width(line + ch, MessageFont) > width) {
            // Back to the last space on the line when there is one.
            const std::size_t sp = line.rfind(' ');
            std::string rest;
            if (sp != std::string::npos && sp > 0) {
                rest = line.substr(sp + 1);
                line.resize(sp);
            }
            lines += line + "\n";
            line = rest;
            if (at_space && line.empty()) continue;
        }
        line += ch;
    }
    lines += line;
    LabMsg->set_caption(lines);
    ShapeMsg->set_visible(true);
    LabMsg->set_visible(true);
}

void MapEditor::HideError() {
    ShapeMsg->set_visible(false);
    LabMsg->set_visible(false);
}

void MapEditor::Image1_MouseDown(float x, float y) {
    drag_.mouse_down(x, y);
}

void MapEditor::Image1_MouseMove(int button, float x, float y) {
    colours_.reset_changed();
    drag_.drag_all(button, x, y);
}

}  // namespace maps
