#pragma once
#include <array>
#include <string>

#include "engine/shop.h"

namespace engine {

// One item of the shop as the upgrade table gives it: the text shown in a shop row and its
// price.
struct Upgrade {
    std::string name;
    int cost = 0;
    bool operator==(const Upgrade&) const = default;
};

// The highest price an item can have.
inline constexpr int MaxPrice = 32767;

// Every item, element 0 being item 1 (see item_index).
using UpgradeTable = std::array<Upgrade, ShopItemCount>;

// The names and prices of the shop table, used when the file cannot give every item.
UpgradeTable built_in_upgrades();

// The fields of the upgrade file: a name and a price for each item.
inline constexpr int UpgradeFields = 2 * ShopItemCount;

// Reads UpgradeFields list-input fields (name, price, name, price, ...) from `path`. A
// missing file, fewer fields, or a price that is not a whole number from 0 to 32767 gives the
// built-in table and sets `problem` to one line naming the file and what is wrong.
UpgradeTable read_upgrades(const std::string& path, std::string* problem = nullptr);

// The text of a shop row: the name followed at once by ". Cost:" and the price.
std::string upgrade_text(const Upgrade& item);

}  // namespace engine
