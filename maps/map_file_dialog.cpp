// The map file dialog: a list of the maps folder drawn by hand with two arrows and a
// draggable thumb, a name box, "Cancel" and "OK".
#include "maps/map_file_dialog.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "platform/core/files.h"
#include "platform/core/keycodes.h"

namespace maps {

using platform::Colour;
using platform::rgb;
using platform::ui::arial;
using platform::ui::font;
using platform::ui::MouseEvent;
using platform::ui::ShapeKind;
using platform::ui::tw;

namespace {

constexpr Colour Lavender = rgb(192, 192, 255);
constexpr Colour Navy = rgb(0, 0, 128);
constexpr Colour Selected = rgb(255, 0, 0);
constexpr Colour FrameFill = rgb(0, 0, 64);
constexpr Colour TrackFill = rgb(160, 160, 224);

// The thumb travels between these tops, in twips.
constexpr int ThumbFirst = 1725;
constexpr int ThumbLast = 3770;
constexpr int ThumbTravel = ThumbLast - ThumbFirst;  // 2045

// The longest name a file system takes for one folder entry.
constexpr std::size_t MaxEntryBytes = 255;

const platform::FontSpec ListFont = arial(14.25f);

// The thumb: a small raised button with three grip lines.
platform::Image ThumbPicture() {
    platform::Image img(17, 18, rgb(192, 192, 192));
    img.fill_rect(0, 0, 17, 1, rgb(255, 255, 255));
    img.fill_rect(0, 0, 1, 18, rgb(255, 255, 255));
    img.fill_rect(0, 17, 17, 1, rgb(64, 64, 64));
    img.fill_rect(16, 0, 1, 18, rgb(64, 64, 64));
    img.fill_rect(1, 16, 15, 1, rgb(128, 128, 128));
    img.fill_rect(15, 1, 1, 15, rgb(128, 128, 128));
    for (int y : {5, 8, 11}) {
        img.fill_rect(4, y, 9, 1, rgb(128, 128, 128));
        img.fill_rect(4, y + 1, 9, 1, rgb(255, 255, 255));
    }
    return img;
}

}  // namespace

MapFileDialog::MapFileDialog(platform::ui::App& app, context::GameContext& ctx,
                             context::Screens& screens)
    : Screen(app, ctx, screens, "map file dialog", 3735, 5310) {
    set_caption("Open File");
    set_back_colour(FrameFill);

    Image1 = &add_picture("background", tw(0, 0, 3735, 5310));
    Image1->on_mouse_down = [this](const MouseEvent& e) { Image1_MouseDown(e.x, e.y); };
    Image1->on_mouse_move = [this](const MouseEvent& e) { Image1_MouseMove(e.button, e.x, e.y); };

    Label1 = &add_label("Label1", tw(80, 60, 855, 255), "Open File");
    Label1->set_fore_colour(platform::colours::White).set_font(arial(8.25f, true));

    Text1 = &add_text_box("Text1", tw(120, 720, 3015, 450));
    Text1->set_font(arial(14.25f));
    Text1->on_change = [this] { Text1_Change(); };

    Pic1 = &add_surface("Pic1", tw(120, 1320, 3015, 3135), true);
    Pic1->set_border_colour(Navy);
    Pic1->canvas().set_back_colour(Lavender);
    Pic1->canvas().set_font(ListFont);
    Pic1->on_mouse_down = [this](const MouseEvent& e) {
        Pic1_MouseDown(e.button, e.shift, e.x, e.y);
    };
    Pic1->on_dbl_click = [this] {
        if (picked_by_press_ && Lab[3]->enabled()) Lab_Click(3);
    };

    // The scroll column behind the arrows and the thumb.
    add_shape("Shape1", tw(3240, 1320, 375, 3135)).set_border(Navy).set_fill(TrackFill);
    add_line("Line1", 3240, 1680, 3600, 1680).set_colour(Navy);
    add_line("Line2", 3240, 4080, 3600, 4080).set_colour(Navy);

    // Cancel and OK stand on frames of their own.
    add_shape("Shape2", tw(120, 4620, 1455, 495), ShapeKind::RoundedRectangle)
        .set_border(Lavender, 2)
        .set_fill(FrameFill);
    add_shape("Shape3", tw(1680, 4620, 1455, 495), ShapeKind::RoundedRectangle)
        .set_border(Lavender, 2)
        .set_fill(FrameFill);

    struct Item {
        const char* caption;
        platform::ui::TwipRect rect;
        bool arrow;
    };
    const Item items[4] = {{"p", tw(3285, 1320, 255, 375), true},
                           {"q", tw(3285, 4110, 255, 255), true},
                           {"Cancel", tw(240, 4620, 1215, 495), false},
                           {"OK", tw(2080, 4620, 654, 495), false}};
    for (int i = 0; i < 4; ++i) {
        platform::ui::Label& l = add_label("Lab", items[i].rect, items[i].caption);
        l.index = i;
        l.set_fore_colour(items[i].arrow ? Navy : Lavender);
        l.set_font(items[i].arrow ? font("Wingdings 3", 14.25f) : arial(20.25f));
        l.on_click = [this, i] { Lab_Click(i); };
        l.on_mouse_down = [this, i](const MouseEvent&) { Lab_MouseDown(i); };
        l.on_mouse_move = [this, i](const MouseEvent& e) { Lab_MouseMove(i, e.button); };
        l.on_mouse_up = [this, i](const MouseEvent&) { Lab_MouseUp(i); };
        // A quick second click on an arrow scrolls once more.
        if (items[i].arrow) l.on_dbl_click = [this, i] { Lab_Click(i); };
        Lab[static_cast<std::size_t>(i)] = &l;
    }
    // Each caption is centred on what it stands on: the arrows on the scroll column, Cancel
    // and OK on their frames (the free face draws "Cancel" wider than the frame's left part).
    for (platform::ui::Label* l : Lab) l->set_alignment(platform::ui::Align::Centre);
    Lab[3]->set_enabled(false);

    // Added after the arrows so that it is drawn over the column.
    Image2 = &add_picture("Image2", tw(3300, ThumbFirst, 255, 270));
    Image2->set_picture(ThumbPicture());
    Image2->on_mouse_down = [this](const MouseEvent& e) { Image2_MouseDown(e.button, e.x, e.y); };
    Image2->on_mouse_move = [this](const MouseEvent& e) { Image2_MouseMove(e.button, e.x, e.y); };
    Image2->on_mouse_up = [this](const MouseEvent& e) { Image2_MouseUp(e.button, e.x, e.y); };

    on_activate = [this] { Form_Activate(); };
    on_key_down = [this](const platform::ui::KeyEvent& e) {
        if (e.key_code == platform::vk::Return && Lab[3]->enabled()) Lab_Click(3);
        if (e.key_code == platform::vk::Escape) Lab_Click(2);
    };

    // What the dialog does once, when it is made.
    colours_.capture({Lab.begin(), Lab.end()});
    folder_ = ctx_.paths.maps_dir();
    if (!platform::files::is_directory(folder_)) {
        std::error_code ec;
        std::filesystem::create_directories(folder_, ec);
        if (ec)
            std::cerr << "The maps folder " << folder_
                      << " is missing and cannot be made: " << ec.message() << "\n";
    }
    std::string error;
    const std::string background = ctx_.paths.background(3);
    if (!Image1->load(background, &error))
        std::cerr << (error.empty() ? background + " could not be read" : error) << "\n";
    const int line = app.fonts().line_height(ListFont);
    visible_rows_ = std::max(1, Pic1->canvas().height_px() / std::max(line, 1));
    Pic1->canvas().set_scale(0, 0, 1, static_cast<float>(visible_rows_));
    Pic1->canvas().clear();
}

MapFileDialog::~MapFileDialog() = default;

void MapFileDialog::choose(context::MapDialogMode mode,
                           std::function<void(const std::string& path)> done) {
    const bool save = mode == context::MapDialogMode::Save;
    Label1->set_caption(save ? "Save Map" : "Open Map");
    IsSave = save;
    show_modal([this, done = std::move(done)] {
        if (done) done(FileName);
    });
}

bool MapFileDialog::IsFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    if (name.find('/') != std::string::npos || name.find('\0') != std::string::npos) return false;
    return name.size() + 4 <= MaxEntryBytes;
}

