#include "frontend/options_screen.h"

#include <iostream>

#include "context/settings.h"
#include "platform/core/files.h"

namespace frontend {

namespace key = context::key;
namespace setting = context::setting;
using platform::rgb;
using platform::ui::arial;
using platform::ui::font;
using platform::ui::Label;
using platform::ui::MouseEvent;
using platform::ui::ShapeKind;
using platform::ui::tw;

namespace {

constexpr int KeyNameCount = 200;
constexpr platform::Colour ItemNavy = rgb(0, 0, 128);
constexpr platform::Colour ValuePink = rgb(255, 192, 255);
constexpr platform::Colour ItemBlue = rgb(128, 128, 255);
const char* const DifficultyNames[] = {"Easy", "Medium", "Hard"};

struct Item {
    int index;
    const char* caption;
    platform::ui::TwipRect rect;
};

// The bindings: Player 1's column at 4320, Player 2's at 8160, one row per direction.
constexpr Item Bindings[] = {
    {0, "Left", tw(4320, 5400, 1455, 375)},  {2, "Right", tw(4320, 6000, 1455, 375)},
    {1, "Up", tw(4320, 6600, 1455, 375)},    {3, "Down", tw(4320, 7200, 1455, 375)},
    {4, "Shoot", tw(4320, 7800, 1455, 375)}, {6, "Left", tw(8160, 5400, 1455, 375)},
    {8, "Right", tw(8160, 6000, 1455, 375)}, {9, "Up", tw(8160, 6600, 1455, 375)},
    {7, "Down", tw(8160, 7200, 1455, 375)},  {5, "Shoot", tw(8160, 7800, 1455, 375)},
};

constexpr Item General[] = {
    {13, "Sound", tw(600, 5040, 1335, 375)},
    {12, "Difficulty", tw(600, 5640, 1455, 375)},
    {14, "Skin", tw(600, 6240, 735, 375)},
};

constexpr platform::ui::TwipRect NoticeRect = tw(3480, 4440, 4335, 375);
constexpr platform::ui::TwipRect ErrorRect = tw(600, 8280, 10800, 615);

}  // namespace

int OptionsScreen::KeySlot(int item) {
    static constexpr int Slots[10] = {key::P1Left,  key::P1Up,   key::P1Right, key::P1Down,
                                      key::P1Fire,  key::P2Fire, key::P2Left,  key::P2Down,
                                      key::P2Right, key::P2Up};
    return Slots[item];
}

OptionsScreen::OptionsScreen(platform::ui::App& app, context::GameContext& ctx,
                             context::Screens& screens)
    : Screen(app, ctx, screens, "options") {
    set_caption("Form5");
    set_back_colour(rgb(64, 64, 64));
    Image1 = &add_picture("background", tw(0, 0, 12000, 9000));
    Image1->on_click = [this] { Image1_Click(); };
    Image1->on_mouse_down = [this](const MouseEvent& e) { Image1_MouseDown(e.x, e.y); };
    Image1->on_mouse_move = [this](const MouseEvent& e) { Image1_MouseMove(e.button, e.x, e.y); };

    // Decoration: the frames of the two sections and a line under each column heading.
    add_shape("Shape1", tw(360, 3120, 3360, 5400), ShapeKind::RoundedRectangle)
        .set_border(rgb(0, 0, 64), 3);
    add_shape("Shape2", tw(3960, 3120, 7680, 5400), ShapeKind::RoundedRectangle)
        .set_border(rgb(0, 0, 64), 3);
    add_line("Line1", 4200, 4860, 7560, 4860).set_colour(rgb(255, 255, 192));
    add_line("Line2", 8040, 4860, 11400, 4860).set_colour(rgb(255, 255, 192));
    add_line("Line3", 600, 7080, 3480, 7080).set_colour(rgb(255, 224, 192));

    add_label("Label1", tw(3360, 720), "Options")
        .set_fore_colour(rgb(224, 224, 224))
        .set_font(font("Comic Sans MS", 72));
    add_label("Label2", tw(45, 15), "Bulwark 1.1 for Windows")
        .set_fore_colour(platform::ui::system_colours::HighlightText)
        .set_font(arial(8.25f, true));
    add_label("Label3", tw(960, 3240), "General")
        .set_fore_colour(rgb(255, 224, 192))
        .set_font(arial(26.25f, false, true));
    add_label("Label4", tw(6840, 3240), "Controls")
        .set_fore_colour(rgb(255, 224, 192))
        .set_font(arial(26.25f, false, true));
    add_label("Label5", tw(4200, 4320), "Player 1")
        .set_fore_colour(rgb(255, 255, 192))
        .set_font(arial(20.25f, false, true));
    add_label("Label6", tw(8040, 4320), "Player 2")
        .set_fore_colour(rgb(255, 255, 192))
        .set_font(arial(20.25f, false, true));

    auto wire = [this](Label& l, int i) {
        l.index = i;
        l.on_click = [this, i] { Lab_Click(i); };
        l.on_mouse_down = [this, i](const MouseEvent&) { Lab_MouseDown(i); };
        l.on_mouse_move = [this, i](const MouseEvent&) { Lab_MouseMove(i); };
        Lab[static_cast<std::size_t>(i)] = &l;
    };
    for (const Item& it : Bindings) {
        Label& l = add_label("Lab", it.rect, it.caption);
        l.set_fore_colour(ItemNavy).set_font(arial(15.75f));
        context::glow_if_dark(l);
        wire(l, it.index);
        const platform::ui::TwipRect r = it.rect;
        Label& c = add_label("LabC", tw(r.left == 4320 ? 6240 : 10080, r.top, 1215, 375));
        c.index = it.index;
        c.set_fore_colour(ValuePink).set_font(arial(15.75f, false, true));
        LabC[static_cast<std::size_t>(it.index)] = &c;
    }
    for (const Item& it : General) {
        Label& l = add_label("Lab", it.rect, it.caption);
        l.set_fore_colour(ItemNavy).set_font(arial(15.75f));
        context::glow_if_dark(l);
        wire(l, it.index);
    }
    Label& ok = add_label("Lab", tw(1725, 7320, 735, 495), "OK");
    ok.set_fore_colour(ItemBlue).set_font(arial(20.25f));
    wire(ok, 11);
    Label& cancel = add_label("Lab", tw(1440, 7920, 1455, 495), "Cancel");
    cancel.set_fore_colour(ItemBlue).set_font(arial(20.25f));
    wire(cancel, 10);

    LabS = &add_label("LabS", tw(2880, 4980, 375, 375), "a");
    LabS->set_fore_colour(ValuePink).set_font(font("Webdings", 15.75f));
    // Right-aligned to the same edge, a little wider so that "Medium" is not cut off.
    LabE = &add_label("LabE", tw(2040, 5640, 1215, 375), "Easy");
    LabE->set_fore_colour(ValuePink)
        .set_font(arial(15.75f))
        .set_alignment(platform::ui::Align::Right);
    LabSk = &add_label("LabSk", tw(1440, 6240, 1815, 375), "(Default)");
    LabSk->set_fore_colour(ValuePink)
        .set_font(arial(15.75f))
        .set_alignment(platform::ui::Align::Right);
    LabLS = &add_label("LabLS", NoticeRect, "Loading Skin...");
    LabLS->set_fore_colour(rgb(0, 0, 255))
        .set_back_colour(rgb(192, 255, 255))
        .set_opaque(true)
        .set_font(arial(15.75f))
        .set_alignment(platform::ui::Align::Centre);
    LabLS->set_visible(false);

    on_load = [this] { Form_Load(); };
    on_activate = [this] { Form_Activate(); };
    on_key_down = [this](const platform::ui::KeyEvent& e) { Form_KeyDown(e.key_code); };
}

OptionsScreen::~OptionsScreen() = default;

void OptionsScreen::Form_Load() {
    std::string error;
    const std::string background = ctx_.paths.background(2);
    if (!Image1->load(background, &error)) {
        load_error_ = error.empty() ? background + " could not be read" : error;
        std::cerr << load_error_ << "\n";
    }
    key_names_.assign(KeyNameCount + 1, std::string());
    const std::string path = ctx_.paths.key_names_file();
    error.clear();
    if (auto in = platform::ListInput::open(path, &error)) {
        int k = 1;
        for (; k <= KeyNameCount && in->next_field(key_names_[static_cast<std::size_t>(k)]); ++k) {
        }
        if (k <= KeyNameCount) {
            const std::string line = path + " holds " + std::to_string(k - 1) + " of the " +
                                     std::to_string(KeyNameCount) +
                                     " key names; the keys after them have no name and cannot "
                                     "be bound.";
            load_error_ += (load_error_.empty() ? "" : "\n") + line;
            std::cerr << line << "\n";
        }
    } else {
        const std::string line = (error.empty() ? path + " cannot be read" : error) +
                                 "; the options screen shows no key names and no key can be bound.";
        load_error_ += (load_error_.empty() ? "" : "\n") + line;
        std::cerr << line << "\n";
    }
    colours_.capture({Lab.begin(), Lab.end()});
}

const std::string& OptionsScreen::KeyName(int code) const {
    static const std::string none;
    if (code < 1 || code >= static_cast<int>(key_names_.size())) return none;
    return key_names_[static_cast<std::size_t>(code)];
}

void OptionsScreen::Form_Activate() {
    move(ctx_.screen_position.left, ctx_.screen_position.top);
    for (int i = 0; i < 10; ++i) {
        const int code = ctx_.keys[static_cast<std::size_t>(KeySlot(i))];
        LabC[static_cast<std::size_t>(i)]->tag = std::to_string(code);
        LabC[static_cast<std::size_t>(i)]->set_caption(KeyName(code));
    }
    context::GameScreenPort* game = screens_.game;
    sound_on_ = game != nullptr ? game->battle().sound_on : ctx_.settings[setting::SoundOn] != 0;
    difficulty_ = game != nullptr ? game->battle().difficulty : ctx_.settings[setting::Difficulty];
    LabS->set_caption(sound_on_ ? "a" : "");
    LabE->set_caption(difficulty_ >= 1 && difficulty_ <= 3 ? DifficultyNames[difficulty_ - 1] : "");
    capture_item_ = -1;
    save_error_.clear();
    LabLS->set_visible(false);
    skin_files_ = platform::files::list(ctx_.paths.skins_dir(), "*.bmp");
    SelectSkinInList();
    ShowSkin();
    skin_at_open_ = ctx_.skin_name;
}

void OptionsScreen::SelectSkinInList() {
    selected_skin_ = -1;
    for (std::size_t i = 0; i < skin_files_.size(); ++i)
        if (skin_files_[i] == ctx_.skin_name + ".bmp") {
            selected_skin_ = static_cast<int>(i);
            return;
        }
    ctx_.skin_name.clear();
}

void OptionsScreen::ShowSkin() {
    LabSk->set_caption(ctx_.skin_name.empty() ? "(Default)" : ctx_.skin_name);
}

void OptionsScreen::Form_KeyDown(int key_code) {
    if (capture_item_ < 0 || KeyName(key_code).empty()) return;
    const auto i = static_cast<std::size_t>(capture_item_);
    LabC[i]->set_caption(KeyName(key_code));
    LabC[i]->tag = std::to_string(key_code);
    colours_.restore(capture_item_);
    capture_item_ = -1;
}

void OptionsScreen::Lab_Click(int index) {
    switch (index) {
        case 13:
            sound_on_ = !sound_on_;
            LabS->set_caption(sound_on_ ? "a" : "");
            break;
        case 12:
            difficulty_ = difficulty_ >= 3 || difficulty_ < 1 ? 1 : difficulty_ + 1;
            LabE->set_caption(DifficultyNames[difficulty_ - 1]);
            break;
        case 14:
            if (selected_skin_ + 1 < static_cast<int>(skin_files_.size())) {
                ++selected_skin_;
                ctx_.skin_name =
                    context::strip_extension(skin_files_[static_cast<std::size_t>(selected_skin_)]);
            } else {
                selected_skin_ = -1;
                ctx_.skin_name.clear();
            }
            ShowSkin();
            break;
        case 11:
            Ok();
            break;
        case 10:
            // Cancel forgets a skin chosen on this visit as well.
            ctx_.skin_name = skin_at_open_;
            BackToMenu();
            break;
        default:  // the bindings wait for a key from mouse-down on
            break;
    }
}

void OptionsScreen::Report(const std::string& message) {
    save_error_ = message;
    std::cerr << message << "\n";
    LabLS->set_bounds(ErrorRect);
    LabLS->set_caption(message);
    LabLS->set_visible(true);
}

void OptionsScreen::Ok() {
    for (int i = 0; i < 10; ++i) {
        int code = 0;
        try {
            code = std::stoi(LabC[static_cast<std::size_t>(i)]->tag);
        } catch (const std::exception&) {
            code = ctx_.keys[static_cast<std::size_t>(KeySlot(i))];
        }
        ctx_.keys[static_cast<std::size_t>(KeySlot(i))] = static_cast<std::int16_t>(code);
    }
    context::GameScreenPort* game = screens_.game;
    if (game != nullptr) {
        game->battle().sound_on = sound_on_;
        game->battle().difficulty = difficulty_;
    }
    ctx_.settings[setting::SoundOn] = static_cast<std::int16_t>(sound_on_ ? -1 : 0);
    ctx_.settings[setting::Difficulty] = static_cast<std::int16_t>(difficulty_);
    std::string error;
    if (!context::write_settings_and_keys(ctx_.paths.settings_file(), {ctx_.settings, ctx_.keys},
                                          &error)) {
        Report("The options were not saved: " + error);
        return;
    }
    if (ctx_.skin_name != skin_at_open_) {
        LabLS->set_bounds(NoticeRect);
        LabLS->set_caption("Loading Skin...");
        LabLS->set_visible(true);
        app().do_events();
        const std::string path =
            ctx_.skin_name.empty() ? ctx_.paths.default_skin() : ctx_.paths.skin(ctx_.skin_name);
        if (game != nullptr && !game->load_skin(path)) {
            // The old pictures stay, so the old choice does too.
            ctx_.skin_name = skin_at_open_;
            SelectSkinInList();
            ShowSkin();
            Report("The skin " + path + " could not be loaded; the skin in use is kept.");
            return;
        }
        skin_at_open_ = ctx_.skin_name;
        const std::string ini = ctx_.paths.skin_choice_file();
        const std::string line = ctx_.skin_name + "\n";
        if (!platform::files::write_atomic(ini, platform::Bytes(line.begin(), line.end()),
                                           &error)) {
            Report("The skin is in use but was not recorded for the next start: " + error);
            return;
        }
        LabLS->set_visible(false);
        app().do_events();
    }
    BackToMenu();
}

void OptionsScreen::BackToMenu() {
    screens_.show_menu();
    hide();
}

void OptionsScreen::Lab_MouseDown(int index) {
    if (index < 10) {
        if (capture_item_ != -1) colours_.restore(capture_item_);
        capture_item_ = index;
    }
    colours_.press(index, platform::colours::Red);
}

void OptionsScreen::Lab_MouseMove(int index) {
    if (index != capture_item_) colours_.hover(index);
}

void OptionsScreen::Image1_Click() {
    capture_item_ = -1;
}

void OptionsScreen::Image1_MouseDown(float x, float y) {
    drag_.mouse_down(x, y);
}

void OptionsScreen::Image1_MouseMove(int button, float x, float y) {
    colours_.reset_changed(capture_item_);
    drag_.drag_all(button, x, y);
}

}  // namespace frontend
