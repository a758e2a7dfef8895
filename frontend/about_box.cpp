#include "frontend/about_box.h"

#include <iostream>

namespace frontend {

using platform::rgb;
using platform::ui::arial;
using platform::ui::tw;

AboutBox::AboutBox(platform::ui::App& app, context::GameContext& ctx, context::Screens& screens)
    : Screen(app, ctx, screens, "about box", 3630, 3270) {
    using platform::ui::ShapeKind;
    set_caption("Form8");
    set_back_colour(rgb(128, 128, 128));
    constexpr platform::Colour Frame = rgb(255, 255, 192);

    add_shape("Shape1", tw(0, 0, 3630, 3270)).set_border(Frame, 3);
    // The heading sits in a corner framed by a line below it and one to its right.
    add_line("Line1", 60, 450, 990, 450).set_colour(Frame);
    add_line("Line2", 990, 60, 990, 450).set_colour(Frame);

    Label1 = &add_label("Label1", tw(120, 120, 735, 255), "About");
    Label1->set_fore_colour(rgb(255, 255, 128)).set_font(arial(12, true));
    Image1 = &add_picture("background", tw(240, 720, 480, 480));
    Label2 = &add_label("Label2", tw(960, 720, 855, 375), "Bulwark");
    Label2->set_fore_colour(rgb(192, 255, 192)).set_font(arial(12, true));
    // The name in the free bold face is a little wider than its label: it gets the room.
    const int name_px = app.fonts().text_width(Label2->caption(), Label2->font()) + 2;
    if (name_px > Label2->form_rect().w)
        Label2->set_size(platform::ui::twips_from_px(name_px), Label2->height());
    Label3 = &add_label("Label3", tw(960, 1080, 1215, 255), "Version 1.2.1");
    Label3->set_fore_colour(rgb(192, 255, 192)).set_font(arial(9.75f, true));
    Label4 = &add_label("Label4", tw(480, 1800, 2895, 495),
                        "Programmed and designed by the Bulwark team");
    Label4->set_fore_colour(rgb(255, 192, 192)).set_font(arial(9.75f, true));
    Label4->set_alignment(platform::ui::Align::Centre);

    add_shape("Shape2", tw(1560, 2610, 735, 435), ShapeKind::RoundedRectangle)
        .set_border(rgb(0, 0, 64), 1);
    LabEx = &add_label("LabEx", tw(1680, 2640, 495, 375), "OK");
    LabEx->set_fore_colour(rgb(128, 128, 255)).set_font(arial(15.75f));
    LabEx->set_alignment(platform::ui::Align::Centre);

    LabEx->on_click = [this] { LabEx_Click(); };
    LabEx->on_mouse_down = [this](const platform::ui::MouseEvent&) { LabEx_MouseDown(); };
    LabEx->on_mouse_move = [this](const platform::ui::MouseEvent&) { LabEx_MouseMove(); };
    LabEx->on_mouse_up = [this](const platform::ui::MouseEvent&) { LabEx_MouseUp(); };
    on_mouse_move = [this](const platform::ui::MouseEvent&) { Form_MouseMove(); };
    for (platform::ui::Label* l : {Label1, Label2, Label3, Label4})
        l->on_mouse_move = [this](const platform::ui::MouseEvent&) { Form_MouseMove(); };
    Image1->on_mouse_move = [this](const platform::ui::MouseEvent&) { Form_MouseMove(); };
    on_load = [this] { Form_Load(); };
}

AboutBox::~AboutBox() = default;

void AboutBox::Form_Load() {
    // The program's icon, the one the window shows.
    std::string error;
    const std::string icon = ctx_.paths.icon();
    if (!Image1->load(icon, &error))
        std::cerr << (error.empty() ? icon + " could not be read" : error) << "\n";
    normal_colour_ = LabEx->fore_colour();
}

void AboutBox::Form_MouseMove() {
    if (LabEx->fore_colour() == platform::colours::Green) LabEx->set_fore_colour(normal_colour_);
}

void AboutBox::LabEx_Click() {
    unload();
}

void AboutBox::LabEx_MouseDown() {
    LabEx->set_fore_colour(platform::colours::Red);
}

void AboutBox::LabEx_MouseMove() {
    LabEx->set_fore_colour(platform::colours::Green);
}

void AboutBox::LabEx_MouseUp() {
    LabEx->set_fore_colour(normal_colour_);
}

}  // namespace frontend
