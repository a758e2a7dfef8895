#pragma once
#include <array>
#include <string>

namespace game {

// One item of the shop: the text shown in a shop row and its price.
struct Upgrade {
    std::string Name;
    int Cost = 0;
};

// The ten items, numbered 1 to 10 (element 0 is item 1). What an item does is tied to its
// number; the table only names and prices it.
using UpgradeTable = std::array<Upgrade, 10>;

// The items the game ships with, used when the file cannot give all ten.
UpgradeTable BuiltInUpgrades();

// Reads twenty list-input fields (name, price, name, price, ...) from `path`. A missing
// file, fewer than twenty fields, or a price that is not a whole number from 0 to 32767 gives
// the built-in table and sets `problem` to one line naming the file and what is wrong.
UpgradeTable ReadUpgrades(const std::string& path, std::string* problem = nullptr);

// The text of a shop row: the name followed at once by ". Cost:" and the price.
std::string UpgradeText(const Upgrade& item);

}  // namespace game