void MapFileDialog::ReadFolder() {
    names_ = platform::files::list(folder_, "*.map");
}

std::string MapFileDialog::PathFor(const std::string& name) const {
    for (const std::string& n : names_)
        if (context::strip_extension(n) == name) return folder_ + "/" + n;
    return folder_ + "/" + name + ".map";
}

void MapFileDialog::Form_Activate() {
    ReadFolder();
    top_line_ = 0;
    selected_row_ = -1;
    picked_by_press_ = false;
    name_count_ = static_cast<int>(names_.size());
    greatest_top_line_ = name_count_ - visible_rows_;
    if (greatest_top_line_ > 0) {
        // At least one twip a line, so that a very long list still scrolls.
        scroll_step_ = std::max(1.0f, std::floor(static_cast<float>(ThumbTravel) /
                                                 static_cast<float>(greatest_top_line_)));
    } else {
        greatest_top_line_ = 0;
        scroll_step_ = 10000;
    }
    Text1_Change();
    Text1->set_focus();
    RedrawList();
}

void MapFileDialog::RedrawList() {
    ReadFolder();
    platform::DrawSurface& c = Pic1->canvas();
    c.clear();
    const int count = std::min(name_count_, static_cast<int>(names_.size()));
    for (int r = 0; r < visible_rows_; ++r) {
        const int a = top_line_ + r;
        if (a < 0 || a >= count) continue;
        const Colour colour = r == selected_row_ ? Selected : colours_.normal_colour(0);
        const int y0 = c.to_px_y(static_cast<float>(r));
        const int y1 = c.to_px_y(static_cast<float>(r + 1));
        // The row's band with the name on it, so that the text is blended on the list colour.
        platform::Image band(c.width_px(), y1 - y0, c.back_colour());
        band.blend(
            app().fonts().render(context::strip_extension(names_[static_cast<std::size_t>(a)]),
                                 ListFont, colour),
            3, 0);
        c.draw_picture(band, 0, static_cast<float>(r));
    }
}

