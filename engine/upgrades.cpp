#include "engine/upgrades.h"

#include <unistd.h>

#include "platform/core/files.h"

namespace engine {

UpgradeTable built_in_upgrades() {
    UpgradeTable table;
    for (const ShopItemRow& row : shop_items()) table[item_index(row.item)] = {row.name, row.price};
    return table;
}

UpgradeTable read_upgrades(const std::string& path, std::string* problem) {
    auto fail = [&](const std::string& why) {
        if (problem != nullptr)
            *problem = path + ": " + why + "; the shop uses its built-in items and prices.";
        return built_in_upgrades();
    };
    auto in = platform::ListInput::open(path);
    if (!in) {
        // Why: nothing there, or a folder, a named pipe or a device in the file's place.
        std::string why;
        const int fd = platform::files::open_regular(path, &why);
        if (fd >= 0) ::close(fd);
        return fail(why == "no such file" ? std::string("is missing")
                    : why.empty()         ? std::string("cannot be read")
                                          : "cannot be read: " + why);
    }
    auto short_file = [&](int fields) {
        return fail("holds " + std::to_string(fields) + " of its " + std::to_string(UpgradeFields) +
                    " fields (a name and a price for each of the " + std::to_string(ShopItemCount) +
                    " items)");
    };

    UpgradeTable table;
    for (int i = 0; i < ShopItemCount; ++i) {
        Upgrade& item = table[static_cast<std::size_t>(i)];
        if (!in->next_field(item.name)) return short_file(2 * i);
        if (in->at_end()) return short_file(2 * i + 1);
        int cost = 0;
        if (!in->next_int(cost) || cost < 0 || cost > MaxPrice)
            return fail("the price of item " + std::to_string(i + 1) +
                        " is not a whole number from 0 to " + std::to_string(MaxPrice));
        item.cost = cost;
    }
    if (problem != nullptr) problem->clear();
    return table;
}

std::string upgrade_text(const Upgrade& item) {
    return item.name + ". Cost:" + std::to_string(item.cost);
}

}  // namespace engine
