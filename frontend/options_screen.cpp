#include "frontend/options_screen.h"

#include <algorithm>
#include <iostream>

#include "context/screen_layout.h"
#include "context/settings.h"
#include "context/skin_choice.h"
#include "platform/core/keycodes.h"

namespace frontend {

namespace key = context::key;
namespace setting = context::setting;
namespace vk = platform::vk;
using namespace context::layout;
using context::ShopAction;

namespace {

constexpr Colour Heading = rgb(255, 224, 192);
const char* const DifficultyNames[] = {"Easy", "Medium", "Hard"};
const FontSpec ItemFont = arial(15.75f);
const FontSpec KeyFont = arial(15.75f, false, true);
const FontSpec PromptFont = arial(12, true);
const FontSpec NoticeFont = arial(15.75f);

struct Item {
    OptionsItem item;
    const char* name;  // the control's name
    const char* caption;
    TwipRect rect;
};

// Player 1's column at 4320, Player 2's at 8160: a row per direction, then a row per shop key
// below a rule. The key's name stands in a column of its own to the right of each.
constexpr int RowHeight = 375;
constexpr int ItemWidth = 1875;
constexpr int KeyWidth = 1440;
constexpr int MoveRow[5] = {4080, 4500, 4920, 5340, 5760};  // left, right, up, down, shoot
constexpr int ShopRow[3] = {6300, 6720, 7140};              // previous item, next item, buy
constexpr int ShopRule = 6180;

constexpr Item Bindings[] = {
    {OptionsItem::Player1Left, "player 1 left", "Left", tw(4320, MoveRow[0], ItemWidth, RowHeight)},
    {OptionsItem::Player1Right, "player 1 right", "Right",
     tw(4320, MoveRow[1], ItemWidth, RowHeight)},
    {OptionsItem::Player1Up, "player 1 up", "Up", tw(4320, MoveRow[2], ItemWidth, RowHeight)},
    {OptionsItem::Player1Down, "player 1 down", "Down", tw(4320, MoveRow[3], ItemWidth, RowHeight)},
    {OptionsItem::Player1Shoot, "player 1 shoot", "Shoot",
     tw(4320, MoveRow[4], ItemWidth, RowHeight)},
    {OptionsItem::Player1PreviousItem, "player 1 previous item", "Prev. item",
     tw(4320, ShopRow[0], ItemWidth, RowHeight)},
    {OptionsItem::Player1NextItem, "player 1 next item", "Next item",
     tw(4320, ShopRow[1], ItemWidth, RowHeight)},
    {OptionsItem::Player1Buy, "player 1 buy", "Buy", tw(4320, ShopRow[2], ItemWidth, RowHeight)},
    {OptionsItem::Player2Left, "player 2 left", "Left", tw(8160, MoveRow[0], ItemWidth, RowHeight)},
    {OptionsItem::Player2Right, "player 2 right", "Right",
     tw(8160, MoveRow[1], ItemWidth, RowHeight)},
    {OptionsItem::Player2Up, "player 2 up", "Up", tw(8160, MoveRow[2], ItemWidth, RowHeight)},
    {OptionsItem::Player2Down, "player 2 down", "Down", tw(8160, MoveRow[3], ItemWidth, RowHeight)},
    {OptionsItem::Player2Shoot, "player 2 shoot", "Shoot",
     tw(8160, MoveRow[4], ItemWidth, RowHeight)},
    {OptionsItem::Player2PreviousItem, "player 2 previous item", "Prev. item",
     tw(8160, ShopRow[0], ItemWidth, RowHeight)},
    {OptionsItem::Player2NextItem, "player 2 next item", "Next item",
     tw(8160, ShopRow[1], ItemWidth, RowHeight)},
    {OptionsItem::Player2Buy, "player 2 buy", "Buy", tw(8160, ShopRow[2], ItemWidth, RowHeight)},
};

constexpr Item General[] = {
    {OptionsItem::Sound, "sound", "Sound", tw(600, 4080, 1335, RowHeight)},
    {OptionsItem::Difficulty, "difficulty", "Difficulty", tw(600, 4680, 1455, RowHeight)},
    {OptionsItem::Skin, "skin", "Skin", tw(600, 5280, 735, RowHeight)},
};

// The two frames end above the prompt line; the error box has the last rows of the window to
// itself, full width.
constexpr int FrameTop = 2580;
constexpr int FrameHeight = 5220;
constexpr TwipRect NoticeRect = tw(3480, 4440, 4335, 375);
constexpr TwipRect PromptRect = tw(600, 7875, 10800, 345);
constexpr TwipRect ErrorRect = tw(600, 8265, 10800, 705);

// How the keyboard moves over the items: a column each for the general items and the two
// players, in the order Tab takes them.
const std::vector<std::vector<OptionsItem>>& columns() {
    static const std::vector<std::vector<OptionsItem>> c = {
        {OptionsItem::Sound, OptionsItem::Difficulty, OptionsItem::Skin, OptionsItem::Ok,
         OptionsItem::Cancel},
        {OptionsItem::Player1Left, OptionsItem::Player1Right, OptionsItem::Player1Up,
         OptionsItem::Player1Down, OptionsItem::Player1Shoot, OptionsItem::Player1PreviousItem,
         OptionsItem::Player1NextItem, OptionsItem::Player1Buy},
        {OptionsItem::Player2Left, OptionsItem::Player2Right, OptionsItem::Player2Up,
         OptionsItem::Player2Down, OptionsItem::Player2Shoot, OptionsItem::Player2PreviousItem,
         OptionsItem::Player2NextItem, OptionsItem::Player2Buy},
    };
    return c;
}

// Every item that takes a key.
std::vector<OptionsItem> key_items() {
    std::vector<OptionsItem> out;
    for (int n = 0; n < OptionsItemCount; ++n)
        if (takes_a_key(static_cast<OptionsItem>(n))) out.push_back(static_cast<OptionsItem>(n));
    return out;
}

// "player 1 left", "player 2 buy": how the prompt names what a key item does.
std::string action_name(OptionsItem i) {
    if (is_shop_binding(i)) {
        const int n = static_cast<int>(i) - static_cast<int>(OptionsItem::Player1PreviousItem);
        return context::shop_key_name(n / context::ShopActionCount,
                                      static_cast<ShopAction>(n % context::ShopActionCount));
    }
    return context::binding_name(OptionsScreen::key_slot(i));
}

const std::string IdleLine =
    "Pick an action, then press its new key. P pauses the game; F1 lists every key.";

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

