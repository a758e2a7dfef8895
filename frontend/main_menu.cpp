#include "frontend/main_menu.h"

#include <algorithm>
#include <iostream>
#include <string>

#include "context/battle_settings.h"
#include "context/game_sounds.h"
#include "context/screen_layout.h"
#include "context/settings.h"
#include "context/sound_settings.h"
#include "frontend/first_game_box.h"
#include "platform/core/keycodes.h"

namespace frontend {

using namespace context::layout;

namespace {

constexpr MenuRow Rows[] = {
    {MenuItem::StartGame, "start game", "Start Game", MenuLook::Large, MenuFrame::Outline, true,
     3480, 2175, 0, true},
    // Right of Start Game: a game with a player on another machine.
    {MenuItem::NetworkGame, "network game", "Network game", MenuLook::Large, MenuFrame::Outline,
     false, 7560, 3015, 0, true},
    {MenuItem::MapEditor, "map editor", "Map Editor", MenuLook::Large, MenuFrame::Outline, true,
     3480, 2055, 0, true},
    {MenuItem::HighScores, "high scores", "High scores", MenuLook::Large, MenuFrame::Outline, false,
     7560, 2175, 0, true},
    // "Level" sits in a frame as wide as "Practice".
    {MenuItem::Level, "level", "Level", MenuLook::Large, MenuFrame::Outline, true, 3480, 975, 1575,
     true},
    {MenuItem::PreviousLevel, "previous level", "t", MenuLook::Arrow, MenuFrame::None, false, 5640,
     255, 0, false},
    {MenuItem::NextLevel, "next level", "u", MenuLook::Arrow, MenuFrame::None, false, 7200, 375, 0,
     false},
    {MenuItem::Load, "load", "Load", MenuLook::Small, MenuFrame::Value, false, 7800, 735, 0, true},
    {MenuItem::Practice, "practice", "Practice", MenuLook::Large, MenuFrame::Outline, true, 3480,
     1575, 0, true},
    {MenuItem::PreviousPracticeLevel, "previous practice level", "t", MenuLook::Arrow,
     MenuFrame::None, false, 5640, 255, 0, false},
    {MenuItem::NextPracticeLevel, "next practice level", "u", MenuLook::Arrow, MenuFrame::None,
     false, 7200, 375, 0, false},
    {MenuItem::Players, "players", "Players", MenuLook::Large, MenuFrame::Outline, true, 3480, 1575,
     0, true},
    {MenuItem::Options, "options", "Options", MenuLook::Large, MenuFrame::Outline, true, 3480, 1575,
     0, true},
    // Right of Options, as About is right of Quit Game.
    {MenuItem::Replays, "replays", "Replays", MenuLook::Large, MenuFrame::Outline, false, 7560,
     1455, 0, true},
    {MenuItem::QuitGame, "quit game", "Quit Game", MenuLook::Large, MenuFrame::Outline, true, 3480,
     2055, 0, true},
    {MenuItem::About, "about", "About", MenuLook::Large, MenuFrame::Outline, false, 7560, 1215, 0,
     true},
};

// The values shown beside an item, on its line, in the light frame of a value that spans
// `frame_left` to `frame_right` (the level's runs from arrow to arrow).
struct ValueRow {
    const char* name;
    MenuItem beside;
    int left;
    int width;
    int frame_left;
    int frame_right;
};
constexpr ValueRow Values[] = {
    {"level value", MenuItem::Level, 6000, 1095, 5640, 7575},
    {"practice value", MenuItem::Practice, 6000, 1095, 5640, 7575},
    {"players value", MenuItem::Players, 8160, 375, 8160, 8535},
};

// The lines of items end where Quit Game has always stood, above the message; they are 720
// twips apart while they fit below the title, closer when there are more of them.
constexpr int LastLineTop = 7200;
constexpr int FirstLineTopAtLeast = 3060;
constexpr int LineStep = 720;
constexpr int LargeHeight = 495;
// The smaller items and values stand a little lower, centred on the large item's line.
constexpr int SmallDrop = 75;
constexpr int SmallHeight = 375;

constexpr int line_count() {
    int n = 0;
    for (const MenuRow& r : Rows) n += r.starts_line ? 1 : 0;
    return n;
}
constexpr int line_top(int line) {
    const int lines = line_count();
    const int step = lines < 2
                         ? LineStep
                         : std::min(LineStep, (LastLineTop - FirstLineTopAtLeast) / (lines - 1));
    return LastLineTop - (lines - 1 - line) * step;
}
// The line each row stands on.
constexpr int line_of(std::size_t row) {
    int line = -1;
    for (std::size_t i = 0; i <= row; ++i) line += Rows[i].starts_line ? 1 : 0;
    return line;
}
constexpr std::size_t row_index(MenuItem item) {
    for (std::size_t i = 0; i < std::size(Rows); ++i)
        if (Rows[i].item == item) return i;
    return std::size(Rows);
}
constexpr bool each_item_has_one_row() {
    for (std::size_t i = 0; i < std::size(Rows); ++i) {
        if (static_cast<std::size_t>(Rows[i].item) >= std::size(Rows)) return false;
        if (row_index(Rows[i].item) != i) return false;
    }
    return Rows[0].starts_line;
}
static_assert(each_item_has_one_row(), "every menu item has one row, numbered 0 to n - 1");

constexpr TwipRect rect_of(std::size_t row) {
    const MenuRow& r = Rows[row];
    const int top = line_top(line_of(row));
    if (r.look == MenuLook::Large) return tw(r.left, top, r.width, LargeHeight);
    return tw(r.left, top + SmallDrop, r.width, SmallHeight);
}

// An arrow steps once as it is pressed; held, it steps again after the delay, then at the
// repeat rate, as a held key does.
constexpr int RepeatDelayMs = 400;
constexpr int RepeatMs = 50;
// How long the menu shows why the settings were not saved.
constexpr int MessageMs = 8000;

// A rounded outline a little larger than the rectangle it frames.
TwipRect around(TwipRect r, int margin) {
    return tw(r.left - margin, r.top - margin / 2, r.width + 2 * margin, r.height + margin);
}
// The light frame of a value: 75 twips wider each side, 45 taller.
TwipRect value_frame(int left, int right, int top) {
    return tw(left - 75, top - 45, right - left + 150, SmallHeight + 90);
}
TwipRect value_rect(const ValueRow& v) {
    return tw(v.left, rect_of(row_index(v.beside)).top + SmallDrop, v.width, SmallHeight);
}

}  // namespace

std::span<const MenuRow> menu_rows() {
    return Rows;
}

const MenuRow& menu_row(MenuItem item) {
    return Rows[row_index(item)];
}

std::vector<MenuItem> menu_key_order() {
    std::vector<MenuItem> out;
    for (const MenuRow& r : Rows)
        if (r.in_key_order) out.push_back(r.item);
    return out;
}

TwipRect menu_rect(MenuItem item) {
    return rect_of(row_index(item));
}

MainMenu::MainMenu(platform::ui::App& app, context::GameContext& ctx, context::Screens& screens)
    : Screen(app, ctx, screens, "main menu") {
    set_caption("Bulwark");
    set_back_colour(ScreenGrey);
    add_background().on_mouse_move = [this](const MouseEvent& e) {
        on_background_move(e.button, e.x, e.y);
    };

    // The frames behind the items and the values.
    for (std::size_t n = 0; n < std::size(Rows); ++n) {
        const MenuRow& row = Rows[n];
        TwipRect r = rect_of(n);
        if (row.frame == MenuFrame::Outline) {
            if (row.frame_width > 0) r.width = row.frame_width;
            add_shape(std::string(row.name) + " frame", around(r, 120), ShapeKind::RoundedRectangle)
                .set_border(DarkNavy, 3);
        } else if (row.frame == MenuFrame::Value) {
            add_shape(std::string(row.name) + " frame",
                      value_frame(r.left, r.left + r.width, r.top), ShapeKind::RoundedRectangle)
                .set_border(Lavender, 2);
        }
    }
    for (const ValueRow& v : Values)
        add_shape(std::string(v.name) + " frame",
                  value_frame(v.frame_left, v.frame_right, value_rect(v).top),
                  ShapeKind::RoundedRectangle)
            .set_border(Lavender, 2);

    title_ = &add_label("title", tw(3840, 840, 4095, 1935), "Bulwark");
    title_->set_fore_colour(TitleGrey).set_font(font("Comic Sans MS", 72));
    // The title at 72 points is wider than its label in the free face; it is set smaller
    // until the whole word fits rather than being cut off.
    context::shrink_to_fit(*title_, app.fonts());
    version_ = &add_version_label();

    items_.resize(std::size(Rows));
    for (std::size_t n = 0; n < std::size(Rows); ++n) {
        const MenuRow& row = Rows[n];
        Label& l = add_label(row.name, rect_of(n), row.caption);
        const MenuItem i = row.item;
        l.index = static_cast<int>(i);
        switch (row.look) {
            case MenuLook::Large:
                l.set_fore_colour(ItemBlue).set_font(arial(20.25f));
                break;
            case MenuLook::Arrow:
                l.set_fore_colour(Navy).set_font(font("Wingdings 3", 14.25f));
                // A quick second click on an arrow steps once more.
                l.on_dbl_click = [this, i] { step_arrow(i); };
                break;
            case MenuLook::Small:
                l.set_fore_colour(DarkNavy).set_font(arial(15.75f));
                break;
        }
        context::glow_if_dark(l);
        l.on_click = [this, i] { on_item_click(i); };
        l.on_mouse_down = [this, i](const MouseEvent&) { on_item_press(i); };
        l.on_mouse_move = [this, i](const MouseEvent& e) { on_item_hover(i, e.button); };
        l.on_mouse_up = [this, i](const MouseEvent&) { on_item_release(i); };
        items_[context::slot(i)] = &l;
    }
    item(MenuItem::Load).set_enabled(false);

    for (const ValueRow& v : Values) {
        Label& l = add_label(v.name, value_rect(v), "1");
        l.set_fore_colour(ValuePink).set_font(arial(15.75f)).set_alignment(Align::Centre);
        (v.beside == MenuItem::Level      ? level_value_
         : v.beside == MenuItem::Practice ? practice_value_
                                          : players_value_) = &l;
    }

    // Below the lowest items.
    message_ = std::make_unique<context::MessageBox>(*this, tw(1170, 7830, 9660, 1080),
                                                     tw(1230, 7860, 9540, 1020), MessageMs);
    message_->on_hide = [this] { unsaved_item_.reset(); };

    // Everything that is only read is background to the pointer.
    for (Label* l : {title_, version_, level_value_, players_value_}) pass_mouse_to_background(*l);

    repeat_timer_ = &add_timer("arrow repeat", RepeatDelayMs);
    repeat_timer_->on_timer = [this] { on_repeat_tick(); };
    on_key_down = [this](const KeyEvent& e) { on_key(e.key_code, e.shift); };
    on_load = [this] { set_up(); };
    on_activate = [this] { activate(); };
    on_deactivate = [this] { deactivate(); };
}

MainMenu::~MainMenu() = default;

void MainMenu::set_up() {
    ctx_.custom_map.clear();
    load_background(2);
    colours_.capture({items_.begin(), items_.end()});
    context::GameScreenPort* game = screens_.game;
    selected_level_ = highest_level();
    players_ = game != nullptr ? context::players_of(game->battle()) : 1;
    // Shown through the level display, so that a highest level of 0 reads "Custom" and
    // cannot start a game without a map file.
    show_level();
    players_value_->set_caption(std::to_string(players_));
    // Practice offers first the level after the highest reached: the one not yet played.
    practice_level_ = std::clamp(highest_level() + 1, 1, std::max(ctx_.level_count, 1));
    show_practice_level();
}

void MainMenu::keep_music_playing() {
    // About three quarters of a minute after the menu was last used.
    constexpr int Rounds = 3;
    app().sound().play_music(context::sound_path(ctx_.paths, context::GameSound::MenuMusic),
                             Rounds);
}

void MainMenu::activate() {
    move_to_screen_position();
    keep_music_playing();
    // Back from a dialog over the menu the highlight stays where it was; back from another
    // screen the menu starts afresh, lit on its first item (Start Game), so that the first
    // key already moves on from it or picks it.
    if (!dialog_over_menu_ && !back_from_key_help()) {
        highlighted_.reset();
        resume_from_.reset();
        colours_.reset_hovered();
        move_highlight(1);
        hide_message();
    }
    dialog_over_menu_ = false;
    // Back from the game: what it has to say (where its replay was saved).
    if (context::GameScreenPort* game = screens_.game) {
        const std::string note = game->take_note_for_menu();
        if (!note.empty()) show_message(note);
    }
}

void MainMenu::deactivate() {
    repeat_timer_->set_enabled(false);
    pressed_item_.reset();
}

bool MainMenu::save_settings_before(MenuItem item) {
    namespace setting = context::setting;
    ctx_.settings[setting::TwoPlayers] = static_cast<std::int16_t>(players_ - 1);
    ctx_.settings[setting::LevelCount] = static_cast<std::int16_t>(ctx_.level_count);
    std::string error;
    if (context::write_settings_and_keys(ctx_.paths.settings_file(), {ctx_.settings, ctx_.keys},
                                         &error))
        return true;
    std::cerr << "The settings were not saved: " << error << "\n";
    // Told once: the same item again goes ahead without them.
    if (unsaved_item_ == item && message_->visible()) return true;
    const std::string again = std::string(menu_row(item).caption) + " again to " +
                              (item == MenuItem::QuitGame ? "leave" : "play");
    show_message("The settings were not saved: " + error + ". " + again + " without saving them.");
    unsaved_item_ = item;
    return false;
}

void MainMenu::show_message(const std::string& text) {
    message_->show(text);
}

void MainMenu::hide_message() {
    message_->hide();
}

void MainMenu::on_item_click(MenuItem i) {
    keep_music_playing();
    switch (i) {
        case MenuItem::StartGame:
            start_game();
            break;
        case MenuItem::Players:
            players_ = players_ == 1 ? 2 : 1;
            players_value_->set_caption(std::to_string(players_));
            break;
        case MenuItem::Level:
            step_level(1);
            break;
        case MenuItem::Load:
            pick_custom_map();
            break;
        case MenuItem::QuitGame:
            quit();
            break;
        case MenuItem::MapEditor:
            if (screens_.editor != nullptr) {
                screens_.editor->form().show();
                screens_.editor->start_new_map();
            }
            hide();
            break;
        case MenuItem::Options:
            if (screens_.options != nullptr) screens_.options->show();
            hide();
            break;
        case MenuItem::Replays:
            choose_replay();
            break;
        case MenuItem::NetworkGame:
            choose_net_game();
            break;
        case MenuItem::About:
            open_dialog<AboutBox>();
            break;
        case MenuItem::HighScores:
            show_high_scores();
            break;
        case MenuItem::Practice:
            start_practice();
            break;
        case MenuItem::PreviousLevel:
        case MenuItem::NextLevel:
        case MenuItem::PreviousPracticeLevel:
        case MenuItem::NextPracticeLevel:  // the arrows step as they are pressed and held
            break;
    }
}

void MainMenu::pick_custom_map() {
    if (screens_.map_dialog == nullptr) return;
    dialog_over_menu_ = true;
    screens_.map_dialog->choose(context::MapDialogMode::Open, [this](const std::string& path) {
        // Cancel forgets the map, and Start Game waits for one to be picked.
        ctx_.custom_map = path;
        item(MenuItem::StartGame).set_enabled(!path.empty());
    });
}

void MainMenu::choose_replay() {
    if (screens_.map_dialog == nullptr) return;
    dialog_over_menu_ = true;
    screens_.map_dialog->choose(context::MapDialogMode::OpenReplay,
                                [this](const std::string& path) {
                                    if (!path.empty()) play_replay(path);
                                });
}

bool MainMenu::play_replay(const std::string& path, std::string* error) {
    std::string why = "the game screen is missing";
    ctx_.practice = false;
    if (screens_.game != nullptr && screens_.game->play_replay(path, &why)) {
        colours_.reset_changed();
        hide();
        return true;
    }
    const std::string message = "This replay cannot be watched: " + why;
    std::cerr << message << "\n";
    show_message(message);
    if (error != nullptr) *error = why;
    return false;
}

void MainMenu::start_game() {
    // A newcomer's first game of the run from level 1 is offered on Easy first.
    const int difficulty = screens_.game != nullptr ? screens_.game->battle().difficulty()
                                                    : ctx_.settings[context::setting::Difficulty];
    if (!easy_offered_ && selected_level_ == 1 && is_first_time(highest_level(), difficulty) &&
        screens_.find_dialog<FirstGameBox>() != nullptr) {
        easy_offered_ = true;
        open_dialog<FirstGameBox>([this] { start_game(); });
        return;
    }
    if (!save_settings_before(MenuItem::StartGame)) return;
    ctx_.practice = false;
    launch(MenuItem::StartGame, selected_level_, selected_level_ != 0 ? "" : ctx_.custom_map);
}

void MainMenu::launch(MenuItem from, int level, const std::string& map_file) {
    if (screens_.level_intro != nullptr) screens_.level_intro->show_level(level);
    colours_.restore(from);
    hide();
    context::GameScreenPort* game = screens_.game;
    if (game == nullptr) return;
    context::set_players(game->battle(), players_);
    // Each game starts from the level reached, whatever a practice before it went on to.
    game->battle().set_highest_level(highest_level());
    game->load_level(true, level, map_file);
}

void MainMenu::choose_net_game() {
    net_choice_.reset();
    open_dialog<NetGameBox>([this] {
        if (auto choice = std::exchange(net_choice_, std::nullopt)) start_net_game(*choice);
    });
    // Hosting plays the menu's level; the choice is kept for when the box has gone.
    if (NetGameBox* box = net_game_box()) {
        box->offer(selected_level_, ctx_.custom_map);
        box->on_choice = [this](const context::NetGameRequest& r) { net_choice_ = r; };
    }
}

// A net game is always two players; the host's level, difficulty and settings are the menu's.
void MainMenu::start_net_game(const context::NetGameRequest& request) {
    if (!save_settings_before(MenuItem::NetworkGame)) return;
    colours_.restore(MenuItem::NetworkGame);
    if (screens_.game == nullptr) return;
    hide();
    screens_.game->play_net_game(request);
}

int MainMenu::highest_level() const {
    // As the settings hold it: the game screen raises it there on Next, but not in a practice.
    return ctx_.settings[context::setting::HighestLevel];
}

void MainMenu::step_level(int delta) {
    const int clev = highest_level();
    int v = selected_level_ + delta;
    if (v < 0) v = clev;
    if (v > clev) v = 0;
    selected_level_ = v;
    show_level();
}

void MainMenu::show_level() {
    if (selected_level_ < 1) {
        level_value_->set_caption("Custom");
        item(MenuItem::Load).set_enabled(true);
        item(MenuItem::StartGame).set_enabled(!ctx_.custom_map.empty());
    } else {
        level_value_->set_caption(std::to_string(selected_level_));
        item(MenuItem::Load).set_enabled(false);
        item(MenuItem::StartGame).set_enabled(true);
    }
}

void MainMenu::step_practice_level(int delta) {
    const int count = ctx_.level_count;
    if (count < 1) return;
    practice_level_ = (practice_level_ - 1 + delta % count + count) % count + 1;
    show_practice_level();
}

void MainMenu::show_practice_level() {
    const bool any = ctx_.level_count > 0;
    practice_value_->set_caption(any ? std::to_string(practice_level_) : "-");
    item(MenuItem::Practice).set_enabled(any);
}

void MainMenu::step_arrow(MenuItem arrow) {
    switch (arrow) {
        case MenuItem::PreviousLevel:
        case MenuItem::NextLevel:
            step_level(arrow == MenuItem::NextLevel ? 1 : -1);
            break;
        case MenuItem::PreviousPracticeLevel:
        case MenuItem::NextPracticeLevel:
            step_practice_level(arrow == MenuItem::NextPracticeLevel ? 1 : -1);
            break;
        default:
            break;
    }
}

void MainMenu::start_practice() {
    if (ctx_.level_count < 1 || !save_settings_before(MenuItem::Practice)) return;
    ctx_.practice = true;
    launch(MenuItem::Practice, practice_level_, "");
}

void MainMenu::show_high_scores() {
    if (screens_.high_scores == nullptr) return;
    dialog_over_menu_ = true;
    const int difficulty = screens_.game != nullptr ? screens_.game->battle().difficulty()
                                                    : ctx_.settings[context::setting::Difficulty];
    screens_.high_scores->show_tables(difficulty, {});
}

void MainMenu::quit() {
    if (!save_settings_before(MenuItem::QuitGame)) return;
    screens_.unload_all();
}

void MainMenu::on_item_press(MenuItem i) {
    colours_.press(i);
    pressed_item_ = i;
    if (menu_row(i).look == MenuLook::Arrow) {
        step_arrow(i);
        repeat_timer_->set_enabled(false);
        repeat_timer_->set_interval(RepeatDelayMs);
        repeat_timer_->set_enabled(true);
    }
}

void MainMenu::on_item_hover(MenuItem i, int buttons) {
    if (buttons != 0) return;
    if (highlighted_ != i) highlight(i);
    colours_.hover(i);
}

void MainMenu::on_item_release(MenuItem i) {
    colours_.restore(i);
    pressed_item_.reset();
    repeat_timer_->set_enabled(false);
}

void MainMenu::on_background_move(int buttons, float x, float y) {
    if (highlighted_) resume_from_ = highlighted_;
    highlighted_.reset();
    colours_.reset_hovered();
    drag_.drag_all(buttons, x, y);
}

void MainMenu::on_repeat_tick() {
    if (!pressed_item_ || menu_row(*pressed_item_).look != MenuLook::Arrow) {
        repeat_timer_->set_enabled(false);
        return;
    }
    step_arrow(*pressed_item_);
    if (repeat_timer_->interval() != RepeatMs) repeat_timer_->set_interval(RepeatMs);
}

// ---- the keyboard

void MainMenu::on_key(int key_code, int shift) {
    if (show_key_help_on_f1(key_code)) return;
    keep_music_playing();
    const bool back = (shift & platform::ui::ShiftMask) != 0;
    switch (key_code) {
        case platform::vk::Up:
            move_highlight(-1);
            break;
        case platform::vk::Down:
            move_highlight(1);
            break;
        case platform::vk::Tab:
            move_highlight(back ? -1 : 1);
            break;
        case platform::vk::Left:
        case platform::vk::Right: {
            const int step = key_code == platform::vk::Right ? 1 : -1;
            if (highlighted_ == MenuItem::Level)
                step_level(step);
            else if (highlighted_ == MenuItem::Practice)
                step_practice_level(step);
            else if (highlighted_ == MenuItem::Players)
                on_item_click(MenuItem::Players);
            else
                move_highlight(step);
            break;
        }
        case platform::vk::Return:
            if (highlighted_ && item(*highlighted_).enabled())
                on_item_click(*highlighted_);
            else if (!highlighted_ && resume_from_ && item(*resume_from_).enabled())
                highlight(resume_from_);  // lit again where the pointer took it away
            else
                move_highlight(1);
            break;
        case context::MuteKey:
            context::toggle_mute(app().sound(), context::sound_settings_file(ctx_.paths),
                                 std::cerr);
            break;
        default:  // Esc among them: the menu has nothing to back out of
            break;
    }
}

void MainMenu::move_highlight(int step) {
    // The next item that can be used; an item that is off (Load away from Custom, Start
    // Game without a map) is passed over.
    // Once the pointer has taken the highlight away the keys go on from where it was.
    static const std::vector<MenuItem> order = menu_key_order();
    const std::optional<MenuItem> from = highlighted_ ? highlighted_ : resume_from_;
    if (const auto next = context::next_in_ring(order, from, step,
                                                [this](MenuItem i) { return item(i).enabled(); }))
        highlight(*next);
}

void MainMenu::highlight(std::optional<MenuItem> i) {
    colours_.move_highlight(highlighted_, i);
    highlighted_ = i;
}

}  // namespace frontend
