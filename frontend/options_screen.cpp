#include "frontend/options_screen.h"

#include <algorithm>
#include <iostream>

#include "context/game_sounds.h"
#include "context/screen_layout.h"
#include "context/settings.h"
#include "context/skin_choice.h"
#include "context/sound_settings.h"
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

// The General column's settings one below the other from 4080, their values right-aligned to
// the column's edge; a rule under the last, and OK and Cancel side by side under it. Each
// player's keys a row apart from 4080, the shop keys below a rule; the key's name stands
// in a column of its own to the right of each.
constexpr int FirstRowTop = 4080;
constexpr int RowHeight = 375;
constexpr int SettingStep = 480;
constexpr int KeyStep = 420;
constexpr int ShopGap = 120;  // the shop keys stand a little apart, below their rule
constexpr int GeneralRight = 3255;
constexpr int ButtonHeight = 495;
constexpr int ItemWidth = 1875;
constexpr int KeyWidth = 1440;
constexpr int ColumnLeft[OptionsColumnCount] = {600, 4320, 8160};
constexpr int KeyNameLeft[OptionsColumnCount] = {0, 6240, 10080};
constexpr int ButtonLeft[] = {720, 1920};  // OK, Cancel

using K = OptionsKind;
using C = OptionsColumn;
constexpr int Previous = static_cast<int>(ShopAction::Previous);
constexpr int Next = static_cast<int>(ShopAction::Next);
constexpr int Buy = static_cast<int>(ShopAction::Buy);

constexpr OptionsRow Rows[] = {
    {OptionsItem::Sound, "sound", "Sound", C::General, K::Setting, 0, 1335, 2880},
    {OptionsItem::MasterLevel, "master level", "Master", C::General, K::Setting, 0, 1095, 2280},
    {OptionsItem::EffectsLevel, "effects level", "Effects", C::General, K::Setting, 0, 1095, 2280},
    {OptionsItem::MusicLevel, "music level", "Music", C::General, K::Setting, 0, 1095, 2280},
    {OptionsItem::Difficulty, "difficulty", "Difficulty", C::General, K::Setting, 0, 1440, 2040},
    {OptionsItem::Skin, "skin", "Skin", C::General, K::Setting, 0, 735, 1440},
    {OptionsItem::Ok, "ok", "OK", C::General, K::Button, 0, 735, 0},
    {OptionsItem::Cancel, "cancel", "Cancel", C::General, K::Button, 0, 1455, 0},

    {OptionsItem::Player1Left, "player 1 left", "Left", C::Player1, K::Key, key::P1Left, ItemWidth},
    {OptionsItem::Player1Right, "player 1 right", "Right", C::Player1, K::Key, key::P1Right,
     ItemWidth},
    {OptionsItem::Player1Up, "player 1 up", "Up", C::Player1, K::Key, key::P1Up, ItemWidth},
    {OptionsItem::Player1Down, "player 1 down", "Down", C::Player1, K::Key, key::P1Down, ItemWidth},
    {OptionsItem::Player1Shoot, "player 1 shoot", "Shoot", C::Player1, K::Key, key::P1Fire,
     ItemWidth},
    {OptionsItem::Player1PreviousItem, "player 1 previous item", "Prev. item", C::Player1,
     K::ShopKey, Previous, ItemWidth},
    {OptionsItem::Player1NextItem, "player 1 next item", "Next item", C::Player1, K::ShopKey, Next,
     ItemWidth},
    {OptionsItem::Player1Buy, "player 1 buy", "Buy", C::Player1, K::ShopKey, Buy, ItemWidth},

    {OptionsItem::Player2Left, "player 2 left", "Left", C::Player2, K::Key, key::P2Left, ItemWidth},
    {OptionsItem::Player2Right, "player 2 right", "Right", C::Player2, K::Key, key::P2Right,
     ItemWidth},
    {OptionsItem::Player2Up, "player 2 up", "Up", C::Player2, K::Key, key::P2Up, ItemWidth},
    {OptionsItem::Player2Down, "player 2 down", "Down", C::Player2, K::Key, key::P2Down, ItemWidth},
    {OptionsItem::Player2Shoot, "player 2 shoot", "Shoot", C::Player2, K::Key, key::P2Fire,
     ItemWidth},
    {OptionsItem::Player2PreviousItem, "player 2 previous item", "Prev. item", C::Player2,
     K::ShopKey, Previous, ItemWidth},
    {OptionsItem::Player2NextItem, "player 2 next item", "Next item", C::Player2, K::ShopKey, Next,
     ItemWidth},
    {OptionsItem::Player2Buy, "player 2 buy", "Buy", C::Player2, K::ShopKey, Buy, ItemWidth},
};