    // Decoration: the frames of the two sections, a line under each column heading and one
    // above each player's shop keys.
    add_shape("general frame", tw(360, FrameTop, 3360, FrameHeight), ShapeKind::RoundedRectangle)
        .set_border(DarkNavy, 3);
    add_shape("controls frame", tw(3960, FrameTop, 7680, FrameHeight), ShapeKind::RoundedRectangle)
        .set_border(DarkNavy, 3);
    add_line("player 1 underline", 4200, 3900, 7560, 3900).set_colour(LightYellow);
    add_line("player 2 underline", 8040, 3900, 11400, 3900).set_colour(LightYellow);
    add_line("player 1 shop rule", 4320, ShopRule, 7560, ShopRule).set_colour(Heading);
    add_line("player 2 shop rule", 8160, ShopRule, 11400, ShopRule).set_colour(Heading);
    add_line("general rule", 600, 6000, 3480, 6000).set_colour(Heading);

    add_label("title", tw(3360, 600), "Options")
        .set_fore_colour(TitleGrey)
        .set_font(font("Comic Sans MS", 72));
    version_ = &add_version_label();
    add_label("general heading", tw(960, 2700), "General")
        .set_fore_colour(Heading)
        .set_font(arial(26.25f, false, true));
    add_label("controls heading", tw(6840, 2700), "Controls")
        .set_fore_colour(Heading)
        .set_font(arial(26.25f, false, true));
    add_label("player 1 heading", tw(4200, 3360), "Player 1")
        .set_fore_colour(LightYellow)
        .set_font(arial(20.25f, false, true));
    add_label("player 2 heading", tw(8040, 3360), "Player 2")
        .set_fore_colour(LightYellow)
        .set_font(arial(20.25f, false, true));

