// The shop rows: the arrows and Buy become the battle's shop commands, and each row shows the
// battle's selected item, the player's cash and whether Buy is on; a player who can pay for
// nothing is told how to get cash. Cash taken rises from the tank as "+$N" for a second of play.
// While a replay plays the rows show its battle and take no clicks.
#include <algorithm>
#include <string>

#include "context/screen_layout.h"
#include "game/game_screen.h"

namespace game {

using namespace context::layout;

namespace {

// A cash gain rises this many cells in this many seconds of play, then goes.
constexpr double GainSeconds = 1.0;
constexpr float GainRise = 0.8f;
const platform::FontSpec GainFont = arial(12, true);
// Above the middle of the tank.
constexpr float GainAbove = 0.55f;
constexpr float OnePixel = 1.0f / 28;

}  // namespace

// The item's name and what it does, as much of it as fits the row ("Freeze enemies 30 s",
// else "Freeze 30 s", else "Freeze"), and its price under them. A player who cannot pay for
// any item reads the price after the name, and under it how to get cash.
void GameScreen::show_shop_item(int player) {
    const engine::Battle& b = battle();
    const engine::ShopItem item = b.selected_item(-player);
    const engine::Upgrade& upgrade = b.upgrade(item);
    platform::ui::Label& row = *shop_item_[at(player)];
    auto& fonts = app().fonts();
    const std::string price = "$" + std::to_string(upgrade.cost);
    const bool hint = can_pay_for_nothing(player);
    const std::string after = hint ? " " + price : "";
    std::string first = upgrade.name + after;
    for (const std::string& effect : b.item_effects(item)) {
        const std::string line = upgrade.name + " " + effect + after;
        if (fonts.text_width(line, row.font()) <= row.form_rect().w) {
            first = line;
            break;
        }
    }
    row.set_caption(first +
                    (hint ? "\nCollect $ to buy" : "\nCost:" + std::to_string(upgrade.cost)));
}

bool GameScreen::can_pay_for_nothing(int player) const {
    const engine::Battle& b = battle();
    if (player >= players_in_play() || b.world().game_over || !level_ready_) return false;
    const auto& items = b.upgrades();
    const auto cheapest = std::min_element(
        items.begin(), items.end(), [](const auto& a, const auto& c) { return a.cost < c.cost; });
    return cheapest != items.end() && b.world().tanks(-player).cash < cheapest->cost;
}

// Buy is on when the player can pay; a player out of play has a dimmed row instead, which
// shows its colour rather than the look of a Buy that cannot pay.
void GameScreen::show_buy(int player) {
    const bool in_play = player < players_in_play();
    buy_[at(player)]->set_enabled(!in_play || battle().can_afford(-player));
}

void GameScreen::show_selected_item(int player) {
    show_shop_item(player);
    show_buy(player);
}

void GameScreen::select_next_item(int player) {
    if (player >= players_in_play() || playing()) return;
    // In a net game only this machine's player's row takes clicks, as the match's inputs.
    if (net_) return net_shop_click(player, net::InputEvent::Kind::SelectNext);
    battle().select_next_item(-player);
    show_selected_item(player);
}

void GameScreen::select_previous_item(int player) {
    if (player >= players_in_play() || playing()) return;
    if (net_) return net_shop_click(player, net::InputEvent::Kind::SelectPrevious);
    battle().select_previous_item(-player);
    show_selected_item(player);
}

void GameScreen::buy_selected_item(int player) {
    if (player >= players_in_play() || playing()) return;
    if (net_) return net_shop_click(player, net::InputEvent::Kind::Buy);
    // The battle tells the screen of the cash (and of the lives, for a life) itself.
    battle().buy(-player);
}

void GameScreen::cash_changed(int slot) {
    const int player = -slot;
    const int cash = battle().world().tanks(slot).cash;
    // Cash taken (a bonus, a won level's money) rises from the tank; a net game plays frames
    // again after a guess, so there it would rise twice.
    if (cash > shown_cash_[at(player)] && !net_)
        cash_gains_.push_back({player, cash - shown_cash_[at(player)]});
    shown_cash_[at(player)] = cash;
    cash_value_[at(player)]->set_caption(std::to_string(cash));
    show_selected_item(player);
    if (results_shown()) show_results();
}

void GameScreen::start_cash_shown() {
    for (int p = 0; p < 2; ++p) {
        shown_cash_[at(p)] = battle().world().tanks(-p).cash;
        cash_value_[at(p)]->set_caption(std::to_string(shown_cash_[at(p)]));
    }
}

// Drawn on the field's one-frame layer: each frame shows them afresh a little higher, and the
// field under them is never touched.
void GameScreen::draw_cash_gains() {
    platform::DrawSurface& canvas = field_->canvas();
    if (gains_drawn_) {
        // Any drawing on the lasting layer brings the field back where the last frame's were:
        // a point of the colour it has.
        canvas.set_point(0, 0, canvas.persistent().pixel(0, 0));
        gains_drawn_ = false;
    }
    const engine::World& w = battle().world();
    if (w.game_over) cash_gains_.clear();
    // Those that have risen their time away go.
    std::erase_if(cash_gains_, [&w](const CashGain& g) {
        return g.placed && w.level_time - g.since >= GainSeconds;
    });
    if (cash_gains_.empty()) return;

    const platform::FontSpec font = canvas.font();
    const platform::Colour fore = canvas.fore_colour();
    canvas.set_layer(platform::DrawSurface::Layer::VisibleOnly);
    canvas.set_font(GainFont);
    auto& fonts = app().fonts();
    const float height = static_cast<float>(fonts.line_height(GainFont)) * OnePixel;
    for (CashGain& g : cash_gains_) {
        const int slot = -g.player;
        if (!g.placed) {
            // It rises from where the tank is when it is first drawn: after a won level, the
            // new start.
            const engine::Tank& t = w.tanks(slot);
            g.x = t.alive ? t.x : static_cast<float>(w.start_x(slot));
            g.y = t.alive ? t.y : static_cast<float>(w.start_y(slot));
            g.since = w.level_time;
            g.placed = true;
        }
        const float rise = GainRise * static_cast<float>((w.level_time - g.since) / GainSeconds);
        const std::string text = "+$" + std::to_string(g.amount);
        const float width = static_cast<float>(fonts.text_width(text, GainFont)) * OnePixel;
        const float x = std::clamp(g.x + 0.5f - width / 2, 0.0f, engine::FieldW - width);
        const float y =
            std::clamp(g.y + 0.5f - GainAbove - height - rise, 0.0f, engine::FieldH - height);
        // A dark shadow a pixel down and right, so that it reads on every ground.
        const auto print = [&canvas, &text](float at_x, float at_y, platform::Colour colour) {
            canvas.set_fore_colour(colour);
            canvas.set_point(at_x, at_y, canvas.read_pixel(at_x, at_y));
            canvas.print_text(text);
        };
        print(x + OnePixel, y + OnePixel, engine::PipRim);
        print(x, y, engine::player_colour(slot));
    }
    gains_drawn_ = true;
    canvas.set_layer(platform::DrawSurface::Layer::Persistent);
    canvas.set_font(font);
    canvas.set_fore_colour(fore);
}

}  // namespace game