constexpr std::size_t row_index(OptionsItem item) {
    for (std::size_t i = 0; i < std::size(Rows); ++i)
        if (Rows[i].item == item) return i;
    return std::size(Rows);
}
constexpr bool each_item_has_one_row() {
    for (std::size_t i = 0; i < std::size(Rows); ++i)
        if (static_cast<std::size_t>(Rows[i].item) >= std::size(Rows) ||
            row_index(Rows[i].item) != i)
            return false;
    return true;
}
static_assert(each_item_has_one_row(), "every options item has one row, numbered 0 to n - 1");
static_assert(std::size(Rows) == OptionsItemCount);

// How many rows of `kind` in the column of row `row` come before it.
constexpr int place_in_column(std::size_t row, OptionsKind kind) {
    int n = 0;
    for (std::size_t i = 0; i < row; ++i)
        n += Rows[i].column == Rows[row].column && Rows[i].kind == kind ? 1 : 0;
    return n;
}
constexpr int count_in_column(OptionsColumn c, OptionsKind kind) {
    int n = 0;
    for (const OptionsRow& r : Rows) n += r.column == c && r.kind == kind ? 1 : 0;
    return n;
}
// The rule under the settings, and the line of the buttons under it.
constexpr int GeneralRule =
    FirstRowTop + (count_in_column(C::General, K::Setting) - 1) * SettingStep + RowHeight + 165;
constexpr int ButtonTop = GeneralRule + 180;
// The rule above a player's shop keys.
constexpr int ShopRule = FirstRowTop + count_in_column(C::Player1, K::Key) * KeyStep;

constexpr TwipRect rect_of(std::size_t row) {
    const OptionsRow& r = Rows[row];
    const int left = ColumnLeft[static_cast<int>(r.column)];
    switch (r.kind) {
        case K::Setting:
            return tw(left, FirstRowTop + place_in_column(row, r.kind) * SettingStep, r.width,
                      RowHeight);
        case K::Button:
            return tw(ButtonLeft[place_in_column(row, r.kind)], ButtonTop, r.width, ButtonHeight);
        case K::Key:
            return tw(left, FirstRowTop + place_in_column(row, r.kind) * KeyStep, r.width,
                      RowHeight);
        case K::ShopKey:
            return tw(left, ShopRule + ShopGap + place_in_column(row, r.kind) * KeyStep, r.width,
                      RowHeight);
    }
    return {};
}

// The two frames end above the prompt line; the error box has the last rows of the window to
// itself, full width.
constexpr int FrameTop = 2580;
constexpr int FrameHeight = 5220;
static_assert(ButtonTop + ButtonHeight < FrameTop + FrameHeight, "the buttons fit their frame");
static_assert(rect_of(std::size(Rows) - 1).top + RowHeight < FrameTop + FrameHeight,
              "the keys fit their frame");
constexpr TwipRect NoticeRect = tw(3480, 4440, 4335, 375);
constexpr TwipRect PromptRect = tw(600, 7875, 10800, 345);
constexpr TwipRect ErrorRect = tw(600, 8265, 10800, 705);

// Every item that takes a key.
std::vector<OptionsItem> key_items() {
    std::vector<OptionsItem> out;
    for (const OptionsRow& r : Rows)
        if (r.kind == K::Key || r.kind == K::ShopKey) out.push_back(r.item);
    return out;
}

// "player 1 left", "player 2 buy": how the prompt names what a key item does.
std::string action_name(OptionsItem i) {
    const OptionsRow& r = options_row(i);
    if (r.kind == K::ShopKey)
        return context::shop_key_name(player_of(r.column), static_cast<ShopAction>(r.slot));
    return context::binding_name(r.slot);
}

const std::string IdleLine =
    "Pick an action, then press its new key. P pauses the game; F1 lists every key.";
const std::string LevelLine =
    "A click or - turns it down (after 0 comes 100), + turns it up. M mutes, in a game too.";

// Each click or key steps a level by this much.
constexpr int LevelStep = 10;

bool is_level(OptionsItem i) {
    return i == OptionsItem::MasterLevel || i == OptionsItem::EffectsLevel ||
           i == OptionsItem::MusicLevel;
}

