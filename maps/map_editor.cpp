// The map editor: the map surface, the palette of tools, and New, Load, Save and Exit.
#include "maps/map_editor.h"

#include <cmath>
#include <iostream>

#include "context/screen_layout.h"

namespace maps {

using namespace context::layout;

namespace {

const FontSpec CaptionFont = arial(9.75f, true);
// The frame round the box of the tool in use: a strong yellow a little outside the box, so
// that it is not taken for one more ring of the box's bevel.
constexpr Colour SelectedFrame = rgb(255, 210, 0);
constexpr int FrameGap = 75;  // twips between the box and the frame's outer edge

// Tools below the base paint their own cell code; the base and the markers after it move.
constexpr int FirstMoveTool = static_cast<int>(Tool::Base);
constexpr int Markers = 6;

// The palette boxes: left, top and size (twips) of box k.
struct Box {
    int left, top, size;
};
constexpr Box Boxes[ToolCount] = {
    {11400, 1680, 450}, {10680, 240, 480},  {11400, 240, 480},  {10680, 960, 480},
    {11400, 960, 480},  {10680, 1680, 480}, {10680, 2400, 480}, {11400, 2400, 480},
    {10680, 3120, 480}, {11400, 3120, 450}, {10680, 3840, 480},
};

// The tile each palette box shows (element of Tiles), -1 for none.
constexpr int BoxTile[ToolCount] = {-1, 0, 1, 2, 3, 7, 10, 11, 12, 13, 14};

// The buttons by number.
struct Button {
    const char* name;  // the control's name
    const char* caption;
    TwipRect rect;
};
constexpr Button Buttons[EditorButtonCount] = {
    {"save", "Save", tw(10800, 7800, 735, 375)},
    {"exit", "Exit", tw(10800, 8520, 495, 375)},
    {"new", "New", tw(10800, 6600, 615, 375)},
    {"load", "Load", tw(10800, 7200, 735, 375)},
};

// An eraser lying from the lower left to the upper right: a pink rubber end and a blue
// sleeve, outlined, so that the box of the empty ground is not one more bare grey box.
void draw_eraser(Image& img) {
    const float cx = static_cast<float>(img.width()) / 2, cy = static_cast<float>(img.height()) / 2;
    const float half_length = static_cast<float>(img.width()) * 0.34f;
    const float half_width = static_cast<float>(img.width()) * 0.16f;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const float dx = static_cast<float>(x) + 0.5f - cx,
                        dy = static_cast<float>(y) + 0.5f - cy;
            const float along = (dx - dy) * 0.7071f, across = (dx + dy) * 0.7071f;
            if (std::abs(along) > half_length || std::abs(across) > half_width) continue;
            const bool edge =
                std::abs(along) > half_length - 1.2f || std::abs(across) > half_width - 1.2f;
            const Colour body = along < -1 ? rgb(250, 150, 170) : rgb(70, 100, 210);
            img.set_pixel(x, y, edge ? rgb(40, 40, 48) : body);
        }
}

// A palette box as the system draws a picture box: a sunken frame round its picture.
Image box_picture(int w, int h, Colour back, const Image* tile, bool eraser) {
    Image img(w, h, back);
    if (tile != nullptr) img.blit(*tile, 2, 2);
    if (eraser) draw_eraser(img);
    context::draw_edge(img, context::SunkenEdge);
    return img;
}

}  // namespace

const char* tool_name(Tool t) {
    static const char* const names[ToolCount] = {
        "Eraser",        "Cover",         "Water",          "Armour wall",
        "Brick wall",    "Base",          "Player 1 start", "Player 2 start",
        "Enemy spawn 1", "Enemy spawn 2", "Enemy spawn 3"};
    return names[static_cast<int>(t)];
}

