#include "game/upgrades.h"

#include "platform/core/files.h"

namespace game {

UpgradeTable BuiltInUpgrades() {
    return {{{"Armour", 30},
             {"Gun", 40},
             {"Shots", 30},
             {"Life", 50},
             {"Fortify", 20},
             {"Crossing", 20},
             {"Shield", 20},
             {"Freeze", 30},
             {"Bomb", 40},
             {"Speed", 25}}};
}

UpgradeTable ReadUpgrades(const std::string& path, std::string* problem) {
    auto fail = [&](const std::string& why) {
        if (problem != nullptr)
            *problem = path + ": " + why + "; the shop uses its built-in items and prices.";
        return BuiltInUpgrades();
    };
    auto in = platform::ListInput::open(path);
    if (!in) return fail(platform::files::exists(path) ? "cannot be read" : "is missing");
    auto short_file = [&](int fields) {
        return fail("holds " + std::to_string(fields) +
                    " of its 20 fields (a name and a price for each of ten items)");
    };

    UpgradeTable table;
    for (int i = 0; i < 10; ++i) {
        Upgrade& item = table[static_cast<std::size_t>(i)];
        if (!in->next_field(item.Name)) return short_file(2 * i);
        if (in->at_end()) return short_file(2 * i + 1);
        int cost = 0;
        if (!in->next_int(cost) || cost < 0 || cost > 32767)
            return fail("the price of item " + std::to_string(i + 1) +
                        " is not a whole number from 0 to 32767");
        item.Cost = cost;
    }
    if (problem != nullptr) problem->clear();
    return table;
}

std::string UpgradeText(const Upgrade& item) {
    return item.Name + ". Cost:" + std::to_string(item.Cost);
}

}  // namespace game
