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
    std::string error;
    auto in = platform::ListInput::open(path, &error);
    if (!in) return fail("cannot be read");

    UpgradeTable table;
    for (int i = 0; i < 10; ++i) {
        Upgrade& item = table[static_cast<std::size_t>(i)];
        const std::string number = std::to_string(i + 1);
        if (!in->next_field(item.Name))
            return fail("holds " + std::to_string(2 * i) + " of the 20 fields (name and price of " +
                        "ten items)");
        int cost = 0;
        if (in->at_end())
            return fail("holds " + std::to_string(2 * i + 1) +
                        " of the 20 fields (name and price of ten items)");
        if (!in->next_int(cost) || cost < 0 || cost > 32767)
            return fail("the price of item " + number + " is not a whole number from 0 to 32767");
        item.Cost = cost;
    }
    if (problem != nullptr) problem->clear();
    return table;
}

std::string UpgradeText(const Upgrade& item) {
    return item.Name + ". Cost:" + std::to_string(item.Cost);
}

}  // namespace game
