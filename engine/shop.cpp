// The shop: its table of items, its commands, and the walls round the base that its
// fortification raises.
#include <array>
#include <span>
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

// The shop table: one row per item, in the order of their numbers. A bonus pays 10 and a won
// level 15: the small helps cost about two bonuses, lasting upgrades three or four, a life
// five.
struct ShopRules {
    static float fort_time(const Battle& b) { return b.fort_time(); }
    static float freeze_time(const Battle& b) { return b.freeze_time(); }
    static float shield_time(const Battle&) { return ShieldLength; }

    static constexpr std::array<ShopItemRow, ShopItemCount> Table{{
        {.item = ShopItem::Armour,
         .name = "Armour",
         .price = 30,
         .effects = {"+1"},
         .full = [](const Tank& t) { return t.armour >= 4; },
         .buy = [](Battle& b, int slot, Time) { b.tanks(slot).armour += 1; }},
        {.item = ShopItem::Gun,
         .name = "Gun",
         .price = 40,
         .effects = {"+1"},
         .full = [](const Tank& t) { return t.power >= 4; },
         .buy =
             [](Battle& b, int slot, Time) {
                 Tank& t = b.tanks(slot);
                 // A tank without a gun gets the faster shot with its first.
                 if (t.power <= 0) {
                     t.power = 1;
                     t.shot_speed = 0.6f;
                 } else {
                     t.power += 1;
                 }
             }},
        // One more shot in the air.
        {.item = ShopItem::Shots,
         .name = "Shots",
         .price = 30,
         .effects = {"+1"},
         .full = [](const Tank& t) { return t.max_shots >= 4; },
         .buy = [](Battle& b, int slot, Time) { b.tanks(slot).max_shots += 1; }},
        {.item = ShopItem::Life,
         .name = "Life",
         .price = 50,
         .effects = {"+1"},
         .buy =
             [](Battle& b, int slot, Time) {
                 b.tanks(slot).lives += 1;
                 b.show_spare_lives();
             }},
        // Armoured walls round the base for a while.
        {.item = ShopItem::Fortify,
         .name = "Fortify",
         .price = 20,
         .effects = {"base # s", "# s"},
         .seconds = fort_time,
         .buy =
             [](Battle& b, int, Time start) {
                 b.fort_on = true;
                 b.fort_start = start;
                 b.set_base_walls(Armoured);
                 b.screen_.set_caption(BattleScreen::Caption::Fort,
                                       std::to_string(whole_seconds_left(0, b.fort_time())));
             }},
        // Crossing deep ground.
        {.item = ShopItem::Crossing,
         .name = "Crossing",
         .price = 20,
         .effects = {"deep ground", "water"},
         .full = [](const Tank& t) { return t.can_cross != 0; },
         .buy = [](Battle& b, int slot, Time) { b.tanks(slot).can_cross = 1; }},
        {.item = ShopItem::Shield,
         .name = "Shield",
         .price = 20,
         .effects = {"# s"},
         .seconds = shield_time,
         .buy =
             [](Battle& b, int slot, Time start) {
                 b.shield_on(slot) = true;
                 b.shield_time(slot) = ShieldLength;
                 b.shield_start(slot) = start;
                 b.tanks(slot).shielded = true;
             }},
        // The enemies stand still for a while.
        {.item = ShopItem::Freeze,
         .name = "Freeze",
         .price = 30,
         .effects = {"enemies # s", "# s"},
         .seconds = freeze_time,
         .buy =
             [](Battle& b, int, Time start) {
                 b.freeze_start = start;
                 b.freeze_mode = 1;
                 b.screen_.set_caption(BattleScreen::Caption::Freeze,
                                       std::to_string(whole_seconds_left(0, b.freeze_time())));
             }},
        // Every enemy on the field explodes.
        {.item = ShopItem::Bomb,
         .name = "Bomb",
         .price = 40,
         .effects = {"all enemies", "all"},
         .buy =
             [](Battle& b, int slot, Time) {
                 for (int e = 1; e <= b.enemy_slots(); ++e) {
                     if (!b.tanks(e).alive) continue;
                     b.tanks(e).alive = false;
                     b.tanks(e).explosion_stage = 6;
                     b.tally(slot, {.destroyed = 1});
                 }
             }},
        {.item = ShopItem::Speed,
         .name = "Speed",
         .price = 25,
         .effects = {"x2"},
         .full = [](const Tank& t) { return round_to_int(t.speed * 10.0f) == 2; },
         .buy =
             [](Battle& b, int slot, Time) {
                 b.tanks(slot).speed = 0.2f;
                 b.move_to_even_tenths(slot);
             }},
    }};
};

