// The upgrade table: read from its file, or the shipped items when the file cannot give ten.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/upgrades.h"
#include "tests/core/odd_files.h"
#include "tests/support/temp_dir.h"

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

TEST_F(UpgradeFile, ReadsTenItemsOrFallsBackOnTheBuiltInOnesWithOneLine) {
    struct Case {
        const char* what;
        const char* content;  // nullptr: no file
        const char* first;    // the text of item 1
        const char* last;     // the text of item 10
        const char* problem;  // what the message says, nullptr for none
    } cases[] = {
        {"a line per item",
         "Armour,30\nGun,40\nShots,30\nLife,50\nFortify,20\nCrossing,20\nShield,20\nFreeze,30\n"
         "Bomb,40\nSpeed,25\n",
         "Armour. Cost:30", "Speed. Cost:25", nullptr},
        {"a line per field",
         "Plate\n1\nCannon\n2\nBarrel\n3\nHeart\n4\nWall\n5\nBoat\n6\nDome\n7\nIce\n8\nBoom\n9\n"
         "Jet\n10\n",
         "Plate. Cost:1", "Jet. Cost:10", nullptr},
        {"quoted names keep their commas",
         "\"Armour, heavy\",31\nb,2\nc,3\nd,4\ne,5\nf,6\ng,7\nh,8\ni,9\n  \"Go, go\" , 12\n",
         "Armour, heavy. Cost:31", "Go, go. Cost:12", nullptr},
        {"the lowest and highest prices", "a,0\nb,2\nc,3\nd,4\ne,5\nf,6\ng,7\nh,8\ni,9\nj,32767\n",
         "a. Cost:0", "j. Cost:32767", nullptr},
        {"missing file", nullptr, "Armour. Cost:30", "Speed. Cost:25", "is missing"},
        {"nine items", "a,1\nb,2\nc,3\nd,4\ne,5\nf,6\ng,7\nh,8\ni,9\n", "Armour. Cost:30",
         "Speed. Cost:25", "holds 18 of its 20 fields"},
        {"a name without its price", "a,1\nb,2\nc,3\nd,4\ne,5\nf,6\ng,7\nh,8\ni,9\nj",
         "Armour. Cost:30", "Speed. Cost:25", "holds 19 of its 20 fields"},
        {"a price that is no number", "a,1\nb,two\nc,3\nd,4\ne,5\nf,6\ng,7\nh,8\ni,9\nj,10\n",
         "Armour. Cost:30", "Speed. Cost:25", "the price of item 2"},
        {"a negative price", "a,1\nb,2\nc,3\nd,-4\ne,5\nf,6\ng,7\nh,8\ni,9\nj,10\n",
         "Armour. Cost:30", "Speed. Cost:25", "the price of item 4"},
        {"a price too large", "a,1\nb,2\nc,3\nd,4\ne,5\nf,6\ng,7\nh,8\ni,9\nj,32768\n",
         "Armour. Cost:30", "Speed. Cost:25", "the price of item 10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = path("upgrades.dat");
        std::filesystem::remove(file);
        if (c.content != nullptr) put("upgrades.dat", std::string(c.content));
        std::string problem = "left over";
        const UpgradeTable table = read_upgrades(file, &problem);
        EXPECT_EQ(upgrade_text(table[0]), c.first);
        EXPECT_EQ(upgrade_text(table[9]), c.last);
        if (c.problem == nullptr) {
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
