// The shop's commands and the walls round the base that its fortification raises.
#include <string>

#include "engine/battle.h"

namespace engine {

namespace {

// Moves a coordinate off an odd tenth, so that 0.2-cell steps reach whole cells.
void to_even_tenth(float& v) {
    const int tenths = round_to_int(v * 10.0f);
    if (tenths % 2 != 0) v = static_cast<float>(static_cast<double>(tenths + 1) / 10.0);
}

constexpr float ShieldLength = 20;  // seconds of a bought shield

}  // namespace

void Battle::select_item(int slot, ShopItem item) {
    selected_items_(slot) = item;
    report(BattleCommand::Kind::SelectItem, 0, slot, static_cast<int>(item));
}

ShopItem Battle::select_next_item(int slot) {
    ShopItem& item = selected_items_(slot);
    item = item == ShopItem::Speed ? ShopItem::Armour
                                   : static_cast<ShopItem>(static_cast<int>(item) + 1);
    report(BattleCommand::Kind::SelectNext, 0, slot);
    return item;
}

ShopItem Battle::select_previous_item(int slot) {
    ShopItem& item = selected_items_(slot);
    item = item == ShopItem::Armour ? ShopItem::Speed
                                    : static_cast<ShopItem>(static_cast<int>(item) - 1);
    report(BattleCommand::Kind::SelectPrevious, 0, slot);
    return item;
}

std::vector<std::string> Battle::item_effects(ShopItem item) const {
    const auto seconds = [](float length) {
        return std::to_string(whole_seconds_left(0, length)) + " s";
    };
    switch (item) {
        case ShopItem::Armour:
        case ShopItem::Gun:
        case ShopItem::Shots:
        case ShopItem::Life:
            return {"+1"};
        case ShopItem::Fortify:
            return {"base " + seconds(fort_time), seconds(fort_time)};
        case ShopItem::Crossing:
            return {"deep ground", "water"};
        case ShopItem::Shield:
            return {seconds(ShieldLength)};
        case ShopItem::Freeze:
            return {"enemies " + seconds(freeze_time), seconds(freeze_time)};
        case ShopItem::Bomb:
            return {"all enemies", "all"};
        case ShopItem::Speed:
            return {"x2"};
    }
    return {};
}

bool Battle::can_afford(int slot) const {
    return !game_over && tanks(slot).cash >= upgrade(selected_item(slot)).cost;
}

void Battle::show_spare_lives() {
    show_spare_lives(0);
    show_spare_lives(-1);
}

void Battle::show_spare_lives(int slot) {
    const int spare = tanks(slot).lives - 1;
    screen_.set_caption(slot == 0 ? BattleScreen::Caption::Lives1 : BattleScreen::Caption::Lives2,
                        std::to_string(spare < 0 ? 0 : spare));
}

Purchase Battle::buy(int slot) {
    const Command command(*this);
    const Purchase result = purchase(slot);
    report(BattleCommand::Kind::Buy, command.time(), slot);
    return result;
}

Purchase Battle::purchase(int slot) {
    if (!can_afford(slot)) return Purchase::Refused;
    Tank& t = tanks(slot);
    const ShopItem item = selected_item(slot);
    const int cost = upgrade(item).cost;
    // Bought during a pause, a timed effect starts when play resumes: resume() moves this
    // start on by the paused time, so its whole length is played.
    const Time start = paused_ ? pause_start : now();
    t.cash -= cost;
    bool pay_back = false;
    switch (item) {
        case ShopItem::Armour:
            if (t.armour >= 4)
                pay_back = true;
            else
                t.armour += 1;
            break;
        case ShopItem::Gun:
            if (t.power >= 4) {
                pay_back = true;
            } else if (t.power <= 0) {
                t.power = 1;
                t.shot_speed = 0.6f;
            } else {
                t.power += 1;
            }
            break;
        case ShopItem::Shots:  // one more shot in the air
            if (t.max_shots >= 4)
                pay_back = true;
            else
                t.max_shots += 1;
            break;
        case ShopItem::Life:
            t.lives += 1;
            show_spare_lives();
            break;
        case ShopItem::Fortify:  // armoured walls round the base for a while
            fort_on = true;
            fort_start = start;
            set_base_walls(Armoured);
            screen_.set_caption(BattleScreen::Caption::Fort,
                                std::to_string(whole_seconds_left(0, fort_time)));
            break;
        case ShopItem::Crossing:  // crossing deep ground
            if (t.can_cross != 0)
                pay_back = true;
            else
                t.can_cross = 1;
            break;
        case ShopItem::Shield:
            shield_on(slot) = true;
            shield_time(slot) = ShieldLength;
            shield_start(slot) = start;
            t.shielded = true;
            break;
        case ShopItem::Freeze:  // the enemies stand still for a while
            freeze_start = start;
            freeze_mode = 1;
            screen_.set_caption(BattleScreen::Caption::Freeze,
                                std::to_string(whole_seconds_left(0, freeze_time)));
            break;
        case ShopItem::Bomb:  // every enemy on the field explodes
            for (int e = 1; e <= enemy_slots(); ++e) {
                if (!tanks(e).alive) continue;
                tanks(e).alive = false;
                tanks(e).explosion_stage = 6;
            }
            break;
        case ShopItem::Speed:
            if (round_to_int(t.speed * 10.0f) == 2) {
                pay_back = true;
            } else {
                t.speed = 0.2f;
                move_to_even_tenths(slot);
            }
            break;
    }
    if (pay_back) t.cash += cost;
    screen_.cash_changed(slot);
    return pay_back ? Purchase::PaidBack : Purchase::Bought;
}

void Battle::move_to_even_tenths(int s) {
    Tank& t = tanks(s);
    const float x = t.x, y = t.y;
    to_even_tenth(t.x);
    to_even_tenth(t.y);
    if (t.x == x && t.y == y) return;
    // A step that this brings onto a whole cell ends there, as a level start ends one: going
    // on, it would cross into the next cell without a wall test.
    t.end_step_on_whole_cell();
    if (!t.alive) return;
    // The next frame erases the square the tank is at now, not the one it was drawn on.
    erase_square(x, y);
    t.old_x = t.x;
    t.old_y = t.y;
    // An appearing tank is drawn by the next tick, which counts its frames.
    if (t.spawn_delay == 0) move_tank_sprite(s);
}

void Battle::set_base_walls(int code) {
    static constexpr int Ring[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0},
                                       {1, 1},   {0, 1},  {-1, 1}, {-1, 0}};
    for (const auto& d : Ring) {
        const int x = base_x + d[0], y = base_y + d[1];
        // The border ring stays, and so does a cell under a tank.
        if (!engine::Grid::inside(x, y) || grid(x, y) == Solid || tank_on_cell(x, y)) continue;
        grid(x, y) = static_cast<std::int16_t>(code);
        draw_cell(x, y);
    }
}

}  // namespace engine