namespace {

constexpr bool in_order(std::span<const ShopItemRow> table) {
    for (std::size_t i = 0; i < table.size(); ++i)
        if (item_index(table[i].item) != i) return false;
    return true;
}
static_assert(in_order(ShopRules::Table), "the shop table holds each item once, by its number");

}  // namespace

std::span<const ShopItemRow, ShopItemCount> shop_items() {
    return ShopRules::Table;
}

const ShopItemRow& shop_item(ShopItem item) {
    return ShopRules::Table[item_index(item)];
}

void Battle::select_item(int slot, ShopItem item) {
    selected_items_(slot) = item;
    report(BattleCommand::Kind::SelectItem, 0, slot, static_cast<int>(item));
}

ShopItem Battle::select_next_item(int slot) {
    ShopItem& item = selected_items_(slot);
    item = static_cast<ShopItem>(static_cast<int>(item) % ShopItemCount + 1);
    report(BattleCommand::Kind::SelectNext, 0, slot);
    return item;
}

ShopItem Battle::select_previous_item(int slot) {
    ShopItem& item = selected_items_(slot);
    item = static_cast<ShopItem>((static_cast<int>(item) + ShopItemCount - 2) % ShopItemCount + 1);
    report(BattleCommand::Kind::SelectPrevious, 0, slot);
    return item;
}

std::vector<std::string> Battle::item_effects(ShopItem item) const {
    const ShopItemRow& row = shop_item(item);
    std::vector<std::string> words;
    for (const char* effect : row.effects) {
        if (effect == nullptr) continue;
        std::string text = effect;
        if (const auto at = text.find('#'); at != std::string::npos && row.seconds != nullptr)
            text.replace(at, 1, std::to_string(whole_seconds_left(0, row.seconds(*this))));
        words.push_back(std::move(text));
    }
    return words;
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
    if (result != Purchase::Refused) screen_.sound_cue(SoundCue::Purchase, slot);
    report(BattleCommand::Kind::Buy, command.time(), slot);
    return result;
}

Purchase Battle::purchase(int slot) {
    if (!can_afford(slot)) return Purchase::Refused;
    Tank& t = tanks(slot);
    const ShopItemRow& item = shop_item(selected_item(slot));
    const int cost = upgrade(item.item).cost;
    // Bought during a pause, a timed effect starts when play resumes: resume() moves this
    // start on by the paused time, so its whole length is played.
    const Time start = paused_ ? pause_start : now();
    t.cash -= cost;
    const bool pay_back = item.full != nullptr && item.full(t);
    if (pay_back) {
        t.cash += cost;
    } else {
        tally(slot, {.cash_spent = cost});
        item.buy(*this, slot, start);
    }
    screen_.cash_changed(slot);
    return pay_back ? Purchase::PaidBack : Purchase::Bought;
}

void Battle::move_to_even_tenths(int s) {
    Tank& t = tanks(s);
    // A tank off the field enters on a whole cell; an exploding one stays where it explodes,
    // so that its end clears the cells it was drawn on.
    if (!t.alive) return;
    const float x = t.x, y = t.y;
    to_even_tenth(t.x);
    to_even_tenth(t.y);
    if (t.x == x && t.y == y) return;
    // A step that this brings onto a whole cell ends there, as a level start ends one: going
    // on, it would cross into the next cell without a wall test.
    t.end_step_on_whole_cell();
    // The next frame erases the square the tank is at now, not the one it was drawn on.
    erase_square(x, y);
    t.old_x = t.x;
    t.old_y = t.y;
    // An appearing tank is drawn by the next tick, which counts its frames.
    if (t.spawn_delay == 0) move_tank_sprite(s);
}

bool Battle::tanks_enter_at(int x, int y) const {
    for (int s = lowest_player_slot(); s <= 0; ++s)
        if (start_x(s) == x && start_y(s) == y) return true;
    for (const SpawnPoint& p : spawn_points.items)
        if (p.x == x && p.y == y) return true;
    return false;
}

void Battle::set_base_walls(int code) {
    static constexpr int Ring[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0},
                                       {1, 1},   {0, 1},  {-1, 1}, {-1, 0}};
    bool bonus_walled = false;
    for (const auto& d : Ring) {
        const int x = base_x + d[0], y = base_y + d[1];
        // The border ring stays, and so does a cell under a tank. So does a cell where tanks
        // enter: walled, a tank entering there would stand inside the wall for good.
        if (!engine::Grid::inside(x, y) || grid(x, y) == Solid || tank_on_cell(x, y) ||
            tanks_enter_at(x, y))
            continue;
        grid(x, y) = static_cast<std::int16_t>(code);
        draw_cell(x, y);
        bonus_walled = bonus_walled || (bonus_on && x == bonus_x && y == bonus_y);
    }
    // A bonus inside a wall could be neither seen nor taken: it moves to other empty ground.
    if (bonus_walled) place_bonus();
}

}  // namespace engine
