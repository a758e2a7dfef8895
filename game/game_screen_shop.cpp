// The shop rows: the arrows and Buy become the battle's shop commands, and each row shows the
// battle's selected item, the player's cash and whether Buy is on.
#include <string>

#include "game/game_screen.h"

namespace game {

void GameScreen::show_shop_item(int player) {
    const engine::Battle& b = *battle_;
    shop_item_[at(player)]->set_caption(engine::upgrade_text(b.upgrade(b.selected_item(-player))));
}

void GameScreen::show_selected_item(int player) {
    show_shop_item(player);
    buy_[at(player)]->set_enabled(battle_->can_afford(-player));
}

void GameScreen::select_next_item(int player) {
    battle().select_next_item(-player);
    show_selected_item(player);
}

void GameScreen::select_previous_item(int player) {
    battle().select_previous_item(-player);
    show_selected_item(player);
}

void GameScreen::buy_selected_item(int player) {
    // The battle tells the screen of the cash (and of the lives, for a life) itself.
    battle().buy(-player);
}

void GameScreen::cash_changed(int slot) {
    const int player = -slot;
    cash_value_[at(player)]->set_caption(std::to_string(battle_->tanks(slot).cash));
    buy_[at(player)]->set_enabled(battle_->can_afford(slot));
}

}  // namespace game