    auto wire = [this](Label& l, OptionsItem i) {
        l.index = static_cast<int>(i);
        l.on_click = [this, i] { on_item_click(i); };
        l.on_mouse_down = [this, i](const MouseEvent&) { on_item_press(i); };
        l.on_mouse_move = [this, i](const MouseEvent&) { on_item_hover(i); };
        // Red while the button is held on it; a key item stays red while it waits for a key.
        l.on_mouse_up = [this, i](const MouseEvent&) {
            if (i != capture_item_) settle_colour(i);
        };
        items_[context::slot(i)] = &l;
    };
    for (const Item& it : Bindings) {
        Label& l = add_label(it.name, it.rect, it.caption);
        l.set_fore_colour(Navy).set_font(ItemFont);
        context::shrink_to_fit(l, app.fonts());
        context::glow_if_dark(l);
        wire(l, it.item);
        const TwipRect r = it.rect;
        Label& k = add_label(std::string(it.name) + " key",
                             tw(r.left == 4320 ? 6240 : 10080, r.top, KeyWidth, RowHeight));
        k.index = static_cast<int>(it.item);
        k.set_fore_colour(ValuePink).set_font(KeyFont);
        bound_keys_[context::slot(it.item)] = &k;
    }
    for (const Item& it : General) {
        Label& l = add_label(it.name, it.rect, it.caption);
        l.set_fore_colour(Navy).set_font(ItemFont);
        context::glow_if_dark(l);
        wire(l, it.item);
    }
    Label& ok = add_label("ok", tw(1725, 6180, 735, 495), "OK");
    ok.set_fore_colour(ItemBlue).set_font(arial(20.25f));
    wire(ok, OptionsItem::Ok);
    Label& cancel = add_label("cancel", tw(1440, 6840, 1455, 495), "Cancel");
    cancel.set_fore_colour(ItemBlue).set_font(arial(20.25f));
    wire(cancel, OptionsItem::Cancel);

    sound_value_ = &add_label("sound value", tw(2880, 4020, 375, 375), "a");
    sound_value_->set_fore_colour(ValuePink).set_font(font("Webdings", 15.75f));
    // Right-aligned to the same edge, a little wider so that "Medium" is not cut off.
    difficulty_value_ = &add_label("difficulty value", tw(2040, 4680, 1215, 375), "Easy");
    difficulty_value_->set_fore_colour(ValuePink).set_font(ItemFont).set_alignment(Align::Right);
    skin_value_ = &add_label("skin value", tw(1440, 5280, 1815, 375), "(Default)");
    skin_value_->set_fore_colour(ValuePink).set_font(ItemFont).set_alignment(Align::Right);

    prompt_ = &add_label("prompt", PromptRect, IdleLine);
    prompt_->set_fore_colour(LightYellow).set_font(PromptFont).set_alignment(Align::Centre);
    notice_ = &add_label("notice", NoticeRect, "Loading Skin...");
    notice_->set_fore_colour(rgb(0, 0, 255))
        .set_back_colour(rgb(192, 255, 255))
        .set_opaque(true)
        .set_font(NoticeFont)
        .set_alignment(Align::Centre);
    notice_->set_visible(false);

    // Everything that is only read is background to the pointer.
    for (const auto& c : controls())
        if (auto* l = dynamic_cast<Label*>(c.get());
            l != nullptr && std::find(items_.begin(), items_.end(), l) == items_.end())
            pass_mouse_to_background(*l);

