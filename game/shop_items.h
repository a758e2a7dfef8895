#pragma once
#include <array>

namespace game {

struct ShopItem {
    const char* name;
    int cost;
};

// The ten shop items as the game ships them, in the order the game numbers them: the data
// build writes them to data/upgrades.dat, and the game falls back on them when that file
// cannot give all ten. A bonus pays 10 and a won level 15: the small helps cost about two
// bonuses, lasting upgrades three or four, a life five.
inline constexpr std::array<ShopItem, 10> ShopItems{{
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

}  // namespace game
