#include "frontend/about_box.h"

#include <iostream>

#include "context/screen_layout.h"
#include "context/version.h"
#include "platform/core/keycodes.h"

namespace frontend {

using namespace context::layout;

namespace {
// OK's place among the box's items, for its colours.
constexpr int OkItem = 0;
}  // namespace

AboutBox::AboutBox(platform::ui::App& app, context::GameContext& ctx, context::Screens& screens)
    : Screen(app, ctx, screens, "about box", 3630, 3270) {
    set_caption("Bulwark");
    set_back_colour(MidGrey);
    constexpr Colour Frame = LightYellow;

    add_shape("frame", tw(0, 0, 3630, 3270)).set_border(Frame, 3);
    // The heading sits in a corner framed by a line below it and one to its right.
    add_line("heading underline", 60, 450, 990, 450).set_colour(Frame);
    add_line("heading side line", 990, 60, 990, 450).set_colour(Frame);

    heading_ = &add_label("heading", tw(120, 120, 735, 255), "About");
    heading_->set_fore_colour(rgb(255, 255, 128)).set_font(arial(12, true));
    icon_ = &add_picture("icon", tw(240, 720, 480, 480));
    game_name_ = &add_label("game name", tw(960, 720, 855, 375), "Bulwark");
    game_name_->set_fore_colour(rgb(192, 255, 192)).set_font(arial(12, true));
    // The name in the free bold face is a little wider than its label: it gets the room.
    context::widen_to_fit(*game_name_, app.fonts(), game_name_->width());
    version_ = &add_label("version", tw(960, 1080, 1215, 255),
                          "Version " + context::version::number_and_platform());
    version_->set_fore_colour(rgb(192, 255, 192)).set_font(arial(9.75f, true));
    // The version and the system it runs on are wider than the label: it gets the room.
    context::widen_to_fit(*version_, app.fonts(), version_->width());
    credits_ = &add_label("credits", tw(480, 1800, 2895, 495),
                          "Programmed and designed by the Bulwark team");
    credits_->set_fore_colour(rgb(255, 192, 192)).set_font(arial(9.75f, true));
    credits_->set_alignment(Align::Centre);

    // OK stands on a navy face, as the map dialog's buttons do: on the box's mid grey its
    // blue, and the green under the pointer, would read as greyed out.
    add_shape("ok frame", tw(1560, 2610, 735, 435), ShapeKind::RoundedRectangle)
        .set_border(DarkNavy, 1)
        .set_fill(DarkNavy);
    ok_ = &add_label("ok", tw(1680, 2640, 495, 375), "OK");
    ok_->set_fore_colour(ItemBlue).set_font(arial(15.75f));
    ok_->set_alignment(Align::Centre);
    colours_.capture({ok_});

    ok_->on_click = [this] { on_ok_click(); };
    ok_->on_mouse_down = [this](const MouseEvent&) { on_ok_press(); };
    ok_->on_mouse_move = [this](const MouseEvent&) { on_ok_hover(); };
    ok_->on_mouse_up = [this](const MouseEvent&) { on_ok_release(); };
    // Everything but OK drags the box; a move over it takes OK's hover colour away.
    auto drags = [this](MouseHandler& down, MouseHandler& move) {
        down = [this](const MouseEvent& e) { drag_.mouse_down(e.x, e.y); };
        move = [this](const MouseEvent& e) { on_move_off_ok(e.button, e.x, e.y); };
    };
    drags(on_mouse_down, on_mouse_move);
    for (Label* l : {heading_, game_name_, version_, credits_})
        drags(l->on_mouse_down, l->on_mouse_move);
    drags(icon_->on_mouse_down, icon_->on_mouse_move);
    on_load = [this] { set_up(); };
    on_key_down = [this](const KeyEvent& e) { on_key(e.key_code); };
}

AboutBox::~AboutBox() = default;

void AboutBox::set_up() {
    // The program's icon, the one the window shows.
    const std::string error = context::load_picture(*icon_, ctx_.paths.icon());
    if (!error.empty()) std::cerr << error << "\n";
}

void AboutBox::on_move_off_ok(int buttons, float x, float y) {
    colours_.reset_hovered();
    drag_.drag_form(*this, buttons, x, y);
}

void AboutBox::on_key(int key_code) {
    namespace vk = platform::vk;
    if (show_key_help_on_f1(key_code)) return;
    switch (key_code) {
        case vk::Return:
        case vk::Space:
        case vk::Escape:
            on_ok_click();
            break;
        case vk::Tab:
        case vk::Up:
        case vk::Down:
        case vk::Left:
        case vk::Right:
            // OK is the only item: the keys show that it is the one Enter takes.
            on_ok_hover();
            break;
        default:
            break;
    }
}

void AboutBox::on_ok_click() {
    unload();
}

void AboutBox::on_ok_press() {
    colours_.press(OkItem, platform::colours::Red);
}

void AboutBox::on_ok_hover() {
    colours_.hover(OkItem);
}

void AboutBox::on_ok_release() {
    colours_.restore(OkItem);
}

}  // namespace frontend