    on_load = [this] { set_up(); };
    on_activate = [this] { activate(); };
    on_key_down = [this](const KeyEvent& e) { on_key(e.key_code, e.shift); };
}

OptionsScreen::~OptionsScreen() = default;

void OptionsScreen::set_up() {
    load_error_ = load_background(2);
    read_key_names();
    colours_.capture({items_.begin(), items_.end()});
}

void OptionsScreen::read_key_names() {
    key_names_ = context::read_key_names(ctx_.paths.key_names_file());
    if (key_names_.problem.empty()) return;
    load_error_ += (load_error_.empty() ? "" : "\n") + key_names_.problem;
    std::cerr << key_names_.problem << "\n";
}

void OptionsScreen::activate() {
    move_to_screen_position();
    // Back from the key help the edits and any wait for a key go on.
    if (back_from_key_help()) return;
    for (int n = 0; n < BindingCount; ++n)
        show_key(binding(n), ctx_.keys[static_cast<std::size_t>(key_slot(binding(n)))]);
    for (int p = 0; p < 2; ++p)
        for (int a = 0; a < context::ShopActionCount; ++a)
            show_key(shop_binding(p, static_cast<ShopAction>(a)),
                     ctx_.shop_keys[static_cast<std::size_t>(p)][static_cast<std::size_t>(a)]);
    context::GameScreenPort* game = screens_.game;
    sound_on_ = game != nullptr ? game->battle().sound_on() : ctx_.settings[setting::SoundOn] != 0;
    difficulty_ =
        game != nullptr ? game->battle().difficulty() : ctx_.settings[setting::Difficulty];
    sound_value_->set_caption(sound_on_ ? "a" : "");
    difficulty_value_->set_caption(
        difficulty_ >= 1 && difficulty_ <= 3 ? DifficultyNames[difficulty_ - 1] : "");
    capture_item_.reset();
    highlighted_.reset();
    colours_.reset_changed();
    say(IdleLine);
    save_error_.clear();
    notice_->set_visible(false);
    skin_names_ = context::list_skins(ctx_.paths);
    select_skin_in_list();
    show_skin();
    skin_at_open_ = ctx_.skin_name;
}

void OptionsScreen::show_key(OptionsItem key_item, int code) {
    codes_[context::slot(key_item)] = code;
    Label& k = bound_key(key_item);
    k.set_font(KeyFont);
    k.set_caption(key_names_.name(code));
    // A name of two words ("Page Down") is set smaller rather than broken onto a second,
    // hidden line.
    context::shrink_to_fit(k, app().fonts());
}

void OptionsScreen::select_skin_in_list() {
    selected_skin_ = -1;
    for (std::size_t i = 0; i < skin_names_.size(); ++i)
        if (skin_names_[i] == ctx_.skin_name) {
            selected_skin_ = static_cast<int>(i);
            return;
        }
    ctx_.skin_name.clear();
}

void OptionsScreen::show_skin() {
    skin_value_->set_caption(ctx_.skin_name.empty() ? "(Default)" : ctx_.skin_name);
}

void OptionsScreen::say(const std::string& line) {
    prompt_->set_font(PromptFont);
    prompt_->set_caption(line);
    context::shrink_to_fit(*prompt_, app().fonts());
}

// ---- keys

void OptionsScreen::on_key(int key_code, int shift) {
    // F1 even while a key is awaited: the wait goes on once the help has gone.
    if (show_key_help_on_f1(key_code)) return;
    if (capture_item_) {
        take_key(key_code);
        return;
    }
    switch (key_code) {
        case vk::Up:
        case vk::Down:
        case vk::Left:
        case vk::Right:
        case vk::Tab:
            move_highlight(key_code, shift);
            break;
        case vk::Return:
            if (!highlighted_) {
                move_highlight(vk::Tab, 0);
            } else if (takes_a_key(*highlighted_)) {
                wait_for_key(*highlighted_);
            } else {
                on_item_click(*highlighted_);
            }
            break;
        case vk::Escape:
            on_item_click(OptionsItem::Cancel);
            break;
        default:
            break;
    }
}

void OptionsScreen::take_key(int key_code) {
    const OptionsItem waiting = *capture_item_;
    if (key_code == vk::Escape) {
        stop_waiting();
        say(IdleLine);
        return;
    }
    // P pauses the game only while no player's key is P: it stays the pause key.
    if (key_code == vk::P) {
        say("P is the pause key: press another key for " + action_name(waiting) + " (Esc cancels)");
        return;
    }
    const std::string& name = key_names_.name(key_code);
    if (name.empty()) {
        say("That key has no name here and cannot be used: press another (Esc cancels)");
        return;
    }
    // A key another action holds is swapped rather than doubled: that action takes the key
    // this one had, so no key does two things.
    std::string line = IdleLine;
    const int old_code = codes_[context::slot(waiting)];
    for (const OptionsItem other : key_items()) {
        if (other == waiting || codes_[context::slot(other)] != key_code) continue;
        show_key(other, old_code);
        line = "Swapped: " + action_name(waiting) + " is now " + name + ", " + action_name(other) +
               " is now " + key_names_.name_or_code(old_code) + ".";
    }
    show_key(waiting, key_code);
    stop_waiting();
    say(line);
}

void OptionsScreen::wait_for_key(OptionsItem key_item) {
    if (capture_item_ && *capture_item_ != key_item) {
        const OptionsItem old = *capture_item_;
        capture_item_.reset();
        settle_colour(old);
    }
    capture_item_ = key_item;
    colours_.press(key_item, platform::colours::Red);
    say("Press a key for " + action_name(key_item) + " (Esc cancels)");
}

void OptionsScreen::stop_waiting() {
    if (!capture_item_) return;
    const OptionsItem i = *capture_item_;
    capture_item_.reset();
    settle_colour(i);
}

void OptionsScreen::settle_colour(OptionsItem i) {
    if (highlighted_ == i)
        colours_.hover(i);
    else
        colours_.restore(i);
}

void OptionsScreen::highlight(std::optional<OptionsItem> i) {
    const std::optional<OptionsItem> old = highlighted_;
    highlighted_ = i;
    if (old && old != i && old != capture_item_) colours_.restore(*old);
    if (i && i != capture_item_) colours_.hover(*i);
}

void OptionsScreen::move_highlight(int key_code, int shift) {
    const auto& cols = columns();
    if (!highlighted_) {
        highlight(cols.front().front());
        return;
    }
    std::size_t col = 0, row = 0;
    for (std::size_t c = 0; c < cols.size(); ++c)
        for (std::size_t r = 0; r < cols[c].size(); ++r)
            if (cols[c][r] == *highlighted_) {
                col = c;
                row = r;
            }
    const std::size_t n_cols = cols.size();
    switch (key_code) {
        case vk::Up:
            row = (row + cols[col].size() - 1) % cols[col].size();
            break;
        case vk::Down:
            row = (row + 1) % cols[col].size();
            break;
        case vk::Left:
        case vk::Right:
            col = (col + (key_code == vk::Right ? 1 : n_cols - 1)) % n_cols;
            row = std::min(row, cols[col].size() - 1);
            break;
        case vk::Tab: {
            // One line through the columns, backwards with Shift.
            std::vector<OptionsItem> order;
            for (const auto& c : cols) order.insert(order.end(), c.begin(), c.end());
            highlight(context::next_in_ring(order, *highlighted_,
                                            (shift & platform::ui::ShiftMask) != 0 ? -1 : 1));
            return;
        }
        default:
            return;
    }
    highlight(cols[col][row]);
}

// ---- the mouse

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
            if (selected_skin_ + 1 < static_cast<int>(skin_names_.size())) {
                ++selected_skin_;
                ctx_.skin_name = skin_names_[static_cast<std::size_t>(selected_skin_)];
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
        default:  // the key items wait for a key from mouse-down on
            break;
    }
}

