// The shop: each player's selected item, what it costs, and what each item does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>

#include "draw_arena.h"

namespace {

using namespace engine;
using namespace enginetest;
using Caption = BattleScreen::Caption;

TEST(Shop, SteppingThroughTheItemsWrapsRoundForEachPlayerApart) {
    struct Case {
        int slot;
        ShopItem from;
        bool next;
        ShopItem to;
    } cases[] = {
        {0, LastShopItem, true, ShopItem::Armour},
        {0, ShopItem::Armour, false, LastShopItem},
        {-1, LastShopItem, true, ShopItem::Armour},
        {-1, ShopItem::Armour, false, LastShopItem},
        {0, ShopItem::Life, true, ShopItem::Fortify},
        {-1, ShopItem::Life, false, ShopItem::Shots},
        {0, ShopItem::Shield, true, ShopItem::Freeze},
        {-1, ShopItem::Bomb, false, ShopItem::Freeze},
    };
    for (const auto& c : cases) {
        Arena a(1, -1);
        a.b.select_item(c.slot, c.from);
        const ShopItem got =
            c.next ? a.b.select_next_item(c.slot) : a.b.select_previous_item(c.slot);
        EXPECT_EQ(got, c.to) << c.slot << " from " << static_cast<int>(c.from);
        EXPECT_EQ(a.b.selected_item(c.slot), c.to);
        EXPECT_EQ(a.b.selected_item(-1 - c.slot), ShopItem::Armour) << "the other row stays";
    }
    // A step for each item, either way, comes back round through every item once.
    Arena a;
    for (int step = 1; step <= ShopItemCount; ++step) {
        const ShopItem item = a.b.select_next_item(0);
        EXPECT_EQ(static_cast<int>(item), step % ShopItemCount + 1);
    }
    for (int step = 1; step <= ShopItemCount; ++step) {
        const ShopItem item = a.b.select_previous_item(0);
        EXPECT_EQ(static_cast<int>(item), (ShopItemCount - step) % ShopItemCount + 1);
    }
    EXPECT_EQ(a.b.selected_item(0), ShopItem::Armour);
}

TEST(Shop, EveryLevelStartsWithArmourSelected) {
    Arena a(1, -1);
    a.b.select_item(0, ShopItem::Bomb);
    a.b.select_item(-1, ShopItem::Life);
    a.b.load_level(false, 0, LevelRecord::new_map());
    EXPECT_EQ(a.b.selected_item(0), ShopItem::Armour);
    EXPECT_EQ(a.b.selected_item(-1), ShopItem::Armour);
    a.b.select_item(0, ShopItem::Gun);
    a.b.reset_world();
    EXPECT_EQ(a.b.selected_item(0), ShopItem::Armour);
}

TEST(Shop, APlayerCanAffordWhatTheCashPaysForAtTheTablesPrice) {
    Arena a(1, -1);
    EXPECT_EQ(a.b.upgrade(ShopItem::Life).cost, 50) << "the built-in table until one is given";
    enginetest::set_upgrade(a.b, ShopItem::Gun, {"Cannon", 7});
    a.b.select_item(0, ShopItem::Gun);
    a.b.select_item(-1, ShopItem::Life);
    struct Case {
        int cash1, cash2;
        bool afford1, afford2;
    } cases[] = {
        {6, 50, false, true}, {7, 49, true, false}, {0, 0, false, false}, {99, 99, true, true}};
    for (const auto& c : cases) {
        a.w.tanks(0).cash = c.cash1;
        a.w.tanks(-1).cash = c.cash2;
        EXPECT_EQ(a.b.can_afford(0), c.afford1) << c.cash1;
        EXPECT_EQ(a.b.can_afford(-1), c.afford2) << c.cash2;
    }
    EXPECT_EQ(a.b.upgrade(ShopItem::Gun).name, "Cannon");
}

TEST(Shop, BuyingPaysAndTellsTheScreenOnlyWhenThePlayerCanPay) {
    Arena a;
    Tank& p = a.place(0, 5, 5);
    p.cash = 29;  // Armour costs 30
    EXPECT_EQ(a.b.buy(0), Purchase::Refused);
    EXPECT_EQ(p.cash, 29);
    EXPECT_EQ(p.armour, 1);
    EXPECT_TRUE(a.screen.cash_changes.empty());

    p.cash = 30;
    EXPECT_EQ(a.b.buy(0), Purchase::Bought);
    EXPECT_EQ(p.cash, 0);
    EXPECT_EQ(p.armour, 2);
    EXPECT_EQ(a.screen.cash_changes, (std::vector<CashChange>{{0, 0}}));
    EXPECT_FALSE(a.b.can_afford(0));

    // A purchase that is paid back leaves the cash as it was, and the screen is told so.
    p.cash = 30;
    p.armour = 4;
    EXPECT_EQ(a.b.buy(0), Purchase::PaidBack);
    EXPECT_EQ(p.cash, 30);
    EXPECT_EQ(p.armour, 4);
    EXPECT_EQ(a.screen.cash_changes, (std::vector<CashChange>{{0, 0}, {0, 30}}));
    EXPECT_TRUE(a.b.can_afford(0));
}

TEST(Shop, NothingIsBoughtOnceTheGameIsOver) {
    Arena a(1, -1);
    for (int slot : {0, -1}) {
        a.place(slot, 5, 5).cash = 100;
        a.b.select_item(slot, ShopItem::Life);
    }
    a.w.game_over = true;
    for (int slot : {0, -1}) {
        EXPECT_FALSE(a.b.can_afford(slot)) << slot;
        EXPECT_EQ(a.b.buy(slot), Purchase::Refused) << slot;
        EXPECT_EQ(a.w.tanks(slot).cash, 100) << slot;
        EXPECT_EQ(a.w.tanks(slot).lives, 3) << slot;
    }
    EXPECT_TRUE(a.screen.cash_changes.empty());
}

struct ItemCase {
    const char* what;
    int slot;
    ShopItem item;
    std::function<void(Arena&)> before;
    std::function<void(Arena&)> check;
    bool paid_back;
};

TEST(Shop, EveryItemAndItsLimit) {
    const ItemCase cases[] = {
        {"armour", 0, ShopItem::Armour, [](Arena& a) { a.w.tanks(0).armour = 3; },
         [](Arena& a) { EXPECT_EQ(a.w.tanks(0).armour, 4); }, false},
        {"armour at 4", 0, ShopItem::Armour, [](Arena& a) { a.w.tanks(0).armour = 4; },
         [](Arena& a) { EXPECT_EQ(a.w.tanks(0).armour, 4); }, true},
        {"gun from power 0", 0, ShopItem::Gun,
         [](Arena& a) {
             a.w.tanks(0).power = 0;
             a.w.tanks(0).shot_speed = 0.3f;
         },
         [](Arena& a) {
             EXPECT_EQ(a.w.tanks(0).power, 1);
             EXPECT_FLOAT_EQ(a.w.tanks(0).shot_speed, 0.6f);
         },
         false},
        {"gun from power 1", 0, ShopItem::Gun,
         [](Arena& a) {
             a.w.tanks(0).power = 1;
             a.w.tanks(0).shot_speed = 0.6f;
         },
         [](Arena& a) {
             EXPECT_EQ(a.w.tanks(0).power, 2);
             EXPECT_FLOAT_EQ(a.w.tanks(0).shot_speed, 0.6f);
         },
         false},
        {"gun from power 3, shot speed kept", -1, ShopItem::Gun,
         [](Arena& a) {
             a.w.tanks(-1).power = 3;
             a.w.tanks(-1).shot_speed = 0.3f;
         },
         [](Arena& a) {
             EXPECT_EQ(a.w.tanks(-1).power, 4);
             EXPECT_FLOAT_EQ(a.w.tanks(-1).shot_speed, 0.3f);
         },
         false},
        {"gun at power 4", 0, ShopItem::Gun, [](Arena& a) { a.w.tanks(0).power = 4; },
         [](Arena& a) { EXPECT_EQ(a.w.tanks(0).power, 4); }, true},
        {"shots", 0, ShopItem::Shots, [](Arena& a) { a.w.tanks(0).max_shots = 3; },
         [](Arena& a) { EXPECT_EQ(a.w.tanks(0).max_shots, 4); }, false},
        {"shots at 4", 0, ShopItem::Shots, [](Arena& a) { a.w.tanks(0).max_shots = 4; },
         [](Arena& a) { EXPECT_EQ(a.w.tanks(0).max_shots, 4); }, true},
        {"a life for player 1", 0, ShopItem::Life,
         [](Arena& a) {
             a.w.tanks(0).lives = 2;
             a.w.tanks(-1).lives = 0;
         },
         [](Arena& a) {
             EXPECT_EQ(a.w.tanks(0).lives, 3);
             EXPECT_EQ(a.screen.caption(Caption::Lives1), "2");
             EXPECT_EQ(a.screen.caption(Caption::Lives2), "0") << "-1 spare lives reads 0";
         },
         false},
        {"a life for player 2", -1, ShopItem::Life,
         [](Arena& a) {
             a.w.tanks(0).lives = 1;
             a.w.tanks(-1).lives = 3;
         },
         [](Arena& a) {
             EXPECT_EQ(a.w.tanks(-1).lives, 4);
             EXPECT_EQ(a.screen.caption(Caption::Lives1), "0");
             EXPECT_EQ(a.screen.caption(Caption::Lives2), "3");
         },
         false},
        {"fortify", 0, ShopItem::Fortify, [](Arena&) {},
         [](Arena& a) {
             EXPECT_TRUE(a.w.fort_on);
             EXPECT_EQ(a.w.fort_start, a.clock.now());
             // The base is in the bottom-left corner: three field cells round it.
             for (const auto& c : {std::pair{0, 19}, std::pair{1, 19}, std::pair{1, 20}})
                 EXPECT_EQ(a.w.grid(c.first, c.second), Armoured) << c.first << "," << c.second;
         },
         false},
        {"crossing", 0, ShopItem::Crossing, [](Arena& a) { a.w.tanks(0).can_cross = 0; },
         [](Arena& a) { EXPECT_EQ(a.w.tanks(0).can_cross, 1); }, false},
        {"crossing already", 0, ShopItem::Crossing, [](Arena& a) { a.w.tanks(0).can_cross = 1; },
         [](Arena& a) { EXPECT_EQ(a.w.tanks(0).can_cross, 1); }, true},
        {"shield for player 2", -1, ShopItem::Shield, [](Arena&) {},
         [](Arena& a) {
             EXPECT_TRUE(a.w.shield_on(-1));
             EXPECT_EQ(a.w.shield_time(-1), 20);
             EXPECT_EQ(a.w.shield_start(-1), a.clock.now());
             EXPECT_TRUE(a.w.tanks(-1).shielded);
             EXPECT_FALSE(a.w.tanks(0).shielded);
             EXPECT_FALSE(a.w.shield_on(0));
         },
         false},
        {"freeze", 0, ShopItem::Freeze, [](Arena&) {},
         [](Arena& a) {
             EXPECT_EQ(a.w.freeze_mode, 1);
             EXPECT_EQ(a.w.freeze_start, a.clock.now());
         },
         false},
        {"bomb", 0, ShopItem::Bomb,
         [](Arena& a) {
             a.place(1, 10, 3);
             a.place(2, 12, 3);
             a.w.tanks(3).alive = false;
         },
         [](Arena& a) {
             for (int e : {1, 2}) {
                 EXPECT_FALSE(a.w.tanks(e).alive) << e;
                 EXPECT_EQ(a.w.tanks(e).explosion_stage, 6) << e;
             }
             EXPECT_EQ(a.w.tanks(3).explosion_stage, 0) << "a dead slot does not explode again";
             EXPECT_FALSE(a.w.bonus_on) << "a bomb leaves no bonus";
         },
         false},
        {"speed on odd tenths", 0, ShopItem::Speed,
         [](Arena& a) {
             a.w.tanks(0).x = 3.3f;
             a.w.tanks(0).y = 5.0f;
         },
         [](Arena& a) {
             EXPECT_FLOAT_EQ(a.w.tanks(0).speed, 0.2f);
             EXPECT_NEAR(a.w.tanks(0).x, 3.4f, 1e-5);
             EXPECT_FLOAT_EQ(a.w.tanks(0).y, 5.0f);
         },
         false},
        {"speed already 0.2", 0, ShopItem::Speed, [](Arena& a) { a.w.tanks(0).speed = 0.2f; },
         [](Arena& a) { EXPECT_FLOAT_EQ(a.w.tanks(0).speed, 0.2f); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Arena a(3, -1);
        a.place(0, 5, 5);
        a.place(-1, 7, 5);
        a.w.tanks(c.slot).cash = 100;
        c.before(a);
        a.b.select_item(c.slot, c.item);
        const int cost = a.b.upgrade(c.item).cost;
        EXPECT_EQ(a.b.buy(c.slot), c.paid_back ? Purchase::PaidBack : Purchase::Bought);
        const int cash = c.paid_back ? 100 : 100 - cost;
        EXPECT_EQ(a.w.tanks(c.slot).cash, cash);
        EXPECT_EQ(a.w.tanks(-1 - c.slot).cash, 0) << "the other player pays nothing";
        EXPECT_EQ(a.screen.cash_changes, (std::vector<CashChange>{{c.slot, cash}}));
        c.check(a);
    }
    // Every item of the shop table is bought here, and an item is paid back at its limit
    // exactly when the table gives it one.
    for (const ShopItemRow& row : shop_items()) {
        SCOPED_TRACE(row.name);
        const auto cases_of = [&](bool paid_back) {
            return std::count_if(std::begin(cases), std::end(cases), [&](const ItemCase& c) {
                return c.item == row.item && c.paid_back == paid_back;
            });
        };
        EXPECT_GT(cases_of(false), 0);
        EXPECT_EQ(cases_of(true) > 0, row.full != nullptr);
    }
}

TEST(Shop, FortificationIsDrawnAtOnceAndTurnsToBrickAfterThirtySeconds) {
    DrawArena a;
    Tank& p = a.place(0, 1, 19);  // on one of the cells round the base
    p.cash = 100;
    a.b.select_item(0, ShopItem::Fortify);
    ASSERT_EQ(a.b.buy(0), Purchase::Bought);
    EXPECT_EQ(a.w.grid(0, 19), Armoured);
    EXPECT_EQ(a.w.grid(1, 19), Empty) << "the tank's cell stays open";
    EXPECT_EQ(a.w.grid(1, 20), Armoured);
    EXPECT_EQ(a.kept(0.5f, 19.5f), tile_colour(Armoured - 1)) << "drawn as armour at once";

    a.tick();
    EXPECT_EQ(a.screen.caption(Caption::Fort), "30");
    p.stand_on(10, 10, DirUp);  // the player drives off meanwhile
    a.clock.set(a.w.fort_start + 30);
    a.tick();
    EXPECT_TRUE(a.w.fort_on);
    EXPECT_EQ(a.w.grid(0, 19), Armoured);
    a.tick();
    EXPECT_FALSE(a.w.fort_on);
    EXPECT_EQ(a.screen.caption(Caption::Fort), "0");
    for (const auto& c : {std::pair{0, 19}, std::pair{1, 19}, std::pair{1, 20}})
        EXPECT_EQ(a.w.grid(c.first, c.second), Brick) << c.first << "," << c.second;
    EXPECT_EQ(a.kept(1.5f, 19.5f), tile_colour(Brick - 1)) << "drawn as brick";
}

}  // namespace

// Speed bought while the player's tank explodes: the explosion stays where it is and is
// cleared from both cells at its end. Moved onto even tenths, it was cleared from one.
TEST(Shop, SpeedBoughtDuringAnExplosionLeavesItWhereItIs) {
    for (const float x : {3.9f, 4.1f}) {
        SCOPED_TRACE(x);
        DrawArena a;
        Tank& p = a.place(0, x, 5);
        p.cash = 100;
        a.tick();  // drawn there
        p.alive = false;
        p.explosion_stage = 6;
        a.tick();
        ASSERT_EQ(a.seen(x + 0.05f, 5.5f), explosion_colour(4));
        a.b.select_item(0, ShopItem::Speed);
        ASSERT_EQ(a.b.buy(0), Purchase::Bought);
        EXPECT_FLOAT_EQ(p.x, x);
        EXPECT_FLOAT_EQ(p.speed, 0.2f);
        while (p.explosion_stage > 0) a.tick();
        for (const float strip : {x + 0.05f, x + 0.93f})
            EXPECT_EQ(a.kept(strip, 5.5f), kBack) << "nothing of the explosion at " << strip;
    }
}

// Speed moves a tank onto even tenths. Caught between two cells, it must still never drive
// into a cell it may not enter, and the picture it leaves behind is cleared.
TEST(Shop, SpeedBoughtMidStepNeverCarriesATankIntoAWall) {
    struct Case {
        const char* what;
        int dir;
        float x, y;          // mid-step when the speed is bought
        int wall_x, wall_y;  // brick beyond the cell the step leads to
        float end_x, end_y;  // where the tank stops, the key still held
    } cases[] = {
        {"right, a tenth short of the cell", DirRight, 3.9f, 5, 5, 5, 4, 5},
        {"down, a tenth short of the cell", DirDown, 5, 3.9f, 5, 5, 5, 4},
        {"left, a tenth short of the cell", DirLeft, 5.1f, 5, 4, 5, 5, 5},
        {"up, a tenth short of the cell", DirUp, 5, 5.1f, 5, 4, 5, 5},
        {"right, a tenth out of the last cell", DirRight, 4.1f, 5, 6, 5, 5, 5},
        {"left, a tenth out of the last cell", DirLeft, 4.9f, 5, 3, 5, 4, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DrawArena a;
        a.w.grid(c.wall_x, c.wall_y) = Brick;
        a.b.draw_field();
        // A tenth back, so that the tick brings it to (x, y) and draws it there.
        float from_x = c.x, from_y = c.y;
        move_by(from_x, from_y, reverse(c.dir), 0.1f);
        Tank& p =
            a.place(0, std::nearbyint(from_x * 10) / 10, std::nearbyint(from_y * 10) / 10, c.dir);
        p.wanted_dir = p.move_dir = c.dir;
        a.tick();
        const float drawn_x = p.x, drawn_y = p.y;
        ASSERT_FLOAT_EQ(drawn_x, c.x);
        ASSERT_FLOAT_EQ(drawn_y, c.y);
        ASSERT_EQ(a.seen(drawn_x + 0.03f, drawn_y + 0.5f), tank_colour(c.dir - 1));
        p.cash = 100;
        a.b.select_item(0, ShopItem::Speed);
        ASSERT_EQ(a.b.buy(0), Purchase::Bought);
        int into_wall = -1;  // the first tick that found it on the wall
        for (int i = 0; i < 30; ++i) {
            a.tick();
            if (into_wall < 0 && p.overlaps(c.wall_x, c.wall_y)) into_wall = i;
        }
        EXPECT_EQ(into_wall, -1) << "on the wall in tick " << into_wall;
        EXPECT_EQ(p.x, c.end_x);
        EXPECT_EQ(p.y, c.end_y);
        EXPECT_EQ(p.move_dir, 0);
        EXPECT_EQ(a.w.grid(c.wall_x, c.wall_y), Brick);
        // Nothing of the tank is left where it was drawn before the purchase.
        for (float dx : {0.03f, 0.5f, 0.95f})
            for (float dy : {0.03f, 0.5f, 0.95f}) {
                const float x = drawn_x + dx, y = drawn_y + dy;
                if (x >= p.x && x < p.x + 1 && y >= p.y && y < p.y + 1) continue;
                EXPECT_EQ(a.seen(x, y), kBack) << x << "," << y;
            }
    }
}
