// The upgrade table: read from its file, or the shipped items when the file cannot give every
// item.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/upgrades.h"
#include "tests/core/odd_files.h"
#include "tests/support/temp_dir.h"
#include "tests/support/upgrade_files.h"

namespace {

using namespace engine;
using UpgradeFile = testsupport::TempDirTest;

TEST(Upgrades, TheBuiltInTableIsTheShopTablesNamesAndPricesInTheirOrder) {
    const UpgradeTable table = built_in_upgrades();
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].name, shop_items()[i].name) << i;
        EXPECT_EQ(table[i].cost, shop_items()[i].price) << i;
    }
    EXPECT_EQ(table[item_index(ShopItem::Armour)].name, "Armour");
    EXPECT_EQ(table[item_index(ShopItem::Life)].name, "Life");
    EXPECT_EQ(table[item_index(ShopItem::Speed)].name, "Speed");
    EXPECT_EQ(upgrade_text(table[0]), "Armour. Cost:30");
    EXPECT_EQ(upgrade_text({"Go, go", 0}), "Go, go. Cost:0");
}

TEST_F(UpgradeFile, ReadsEveryItemOrFallsBackOnTheBuiltInOnesWithOneLine) {
    using testsupport::numbered_upgrades;
    constexpr int N = ShopItemCount;
    const std::string built_in_first = upgrade_text(built_in_upgrades().front());
    const std::string built_in_last = upgrade_text(built_in_upgrades().back());
    const std::string numbered_first = testsupport::numbered_upgrade_text(1);
    const std::string numbered_last = testsupport::numbered_upgrade_text(N);
    // A file one field short or more names how many it holds of how many, from the table.
    auto holds = [](int fields) {
        return "holds " + std::to_string(fields) + " of its " + std::to_string(UpgradeFields) +
               " fields (a name and a price for each of the " + std::to_string(ShopItemCount) +
               " items)";
    };
    std::string a_line_per_field;
    for (int i = 1; i <= N; ++i)
        a_line_per_field += "item" + std::to_string(i) + "\n" + std::to_string(i) + "\n";
    struct Case {
        const char* what;
        std::optional<std::string> content;  // nullopt: no file
        std::string first;                   // the text of item 1
        std::string last;                    // the text of the last item
        std::string problem;                 // what the message says, "" for none
    } cases[] = {
        {"a line per item", testsupport::shipped_upgrades(), built_in_first, built_in_last, ""},
        {"a line per field", a_line_per_field, numbered_first, numbered_last, ""},
        {"quoted names keep their commas",
         numbered_upgrades({{1, "\"Armour, heavy\",31\n"}, {N, "  \"Go, go\" , 12\n"}}),
         "Armour, heavy. Cost:31", "Go, go. Cost:12", ""},
        {"the lowest and highest prices",
         numbered_upgrades({{1, "a,0\n"}, {N, "j," + std::to_string(MaxPrice) + "\n"}}),
         "a. Cost:0", "j. Cost:" + std::to_string(MaxPrice), ""},
        {"missing file", std::nullopt, built_in_first, built_in_last, "is missing"},
        {"an item short", numbered_upgrades({}, N - 1), built_in_first, built_in_last,
         holds(UpgradeFields - 2)},
        {"a name without its price", numbered_upgrades({{N, "j"}}), built_in_first, built_in_last,
         holds(UpgradeFields - 1)},
        {"a price that is no number", numbered_upgrades({{2, "b,two\n"}}), built_in_first,
         built_in_last, "the price of item 2"},
        {"a negative price", numbered_upgrades({{4, "d,-4\n"}}), built_in_first, built_in_last,
         "the price of item 4"},
        {"a price too large", numbered_upgrades({{N, "j," + std::to_string(MaxPrice + 1) + "\n"}}),
         built_in_first, built_in_last, "the price of item " + std::to_string(N)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = path("upgrades.dat");
        std::filesystem::remove(file);
        if (c.content) put("upgrades.dat", *c.content);
        std::string problem = "left over";
        const UpgradeTable table = read_upgrades(file, &problem);
        EXPECT_EQ(upgrade_text(table[0]), c.first);
        EXPECT_EQ(upgrade_text(table.back()), c.last);
        if (c.problem.empty()) {
            EXPECT_EQ(problem, "");
        } else {
            EXPECT_EQ(problem.find('\n'), std::string::npos) << problem;
            EXPECT_EQ(problem.rfind(file + ": ", 0), 0u) << problem;
            EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
            EXPECT_NE(problem.find("built-in"), std::string::npos) << problem;
        }
    }
}

TEST_F(UpgradeFile, WhatIsNotARegularFileGivesTheBuiltInItemsWithALineSayingWhy) {
    for (const auto& c : testsupport::OddFiles) {
        SCOPED_TRACE(c.what);
        const std::string file = path("upgrades.dat");
        testsupport::make_odd_file(file, c.kind);
        std::string problem;
        const UpgradeTable table =
            testsupport::read_without_waiting(file, [&] { return read_upgrades(file, &problem); });
        EXPECT_EQ(table, built_in_upgrades());
        // A link to nowhere is a file that is not there.
        const char* why = c.kind == testsupport::OddFile::LinkToNowhere ? "is missing" : c.reason;
        EXPECT_NE(problem.find(why), std::string::npos) << problem;
        EXPECT_NE(problem.find("upgrades.dat"), std::string::npos) << problem;
    }
}

}  // namespace