MapEditor::MapEditor(platform::ui::App& app, context::GameContext& ctx, context::Screens& screens)
    : Screen(app, ctx, screens, "map editor") {
    set_caption("Bulwark - Map Editor");
    set_back_colour(ScreenGrey);

    add_background().on_mouse_move = [this](const MouseEvent& e) {
        on_background_move(e.button, e.x, e.y);
    };

    // 702 x 590 pixels with its frame: 700 x 588 inside, 28 pixels a cell.
    map_ = &add_surface("map", tw(0, 72, 10530, 8855), true);
    map_->set_inner_size(28 * engine::FieldW, 28 * engine::FieldH);
    map_->canvas().set_back_colour(MidGrey);
    map_->canvas().clear();
    map_->on_mouse_down = [this](const MouseEvent& e) { on_map_press(e.button, e.x, e.y); };
    map_->on_mouse_move = [this](const MouseEvent& e) { on_map_move(e.button, e.x, e.y); };
    map_->on_mouse_up = [this](const MouseEvent&) { dismissing_press_ = false; };
    // The second press of a quick double click comes without a press of its own.
    map_->on_dbl_click = [this] { on_map_press(platform::ui::LeftButton, last_x_, last_y_); };

    for (int k = 0; k < ToolCount; ++k) {
        const Box& b = Boxes[k];
        const auto t = static_cast<Tool>(k);
        Picture& p = add_picture("palette box", tw(b.left, b.top, b.size, b.size));
        p.index = k;
        p.set_stretch(false);
        p.on_click = [this, t] { pick_tool(t); };
        p.on_dbl_click = [this, t] { pick_tool(t); };
        p.on_mouse_move = [this, t](const MouseEvent&) { show_tool_name(t); };
        palette_[context::slot(t)] = &p;
    }
    for (int k = 0; k < ToolCount; ++k) {
        const Box& b = Boxes[k];
        Shape& s = add_shape("tool frame", tw(b.left - FrameGap, b.top - FrameGap,
                                              b.size + 2 * FrameGap, b.size + 2 * FrameGap));
        s.index = k;
        s.set_border(SelectedFrame, 3);
        s.set_visible(k == 0);
        tool_frames_[static_cast<std::size_t>(k)] = &s;
    }

    for (const Button& b : Buttons) {
        add_shape(std::string(b.name) + " frame", tw(10680, b.rect.top, 1215, 360),
                  ShapeKind::RoundedRectangle)
            .set_border(ItemBlue, 2)
            .set_fill(DarkNavy);
    }
    for (int n = 0; n < EditorButtonCount; ++n) {
        const Button& b = Buttons[n];
        const auto e = static_cast<EditorButton>(n);
        Label& l = add_label(b.name, b.rect, b.caption);
        l.index = n;
        l.set_fore_colour(ItemBlue).set_font(arial(14.25f));
        l.on_click = [this, e] { on_button_click(e); };
        l.on_mouse_down = [this, e](const MouseEvent&) { on_button_press(e); };
        l.on_mouse_move = [this, e](const MouseEvent&) { on_button_hover(e); };
        buttons_[context::slot(e)] = &l;
    }

    tool_caption_ = &add_label("tool caption", tw(10560, 4425, 1410, 645), tool_name(Tool::Empty));
    tool_caption_->set_fore_colour(LightYellow).set_font(CaptionFont).set_alignment(Align::Centre);
    // Only words on the panel: the pointer over them is over the background.
    pass_mouse_to_background(*tool_caption_);

    // Over the middle of the map. A long path has no spaces to break at: it is broken where
    // the line is full.
    message_ = std::make_unique<context::MessageBox>(*this, tw(570, 3570, 9390, 1260),
                                                     tw(600, 3600, 9330, 1200), 0,
                                                     context::MessageBox::Layout::Wrapped);

    on_load = [this] { set_up(); };
    on_activate = [this] { activate(); };
    on_key_down = [this](const KeyEvent& e) { show_key_help_on_f1(e.key_code); };
}

MapEditor::~MapEditor() = default;

void MapEditor::set_up() {
    map_->canvas().set_scale(0, 0, engine::FieldW, engine::FieldH);
    normal_colour_ = button(EditorButton::Save).fore_colour();
    map_back_ = map_->canvas().back_colour();
    colours_.capture({buttons_.begin(), buttons_.end()});
    load_background(1);
    fill_palette();
    tool_ = Tool::Empty;
    start_new_map();
}

void MapEditor::activate() {
    move_to_screen_position();
    if (back_from_key_help()) return;
    // The palette follows a skin chosen since it was last shown.
    fill_palette();
}

void MapEditor::fill_palette() {
    for (int k = 0; k < ToolCount; ++k) {
        Picture& p = *palette_[static_cast<std::size_t>(k)];
        const platform::ui::PixelRect r = p.form_rect();
        const Image* t = BoxTile[k] < 0 ? nullptr : &tile(BoxTile[k]);
        p.set_picture(box_picture(r.w, r.h, map_back_, t, k == static_cast<int>(Tool::Empty)));
    }
}

const Image& MapEditor::tile(int i) const {
    return ctx_.tiles[static_cast<std::size_t>(i)];
}

engine::CellPos& MapEditor::marker(int m) {
    switch (m) {
        case 0:
            return record_.base;
        case 1:
            return record_.start[0];
        case 2:
            return record_.start[1];
        default:
            return record_.spawn[static_cast<std::size_t>(m - 3)];
    }
}

int MapEditor::marker_at(int x, int y, int except) {
    for (int m = 0; m < Markers; ++m) {
        if (m == except) continue;
        const engine::CellPos& p = marker(m);
        if (p.x == x && p.y == y) return m;
    }
    return -1;
}

void MapEditor::start_new_map() {
    hide_error();
    record_ = engine::LevelRecord::new_map();
    redraw_map();
}

void MapEditor::redraw_cell(int x, int y) {
    platform::DrawSurface& c = map_->canvas();
    const int code = record_.grid(x, y);
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    // A code without a picture (the solid wall of a hand-made map) shows as empty ground.
    if (code <= 0 || code > 15 || tile(code - 1).empty())
        c.fill_box(fx, fy, fx + 0.98f, fy + 0.98f, map_back_);
    else
        c.draw_picture(tile(code - 1), fx, fy);
}

