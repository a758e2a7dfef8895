#pragma once
#include <array>
#include <cstddef>

namespace engine {

// The ten items of the shop, numbered as the game numbers them. What an item does is tied to
// its number (see Battle::buy); the upgrade table only names and prices it.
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
inline constexpr int ShopItemCount = 10;

// The place of an item in a table of the ten, from 0.
constexpr std::size_t item_index(ShopItem item) {
    return static_cast<std::size_t>(item) - 1;
}

struct ShippedItem {
    const char* name;
    int cost;
};

// The ten shop items as the game ships them, in the order the game numbers them: the data
// build writes them to data/upgrades.dat, and the game falls back on them when that file
// cannot give all ten. A bonus pays 10 and a won level 15: the small helps cost about two
// bonuses, lasting upgrades three or four, a life five.
inline constexpr std::array<ShippedItem, ShopItemCount> ShippedItems{{
    {"Armour", 30},
    {"Gun", 40},
    {"Shots", 30},
    {"Life", 50},
    {"Fortify", 20},
    {"Crossing", 20},
    {"Shield", 20},
    {"Freeze", 30},
    {"Bomb", 40},
    {"Speed", 25},
}};

}  // namespace engine