void MapFileDialog::Lab_Click(int index) {
    switch (index) {
        case 0:
            if (top_line_ >= 1) {
                --top_line_;
                ++selected_row_;
            }
            break;
        case 1:
            if (top_line_ + visible_rows_ < name_count_) {
                ++top_line_;
                --selected_row_;
            }
            break;
        case 2:
            FileName.clear();
            hide();
            break;
        case 3:
            FileName = PathFor(Text1->text());
            hide();
            break;
        default:
            break;
    }
    RedrawList();
}

void MapFileDialog::Lab_MouseDown(int index) {
    colours_.press(index);
}

void MapFileDialog::Lab_MouseMove(int index, int button) {
    // While a button is held the item keeps its pressed colour.
    if (button == 0) colours_.hover(index);
}

void MapFileDialog::Lab_MouseUp(int index) {
    colours_.restore(index);
}

void MapFileDialog::Pic1_MouseDown(int, int, float, float y) {
    picked_by_press_ = false;
    const int r = static_cast<int>(std::floor(y));
    // A press on the frame around the rows, or on a row without a name, picks nothing.
    if (r < 0 || r >= visible_rows_ || top_line_ + r >= name_count_ ||
        top_line_ + r >= static_cast<int>(names_.size()))
        return;
    selected_row_ = r;
    picked_by_press_ = true;
    Lab[3]->set_enabled(true);
    Text1->set_text(context::strip_extension(names_[static_cast<std::size_t>(top_line_ + r)]));
    RedrawList();
}

void MapFileDialog::Text1_Change() {
    const std::string& name = Text1->text();
    if (IsSave) {
        Lab[3]->set_enabled(IsFileName(name));
    } else {
        const std::string path = PathFor(name);
        Lab[3]->set_enabled(platform::files::exists(path) && !platform::files::is_directory(path));
    }
}

void MapFileDialog::Image2_MouseDown(int, float, float y) {
    thumb_press_y_ = y;
}

void MapFileDialog::Image2_MouseMove(int button, float, float y) {
    if (button != platform::ui::LeftButton) return;
    const float top = static_cast<float>(Image2->top()) + (y - thumb_press_y_);
    const int clamped = static_cast<int>(std::lround(
        std::clamp(top, static_cast<float>(ThumbFirst), static_cast<float>(ThumbLast))));
    Image2->move(Image2->left(), clamped);
}

void MapFileDialog::Image2_MouseUp(int, float, float) {
    const float step = scroll_step_;
    int t = static_cast<int>(
        std::floor((static_cast<float>(Image2->top() - ThumbFirst) + step / 2) / step));
    // A step rounded down to whole twips would carry the last lines past the end.
    t = std::clamp(t, 0, greatest_top_line_);
    const int snapped = std::min(ThumbLast, static_cast<int>(std::lround(t * step)) + ThumbFirst);
    Image2->move(Image2->left(), snapped);
    selected_row_ = (top_line_ + selected_row_) - t;
    top_line_ = t;
    RedrawList();
}

void MapFileDialog::Image1_MouseDown(float x, float y) {
    drag_.mouse_down(x, y);
}

void MapFileDialog::Image1_MouseMove(int button, float x, float y) {
    colours_.reset_hovered();
    drag_.drag_form(*this, button, x, y);
}

}  // namespace maps