void OptionsScreen::report(const std::string& message) {
    save_error_ = message;
    std::cerr << message << "\n";
    notice_->set_bounds(ErrorRect);
    context::fit_text(*notice_, app().fonts(), message, NoticeFont);
    notice_->set_visible(true);
}

void OptionsScreen::apply_and_save() {
    // What OK would store, made apart from the game's values: they change only once the
    // file holds it, so a failed save leaves nothing half applied for Cancel or Quit to keep.
    context::Record keys = ctx_.keys;
    for (int n = 0; n < BindingCount; ++n)
        keys[static_cast<std::size_t>(key_slot(binding(n)))] =
            static_cast<std::int16_t>(shown_key(binding(n)));
    context::ShopKeys shop_keys = ctx_.shop_keys;
    for (int p = 0; p < 2; ++p)
        for (int a = 0; a < context::ShopActionCount; ++a)
            shop_keys[static_cast<std::size_t>(p)][static_cast<std::size_t>(a)] =
                shown_key(shop_binding(p, static_cast<ShopAction>(a)));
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
        game->battle().set_sound_on(sound_on_);
        game->battle().set_difficulty(difficulty_);
    }
    if (shop_keys != ctx_.shop_keys) {
        if (!context::write_shop_keys(ctx_.paths.shop_keys_file(), shop_keys, &error)) {
            report("The other options were saved, but not the shop keys: " + error);
            return;
        }
        ctx_.shop_keys = shop_keys;
    }
    if (ctx_.skin_name != skin_at_open_) {
        notice_->set_bounds(NoticeRect);
        notice_->set_font(NoticeFont);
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
        if (!context::write_skin_choice(ini, ctx_.skin_name, &error)) {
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
    if (takes_a_key(i))
        wait_for_key(i);
    else
        colours_.press(i, platform::colours::Red);
}

void OptionsScreen::on_item_hover(OptionsItem i) {
    if (highlighted_ != i)
        highlight(i);
    else if (i != capture_item_)
        colours_.hover(i);
}

void OptionsScreen::on_background_click() {
    if (capture_item_) say(IdleLine);
    capture_item_.reset();
}

void OptionsScreen::on_background_move(int buttons, float x, float y) {
    highlighted_.reset();
    colours_.reset_changed(capture_item_ ? context::ItemIndex(*capture_item_) : -1);
    drag_.drag_all(buttons, x, y);
}

}  // namespace frontend