void MapEditor::redraw_cell_with_markers(int x, int y) {
    redraw_cell(x, y);
    for (int m = 1; m < Markers; ++m) {
        const engine::CellPos& p = marker(m);
        if (p.x == x && p.y == y)
            map_->canvas().draw_picture(tile(9 + m), static_cast<float>(x), static_cast<float>(y));
    }
}

void MapEditor::redraw_map() {
    map_->canvas().clear();
    for (int x = 0; x < engine::FieldW; ++x)
        for (int y = 0; y < engine::FieldH; ++y) redraw_cell(x, y);
    for (int m = 1; m < Markers; ++m) {
        const engine::CellPos& p = marker(m);
        map_->canvas().draw_picture(tile(9 + m), p.x, p.y);
    }
}

void MapEditor::paint(float x, float y) {
    const int cx = static_cast<int>(std::floor(x));
    const int cy = static_cast<int>(std::floor(y));
    if (!engine::Grid::visible(cx, cy)) return;
    const int t = static_cast<int>(tool_);
    if (t < FirstMoveTool) {
        if (marker_at(cx, cy) >= 0) return;
        record_.grid(cx, cy) = static_cast<std::int16_t>(t);
        redraw_cell(cx, cy);
        return;
    }
    const int m = t - FirstMoveTool;  // 0 the base, 1 to 5 the other markers
    // Two markers on one cell would put a player or a spawn point inside the base, or two of
    // them on one start; such a move is refused.
    if (marker_at(cx, cy, m) >= 0) return;
    engine::CellPos& p = marker(m);
    const int ox = p.x, oy = p.y;
    platform::DrawSurface& c = map_->canvas();
    c.fill_box(static_cast<float>(ox), static_cast<float>(oy), ox + 0.98f, oy + 0.98f, map_back_);
    c.draw_picture(tile(m == 0 ? 7 : 9 + m), static_cast<float>(cx), static_cast<float>(cy));
    record_.grid(ox, oy) = engine::Empty;
    p = {static_cast<std::int16_t>(cx), static_cast<std::int16_t>(cy)};
    if (m == 0) {
        redraw_cell_with_markers(ox, oy);
        record_.grid(cx, cy) = engine::Base;
        redraw_cell(cx, cy);
    } else {
        // A marker of a hand-made map may have shared the old cell with another one.
        if (ox != cx || oy != cy) redraw_cell_with_markers(ox, oy);
        record_.grid(cx, cy) = engine::Empty;
    }
}

void MapEditor::on_map_press(int, float x, float y) {
    // A press that takes the message away is spent on it.
    if (message_->visible()) {
        hide_error();
        dismissing_press_ = true;
        return;
    }
    paint(x, y);
}

void MapEditor::on_map_move(int buttons, float x, float y) {
    last_x_ = x;
    last_y_ = y;
    if (buttons == platform::ui::LeftButton && !dismissing_press_) on_map_press(buttons, x, y);
}

void MapEditor::pick_tool(Tool t) {
    hide_error();
    for (Shape* s : tool_frames_) s->set_visible(false);
    tool_frame(t).set_visible(true);
    tool_ = t;
    show_tool_name(t);
}

void MapEditor::show_tool_name(Tool t) {
    context::fit_text(*tool_caption_, app().fonts(), tool_name(t), CaptionFont);
}

void MapEditor::on_button_click(EditorButton b) {
    hide_error();
    switch (b) {
        case EditorButton::Save:
            save_map();
            break;
        case EditorButton::Exit:
            screens_.show_menu();
            hide();
            break;
        case EditorButton::New:
            start_new_map();
            break;
        case EditorButton::Load:
            open_map();
            break;
    }
    colours_.restore(b);
}

void MapEditor::on_button_press(EditorButton b) {
    colours_.press(b);
}

void MapEditor::on_button_hover(EditorButton b) {
    colours_.hover(b);
}

void MapEditor::save_map() {
    if (screens_.map_dialog == nullptr) {
        show_error("The map cannot be saved: the map file dialog is missing.");
        return;
    }
    screens_.map_dialog->choose(context::MapDialogMode::Save, [this](const std::string& path) {
        if (path.empty()) return;
        std::string error;
        if (!engine::write_map(path, record_, &error))
            show_error("The map was not saved: " +
                       (error.empty() ? "cannot write " + path : error));
    });
}

void MapEditor::open_map() {
    if (screens_.map_dialog == nullptr) {
        show_error("No map can be opened: the map file dialog is missing.");
        return;
    }
    screens_.map_dialog->choose(context::MapDialogMode::Open, [this](const std::string& path) {
        if (path.empty()) return;
        std::string error;
        const auto read = engine::read_map(path, &error);
        if (!read) {
            show_error("The map was not opened: " +
                       (error.empty() ? "cannot read " + path : error));
            return;
        }
        record_ = *read;
        redraw_map();
    });
}

void MapEditor::show_error(const std::string& text) {
    std::cerr << text << "\n";
    message_->show(text);
}

void MapEditor::hide_error() {
    message_->hide();
}

void MapEditor::on_background_move(int buttons, float x, float y) {
    colours_.reset_changed();
    show_tool_name(tool_);
    drag_.drag_all(buttons, x, y);
}

}  // namespace maps
