// The game screen: layout, loading, level set-up, skins and the items that pause, advance,
// restart or leave a level. The shop rows are in game_screen_shop.cpp.
#include "game/game_screen.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <utility>
#include <vector>

#include "context/screen_layout.h"
#include "context/screen_routines.h"
#include "context/settings.h"
#include "context/skin_choice.h"
#include "context/sound_settings.h"
#include "engine/grid.h"
#include "game/skin.h"
#include "platform/core/files.h"
#include "platform/core/keycodes.h"
#include "platform/core/printable.h"
#include "platform/ui/word_wrap.h"

namespace game {

using namespace context::layout;
using UiLabel = platform::ui::Label;

namespace {

// Text colours of the panel (0x00BBGGRR).
constexpr Colour CaptionColour = 0x0080FFFF;
constexpr Colour ValueColour = Lavender;
constexpr Colour BuyColour = 0x008080FF;
constexpr Colour ArrowColour = 0x00FFFFC0;
constexpr Colour ItemTextColour = 0x00FFC0FF;
constexpr Colour ItemColour = ItemBlue;
constexpr Colour BoxColour = Lavender;
constexpr Colour BoxCaptionColour = 0x00800000;
constexpr Colour DecorColour = 0x00A06060;
// The player 2 block of a one-player game.
constexpr Colour DimColour = platform::rgb(78, 82, 96);

const platform::FontSpec GameOverFont = arial(72);
const platform::FontSpec MessageFont = arial(12);
const platform::FontSpec TitleFont = arial(28, true);
const platform::FontSpec LineFont = arial(12, true);
const platform::FontSpec ValueFont = arial(12, true);

// Seconds of play a notice stays in the message area.
constexpr double NoticeSeconds = 6;
// How long the name box waits at most for the keys held as the game ended (one may be stuck).
constexpr int LetGoMs = 3000;

// The answers' faces, and the frame round the highlighted one: thick and light.
constexpr Colour AnswerFaceColour = DarkNavy;
constexpr Colour HighlightFrameColour = LightYellow;
// The "Are you sure?" box; a row taller when it offers to save the replay.
constexpr int ConfirmBoxWidth = 289;
constexpr int ConfirmBoxHeight = 81;
constexpr int ConfirmBoxRow = 32;
// The panel items' frames, and their font.
constexpr int ItemFrameLeft = 712;
constexpr int ItemFrameWidth = 80;
const platform::FontSpec ItemFont = arial(14.25f);

namespace vk = platform::vk;

// Dark text on a light field, light text on a dark one, so that "Game Over" can be read on
// every skin.
Colour text_colour_on(Colour back) {
    return platform::brightness(back) >= 128 ? platform::ui::system_colours::WindowText
                                             : platform::colours::White;
}

// The reader's sentence for a player: the files it names called as a player knows them, a
// capital to start and a full stop to end. Empty when a path would still show.
std::string players_sentence(std::string error,
                             const std::vector<std::pair<std::string, std::string>>& names) {
    for (const auto& [file, name] : names)
        for (std::size_t at = 0; !file.empty() && (at = error.find(file, at)) != std::string::npos;
             at += name.size())
            error.replace(at, file.size(), name);
    if (error.empty() || error.find('/') != std::string::npos) return {};
    if (error.front() >= 'a' && error.front() <= 'z')
        error.front() = static_cast<char>(error.front() - 'a' + 'A');
    if (error.back() != '.') error += '.';
    return error;
}

// What the field says when a level cannot be played: what is wrong, in the reader's own words
// where it found the record wrong, and what to do. The terminal keeps the reader's line.
std::vector<std::string> describe_load_problem(const std::string& error, int level,
                                               const std::string& map_file,
                                               const std::string& levels_file, int level_count) {
    namespace files = platform::files;
    if (!map_file.empty()) {
        const std::string name = "\"" + std::filesystem::path(map_file).stem().string() + "\"";
        if (!files::exists(map_file))
            return {"The map " + name + " cannot be found.",
                    "Click Exit and choose a map again on the menu."};
        const std::string why = players_sentence(error, {{map_file, "the map " + name}});
        return {why.empty() ? "The map " + name + " is damaged and cannot be played." : why,
                "Click Exit and choose another map, or draw it anew in the map editor."};
    }
    if (!files::exists(levels_file))
        return {"The game's levels are missing.",
                "Reinstall Bulwark to play them again. Click Exit to go back to the menu."};
    const int count = engine::level_count(levels_file);
    if (level < 1)
        return {"No level was chosen.", "Click Exit and choose a level or a map on the menu."};
    if (level > count)
        return {"There is no level " + std::to_string(level) + ": the game has " +
                    std::to_string(std::max(count, level_count)) + ".",
                "Click Exit and choose a level on the menu."};
    const std::string number = std::to_string(level);
    const std::string why =
        players_sentence(error, {{levels_file + " level " + number, "level " + number},
                                 {levels_file, "the game's levels"}});
    return {why.empty() ? "Level " + number + " is damaged and cannot be played." : why,
            "Reinstall Bulwark to mend it. Click Exit and choose another level meanwhile."};
}

}  // namespace

GameScreen::GameScreen(platform::ui::App& app, context::GameContext& ctx, context::Screens& screens)
    : GameScreen(
          app, ctx, screens,
          std::make_unique<platform::Pcg32Random>(static_cast<std::uint64_t>(std::time(nullptr)))) {
}

GameScreen::GameScreen(platform::ui::App& app, context::GameContext& ctx, context::Screens& screens,
                       std::unique_ptr<platform::Random> random)
    : GameScreen(app, ctx, screens, *random) {
    own_random_ = std::move(random);
}

GameScreen::GameScreen(platform::ui::App& app, context::GameContext& ctx, context::Screens& screens,
                       platform::Random& random)
    : Screen(app, ctx, screens, "game screen"),
      battle_clock_(app.clock()),
      sounds_(app.sound(), ctx.paths) {
    build_controls();
    build_replay_controls();
    battle_ = std::make_unique<engine::Battle>(battle_clock_, random, *this, &field_->canvas(),
                                               &app.sound());
    on_load = [this] { set_up(); };
    on_activate = [this] {
        move_to_screen_position();
        if (back_from_key_help()) play_on_after_key_help();
    };
    on_key_down = [this](const platform::ui::KeyEvent& e) {
        if (playing())
            playback_key(e.key_code);
        else
            key_pressed(e.key_code);
    };
    on_key_up = [this](const platform::ui::KeyEvent& e) { key_released(e.key_code); };
    on_pad = [this](const platform::ui::PadEvent& e) { pad_button(e); };
    on_deactivate = [this] {
        let_go_of_pads();
        keys_held_.clear();  // their key-ups go to the screen in front
    };
}

GameScreen::~GameScreen() = default;

void GameScreen::build_controls() {
    set_caption("Bulwark");
    set_back_colour(platform::colours::Black);

    add_background().on_mouse_move = [this](const MouseEvent& e) {
        unhighlight_items_and_drag(e.button, e.x, e.y);
    };

    field_ = &add_surface("field", px(0, 5, 702, 590), true);
    field_->set_inner_size(700, 588);
    auto& canvas = field_->canvas();
    canvas.set_font(GameOverFont);
    canvas.set_fore_colour(platform::ui::system_colours::WindowText);

    auto text = [this](const std::string& name, int x, int y, const char* caption, Colour colour,
                       platform::FontSpec font) -> UiLabel* {
        UiLabel& l = add_label(name, px(x, y), caption);
        l.set_fore_colour(colour).set_font(font);
        return &l;
    };
    const auto pt12 = arial(12);
    const auto pt12b = arial(12, true);

    // Each player's block: name, spare lives, cash, the shop row.
    for (int p = 0; p < 2; ++p) {
        const int y = p * 136;
        const std::string player = "player " + std::to_string(p + 1) + " ";
        const auto i = at(p);
        // Each name in its player's colour, the colour of the pips on that player's tank.
        player_name_[i] = text(player + "name", 712, y, p == 0 ? "Player1" : "Player2",
                               engine::player_colour(-p), pt12);
        lives_caption_[i] =
            text(player + "lives caption", 704, y + 24, "Life:", CaptionColour, pt12);
        lives_value_[i] = text(player + "lives", 752, y + 24, "2", ValueColour, pt12b);
        cash_caption_[i] = text(player + "cash caption", 704, y + 48, "Cash:", CaptionColour, pt12);
        cash_value_[i] = text(player + "cash", 752, y + 48, "0", ValueColour, pt12b);
        buy_[i] = text(player + "buy", 704, y + 72, "Buy", BuyColour, pt12);
        previous_item_[i] = text(player + "previous item", 736, y + 72, "<<", ArrowColour, pt12);
        next_item_[i] = text(player + "next item", 768, y + 72, ">>", ArrowColour, pt12);
        // The shop row runs to the panel's right edge, for what the item does.
        shop_item_[i] = &add_label(player + "shop item", px(712, y + 96, 86, 33));
        shop_item_[i]
            ->set_fore_colour(ItemTextColour)
            .set_font(platform::ui::font("MS Sans Serif", 8.25f));
        for (UiLabel* l :
             {cash_value_[i], buy_[i], previous_item_[i], next_item_[i], shop_item_[i]})
            l->index = p;
        buy_[i]->on_click = [this, p] { buy_selected_item(p); };
        previous_item_[i]->on_click = [this, p] { select_previous_item(p); };
        next_item_[i]->on_click = [this, p] { select_next_item(p); };
        // The second click of a double click steps once more.
        previous_item_[i]->on_dbl_click = [this, p] { select_previous_item(p); };
        next_item_[i]->on_dbl_click = [this, p] { select_next_item(p); };
    }

    destroyed_caption_ = text("destroyed caption", 712, 280, "Destroyed", CaptionColour, pt12);
    // "Tanks: 7/20", destroyed of the quota: the row starts at the panel's left edge, as the
    // players' rows do, so that two-figure counts fit.
    tanks_caption_ = text("tanks caption", 704, 304, "Tanks:", CaptionColour, pt12);
    destroyed_value_ = &add_label("destroyed", px(754, 304, 44, 20), "0");
    destroyed_value_->set_fore_colour(ValueColour).set_font(ValueFont);
    time_caption_ = text("time caption", 712, 336, "Time:", CaptionColour, pt12);
    time_value_ = text("time", 756, 337, "0:00", ValueColour, pt12b);
    freeze_caption_ = text("freeze caption", 712, 368, "Freeze:", CaptionColour, pt12);
    // The values of the countdowns stand a little right of "Freeze:", the wider caption.
    freeze_value_ = text("freeze", 772, 368, "0", ValueColour, pt12b);
    fortify_caption_ = text("fortify caption", 712, 400, "Fortify:", CaptionColour, pt12);
    fortify_value_ = text("fortify", 772, 400, "0", ValueColour, pt12b);
    level_caption_ = text("level caption", 712, 472, "Level:", CaptionColour, pt12);
    level_value_ = text("level", 768, 472, "1", ValueColour, pt12b);

    // The items of the right-hand panel, each in a thin frame.
    const struct {
        Item item;
        const char* name;
        const char* caption;
        int y;
    } panel[] = {{Item::Pause, "pause", "Pause", 432},
                 {Item::Next, "next", "Next", 496},
                 {Item::Restart, "restart", "Restart", 528},
                 {Item::Exit, "exit", "Exit", 568}};
    for (const auto& it : panel) {
        UiLabel* l = text(it.name, 720, it.y, it.caption, ItemColour, ItemFont);
        items_[static_cast<std::size_t>(it.item)] = l;
        const auto r = platform::ui::to_pixels(l->bounds());
        add_shape(std::string(it.name) + " frame",
                  px(ItemFrameLeft, r.y - 3, ItemFrameWidth, r.h + 6))
            .set_border(ItemColour);
    }
    // Separators between the players, the counters and the items.
    for (int y : {130, 272, 330, 426})
        add_line("separator", px(704, y).left, px(704, y).top, px(796, y).left, px(796, y).top)
            .set_colour(DecorColour);

    // The message area over the middle of the field, under the question box.
    message_title_ = &add_label("message title", px(1, 150, 700, 44));
    message_line_ = &add_label("message line", px(1, 196, 700, 40));
    message_title_->set_font(TitleFont);
    message_line_->set_font(LineFont);
    for (UiLabel* l : {message_title_, message_line_}) {
        l->set_alignment(platform::ui::Align::Centre).set_visible(false);
        // A click on a message is a click on the field.
        l->on_click = [this] { field_->set_focus(); };
    }
    build_results_panel();
    // Until a skin gives the field its colour, the field is black.
    const Colour field = engine::FieldPictures{}.back_colour;
    colour_field_texts(text_colour_on(field), field);

    // The confirmation box over the field.
    confirm_box_ =
        &add_surface("confirm box", px(272, 272, ConfirmBoxWidth, ConfirmBoxHeight), true);
    confirm_box_->canvas().set_back_colour(BoxColour);
    confirm_box_->canvas().clear();
    confirm_box_->set_border_colour(BoxCaptionColour);
    confirm_box_->on_mouse_move = [this](const MouseEvent&) { unhighlight_answers(); };
    confirm_question_ = &add_label("confirm question", px(88, 8), "Are you sure?", confirm_box_);
    confirm_question_->set_fore_colour(BoxCaptionColour).set_font(pt12b);
    const struct {
        Item item;
        const char* name;
        const char* caption;
        int x;
        int y;
    } answers[] = {{Item::Yes, "yes", "Yes", 48, 40},
                   {Item::No, "no", "No", 176, 40},
                   {Item::SaveAndLeave, "save and leave", "Save replay and leave", 0, 72}};
    // Each answer on a navy face, its frame under its words: the items' blue on the box's
    // lavender read as greyed out.
    for (const auto& it : answers) {
        answer_frames_[static_cast<std::size_t>(it.item) - static_cast<std::size_t>(Item::Yes)] =
            &add_shape(std::string(it.name) + " frame", px(it.x, it.y, 1, 1),
                       platform::ui::ShapeKind::Rectangle, confirm_box_);
        answer_frame(it.item).set_fill(AnswerFaceColour);
        items_[static_cast<std::size_t>(it.item)] =
            &add_label(it.name, px(it.x, it.y), it.caption, confirm_box_);
    }
    for (const auto& it : answers) {
        UiLabel& l = item(it.item);
        l.set_fore_colour(ItemColour).set_font(pt12);
        // The third answer stands in the middle of the row under the other two.
        if (it.item == Item::SaveAndLeave)
            l.move(px((ConfirmBoxWidth - l.form_rect().w) / 2, it.y).left, l.top());
        const auto r = platform::ui::to_pixels(l.bounds());
        answer_frame(it.item).set_bounds(px(r.x - 8, r.y - 3, r.w + 16, r.h + 6));
    }
    highlight_answer(Item::Yes);
    confirm_box_->set_visible(false);

    for (int i = 0; i < ItemCount; ++i) {
        const auto which = static_cast<Item>(i);
        UiLabel& l = item(which);
        l.index = i;
        l.on_click = [this, which] { carry_out(which); };
        l.on_mouse_move = [this, which](const MouseEvent&) { highlight_item(which); };
        l.on_mouse_down = [this, which](const MouseEvent&) { show_item_pressed(which); };
        l.on_mouse_up = [this, which](const MouseEvent&) { restore_item_colour(which); };
    }

    tick_timer_ = &add_timer("tick", 50);
    tick_timer_->on_timer = [this] { run_tick(); };
    let_go_timer_ = &add_timer("let go", LetGoMs);
    let_go_timer_->on_timer = [this] { offer_high_score_now(); };
    build_net_controls();
}

engine::Battle& GameScreen::battle() {
    if (player_) return player_->battle();
    if (engine::Battle* live = net_battle()) return *live;
    return *battle_;
}

const engine::Battle& GameScreen::battle() const {
    return const_cast<GameScreen*>(this)->battle();
}

// ---- loading

void GameScreen::set_up() {
    engine::Battle& b = *battle_;
    const context::Paths& paths = ctx_.paths;
    load_background(1);

    // The values start-up later replaces with the settings. The battle outlives an unload of
    // the screen, so a second load sets them again.
    b.reset_world();
    b.set_quota(10);
    b.set_sound_files(
        {paths.sound("bomb.wav"), paths.sound("tnkdes.wav"), paths.sound("bonus.wav")});
    colours_.capture({items_.begin(), items_.end()});
    b.set_lowest_player_slot(0);
    b.set_sound_on(true);
    b.set_difficulty(1);

    std::string problem;
    b.set_upgrades(engine::read_upgrades(paths.upgrades_file(), &problem));
    if (!problem.empty()) std::cerr << problem << "\n";
    for (int p = 0; p < 2; ++p) show_shop_item(p);

    app().sound().set_file(b.sound_files()[0]);
    field_->canvas().set_scale(0, 0, engine::FieldW, engine::FieldH);
    choose_skin();
}

void GameScreen::choose_skin() {
    const context::Paths& paths = ctx_.paths;
    const context::SkinChoice choice = context::read_skin_choice(paths.skin_choice_file());
    if (!choice.problem.empty()) std::cerr << choice.problem << "\n";
    const std::string& name = choice.name;
    // A chosen skin whose picture is missing, a folder or a named pipe is told as a damaged
    // one is: load_skin names the file and the reason.
    const std::string path = name.empty() ? paths.default_skin() : paths.skin(name);
    ctx_.skin_name = name;
    if (load_skin(path)) return;
    if (path != paths.default_skin()) {
        const std::string shown = platform::printable(name);
        std::cerr << "The skin \"" << shown << "\" cannot be used; the default skin is loaded.\n";
        ctx_.skin_name.clear();
        if (load_skin(paths.default_skin())) {
            post_notice("The skin \"" + shown + "\" could not be read",
                        "Playing with the standard pictures. Choose another skin in Options.");
            return;
        }
    }
    // Without the field's pictures walls and tanks cannot be seen: the player must know.
    post_notice("The game's pictures are missing",
                "Walls and tanks cannot be shown. Reinstall Bulwark to mend it.");
}

bool GameScreen::load_skin(const std::string& path) {
    std::string error;
    const auto skin = app().load_picture(path, &error);
    if (!skin) {
        std::cerr << (error.empty() ? "The skin " + path + " could not be read." : error) << "\n";
        return false;
    }
    engine::Battle& b = *battle_;
    b.set_pictures(cut_skin(*skin));
    ctx_.tiles = b.pictures().tiles;
    field_->canvas().set_back_colour(b.pictures().back_colour);
    const Colour text = text_colour_on(b.pictures().back_colour);
    field_->canvas().set_fore_colour(text);
    colour_field_texts(text, b.pictures().back_colour);
    return true;
}

// The messages and the results in the same colour as "Game Over", with a glow of the field
// colour so that they read over walls too.
void GameScreen::colour_field_texts(Colour text, Colour field) {
    for (UiLabel* l : {message_title_, message_line_}) l->set_fore_colour(text).set_halo(field);
    colour_results(text, field);
}

// ---- level set-up

bool GameScreen::load_level(bool new_game, int level, const std::string& map_file) {
    engine::Battle& b = *battle_;
    std::string error;
    replay_note_ = {};
    show_paused(false);
    // A new game (from the menu, or a Restart after Game Over) is a replay of its own; a
    // Restart in the middle of a game goes on in the same one.
    if (new_game && !recorder_.recording()) {
        has_replay_ = recorder_.start(b);
        replay_saved_as_.clear();
        replay_saved_ticks_ = 0;
    }
    // A new game starts with nothing to rise; the money of a won level rises on the next.
    if (new_game) {
        cash_gains_.clear();
        score_ = {};
    }
    if (!b.load_level(new_game, level, map_file, ctx_.paths.levels_file(), &error)) {
        show_load_error(error, level, map_file);
        return false;
    }
    item(Item::Next).set_enabled(false);
    show_level_start(level, map_file);
    return true;
}

// What a level start shows, for a game and a replay alike.
void GameScreen::show_level_start(int level, const std::string& map_file) {
    level_ready_ = true;
    load_problem_.clear();
    show_level_name(level, map_file);
    show_destroyed("0");
    show_time_played();
    freeze_value_->set_caption("0");
    fortify_value_->set_caption("0");

    // In a one-player game the player 2 block is dimmed, and its values and shop item hidden.
    const bool two = players_in_play() == 2;
    lives_value_[1]->set_visible(two);
    cash_value_[1]->set_visible(two);
    shop_item_[1]->set_visible(two);
    // Player 2's block in a dim colour of its own, clicks on it doing nothing.
    const std::pair<UiLabel*, Colour> block[] = {{player_name_[1], engine::player_colour(-1)},
                                                 {lives_caption_[1], CaptionColour},
                                                 {cash_caption_[1], CaptionColour},
                                                 {buy_[1], BuyColour},
                                                 {previous_item_[1], ArrowColour},
                                                 {next_item_[1], ArrowColour}};
    for (const auto& [label, colour] : block) label->set_fore_colour(two ? colour : DimColour);
    start_cash_shown();
    for (int p = 0; p < 2; ++p) show_selected_item(p);
    // A net game's field is drawn without moving its world on.
    if (!redraw_net_field()) battle().draw_field();
    gains_drawn_ = false;
    show_message();
    sounds_.level_starts();
}

// "Level:" and the number; for a map file, the map's name in place of both, cut short to fit
// the panel.
void GameScreen::show_level_name(int level, const std::string& map_file) {
    level_caption_->set_visible(map_file.empty());
    if (map_file.empty()) {
        level_value_->move(px(768, 472).left, level_value_->top());
        level_value_->set_caption(std::to_string(level));
        return;
    }
    constexpr int Left = 712, Right = 798;
    level_value_->move(px(Left, 472).left, level_value_->top());
    level_value_->set_caption(context::cut_to_width(app().fonts(),
                                                    std::filesystem::path(map_file).stem().string(),
                                                    level_value_->font(), Right - Left));
}

// The destroyed count the battle reports, of the level's quota.
void GameScreen::show_destroyed(const std::string& destroyed) {
    destroyed_value_->set_caption(destroyed + "/" + std::to_string(battle().quota()));
    // Only a quota of three figures needs a smaller size.
    destroyed_value_->set_font(ValueFont);
    context::shrink_to_fit(*destroyed_value_, app().fonts());
}

// The field says in plain words why the level cannot be played and what to do; the terminal
// gets the reader's line. The tick stays off and Next stays off until a level loads.
void GameScreen::show_load_error(const std::string& error, int level, const std::string& map_file) {
    std::cerr << error << "\n";
    level_ready_ = false;
    tick_timer_->set_enabled(false);
    item(Item::Next).set_enabled(false);
    load_problem_ =
        describe_load_problem(error, level, map_file, ctx_.paths.levels_file(), ctx_.level_count);
    show_message();
    // The panel names what could not be played, with none of the last game's figures.
    show_level_name(level, map_file);
    show_destroyed("0");
    time_value_->set_caption("0:00");
    freeze_value_->set_caption("0");
    fortify_value_->set_caption("0");

    auto& canvas = field_->canvas();
    canvas.clear();
    canvas.set_font(MessageFont);
    auto& fonts = app().fonts();
    const int width = canvas.width_px() - 2 * 14;
    std::vector<std::string> lines;
    for (const std::string& text : load_problem_)
        for (std::string& l : platform::ui::wrap_words(fonts, text, MessageFont, width))
            lines.push_back(std::move(l));
    const float step = static_cast<float>(fonts.line_height(MessageFont)) / 28.0f;
    float y = 0.5f;
    for (const std::string& l : lines) {
        canvas.set_point(0.5f, y, canvas.back_colour());
        canvas.print_text(l);
        y += step;
    }
    canvas.set_font(GameOverFont);
}

// ---- the tick and the keys

void GameScreen::run_tick() {
    if (playing()) {
        playback_tick();
        return;
    }
    if (net_) {
        net_tick();
        show_time_played();
        return;
    }
    if (!level_ready_) {
        tick_timer_->set_enabled(false);
        return;
    }
    engine::Battle& b = *battle_;
    b.tick();
    show_time_played();
    draw_cash_gains();
    if (results_shown()) show_results();
    // A notice counts its seconds from the first tick of play.
    const double now = app().clock().now();
    if (!notice_.title.empty()) {
        if (notice_.until == 0) notice_.until = now + NoticeSeconds;
        if (now > notice_.until) {
            notice_ = {};
            show_message();
        }
    }
    if (b.world().game_over) {
        // The replay ends with the game.
        recorder_.stop();
        // Nothing is sold after the end: both Buy items go off, and the messages give way
        // to "Game Over". Next goes off too, even after the quota was met: a game lost has no
        // next level.
        item(Item::Next).set_enabled(false);
        for (int p = 0; p < 2; ++p) show_selected_item(p);
        offer_replay_save();
        show_message();
        score_.level_ended(b.world().level, destroyed_on_level());
        offer_high_score();
    }
}

void GameScreen::key_pressed(int key_code) {
    if (std::find(keys_held_.begin(), keys_held_.end(), key_code) == keys_held_.end())
        keys_held_.push_back(key_code);
    // A replay plays on its own: the keyboard's keys go to playback_key.
    if (playing()) return;
    if (net_) {
        net_key_down(key_code);
        return;
    }
    if (show_key_help_on_f1(key_code)) {
        pause_for_key_help();
        return;
    }
    if (confirm_box_->visible() && answer_key(key_code)) return;
    if (results_key(key_code)) return;
    const engine::KeyAction action = battle().key_down(bound_keys(), key_code);
    if (action == engine::KeyAction::Player) return;
    if (shop_key(key_code)) return;
    if (action == engine::KeyAction::Pause)
        toggle_pause();
    else if (key_code == vk::Escape)
        carry_out(Item::Exit);
    else if (key_code == context::MuteKey)
        toggle_mute();
}

void GameScreen::toggle_mute() {
    if (context::toggle_mute(app().sound(), context::sound_settings_file(ctx_.paths), std::cerr))
        post_notice("Sound off", "Press M to hear the game again");
    else
        post_notice("Sound on", "");
}

// The key list is over the field: the game waits, and the keys held when F1 came let go,
// as the list takes the keys until it goes.
void GameScreen::pause_for_key_help() {
    for (int code : bound_keys()) battle().key_up(bound_keys(), code);
    for (auto& held : buy_key_down_) held = false;
    paused_for_key_help_ = tick_timer_->enabled() && !battle().world().game_over;
    if (paused_for_key_help_) toggle_pause();
}

void GameScreen::play_on_after_key_help() {
    if (!paused_for_key_help_) return;
    paused_for_key_help_ = false;
    if (playing()) {
        if (playback_.paused) toggle_playback_pause();
        return;
    }
    if (!tick_timer_->enabled()) toggle_pause();
}

void GameScreen::key_released(int key_code) {
    std::erase(keys_held_, key_code);
    if (high_score_due_ && keys_held_.empty()) offer_high_score_now();
    if (playing()) return;
    if (net_) {
        net_key_up(key_code);
        return;
    }
    battle().key_up(bound_keys(), key_code);
    for (int p = 0; p < 2; ++p)
        if (ctx_.shop_keys[at(p)][static_cast<std::size_t>(context::ShopAction::Buy)] == key_code)
            buy_key_down_[at(p)] = false;
}

// A pad presses its player's keys. A key that two of a pad's buttons stand for (South and
// the trigger both fire) is held while either is. A pad whose player is not in play does
// nothing, as that player's keys do nothing.
void GameScreen::pad_button(const platform::ui::PadEvent& e) {
    // Watching a replay, Start pauses it and East leaves it, as P and Esc do; the players'
    // buttons do nothing to it.
    if (playing()) {
        if (e.down && e.button == platform::ui::PadButton::Start) playback_key(vk::letter('P'));
        if (e.down && e.button == platform::ui::PadButton::East) playback_key(vk::Escape);
        return;
    }
    auto& held = pad_keys_[at(e.pad)];
    const auto holds = [&held](int code) {
        return std::find(held.begin(), held.end(), code) != held.end();
    };
    int& key = held[static_cast<std::size_t>(e.button)];
    if (!e.down) {
        const int code = std::exchange(key, 0);
        if (code != 0 && !holds(code)) key_released(code);
        return;
    }
    if (key != 0 || e.pad >= players_in_play()) return;
    if (e.button == platform::ui::PadButton::Start) {
        toggle_pause();
        return;
    }
    const int code = pad_key(e.pad, e.button);
    if (code == 0) return;
    const bool held_already = holds(code);
    key = code;
    if (!held_already) key_pressed(code);
}

int GameScreen::pad_key(int player, platform::ui::PadButton button) const {
    using platform::ui::PadButton;
    namespace key = context::key;
    // The question, and the results after Game Over, are answered as a menu is driven.
    if (confirm_box_->visible() || battle().world().game_over)
        if (const int k = platform::ui::navigation_key(button); k != 0) return k;
    const auto bound = [&](int player_1, int player_2) {
        return static_cast<int>(
            ctx_.keys[static_cast<std::size_t>(player == 0 ? player_1 : player_2)]);
    };
    const auto shop = [&](context::ShopAction a) {
        return ctx_.shop_keys[at(player)][static_cast<std::size_t>(a)];
    };
    switch (button) {
        case PadButton::Left:
            return bound(key::P1Left, key::P2Left);
        case PadButton::Right:
            return bound(key::P1Right, key::P2Right);
        case PadButton::Up:
            return bound(key::P1Up, key::P2Up);
        case PadButton::Down:
            return bound(key::P1Down, key::P2Down);
        case PadButton::South:
        case PadButton::RightTrigger:
            return bound(key::P1Fire, key::P2Fire);
        case PadButton::LeftShoulder:
            return shop(context::ShopAction::Previous);
        case PadButton::RightShoulder:
            return shop(context::ShopAction::Next);
        case PadButton::West:
            return shop(context::ShopAction::Buy);
        case PadButton::East:
            return vk::Escape;
        default:
            return 0;
    }
}

void GameScreen::let_go_of_pads() {
    for (auto& keys : pad_keys_)
        for (int& key : keys)
            if (const int code = std::exchange(key, 0); code != 0) key_released(code);
}

bool GameScreen::answer_key(int key_code) {
    const bool three = item(Item::SaveAndLeave).visible();
    // The answers in the order the arrows and Tab go through them.
    const int count = three ? 3 : 2;
    const int at = static_cast<int>(highlighted_answer_) - static_cast<int>(Item::Yes);
    const auto answer = [](int k) { return static_cast<Item>(static_cast<int>(Item::Yes) + k); };
    switch (key_code) {
        case vk::letter('Y'):
            carry_out(Item::Yes);
            return true;
        case vk::letter('N'):
        case vk::Escape:
            carry_out(Item::No);
            return true;
        case vk::letter('S'):
            if (three) carry_out(Item::SaveAndLeave);
            return three;
        case vk::Return:
            carry_out(highlighted_answer_);
            return true;
        case vk::Right:
        case vk::Down:
        case vk::Tab:
            highlight_answer(answer((at + 1) % count));
            return true;
        case vk::Left:
        case vk::Up:
            highlight_answer(answer((at + count - 1) % count));
            return true;
        default:
            return false;
    }
}

void GameScreen::highlight_answer(Item which) {
    highlighted_answer_ = which;
    for (Item answer : {Item::Yes, Item::No, Item::SaveAndLeave}) {
        if (answer == which)
            answer_frame(answer).set_border(HighlightFrameColour, 2);
        else
            answer_frame(answer).set_border(AnswerFaceColour, 1);
    }
}

int GameScreen::players_in_play() const {
    return 1 - battle().lowest_player_slot();
}

// A player's shop keys step through the shop and buy, for the players in play. A buy key
// held down buys once.
bool GameScreen::shop_key(int key_code) {
    using context::ShopAction;
    for (int p = 0; p < players_in_play(); ++p) {
        const auto& keys = ctx_.shop_keys[at(p)];
        const auto key = [&keys](ShopAction a) { return keys[static_cast<std::size_t>(a)]; };
        if (key_code == key(ShopAction::Previous)) {
            select_previous_item(p);
        } else if (key_code == key(ShopAction::Next)) {
            select_next_item(p);
        } else if (key_code == key(ShopAction::Buy)) {
            if (!buy_key_down_[at(p)]) buy_selected_item(p);
            buy_key_down_[at(p)] = true;
        } else {
            continue;
        }
        return true;
    }
    return false;
}

// ---- the message area

void GameScreen::post_notice(std::string title, std::string line) {
    notice_ = {{std::move(title), std::move(line)}};
    show_message();
}

void GameScreen::show_message() {
    std::string title, line;
    const engine::Battle& b = battle();
    if (!replay_note_.title.empty()) {
        title = replay_note_.title;
        line = replay_note_.line;
    } else if (net_ && net_message(title, line)) {
        // The link, the other player, the shared pause.
    } else if (playing()) {
        playback_message(title, line);
    } else if (level_ready_ && !b.world().game_over) {
        if (paused_) {
            title = "Paused";
            line = engine::Battle::pause_key(bound_keys()) != 0 ? "Press P to resume"
                                                                : "Click Resume to play on";
        } else if (!notice_.title.empty()) {
            title = notice_.title;
            line = notice_.line;
        } else if (next_enabled()) {
            title = "Level complete";
            const int next = std::min(b.world().level + 1, std::max(ctx_.level_count, 1));
            // Enter takes Next unless a player drives with it, as the results say.
            const std::string how = key_is_free(vk::Return) ? "Press Enter" : "Click Next";
            line = how + (next == b.world().level ? " to play it again"
                                                  : " for level " + std::to_string(next));
        }
    }
    message_title_->set_caption(title).set_visible(!title.empty());
    // A line that is not the game's own (a folder's name, the reason a file could not be
    // written) is set smaller until all of it can be read.
    context::fit_text(*message_line_, app().fonts(), line, LineFont);
    message_line_->set_visible(!line.empty());
    show_results();
    lay_out_messages();
}

engine::KeyTable GameScreen::bound_keys() const {
    engine::KeyTable keys{};
    for (std::size_t k = 0; k < keys.size(); ++k) keys[k] = ctx_.keys[k];
    return keys;
}

// ---- engine::BattleScreen

void GameScreen::set_caption(Caption which, const std::string& text) {
    switch (which) {
        case Caption::Lives1:
            lives_value_[0]->set_caption(text);
            break;
        case Caption::Lives2:
            lives_value_[1]->set_caption(text);
            break;
        case Caption::Fort:
            fortify_value_->set_caption(text);
            break;
        case Caption::Freeze:
            freeze_value_->set_caption(text);
            break;
        case Caption::Destroyed:
            show_destroyed(text);
            break;
    }
}

// A replay's battle asks and sets what the game's Next was; the Next item is the speed then.
bool GameScreen::next_enabled() const {
    return playing() ? playback_.level_won : item(Item::Next).enabled();
}

void GameScreen::enable_next() {
    if (playing())
        playback_.level_won = true;
    else
        item(Item::Next).set_enabled(true);
    show_message();
}

void GameScreen::sound_cue(engine::SoundCue cue, int slot) {
    sounds_.cue(cue, slot, battle().sound_on());
}

// A replay goes on past its Game Over to its end.
void GameScreen::stop_timer() {
    // The session goes on after Game Over: the other side still hears this one.
    if (playing() || net_) return;
    tick_timer_->set_enabled(false);
}

// ---- the items Pause, Next, Restart, Exit, Yes, No

void GameScreen::carry_out(Item which) {
    if (playing()) {
        carry_out_in_playback(which);
        return;
    }
    if (net_) {
        carry_out_in_net(which);
        return;
    }
    switch (which) {
        case Item::Pause:
            if (battle_->world().game_over && replay_to_save())
                save_replay_now();
            else
                toggle_pause();
            break;
        case Item::Next:
            go_to_next_level();
            break;
        case Item::Restart:
            restart_level();
            break;
        case Item::Exit:
            tick_timer_->set_enabled(false);
            if (battle_->world().game_over)
                leave_after_game_over();
            else
                ask_before_leaving();
            break;
        case Item::Yes:
            leave_for_menu();
            break;
        case Item::SaveAndLeave:
            save_replay_and_leave();
            break;
        case Item::No:
            confirm_box_->set_visible(false);
            replay_note_ = {};
            show_message();
            // After Game Over, back to the results; the field stays as it ended.
            if (battle_->world().game_over) break;
            sounds_.play_on(battle().sound_on());
            // Back to play, from a pause too; the paused time is given back to the timed
            // effects.
            if (paused_)
                resume_play();
            else
                tick_timer_->set_enabled(true);
            break;
    }
}

void GameScreen::highlight_item(Item which) {
    colours_.hover(static_cast<int>(which));
}

void GameScreen::show_item_pressed(Item which) {
    colours_.press(static_cast<int>(which));
}

void GameScreen::restore_item_colour(Item which) {
    colours_.restore(static_cast<int>(which));
}

void GameScreen::unhighlight_items_and_drag(int button, float x, float y) {
    colours_.reset_hovered(static_cast<int>(Item::Pause), static_cast<int>(Item::Exit));
    drag_.drag_all(button, x, y);
}

void GameScreen::unhighlight_answers() {
    colours_.reset_hovered(static_cast<int>(Item::Yes), static_cast<int>(Item::SaveAndLeave));
}

// "Are you sure?" with Yes and No, and "Save replay and leave" under them when the game has
// a replay to save.
void GameScreen::ask_before_leaving() {
    sounds_.hold();
    app().beep();
    const bool offer = replay_unsaved();
    item(Item::SaveAndLeave).set_visible(offer);
    answer_frame(Item::SaveAndLeave).set_visible(offer);
    const int height = ConfirmBoxHeight + (offer ? ConfirmBoxRow : 0);
    // The box's border is a pixel each side of its drawing area.
    if (confirm_box_->canvas().height_px() != height - 2) {
        confirm_box_->set_inner_size(ConfirmBoxWidth - 2, height - 2);
        confirm_box_->canvas().clear();
    }
    highlight_answer(Item::Yes);
    confirm_box_->set_visible(true);
    show_message();
}

// The game leaves for the menu, and its replay ends.
void GameScreen::leave_for_menu() {
    offer_high_score_now();  // a game left before its name box opened keeps its score
    sounds_.quiet();
    recorder_.stop();
    confirm_box_->set_visible(false);
    replay_note_ = {};
    screens_.show_menu();
    hide();
}

void GameScreen::toggle_pause() {
    // A replay pauses through playback_key.
    if (playing()) return;
    if (net_) {
        net_input(net::InputEvent::Kind::Pause);
        return;
    }
    field_->set_focus();
    if (battle().world().game_over) return;
    if (paused_)
        resume_play();
    else if (tick_timer_->enabled())
        pause_play();
    else
        tick_timer_->set_enabled(true);  // the question is up: the tick starts under it
}

void GameScreen::pause_play() {
    tick_timer_->set_enabled(false);
    battle().pause();
    show_paused(true);
    sounds_.pause(battle().sound_on());
}

void GameScreen::resume_play() {
    tick_timer_->set_enabled(true);
    battle().resume();
    show_paused(false);
    sounds_.pause(battle().sound_on());
}

// The Pause item reads "Resume" while paused, centred in its frame, and the field says so.
void GameScreen::show_paused(bool paused) {
    paused_ = paused;
    set_item_caption(Item::Pause, paused ? "Resume" : "Pause");
    show_message();
}

// An item's own caption stands where the panel lays it out; another is centred in the frame,
// and set smaller when it is too wide for it.
void GameScreen::set_item_caption(Item which, const std::string& caption) {
    static constexpr const char* Own[] = {"Pause", "Next", "Restart", "Exit"};
    UiLabel& label = item(which);
    const platform::FontSpec font =
        context::font_to_fit(app().fonts(), caption, ItemFont, ItemFrameWidth - 4);
    const platform::ui::TwipRect before = label.bounds();
    label.set_font(font).set_caption(caption);
    const bool own = caption == Own[static_cast<std::size_t>(which)];
    const int left = own ? 720 : ItemFrameLeft + (ItemFrameWidth - label.form_rect().w) / 2;
    // A smaller caption keeps the middle of the frame.
    label.move(px(left, 0).left, before.top + (before.height - label.bounds().height) / 2);
}

void GameScreen::go_to_next_level() {
    score_.level_ended(battle_->world().level, destroyed_on_level());
    const engine::LevelAdvance next = battle().next_level(ctx_.level_count);
    // A practice reaches no level: the settings keep the highest the player has reached.
    if (ctx_.practice) {
        go_to_level(false, next.level, "");
        return;
    }
    ctx_.settings[context::setting::HighestLevel] = static_cast<std::int16_t>(next.highest_level);
    std::string error;
    if (!context::write_settings_and_keys(ctx_.paths.settings_file(), {ctx_.settings, ctx_.keys},
                                          &error)) {
        std::cerr << "The level reached was not saved: " << error << "\n";
        post_notice("Progress not saved",
                    "The settings file could not be written, so the game will not remember "
                    "this level.");
    }
    go_to_level(false, next.level, "");
}

void GameScreen::restart_level() {
    const int level = battle_->world().level;
    go_to_level(true, level, level != 0 ? std::string() : ctx_.custom_map);
}

void GameScreen::go_to_level(bool new_game, int level, const std::string& map_file) {
    offer_high_score_now();
    if (screens_.level_intro != nullptr) {
        screens_.level_intro->show_level(battle_->world().level);
        tick_timer_->set_enabled(false);
        hide();
        load_level(new_game, level, map_file);
        return;
    }
    // No intro screen: straight back into play.
    tick_timer_->set_enabled(false);
    const bool loaded = load_level(new_game, level, map_file);
    show();
    field_->set_focus();
    if (loaded) tick_timer_->set_enabled(true);
}

}  // namespace game
