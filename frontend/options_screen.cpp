#include "frontend/options_screen.h"

#include <iostream>

#include "context/screen_layout.h"
#include "context/settings.h"
#include "context/version.h"
#include "platform/core/files.h"

namespace frontend {

namespace key = context::key;
namespace setting = context::setting;
using namespace context::layout;

namespace {

constexpr int KeyNameCount = 200;
constexpr Colour Heading = rgb(255, 224, 192);
const char* const DifficultyNames[] = {"Easy", "Medium", "Hard"};

struct Item {
    OptionsItem item;
    const char* name;  // the control's name
    const char* caption;
    TwipRect rect;
};

// The bindings: Player 1's column at 4320, Player 2's at 8160, one row per direction.
constexpr Item Bindings[] = {
    {OptionsItem::Player1Left, "player 1 left", "Left", tw(4320, 5400, 1455, 375)},
    {OptionsItem::Player1Right, "player 1 right", "Right", tw(4320, 6000, 1455, 375)},
    {OptionsItem::Player1Up, "player 1 up", "Up", tw(4320, 6600, 1455, 375)},
    {OptionsItem::Player1Down, "player 1 down", "Down", tw(4320, 7200, 1455, 375)},
    {OptionsItem::Player1Shoot, "player 1 shoot", "Shoot", tw(4320, 7800, 1455, 375)},
    {OptionsItem::Player2Left, "player 2 left", "Left", tw(8160, 5400, 1455, 375)},
    {OptionsItem::Player2Right, "player 2 right", "Right", tw(8160, 6000, 1455, 375)},
    {OptionsItem::Player2Up, "player 2 up", "Up", tw(8160, 6600, 1455, 375)},
    {OptionsItem::Player2Down, "player 2 down", "Down", tw(8160, 7200, 1455, 375)},
    {OptionsItem::Player2Shoot, "player 2 shoot", "Shoot", tw(8160, 7800, 1455, 375)},
};

constexpr Item General[] = {
    {OptionsItem::Sound, "sound", "Sound", tw(600, 5040, 1335, 375)},
    {OptionsItem::Difficulty, "difficulty", "Difficulty", tw(600, 5640, 1455, 375)},
    {OptionsItem::Skin, "skin", "Skin", tw(600, 6240, 735, 375)},
};

constexpr TwipRect NoticeRect = tw(3480, 4440, 4335, 375);
constexpr TwipRect ErrorRect = tw(600, 8280, 10800, 615);

}  // namespace

int OptionsScreen::key_slot(OptionsItem binding) {
    static constexpr int Slots[BindingCount] = {
        key::P1Left, key::P1Up,   key::P1Right, key::P1Down,  key::P1Fire,
        key::P2Fire, key::P2Left, key::P2Down,  key::P2Right, key::P2Up};
    return Slots[context::slot(binding)];
}

OptionsScreen::OptionsScreen(platform::ui::App& app, context::GameContext& ctx,
                             context::Screens& screens)
    : Screen(app, ctx, screens, "options") {
    set_caption("Bulwark");
    set_back_colour(ScreenGrey);
    Picture& background = add_background();
    background.on_click = [this] { on_background_click(); };
    background.on_mouse_move = [this](const MouseEvent& e) {
        on_background_move(e.button, e.x, e.y);
    };

    // Decoration: the frames of the two sections and a line under each column heading.
    add_shape("general frame", tw(360, 3120, 3360, 5400), ShapeKind::RoundedRectangle)
        .set_border(DarkNavy, 3);
    add_shape("controls frame", tw(3960, 3120, 7680, 5400), ShapeKind::RoundedRectangle)
        .set_border(DarkNavy, 3);
    add_line("player 1 underline", 4200, 4860, 7560, 4860).set_colour(LightYellow);
    add_line("player 2 underline", 8040, 4860, 11400, 4860).set_colour(LightYellow);
    add_line("general rule", 600, 7080, 3480, 7080).set_colour(Heading);

    add_label("title", tw(3360, 720), "Options")
        .set_fore_colour(TitleGrey)
        .set_font(font("Comic Sans MS", 72));
    version_ =
        &add_label("version", tw(45, 15), "Bulwark " + context::version::number_and_platform());
    version_->set_fore_colour(platform::ui::system_colours::HighlightText)
        .set_font(arial(8.25f, true));
    add_label("general heading", tw(960, 3240), "General")
        .set_fore_colour(Heading)
        .set_font(arial(26.25f, false, true));
    add_label("controls heading", tw(6840, 3240), "Controls")
        .set_fore_colour(Heading)
        .set_font(arial(26.25f, false, true));
    add_label("player 1 heading", tw(4200, 4320), "Player 1")
        .set_fore_colour(LightYellow)
        .set_font(arial(20.25f, false, true));
    add_label("player 2 heading", tw(8040, 4320), "Player 2")
        .set_fore_colour(LightYellow)
        .set_font(arial(20.25f, false, true));

    auto wire = [this](Label& l, OptionsItem i) {
        l.index = static_cast<int>(i);
        l.on_click = [this, i] { on_item_click(i); };
        l.on_mouse_down = [this, i](const MouseEvent&) { on_item_press(i); };
        l.on_mouse_move = [this, i](const MouseEvent&) { on_item_hover(i); };
        items_[context::slot(i)] = &l;
    };
    for (const Item& it : Bindings) {
        Label& l = add_label(it.name, it.rect, it.caption);
        l.set_fore_colour(Navy).set_font(arial(15.75f));
        context::glow_if_dark(l);
        wire(l, it.item);
        const TwipRect r = it.rect;
        Label& k = add_label(std::string(it.name) + " key",
                             tw(r.left == 4320 ? 6240 : 10080, r.top, 1215, 375));
        k.index = static_cast<int>(it.item);
        k.set_fore_colour(ValuePink).set_font(arial(15.75f, false, true));
        bound_keys_[context::slot(it.item)] = &k;
    }
    for (const Item& it : General) {
        Label& l = add_label(it.name, it.rect, it.caption);
        l.set_fore_colour(Navy).set_font(arial(15.75f));
        context::glow_if_dark(l);
        wire(l, it.item);
    }
    Label& ok = add_label("ok", tw(1725, 7320, 735, 495), "OK");
    ok.set_fore_colour(ItemBlue).set_font(arial(20.25f));
    wire(ok, OptionsItem::Ok);
    Label& cancel = add_label("cancel", tw(1440, 7920, 1455, 495), "Cancel");
    cancel.set_fore_colour(ItemBlue).set_font(arial(20.25f));
    wire(cancel, OptionsItem::Cancel);

    sound_value_ = &add_label("sound value", tw(2880, 4980, 375, 375), "a");
    sound_value_->set_fore_colour(ValuePink).set_font(font("Webdings", 15.75f));
    // Right-aligned to the same edge, a little wider so that "Medium" is not cut off.
    difficulty_value_ = &add_label("difficulty value", tw(2040, 5640, 1215, 375), "Easy");
    difficulty_value_->set_fore_colour(ValuePink)
        .set_font(arial(15.75f))
        .set_alignment(Align::Right);
    skin_value_ = &add_label("skin value", tw(1440, 6240, 1815, 375), "(Default)");
    skin_value_->set_fore_colour(ValuePink).set_font(arial(15.75f)).set_alignment(Align::Right);
    notice_ = &add_label("notice", NoticeRect, "Loading Skin...");
    notice_->set_fore_colour(rgb(0, 0, 255))
        .set_back_colour(rgb(192, 255, 255))
        .set_opaque(true)
        .set_font(arial(15.75f))
        .set_alignment(Align::Centre);
    notice_->set_visible(false);

    on_load = [this] { set_up(); };
    on_activate = [this] { activate(); };
    on_key_down = [this](const KeyEvent& e) { take_key(e.key_code); };
}

OptionsScreen::~OptionsScreen() = default;

void OptionsScreen::set_up() {
    load_error_ = load_background(2);
    read_key_names();
    colours_.capture({items_.begin(), items_.end()});
}

void OptionsScreen::read_key_names() {
    key_names_.assign(KeyNameCount + 1, std::string());
    const std::string path = ctx_.paths.key_names_file();
    std::string error;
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
}

const std::string& OptionsScreen::key_name(int code) const {
    static const std::string none;
    if (code < 1 || code >= static_cast<int>(key_names_.size())) return none;
    return key_names_[static_cast<std::size_t>(code)];
}

void OptionsScreen::activate() {
    move_to_screen_position();
    for (int n = 0; n < BindingCount; ++n) {
        const int code = ctx_.keys[static_cast<std::size_t>(key_slot(binding(n)))];
        bound_key(binding(n)).tag = std::to_string(code);
        bound_key(binding(n)).set_caption(key_name(code));
    }
    context::GameScreenPort* game = screens_.game;
    sound_on_ = game != nullptr ? game->battle().sound_on : ctx_.settings[setting::SoundOn] != 0;
    difficulty_ = game != nullptr ? game->battle().difficulty : ctx_.settings[setting::Difficulty];
    sound_value_->set_caption(sound_on_ ? "a" : "");
    difficulty_value_->set_caption(
        difficulty_ >= 1 && difficulty_ <= 3 ? DifficultyNames[difficulty_ - 1] : "");
    capture_item_.reset();
    save_error_.clear();
    notice_->set_visible(false);
    skin_files_ = platform::files::list(ctx_.paths.skins_dir(), "*.bmp");
    select_skin_in_list();
    show_skin();
    skin_at_open_ = ctx_.skin_name;
}

void OptionsScreen::select_skin_in_list() {
    selected_skin_ = -1;
    for (std::size_t i = 0; i < skin_files_.size(); ++i)
        if (skin_files_[i] == ctx_.skin_name + ".bmp") {
            selected_skin_ = static_cast<int>(i);
            return;
        }
    ctx_.skin_name.clear();
}

void OptionsScreen::show_skin() {
    skin_value_->set_caption(ctx_.skin_name.empty() ? "(Default)" : ctx_.skin_name);
}

void OptionsScreen::take_key(int key_code) {
    if (!capture_item_ || key_name(key_code).empty()) return;
    Label& k = bound_key(*capture_item_);
    k.set_caption(key_name(key_code));
    k.tag = std::to_string(key_code);
    colours_.restore(*capture_item_);
    capture_item_.reset();
}

void OptionsScreen::on_item_click(OptionsItem i) {
    switch (i) {
        case OptionsItem::Sound:
            sound_on_ = !sound_on_;
            sound_value_->set_caption(sound_on_ ? "a" : "");
            break;
        case OptionsItem::Difficulty:
            difficulty_ = difficulty_ >= 3 || difficulty_ < 1 ? 1 : difficulty_ + 1;
            difficulty_value_->set_caption(DifficultyNames[difficulty_ - 1]);
            break;
        case OptionsItem::Skin:
            if (selected_skin_ + 1 < static_cast<int>(skin_files_.size())) {
                ++selected_skin_;
                ctx_.skin_name =
                    context::strip_extension(skin_files_[static_cast<std::size_t>(selected_skin_)]);
            } else {
                selected_skin_ = -1;
                ctx_.skin_name.clear();
            }
            show_skin();
            break;
        case OptionsItem::Ok:
            apply_and_save();
            break;
        case OptionsItem::Cancel:
            // Cancel forgets a skin chosen on this visit as well.
            ctx_.skin_name = skin_at_open_;
            back_to_menu();
            break;
        default:  // the bindings wait for a key from mouse-down on
            break;
    }
}

void OptionsScreen::report(const std::string& message) {
    save_error_ = message;
    std::cerr << message << "\n";
    notice_->set_bounds(ErrorRect);
    notice_->set_caption(message);
    notice_->set_visible(true);
}

void OptionsScreen::apply_and_save() {
    // What OK would store, made apart from the game's values: they change only once the
    // file holds it, so a failed save leaves nothing half applied for Cancel or Quit to keep.
    context::Record keys = ctx_.keys;
    for (int n = 0; n < BindingCount; ++n) {
        const auto slot = static_cast<std::size_t>(key_slot(binding(n)));
        try {
            keys[slot] = static_cast<std::int16_t>(std::stoi(bound_key(binding(n)).tag));
        } catch (const std::exception&) {
        }
    }
    context::Record settings = ctx_.settings;
    settings[setting::SoundOn] = static_cast<std::int16_t>(sound_on_ ? -1 : 0);
    settings[setting::Difficulty] = static_cast<std::int16_t>(difficulty_);
    std::string error;
    if (!context::write_settings_and_keys(ctx_.paths.settings_file(), {settings, keys}, &error)) {
        report("The options were not saved: " + error);
        return;
    }
    ctx_.keys = keys;
    ctx_.settings = settings;
    context::GameScreenPort* game = screens_.game;
    if (game != nullptr) {
        game->battle().sound_on = sound_on_;
        game->battle().difficulty = difficulty_;
    }
    if (ctx_.skin_name != skin_at_open_) {
        notice_->set_bounds(NoticeRect);
        notice_->set_caption("Loading Skin...");
        notice_->set_visible(true);
        app().do_events();
        const std::string path =
            ctx_.skin_name.empty() ? ctx_.paths.default_skin() : ctx_.paths.skin(ctx_.skin_name);
        if (game != nullptr && !game->load_skin(path)) {
            // The old pictures stay, so the old choice does too.
            ctx_.skin_name = skin_at_open_;
            select_skin_in_list();
            show_skin();
            report("The skin " + path + " could not be loaded; the skin in use is kept.");
            return;
        }
        skin_at_open_ = ctx_.skin_name;
        const std::string ini = ctx_.paths.skin_choice_file();
        const std::string line = ctx_.skin_name + "\n";
        if (!platform::files::write_atomic(ini, platform::Bytes(line.begin(), line.end()),
                                           &error)) {
            report("The skin is in use but was not recorded for the next start: " + error);
            return;
        }
        notice_->set_visible(false);
        app().do_events();
    }
    back_to_menu();
}

void OptionsScreen::back_to_menu() {
    screens_.show_menu();
    hide();
}

void OptionsScreen::on_item_press(OptionsItem i) {
    if (is_binding(i)) {
        if (capture_item_) colours_.restore(*capture_item_);
        capture_item_ = i;
    }
    colours_.press(i, platform::colours::Red);
}

void OptionsScreen::on_item_hover(OptionsItem i) {
    if (i != capture_item_) colours_.hover(i);
}

void OptionsScreen::on_background_click() {
    capture_item_.reset();
}

void OptionsScreen::on_background_move(int buttons, float x, float y) {
    colours_.reset_changed(capture_item_ ? context::ItemIndex(*capture_item_) : -1);
    drag_.drag_all(buttons, x, y);
}

}  // namespace frontend
