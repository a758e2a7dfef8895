#pragma once
// The shop's items. Everything the game knows of an item is one row of the shop table
// (shop.cpp): its name and price as shipped, the words for what it does, the most a tank can
// have of it and what buying it does. The upgrade file, the shop rows, the replay's upgrade
// table and the messages about them all follow from that table.
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "engine/world.h"

namespace engine {

class Battle;

// The items, numbered as the game numbers them; the shop table holds them in this order.
enum class ShopItem {
    Armour = 1,
    Gun = 2,
    Shots = 3,
    Life = 4,
    Fortify = 5,
    Crossing = 6,
    Shield = 7,
    Freeze = 8,
    Bomb = 9,
    Speed = 10,
};
// The number of the last item.
inline constexpr int ShopItemCount = 10;
inline constexpr ShopItem LastShopItem = static_cast<ShopItem>(ShopItemCount);

// The place of an item in a table of them all, from 0.
constexpr std::size_t item_index(ShopItem item) {
    return static_cast<std::size_t>(item) - 1;
}

// One item of the shop.
struct ShopItemRow {
    ShopItem item{};
    // The name and the price the game ships: the data build writes them to data/upgrades.dat,
    // and the game falls back on them when that file cannot give every item.
    const char* name = nullptr;
    int price = 0;
    // What it does, in a few words to follow its name, the fullest first ("enemies # s", then
    // "# s"; the second may be null): the screen takes the first that fits its shop row.
    std::array<const char*, 2> effects{};
    // How long a timed item lasts, in seconds, the "#" of its words; null for the others.
    float (*seconds)(const Battle& battle) = nullptr;
    // The tank already has the most of it, so a purchase is paid back; null for no limit.
    bool (*full)(const Tank& tank) = nullptr;
    // What buying it does for the player in `slot`; a timed effect starts at `start`.
    void (*buy)(Battle& battle, int slot, Time start) = nullptr;
};

// The shop table, item 1 first.
std::span<const ShopItemRow, ShopItemCount> shop_items();
const ShopItemRow& shop_item(ShopItem item);

}  // namespace engine