int& level_of(platform::SoundLevels& levels, OptionsItem i) {
    return i == OptionsItem::MasterLevel    ? levels.master
           : i == OptionsItem::EffectsLevel ? levels.effects
                                            : levels.music;
}

}  // namespace

std::span<const OptionsRow> options_rows() {
    return Rows;
}

const OptionsRow& options_row(OptionsItem item) {
    return Rows[row_index(item)];
}

std::vector<OptionsItem> options_column(OptionsColumn column) {
    std::vector<OptionsItem> out;
    for (const OptionsRow& r : Rows)
        if (r.column == column) out.push_back(r.item);
    return out;
}

TwipRect options_rect(OptionsItem item) {
    return rect_of(row_index(item));
}

bool takes_a_key(OptionsItem i) {
    const OptionsKind k = options_row(i).kind;
    return k == K::Key || k == K::ShopKey;
}

int OptionsScreen::key_slot(OptionsItem binding) {
    return options_row(binding).slot;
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
    add_line("general rule", 600, GeneralRule, 3480, GeneralRule).set_colour(Heading);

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
    for (std::size_t n = 0; n < std::size(Rows); ++n) {
        const OptionsRow& row = Rows[n];
        const TwipRect r = rect_of(n);
        Label& l = add_label(row.name, r, row.caption);
        const std::size_t i = context::slot(row.item);
        switch (row.kind) {
            case K::Button:
                l.set_fore_colour(ItemBlue).set_font(arial(20.25f));
                break;
            case K::Setting: {
                l.set_fore_colour(Navy).set_font(ItemFont);
                Label& v =
                    add_label(std::string(row.name) + " value",
                              tw(row.value_left, r.top, GeneralRight - row.value_left, RowHeight));
                v.set_fore_colour(ValuePink).set_font(ItemFont).set_alignment(Align::Right);
                values_[i] = &v;
                break;
            }
            case K::Key:
            case K::ShopKey: {
                l.set_fore_colour(Navy).set_font(ItemFont);
                context::shrink_to_fit(l, app.fonts());
                Label& k = add_label(
                    std::string(row.name) + " key",
                    tw(KeyNameLeft[static_cast<int>(row.column)], r.top, KeyWidth, RowHeight));
                k.index = static_cast<int>(row.item);
                k.set_fore_colour(ValuePink).set_font(KeyFont);
                bound_keys_[i] = &k;
                break;
            }
        }
        context::glow_if_dark(l);
        wire(l, row.item);
    }
    // A level steps again on the second click of a double click, as the shop's arrows do.
    for (OptionsItem i :
         {OptionsItem::MasterLevel, OptionsItem::EffectsLevel, OptionsItem::MusicLevel})
        item(i).on_dbl_click = [this, i] { step_level(i, -LevelStep, true); };
    // Sound's value is a check mark, a symbol that stands a little lower than letters.
    sound_value_ = values_[context::slot(OptionsItem::Sound)];
    sound_value_->set_font(font("Webdings", 15.75f)).set_alignment(Align::Left).set_caption("a");
    sound_value_->move(sound_value_->left(), sound_value_->top() - 60);
    difficulty_value_ = values_[context::slot(OptionsItem::Difficulty)];
    difficulty_value_->set_caption("Easy");
    skin_value_ = values_[context::slot(OptionsItem::Skin)];
    skin_value_->set_caption("(Default)");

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
    for (const OptionsRow& r : Rows) {
        const auto slot = static_cast<std::size_t>(r.slot);
        if (r.kind == K::Key)
            show_key(r.item, ctx_.keys[slot]);
        else if (r.kind == K::ShopKey)
            show_key(r.item, ctx_.shop_keys[static_cast<std::size_t>(player_of(r.column))][slot]);
    }
    context::GameScreenPort* game = screens_.game;
    sound_on_ = game != nullptr ? game->battle().sound_on() : ctx_.settings[setting::SoundOn] != 0;
    difficulty_ =
        game != nullptr ? game->battle().difficulty() : ctx_.settings[setting::Difficulty];
    sound_value_->set_caption(sound_on_ ? "a" : "");
    difficulty_value_->set_caption(
        difficulty_ >= 1 && difficulty_ <= 3 ? DifficultyNames[difficulty_ - 1] : "");
    levels_ = levels_at_open_ = app().sound().levels();
    show_levels();
    capture_item_.reset();
    highlighted_.reset();
    resume_from_.reset();
    colours_.reset_changed();
    // Lit on the first item, so that the first key already moves on from it or picks it.
    highlight(options_column(OptionsColumn::General).front());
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
                // Lit again where the pointer took it away.
                highlight(resume_from_ ? *resume_from_ : options_rows().front().item);
            } else if (takes_a_key(*highlighted_)) {
                wait_for_key(*highlighted_);
            } else {
                on_item_click(*highlighted_);
            }
            break;
        case vk::Escape:
            on_item_click(OptionsItem::Cancel);
            break;
        case vk::Minus:
        case vk::Subtract:
        case vk::Equals:
        case vk::Add:
            if (highlighted_ && is_level(*highlighted_))
                step_level(
                    *highlighted_,
                    key_code == vk::Minus || key_code == vk::Subtract ? -LevelStep : LevelStep,
                    false);
            break;
        default:
            break;
    }
}

