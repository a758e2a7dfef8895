#pragma once
// Upgrade files for the tests, as long as the shop table is: an item more in the shop makes
// every one of them an item longer.
#include <map>
#include <string>

#include "engine/shop.h"

namespace testsupport {

// The shop's own names and prices, a "name,price" line an item, as the data build writes them.
inline std::string shipped_upgrades() {
    std::string text;
    for (const engine::ShopItemRow& item : engine::shop_items())
        text += std::string(item.name) + "," + std::to_string(item.price) + "\n";
    return text;
}

// `count` items (the whole shop by default) named "item1", "item2", ... and priced 1, 2, ...,
// a "name,price" line each; the text of `changed` (by item number, from 1) stands instead of
// that item's line, as given (its line end too).
inline std::string numbered_upgrades(const std::map<int, std::string>& changed = {},
                                     int count = engine::ShopItemCount) {
    std::string text;
    for (int i = 1; i <= count; ++i) {
        const auto line = changed.find(i);
        if (line == changed.end())
            text += "item" + std::to_string(i) + "," + std::to_string(i) + "\n";
        else
            text += line->second;
    }
    return text;
}

// What upgrade_text gives for numbered_upgrades' item `i`.
inline std::string numbered_upgrade_text(int i) {
    return "item" + std::to_string(i) + ". Cost:" + std::to_string(i);
}

}  // namespace testsupport
