// The results over the field after Game Over and on a won level, the keys that act while
// they show, and the place of everything the field says: one message under another, never
// one over another. A game over goes to the high scores.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "context/screen_layout.h"
#include "game/game_screen.h"
#include "platform/core/keycodes.h"

namespace game {

using namespace context::layout;
using UiLabel = platform::ui::Label;

namespace {

namespace vk = platform::vk;

const platform::FontSpec ReasonFont = arial(14.25f, true);
const platform::FontSpec RowFont = arial(12);
const platform::FontSpec FigureFont = arial(12, true);
const platform::FontSpec KeysFont = arial(9.75f, true);
// "Game Over" as the battle prints it, from the field's (3, 8).
const platform::FontSpec GameOverFont = arial(72);
constexpr int GameOverRow = 8;

// Pixels of the form. The field's drawing area starts at (1, 6) and is 700 x 588.
constexpr int FieldLeft = 1;
constexpr int FieldTop = 6;
constexpr int FieldWidth = 700;
constexpr int PanelWidth = 420;
constexpr int PanelLeft = FieldLeft + (FieldWidth - PanelWidth) / 2;
constexpr int Padding = 10;
constexpr int RowNamesWidth = 200;
constexpr int FigureWidth = 90;
// The message area starts here when nothing stands above it, and the question no higher
// than its own place.
constexpr int MessageTop = 150;
constexpr int QuestionTop = 272;
constexpr int Gap = 8;
// How much of the field's colour covers the battle under a won level's results: enough for
// the letters to read over brick and armour in every skin, little enough that the tanks
// show.
constexpr int BackingOpacity = 200;

std::string minutes_and_seconds(double seconds) {
    const long whole = static_cast<long>(std::floor(std::max(seconds, 0.0)));
    const long s = whole % 60;
    return std::to_string(whole / 60) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

}  // namespace

void GameScreen::build_results_panel() {
    ResultsPanel& r = results_;
    // Under the frame, a picture of one pixel of the field's colour, partly see-through,
    // stretched to the frame.
    r.backing = &add_picture("results backing", px(PanelLeft, MessageTop, PanelWidth, 100));
    r.frame = &add_shape("results frame", px(PanelLeft, MessageTop, PanelWidth, 100));
    const auto label = [this](const std::string& name, const platform::FontSpec& font, int width,
                              platform::ui::Align align) {
        UiLabel& l = add_label(name, px(PanelLeft, MessageTop, width, 20));
        l.set_font(font).set_alignment(align);
        // A click on the results is a click on the field.
        l.on_click = [this] { field_->set_focus(); };
        return &l;
    };
    using platform::ui::Align;
    const int inner = PanelWidth - 2 * Padding;
    r.reason = label("results reason", ReasonFont, inner, Align::Centre);
    r.rows = label("results rows", RowFont, RowNamesWidth, Align::Left);
    for (int p = 0; p < 2; ++p) {
        const std::string player = "results player " + std::to_string(p + 1);
        r.heading[at(p)] = label(player + " heading", FigureFont, FigureWidth, Align::Centre);
        r.figures[at(p)] = label(player, FigureFont, FigureWidth, Align::Centre);
        r.heading[at(p)]->set_caption(p == 0 ? "Player 1" : "Player 2");
    }
    r.time = label("results time", RowFont, inner, Align::Centre);
    r.keys = label("results keys", KeysFont, inner, Align::Centre);
    // The heights follow the fonts; the places, lay_out_messages.
    auto& fonts = app().fonts();
    const int row = std::max(fonts.line_height(RowFont), fonts.line_height(FigureFont));
    const auto height = [](UiLabel* l, int h) { l->set_size(l->width(), px(0, 0, 0, h).height); };
    height(r.reason, fonts.line_height(ReasonFont));
    height(r.rows, 4 * row);
    for (int p = 0; p < 2; ++p) {
        height(r.heading[at(p)], row);
        height(r.figures[at(p)], 3 * row);
    }
    height(r.time, row);
    height(r.keys, fonts.line_height(KeysFont));
    r.backing->set_visible(false);
    r.frame->set_visible(false);
    for (UiLabel* l :
         {r.reason, r.rows, r.heading[0], r.heading[1], r.figures[0], r.figures[1], r.time, r.keys})
        l->set_visible(false);
}

bool GameScreen::results_shown() const {
    return results_.frame->visible();
}

void GameScreen::colour_results(Colour text, Colour field) {
    ResultsPanel& r = results_;
    for (UiLabel* l :
         {r.reason, r.rows, r.heading[0], r.heading[1], r.figures[0], r.figures[1], r.time, r.keys})
        l->set_fore_colour(text).set_halo(field);
    r.frame->set_border(text);
    platform::Image dim(1, 1);
    dim.set_raw(0, 0, (field & 0x00FFFFFFu) | static_cast<std::uint32_t>(BackingOpacity) << 24);
    r.backing->set_picture(std::move(dim));
}

void GameScreen::show_results() {
    ResultsPanel& r = results_;
    // The battle in play: the game's, or a net game's.
    const engine::Battle& b = battle();
    const engine::World& w = b.world();
    const bool over = w.game_over;
    const bool won = w.outcome == engine::Outcome::QuotaMet;
    // The question takes the results' place while it is up; a replay shows them once it has
    // played to its end.
    const bool show = level_ready_ && (!playing() || playback_.ended) && (over || won) &&
                      !confirm_box_->visible();
    const bool two = players_in_play() == 2;
    for (platform::ui::Control* c : std::initializer_list<platform::ui::Control*>{
             r.frame, r.reason, r.rows, r.heading[0], r.figures[0], r.time, r.keys})
        c->set_visible(show);
    r.heading[1]->set_visible(show && two);
    r.figures[1]->set_visible(show && two);
    // After Game Over the frame's own fill hides the frozen field.
    r.backing->set_visible(show && !over);
    if (!show) return;

    std::string reason;
    switch (w.outcome) {
        case engine::Outcome::BaseDestroyed:
            reason = "The base was destroyed";
            break;
        case engine::Outcome::OutOfLives:
            reason = two ? "Both players are out of lives" : "No lives left";
            break;
        case engine::Outcome::QuotaMet:
            reason = b.quota() == 1 ? std::string("The enemy destroyed")
                                    : "All " + std::to_string(b.quota()) + " enemies destroyed";
            break;
        case engine::Outcome::Playing:
            reason = "The game is over";
            break;
    }
    if (w.level > 0) reason += " on level " + std::to_string(w.level);
    r.reason->set_caption(reason);

    // After Game Over the game's figures, on a won level the level's.
    r.rows->set_caption(std::string(over ? "This game" : "This level") +
                        "\nEnemies destroyed\nCash earned\nCash spent");
    for (int p = 0; p < 2; ++p) {
        const engine::Tally& t = over ? w.game_tally(-p) : w.level_tally(-p);
        r.figures[at(p)]->set_caption(std::to_string(t.destroyed) + "\n" +
                                      std::to_string(t.cash_earned) + "\n" +
                                      std::to_string(t.cash_spent));
    }
    r.time->set_caption("Time played " + minutes_and_seconds(over ? w.game_time : w.level_time));

    // The keys that act: a key a player in play uses goes to the player on a won level.
    std::string keys;
    const auto add = [&keys](const std::string& k) {
        if (!keys.empty()) keys += "      ";
        keys += k;
    };
    if (playing()) {
        // A replay's end: its line says how to watch it again.
    } else if (net_) {
        // A net game is not restarted; N asks for Next, and its replay is saved as it ends.
        if (!over && item(Item::Next).enabled()) add("N: Next");
    } else if (over) {
        add("Enter: Restart");
    } else {
        add(key_is_free(vk::Return) ? "Enter: Next" : "Click Next");
    }
    if (replay_to_save() && (over || key_is_free(vk::letter('S')))) add("S: save replay");
    add("Esc: menu");
    r.keys->set_caption(keys);

    // Nothing moves under the results after Game Over: they stand on a plain ground. On a
    // won level the battle goes on and shows, dimmed, between the letters.
    if (over)
        r.frame->set_fill(b.pictures().back_colour);
    else
        r.frame->clear_fill();
}

void GameScreen::lay_out_messages() {
    auto& fonts = app().fonts();
    const auto to = [](platform::ui::Control& c, int x, int y) {
        c.move(px(x, y).left, px(x, y).top);
    };
    const auto height = [](const platform::ui::Control& c) { return c.form_rect().h; };
    int top = MessageTop;
    const bool over = level_ready_ && !playing() && battle().world().game_over;
    if (over) {
        // Under the letters of "Game Over": its picture's last row that holds any.
        if (game_over_ink_ == 0) {
            const platform::Image text =
                fonts.render("Game Over", GameOverFont, platform::colours::White);
            int rows = text.height();
            const auto blank = [&text](int y) {
                for (int x = 0; x < text.width(); ++x)
                    if ((text.raw(x, y) >> 24) != 0) return false;
                return true;
            };
            while (rows > 1 && blank(rows - 1)) --rows;
            game_over_ink_ = rows;
        }
        top = FieldTop + GameOverRow * 28 + game_over_ink_ + Gap;
    }

    const auto stack_results = [&] {
        if (!results_shown()) return;
        ResultsPanel& r = results_;
        const int left = PanelLeft + Padding;
        int y = top + Padding;
        to(*r.reason, left, y);
        y += height(*r.reason) + 6;
        to(*r.rows, left, y);
        const int row = height(*r.heading[0]);
        for (int p = 0; p < 2; ++p) {
            const int x = left + RowNamesWidth + p * (FigureWidth + 10);
            to(*r.heading[at(p)], x, y);
            to(*r.figures[at(p)], x, y + row);
        }
        y += height(*r.rows) + 4;
        to(*r.time, left, y);
        y += height(*r.time) + 6;
        to(*r.keys, left, y);
        y += height(*r.keys) + Padding;
        for (platform::ui::Control* c : {static_cast<platform::ui::Control*>(r.backing),
                                         static_cast<platform::ui::Control*>(r.frame)}) {
            to(*c, PanelLeft, top);
            c->set_size(px(0, 0, PanelWidth, 0).width, px(0, 0, 0, y - top).height);
        }
        top = y + Gap;
    };
    const auto stack_message = [&] {
        if (message_title_->visible()) {
            to(*message_title_, FieldLeft, top);
            top += height(*message_title_) + 2;
        }
        if (message_line_->visible()) {
            to(*message_line_, FieldLeft, top);
            top += height(*message_line_);
        }
        if (message_title_->visible() || message_line_->visible()) top += Gap;
    };
    if (over) {
        stack_results();
        stack_message();
    } else {
        stack_message();
        stack_results();
    }
    to(*confirm_box_, confirm_box_->form_rect().x, std::max(top, QuestionTop));
}

bool GameScreen::key_is_free(int key_code) const {
    const int players = players_in_play();
    // The key table holds player 1's five keys, then player 2's.
    for (std::size_t k = 0; k < ctx_.keys.size(); ++k)
        if (ctx_.keys[k] == key_code && (k < 5 || players == 2)) return false;
    for (int p = 0; p < players; ++p)
        for (int key : ctx_.shop_keys[at(p)])
            if (key == key_code) return false;
    return true;
}

bool GameScreen::results_key(int key_code) {
    if (!results_shown()) return false;
    const bool over = battle_->world().game_over;
    // The name box is coming: the results' keys wait for it.
    if (over && high_score_due_) return true;
    // On a won level the players play on: their keys stay theirs.
    if (!over && !key_is_free(key_code)) return false;
    switch (key_code) {
        case vk::Return:
            if (over) {
                carry_out(Item::Restart);
                return true;
            }
            if (!item(Item::Next).enabled()) return false;
            carry_out(Item::Next);
            return true;
        case vk::letter('S'):
            if (!replay_to_save()) return false;
            save_replay_now();
            return true;
        default:
            return false;
    }
}

int GameScreen::destroyed_on_level() const {
    int destroyed = 0;
    for (int s = battle_->lowest_player_slot(); s <= 0; ++s)
        destroyed += battle_->world().level_tally(s).destroyed;
    return destroyed;
}

void GameScreen::offer_high_score() {
    if (screens_.high_scores == nullptr) return;
    high_score_due_ = true;
    if (keys_held_.empty()) {
        offer_high_score_now();
        return;
    }
    let_go_timer_->set_enabled(true);
}

void GameScreen::offer_high_score_now() {
    if (!high_score_due_) return;
    high_score_due_ = false;
    let_go_timer_->set_enabled(false);
    score_.difficulty = battle_->difficulty();
    score_.practice = ctx_.practice;
    // The results wait under the name entry and the table; the keys come back to the field.
    screens_.high_scores->after_game(score_, [this] { field_->set_focus(); });
}

void GameScreen::show_time_played() {
    time_value_->set_caption(minutes_and_seconds(battle().world().level_time));
}

}  // namespace game