void OptionsScreen::step_level(OptionsItem level, int step, bool wraps) {
    int& value = level_of(levels_, level);
    const int top = platform::SoundLevels::Highest;
    if (level == OptionsItem::MasterLevel && levels_.muted)
        levels_.muted = false;  // the master level first brings back a muted sound
    else if (wraps && value <= 0)
        value = top;
    else
        value = std::clamp(value + step, 0, top);
    show_levels();
    app().sound().set_levels(levels_);
    // Heard at once: the music plays on the menu; an effect's level is shown by a sound.
    if (level != OptionsItem::MusicLevel)
        app().sound().play_effect(context::sound_path(ctx_.paths, context::GameSound::Purchase));
}

void OptionsScreen::show_levels() {
    for (OptionsItem i :
         {OptionsItem::MasterLevel, OptionsItem::EffectsLevel, OptionsItem::MusicLevel})
        level_value(i).set_caption(std::to_string(level_of(levels_, i)) + "%");
    if (levels_.muted) level_value(OptionsItem::MasterLevel).set_caption("muted");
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
    // On a level the line says how to change it.
    const bool on_level = i && is_level(*i);
    if (!capture_item_ && on_level != (old && is_level(*old))) say(on_level ? LevelLine : IdleLine);
    if (old && old != i && old != capture_item_) colours_.restore(*old);
    if (i && i != capture_item_) colours_.hover(*i);
}

void OptionsScreen::move_highlight(int key_code, int shift) {
    static const std::vector<std::vector<OptionsItem>> cols = {
        options_column(OptionsColumn::General), options_column(OptionsColumn::Player1),
        options_column(OptionsColumn::Player2)};
    // Once the pointer has taken the highlight away the keys go on from where it was.
    if (!highlighted_ && !resume_from_) {
        highlight(cols.front().front());
        return;
    }
    const OptionsItem from = highlighted_ ? *highlighted_ : *resume_from_;
    std::size_t col = 0, row = 0;
    for (std::size_t c = 0; c < cols.size(); ++c)
        for (std::size_t r = 0; r < cols[c].size(); ++r)
            if (cols[c][r] == from) {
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
            highlight(context::next_in_ring(order, from,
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
        case OptionsItem::MasterLevel:
        case OptionsItem::EffectsLevel:
        case OptionsItem::MusicLevel:
            step_level(i, -LevelStep, true);
            break;
        case OptionsItem::Ok:
            apply_and_save();
            break;
        case OptionsItem::Cancel:
            // Cancel forgets a skin chosen on this visit as well, and the levels heard.
            ctx_.skin_name = skin_at_open_;
            app().sound().set_levels(levels_at_open_);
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
    context::ShopKeys shop_keys = ctx_.shop_keys;
    for (const OptionsRow& r : Rows) {
        const auto slot = static_cast<std::size_t>(r.slot);
        if (r.kind == K::Key)
            keys[slot] = static_cast<std::int16_t>(shown_key(r.item));
        else if (r.kind == K::ShopKey)
            shop_keys[static_cast<std::size_t>(player_of(r.column))][slot] = shown_key(r.item);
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
    if (levels_ != levels_at_open_) {
        if (!context::write_sound_settings(context::sound_settings_file(ctx_.paths), levels_,
                                           &error)) {
            report("The other options were saved, but not the sound levels: " + error);
            return;
        }
        levels_at_open_ = levels_;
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
    if (highlighted_) resume_from_ = highlighted_;
    highlighted_.reset();
    colours_.reset_changed(capture_item_ ? context::ItemIndex(*capture_item_) : -1);
    drag_.drag_all(buttons, x, y);
}

}  // namespace frontend
