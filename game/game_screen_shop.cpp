// The shop rows: the arrows and Buy become the battle's shop commands, and each row shows the
// battle's selected item, the player's cash and whether Buy is on. While a replay plays they
// show its battle and take no clicks.
#include <string>

#include "game/game_screen.h"

namespace game {

// The item's name and what it does, as much of it as fits the row ("Freeze enemies 30 s",
// else "Freeze 30 s", else "Freeze"), and its price under them.
void GameScreen::show_shop_item(int player) {
    const engine::Battle& b = battle();
    const engine::ShopItem item = b.selected_item(-player);
    const engine::Upgrade& upgrade = b.upgrade(item);
    platform::ui::Label& row = *shop_item_[at(player)];
    auto& fonts = app().fonts();
    std::string first = upgrade.name;
    for (const std::string& effect : b.item_effects(item)) {
        const std::string line = upgrade.name + " " + effect;
        if (fonts.text_width(line, row.font()) <= row.form_rect().w) {
            first = line;
            break;
        }
    }
    row.set_caption(first + "\nCost:" + std::to_string(upgrade.cost));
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
    battle().select_next_item(-player);
    show_selected_item(player);
}

void GameScreen::select_previous_item(int player) {
    if (player >= players_in_play() || playing()) return;
    battle().select_previous_item(-player);
    show_selected_item(player);
}

void GameScreen::buy_selected_item(int player) {
    if (player >= players_in_play() || playing()) return;
    // The battle tells the screen of the cash (and of the lives, for a life) itself.
    battle().buy(-player);
}

void GameScreen::cash_changed(int slot) {
    const int player = -slot;
    cash_value_[at(player)]->set_caption(std::to_string(battle().world().tanks(slot).cash));
    show_buy(player);
}

}  // namespace game
