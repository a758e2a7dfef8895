#pragma once
#include <array>
#include <string>

namespace tools {

struct ShopItem {
    const char* name;
    int cost;
};

// The ten shop items in the order the game numbers them. A bonus pays 10 and a won level 15:
// the small helps cost about two bonuses, lasting upgrades three or four, a life five.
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

// The upgrade table file: one item a line, name then price.
std::string upgrades_text();

// Display names of the key codes 1..200 (index 0 unused); empty for codes with no key.
std::array<std::string, 201> key_names();

// The key-name table file: 200 lines, line k the name of key code k. A name holding a comma
// or a quote is written in quotes.
std::string buttons_text();

}  // namespace tools
