#include "frontend/main_menu.h"

#include <algorithm>
#include <iostream>
#include <string>

#include "context/settings.h"

namespace frontend {

using platform::rgb;
using platform::ui::arial;
using platform::ui::font;
using platform::ui::Label;
using platform::ui::MouseEvent;
using platform::ui::ShapeKind;
using platform::ui::tw;

namespace {

constexpr platform::Colour ItemBlue = rgb(128, 128, 255);
constexpr platform::Colour ValuePink = rgb(255, 192, 255);
constexpr platform::Colour MainFrame = rgb(0, 0, 64);
constexpr platform::Colour SelectorFrame = rgb(192, 192, 255);

struct Item {
    int index;
    const char* caption;
    platform::ui::TwipRect rect;
    platform::Colour colour;
    bool symbol;  // the Wingdings 3 arrows
    bool small;   // Arial 15.75 instead of 20.25
};

constexpr Item Items[] = {
    {0, "Start Game", tw(3480, 3600, 2175, 495), ItemBlue, false, false},
    {7, "Map Editor", tw(3480, 4320, 2055, 495), ItemBlue, false, false},
    {2, "Level", tw(3480, 5040, 975, 495), ItemBlue, false, false},
    {3, "t", tw(5640, 5115, 255, 375), rgb(0, 0, 128), true, false},
    {4, "u", tw(7200, 5115, 375, 375), rgb(0, 0, 128), true, false},
    {5, "Load", tw(7800, 5115, 735, 375), rgb(0, 0, 64), false, true},
    {1, "Players", tw(3480, 5760, 1455, 495), ItemBlue, false, false},
    {8, "Options", tw(3480, 6480, 1455, 495), ItemBlue, false, false},
    {6, "Quit Game", tw(3480, 7200, 2055, 495), ItemBlue, false, false},
    {9, "About", tw(7560, 7200, 1215, 495), ItemBlue, false, false},
};

// A rounded outline a little larger than the rectangle it frames.
platform::ui::TwipRect around(platform::ui::TwipRect r, int margin) {
    return tw(r.left - margin, r.top - margin / 2, r.width + 2 * margin, r.height + margin);
}

}  // namespace

MainMenu::MainMenu(platform::ui::App& app, context::GameContext& ctx, context::Screens& screens)
    : Screen(app, ctx, screens, "main menu") {
    set_caption("Bulwark");
    set_back_colour(rgb(64, 64, 64));
    Image1 = &add_picture("background", tw(0, 0, 12000, 9000));
    Image1->on_mouse_down = [this](const MouseEvent& e) { Image1_MouseDown(e.x, e.y); };
    Image1->on_mouse_move = [this](const MouseEvent& e) { Image1_MouseMove(e.button, e.x, e.y); };

    // The outlines behind the items.
    for (int i : {0, 7, 2, 1, 8, 6, 9}) {
        const Item& it = *std::find_if(std::begin(Items), std::end(Items),
                                       [i](const Item& x) { return x.index == i; });
        platform::ui::TwipRect r = it.rect;
        if (i == 2) r.width = 1455;  // "Level" sits in a frame as wide as "Players"
        add_shape("Shape" + std::to_string(i), around(r, 120), ShapeKind::RoundedRectangle)
            .set_border(MainFrame, 3);
    }
    add_shape("ShapeLevel", tw(5565, 5070, 2085, 465), ShapeKind::RoundedRectangle)
        .set_border(SelectorFrame, 2);
    add_shape("ShapeLoad", tw(7725, 5070, 885, 465), ShapeKind::RoundedRectangle)
        .set_border(SelectorFrame, 2);
    add_shape("ShapePlayers", tw(8085, 5790, 525, 465), ShapeKind::RoundedRectangle)
        .set_border(SelectorFrame, 2);

    Label1 = &add_label("Label1", tw(3840, 840, 4095, 1935), "Bulwark");
    Label1->set_fore_colour(rgb(224, 224, 224)).set_font(font("Comic Sans MS", 72));
    // The title at 72 points is wider than its label in the free face; it is set smaller
    // until the whole word fits rather than being cut off.
    for (float pt = 72; pt > 8 && app.fonts().text_width(Label1->caption(), Label1->font()) >
                                      Label1->form_rect().w;
         pt -= 0.75f)
        Label1->set_font(font("Comic Sans MS", pt - 0.75f));
    Label2 = &add_label("Label2", tw(45, 15), "Bulwark 1.2 for Windows");
    Label2->set_fore_colour(platform::ui::system_colours::HighlightText)
        .set_font(arial(8.25f, true));

    for (const Item& it : Items) {
        Label& l = add_label("Lab", it.rect, it.caption);
        l.index = it.index;
        l.set_fore_colour(it.colour);
        context::glow_if_dark(l);
        l.set_font(it.symbol ? font("Wingdings 3", 14.25f) : arial(it.small ? 15.75f : 20.25f));
        const int i = it.index;
        l.on_click = [this, i] { Lab_Click(i); };
        l.on_mouse_down = [this, i](const MouseEvent&) { Lab_MouseDown(i); };
        l.on_mouse_move = [this, i](const MouseEvent& e) { Lab_MouseMove(i, e.button); };
        l.on_mouse_up = [this, i](const MouseEvent&) { Lab_MouseUp(i); };
        Lab[static_cast<std::size_t>(i)] = &l;
    }
    Lab[5]->set_enabled(false);

    LabL = &add_label("LabL", tw(6000, 5115, 1095, 375), "1");
    LabL->set_fore_colour(ValuePink)
        .set_font(arial(15.75f))
        .set_alignment(platform::ui::Align::Centre);
    LabP = &add_label("LabP", tw(8160, 5835, 375, 375), "1");
    LabP->set_fore_colour(ValuePink)
        .set_font(arial(15.75f))
        .set_alignment(platform::ui::Align::Centre);

    Timer1 = &add_timer("Timer1", 50);
    Timer1->on_timer = [this] { Timer1_Timer(); };
    on_load = [this] { Form_Load(); };
    on_activate = [this] { Form_Activate(); };
    on_deactivate = [this] { Form_Deactivate(); };
}

MainMenu::~MainMenu() = default;

void MainMenu::Form_Load() {
    ctx_.custom_map.clear();
    std::string error;
    const std::string background = ctx_.paths.background(2);
    if (!Image1->load(background, &error))
        std::cerr << (error.empty() ? background + " could not be read" : error) << "\n";
    colours_.capture({Lab.begin(), Lab.end()});
    context::GameScreenPort* game = screens_.game;
    selected_level_ = game != nullptr ? game->battle().highest_level : 0;
    players_ = 1 - (game != nullptr ? game->battle().lowest_player_slot() : 0);
    // Shown through the level display, so that a highest level of 0 reads "Custom" and
    // cannot start a game without a map file.
    RefreshLevel();
    LabP->set_caption(std::to_string(players_));
}

void MainMenu::Form_Activate() {
    Timer1->set_enabled(true);
    move(ctx_.screen_position.left, ctx_.screen_position.top);
}

void MainMenu::Form_Deactivate() {
    Timer1->set_enabled(false);
}

void MainMenu::SaveSettings() {
    namespace setting = context::setting;
    if (context::GameScreenPort* game = screens_.game)
        ctx_.settings[setting::HighestLevel] =
            static_cast<std::int16_t>(game->battle().highest_level);
    ctx_.settings[setting::TwoPlayers] = static_cast<std::int16_t>(players_ - 1);
    ctx_.settings[setting::LevelCount] = static_cast<std::int16_t>(ctx_.level_count);
    std::string error;
    if (!context::write_settings_record(ctx_.paths.settings_file(), ctx_.settings, &error))
        std::cerr << "The settings were not saved: " << error << "\n";
}

void MainMenu::Lab_Click(int index) {
    switch (index) {
        case 0:
            StartGame();
            break;
        case 1:
            players_ = players_ == 1 ? 2 : 1;
            LabP->set_caption(std::to_string(players_));
            break;
        case 2: {
            const int clev = screens_.game != nullptr ? screens_.game->battle().highest_level : 0;
            selected_level_ = selected_level_ + 1 > clev ? 0 : selected_level_ + 1;
            RefreshLevel();
            break;
        }
        case 5: {
            if (screens_.map_dialog == nullptr) break;
            screens_.map_dialog->choose(context::MapDialogMode::Open,
                                        [this](const std::string& path) {
                                            ctx_.custom_map = path;
                                            if (!path.empty()) Lab[0]->set_enabled(true);
                                        });
            break;
        }
        case 6:
            Quit();
            break;
        case 7:
            if (screens_.editor != nullptr) {
                screens_.editor->form().show();
                screens_.editor->start_new_map();
            }
            hide();
            break;
        case 8:
            if (screens_.options != nullptr) screens_.options->show();
            hide();
            break;
        case 9:
            about_ = std::make_unique<AboutBox>(app(), ctx_, screens_);
            about_->show_modal([this] { about_.reset(); });
            break;
        default:  // the arrows step while held, on the timer
            break;
    }
}

void MainMenu::StartGame() {
    SaveSettings();
    if (screens_.level_intro != nullptr) screens_.level_intro->show_level(selected_level_);
    colours_.restore(0);
    hide();
    context::GameScreenPort* game = screens_.game;
    if (game == nullptr) return;
    game->battle().set_lowest_player_slot(1 - players_);
    game->battle().level = selected_level_;
    if (selected_level_ != 0)
        game->load_level(true, selected_level_, "");
    else
        game->load_level(true, 0, ctx_.custom_map);
}

void MainMenu::StepLevel(int delta) {
    const int clev = screens_.game != nullptr ? screens_.game->battle().highest_level : 0;
    int v = selected_level_ + delta;
    if (v < 0) v = clev;
    if (v > clev) v = 0;
    selected_level_ = v;
    RefreshLevel();
}

void MainMenu::RefreshLevel() {
    if (selected_level_ < 1) {
        LabL->set_caption("Custom");
        Lab[5]->set_enabled(true);
        Lab[0]->set_enabled(!ctx_.custom_map.empty());
    } else {
        LabL->set_caption(std::to_string(selected_level_));
        Lab[5]->set_enabled(false);
        Lab[0]->set_enabled(true);
    }
}

void MainMenu::Quit() {
    SaveSettings();
    if (screens_.game != nullptr) screens_.game->form().unload();
    if (screens_.editor != nullptr) screens_.editor->form().unload();
    if (screens_.level_intro != nullptr) screens_.level_intro->form().unload();
    if (screens_.map_dialog != nullptr) screens_.map_dialog->form().unload();
    if (screens_.options != nullptr) screens_.options->unload();
    unload();
}

void MainMenu::Lab_MouseDown(int index) {
    colours_.press(index);
    pressed_item_ = index;
}

void MainMenu::Lab_MouseMove(int index, int button) {
    if (button == 0) colours_.hover(index);
}

void MainMenu::Lab_MouseUp(int index) {
    colours_.restore(index);
    pressed_item_ = -1;
}

void MainMenu::Image1_MouseDown(float x, float y) {
    drag_.mouse_down(x, y);
}

void MainMenu::Image1_MouseMove(int button, float x, float y) {
    colours_.reset_hovered();
    drag_.drag_all(button, x, y);
}

void MainMenu::Timer1_Timer() {
    if (pressed_item_ == 3)
        StepLevel(-1);
    else if (pressed_item_ == 4)
        StepLevel(+1);
}

}  // namespace frontend
