// The shop rows, each item and its limit, the walls round the base and the bonus.
#include <cmath>
#include <functional>

#include "tests/game/game_screen_fixture.h"

namespace gamescreentest {
namespace {

using engine::ShopItem;
using Item = game::GameScreen::Item;

// Selects `item` in a player's shop row with the arrows, as a player would.
void select_item(game::GameScreen& f, int player, ShopItem item) {
    f.select_previous_item(player);
    while (f.battle().selected_item(-player) != item) f.select_next_item(player);
}

TEST_F(GameScreenTest, ShopArrowsWrapAroundAndADoubleClickStepsTwice) {
    play(1, 2);
    // Players with cash: the rows name the item and its price (a row of a player who can pay
    // for nothing says how to get cash).
    w().tanks(0).cash = w().tanks(-1).cash = 100;
    form->cash_changed(0);
    form->cash_changed(-1);
    struct Case {
        int player;
        ShopItem from;
        bool next;
        ShopItem to;
        const char* row;  // what the row shows then; null: the last item's row
    };
    const Case cases[] = {
        {0, engine::LastShopItem, true, ShopItem::Armour, "Armour +1\nCost:30"},
        {0, ShopItem::Armour, false, engine::LastShopItem, nullptr},
        {1, engine::LastShopItem, true, ShopItem::Armour, "Armour +1\nCost:30"},
        {1, ShopItem::Armour, false, engine::LastShopItem, nullptr},
        {0, ShopItem::Life, true, ShopItem::Fortify, "Fortify base 30 s\nCost:20"},
        {1, ShopItem::Life, false, ShopItem::Shots, "Shots +1\nCost:30"},
    };
    for (const auto& c : cases) {
        select_item(*form, c.player, c.from);
        click(c.next ? form->next_item(c.player) : form->previous_item(c.player));
        EXPECT_EQ(b().selected_item(-c.player), c.to)
            << c.player << " from " << static_cast<int>(c.from);
        if (c.row != nullptr) {
            EXPECT_EQ(form->shop_item(c.player).caption(), c.row);
        }
    }
    select_item(*form, 1, ShopItem::Speed);
    EXPECT_EQ(form->shop_item(1).caption(), "Speed x2\nCost:25");
    select_item(*form, 0, ShopItem::Armour);
    int x = 0, y = 0;
    platform::ui::App::centre_of(form->next_item(0), x, y);
    app->double_click(x, y);
    EXPECT_EQ(b().selected_item(0), ShopItem::Shots);
    platform::ui::App::centre_of(form->previous_item(0), x, y);
    app->double_click(x, y);
    EXPECT_EQ(b().selected_item(0), ShopItem::Armour);
}

TEST_F(GameScreenTest, BuyIsEnabledExactlyWhenThePlayerCanPay) {
    play();
    place_player(0, 5, 5);
    w().tanks(0).cash = 29;
    select_item(*form, 0, ShopItem::Gun);
    select_item(*form, 0, ShopItem::Armour);  // 30
    EXPECT_FALSE(form->buy(0).enabled());
    click(form->buy(0));  // a disabled label takes no click
    EXPECT_EQ(w().tanks(0).cash, 29);
    EXPECT_EQ(w().tanks(0).armour, 1);

    w().tanks(0).cash = 30;
    select_item(*form, 0, ShopItem::Gun);
    select_item(*form, 0, ShopItem::Armour);
    EXPECT_TRUE(form->buy(0).enabled());
    click(form->buy(0));
    EXPECT_EQ(w().tanks(0).cash, 0);
    EXPECT_EQ(w().tanks(0).armour, 2);
    EXPECT_EQ(form->cash_value(0).caption(), "0");
    EXPECT_FALSE(form->buy(0).enabled());

    // A purchase that is paid back leaves the cash, and the button, as they were.
    w().tanks(0).cash = 30;
    w().tanks(0).armour = 4;
    form->buy_selected_item(0);
    EXPECT_EQ(w().tanks(0).cash, 30);
    EXPECT_EQ(w().tanks(0).armour, 4);
    EXPECT_TRUE(form->buy(0).enabled());
}

struct ItemCase {
    const char* what;
    int row;
    ShopItem item;
    std::function<void(engine::Battle&)> before;
    std::function<void(engine::Battle&, game::GameScreen&)> check;
    bool paid_back;
};

TEST_F(GameScreenTest, EveryItemAndItsLimit) {
    using engine::Battle;
    using game::GameScreen;
    const ItemCase cases[] = {
        {"armour", 0, ShopItem::Armour, [](Battle& b) { world_of(b).tanks(0).armour = 3; },
         [](Battle& b, GameScreen&) { EXPECT_EQ(world_of(b).tanks(0).armour, 4); }, false},
        {"armour at 4", 0, ShopItem::Armour, [](Battle& b) { world_of(b).tanks(0).armour = 4; },
         [](Battle& b, GameScreen&) { EXPECT_EQ(world_of(b).tanks(0).armour, 4); }, true},
        {"gun from power 0", 0, ShopItem::Gun,
         [](Battle& b) {
             world_of(b).tanks(0).power = 0;
             world_of(b).tanks(0).shot_speed = 0.3f;
         },
         [](Battle& b, GameScreen&) {
             EXPECT_EQ(world_of(b).tanks(0).power, 1);
             EXPECT_FLOAT_EQ(world_of(b).tanks(0).shot_speed, 0.6f);
         },
         false},
        {"gun from power 1", 0, ShopItem::Gun,
         [](Battle& b) {
             world_of(b).tanks(0).power = 1;
             world_of(b).tanks(0).shot_speed = 0.6f;
         },
         [](Battle& b, GameScreen&) {
             EXPECT_EQ(world_of(b).tanks(0).power, 2);
             EXPECT_FLOAT_EQ(world_of(b).tanks(0).shot_speed, 0.6f);
         },
         false},
        {"gun at power 4", 0, ShopItem::Gun, [](Battle& b) { world_of(b).tanks(0).power = 4; },
         [](Battle& b, GameScreen&) { EXPECT_EQ(world_of(b).tanks(0).power, 4); }, true},
        {"shots", 0, ShopItem::Shots, [](Battle& b) { world_of(b).tanks(0).max_shots = 3; },
         [](Battle& b, GameScreen&) { EXPECT_EQ(world_of(b).tanks(0).max_shots, 4); }, false},
        {"shots at 4", 0, ShopItem::Shots, [](Battle& b) { world_of(b).tanks(0).max_shots = 4; },
         [](Battle& b, GameScreen&) { EXPECT_EQ(world_of(b).tanks(0).max_shots, 4); }, true},
        {"a life for player 1", 0, ShopItem::Life,
         [](Battle& b) {
             world_of(b).tanks(0).lives = 2;
             world_of(b).tanks(-1).lives = 0;
         },
         [](Battle& b, GameScreen& f) {
             EXPECT_EQ(world_of(b).tanks(0).lives, 3);
             EXPECT_EQ(f.lives_value(0).caption(), "2");
             EXPECT_EQ(f.lives_value(1).caption(), "0") << "-1 reads 0";
         },
         false},
        {"a life for player 2", 1, ShopItem::Life,
         [](Battle& b) {
             world_of(b).tanks(0).lives = 1;
             world_of(b).tanks(-1).lives = 3;
         },
         [](Battle& b, GameScreen& f) {
             EXPECT_EQ(world_of(b).tanks(-1).lives, 4);
             EXPECT_EQ(f.lives_value(0).caption(), "0");
             EXPECT_EQ(f.lives_value(1).caption(), "3");
         },
         false},
        {"fortify", 0, ShopItem::Fortify, [](Battle&) {},
         [](Battle& b, GameScreen&) {
             EXPECT_TRUE(world_of(b).fort_on);
             EXPECT_EQ(world_of(b).fort_start, b.clock().now());
             EXPECT_EQ(world_of(b).grid(11, 19), engine::Armoured);
         },
         false},
        {"crossing", 0, ShopItem::Crossing, [](Battle& b) { world_of(b).tanks(0).can_cross = 0; },
         [](Battle& b, GameScreen&) { EXPECT_EQ(world_of(b).tanks(0).can_cross, 1); }, false},
        {"crossing already", 0, ShopItem::Crossing,
         [](Battle& b) { world_of(b).tanks(0).can_cross = 1; },
         [](Battle& b, GameScreen&) { EXPECT_EQ(world_of(b).tanks(0).can_cross, 1); }, true},
        {"shield for player 2", 1, ShopItem::Shield, [](Battle&) {},
         [](Battle& b, GameScreen&) {
             EXPECT_TRUE(world_of(b).shield_on(-1));
             EXPECT_EQ(world_of(b).shield_time(-1), 20);
             EXPECT_EQ(world_of(b).shield_start(-1), b.clock().now());
             EXPECT_TRUE(world_of(b).tanks(-1).shielded);
             EXPECT_FALSE(world_of(b).tanks(0).shielded);
         },
         false},
        {"freeze", 0, ShopItem::Freeze, [](Battle&) {},
         [](Battle& b, GameScreen&) {
             EXPECT_EQ(world_of(b).freeze_mode, 1);
             EXPECT_EQ(world_of(b).freeze_start, b.clock().now());
         },
         false},
        {"bomb", 0, ShopItem::Bomb,
         [](Battle& b) {
             world_of(b).tanks(1).alive = true;
             world_of(b).tanks(2).alive = true;
             world_of(b).tanks(3).alive = false;
         },
         [](Battle& b, GameScreen&) {
             for (int e : {1, 2}) {
                 EXPECT_FALSE(world_of(b).tanks(e).alive) << e;
                 EXPECT_EQ(world_of(b).tanks(e).explosion_stage, 6) << e;
             }
             EXPECT_EQ(world_of(b).tanks(3).explosion_stage, 0)
                 << "a dead slot does not explode again";
         },
         false},
        {"speed on odd tenths", 0, ShopItem::Speed,
         [](Battle& b) {
             world_of(b).tanks(0).x = 3.3f;
             world_of(b).tanks(0).y = 5.0f;
         },
         [](Battle& b, GameScreen&) {
             EXPECT_FLOAT_EQ(world_of(b).tanks(0).speed, 0.2f);
             EXPECT_NEAR(world_of(b).tanks(0).x, 3.4f, 1e-5);
             EXPECT_FLOAT_EQ(world_of(b).tanks(0).y, 5.0f);
         },
         false},
        {"speed already 0.2", 0, ShopItem::Speed,
         [](Battle& b) { world_of(b).tanks(0).speed = 0.2f; },
         [](Battle& b, GameScreen&) { EXPECT_FLOAT_EQ(world_of(b).tanks(0).speed, 0.2f); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        play(1, 2);
        place_player(0, 5, 5);
        place_player(-1, 7, 5);
        const int s = -c.row;
        w().tanks(s).cash = 100;
        c.before(b());
        select_item(*form, c.row, c.item);
        const int cost = b().upgrade(c.item).cost;
        click(form->buy(c.row));
        EXPECT_EQ(w().tanks(s).cash, c.paid_back ? 100 : 100 - cost);
        EXPECT_EQ(form->cash_value(c.row).caption(), std::to_string(w().tanks(s).cash));
        c.check(b(), *form);
    }
}

TEST_F(GameScreenTest, FortificationSkipsTheBorderAndTanksThenTurnsToBrickAfterThirtySeconds) {
    play();
    // Base (12, 20) on the bottom row; its ring holds mixed cells, a tank stands on (13, 19).
    w().grid(11, 19) = engine::Cover;
    w().grid(12, 19) = engine::Brick3;
    w().grid(11, 20) = engine::Deep;
    place_player(0, 13, 19);
    w().tanks(0).cash = 100;
    select_item(*form, 0, ShopItem::Fortify);
    form->buy_selected_item(0);
    struct Cell {
        int x, y;
        int fortified, after;
    };
    const Cell ring[] = {
        {11, 19, engine::Armoured, engine::Brick}, {12, 19, engine::Armoured, engine::Brick},
        {13, 19, engine::Empty, engine::Empty},    {13, 20, engine::Armoured, engine::Brick},
        {13, 21, engine::Solid, engine::Solid},    {12, 21, engine::Solid, engine::Solid},
        {11, 21, engine::Solid, engine::Solid},    {11, 20, engine::Armoured, engine::Brick},
    };
    for (const auto& c : ring) EXPECT_EQ(w().grid(c.x, c.y), c.fortified) << c.x << "," << c.y;
    EXPECT_EQ(cell_corner(11, 19), skin_at(84, 0)) << "drawn as armour at once";

    ticks(1);
    EXPECT_EQ(form->fortify_value().caption(), "30");
    // 20 s of play, a 10-second pause, and 9.5 s more: still fortified.
    ticks(400);
    form->carry_out(Item::Pause);
    app->advance_time(10);
    form->carry_out(Item::Pause);
    ticks(190);
    EXPECT_TRUE(w().fort_on);
    EXPECT_EQ(w().grid(12, 19), engine::Armoured);
    // The player drives off meanwhile; past 30 s of play the ring turns to brick.
    place_player(0, 5, 5);
    ticks(12);
    EXPECT_FALSE(w().fort_on);
    EXPECT_EQ(form->fortify_value().caption(), "0");
    for (const auto& c : ring)
        EXPECT_EQ(w().grid(c.x, c.y), c.x == 13 && c.y == 19 ? engine::Brick : c.after)
            << c.x << "," << c.y;
    EXPECT_EQ(cell_corner(12, 19), skin_at(56, 0)) << "drawn as brick";
}

TEST_F(GameScreenTest, PausingKeepsTheTimeLeftOfEveryTimedEffect) {
    play();
    place_player(0, 5, 5);
    w().tanks(0).cash = 1000;
    for (ShopItem item : {ShopItem::Fortify, ShopItem::Shield, ShopItem::Freeze}) {
        select_item(*form, 0, item);
        form->buy_selected_item(0);
    }
    ticks(18 * 20 + 1);  // 18 s: 12 s left of the fortification and the freeze, 2 s of the shield
    EXPECT_EQ(form->fortify_value().caption(), "12");
    EXPECT_EQ(form->freeze_value().caption(), "12");
    form->carry_out(Item::Pause);
    EXPECT_FALSE(form->tick_timer().enabled());
    app->advance_time(10);
    EXPECT_EQ(form->fortify_value().caption(), "12") << "no tick while paused";
    form->carry_out(Item::Pause);
    EXPECT_TRUE(form->tick_timer().enabled());
    ticks(1);
    EXPECT_EQ(form->fortify_value().caption(), "12");
    EXPECT_EQ(form->freeze_value().caption(), "12");
    EXPECT_TRUE(w().tanks(0).shielded);
    ticks(2 * 20);
    EXPECT_FALSE(w().tanks(0).shielded) << "the shield's last 2 s ran after the pause";
    EXPECT_EQ(form->fortify_value().caption(), "10");
}

TEST_F(GameScreenTest, APlayerOverlappingTheBonusTakesItAndAnEnemyLeavesIt) {
    play();
    struct Case {
        float x, y;
        bool takes;
    };
    const Case cases[] = {
        {5, 5, true},  {4.5f, 5, true}, {5.9f, 5, true}, {5, 4.1f, true},
        {4, 5, false}, {6, 5, false},   {5, 6, false},   {4.5f, 6, false},
    };
    for (const auto& c : cases) {
        w().bonus_on = true;
        w().bonus_x = 5;
        w().bonus_y = 5;
        w().tanks(0).cash = 0;
        place_player(0, c.x, c.y);
        engine::BattleInternals(b()).check_bonus();
        EXPECT_EQ(!w().bonus_on, c.takes) << c.x << "," << c.y;
        EXPECT_EQ(w().tanks(0).cash, c.takes ? 10 : 0);
        if (c.takes) {
            EXPECT_EQ(form->cash_value(0).caption(), "10");
        }
    }

    // An enemy on the bonus: it stays, drawn, until a player drives onto it.
    place_player(0, 20, 5);
    w().tanks(1).alive = true;
    w().tanks(1).x = 8;
    w().tanks(1).y = 8;
    w().bonus_on = true;
    w().bonus_x = 8;
    w().bonus_y = 8;
    engine::BattleInternals(b()).check_bonus();
    EXPECT_TRUE(w().bonus_on);
    EXPECT_EQ(cell_corner(8, 8), skin_at(56, 56)) << "the bonus picture is drawn";
    place_player(0, 8, 8);
    engine::BattleInternals(b()).check_bonus();
    EXPECT_FALSE(w().bonus_on);
    EXPECT_EQ(w().tanks(0).cash, 10);
    EXPECT_EQ(cell_corner(8, 8), FieldColour) << "the bonus is painted over";
    EXPECT_EQ(b().tank_on_bonus(), 0);
    w().tanks(0).alive = false;
    EXPECT_EQ(b().tank_on_bonus(), 1);
    w().tanks(1).alive = false;
    EXPECT_EQ(b().tank_on_bonus(), engine::NoSlot);
}

TEST_F(GameScreenTest, BothPlayersOnTheBonusPlayerTwoTakesItWithTheSound) {
    play(1, 2);
    for (bool sound : {true, false}) {
        form->battle().set_sound_on(sound);
        app->sound().set_file(b().sound_files()[0]);
        w().tanks(0).cash = 0;
        w().tanks(-1).cash = 25;
        place_player(0, 6, 6);
        place_player(-1, 6, 6);
        select_item(*form, 1, ShopItem::Armour);
        form->buy(1).set_enabled(false);
        w().bonus_on = true;
        w().bonus_x = 6;
        w().bonus_y = 6;
        engine::BattleInternals(b()).check_bonus();
        EXPECT_EQ(w().tanks(-1).cash, 35);
        EXPECT_EQ(w().tanks(0).cash, 0);
        EXPECT_EQ(form->cash_value(1).caption(), "35");
        EXPECT_TRUE(form->buy(1).enabled()) << "35 pays for the armour";
        EXPECT_EQ(app->sound().file_name(), sound ? b().sound_files()[2] : b().sound_files()[0])
            << sound;
    }
}

TEST_F(GameScreenTest, ANewBonusErasesTheOldOneAndLandsOnEmptyGround) {
    play();
    w().grid(2, 2) = engine::Armoured;
    w().bonus_on = true;
    w().bonus_x = 3;
    w().bonus_y = 3;
    engine::BattleInternals(b()).check_bonus();
    ASSERT_EQ(cell_corner(3, 3), skin_at(56, 56));
    // 0.1 * 25 = 2.5 and 0.1 * 21 = 2.1 hit the armour at (2, 2); then (24, 20).
    rnd.script = {0.1f, 0.1f, 0.99f, 0.99f};
    engine::BattleInternals(b()).place_bonus();
    EXPECT_TRUE(w().bonus_on);
    EXPECT_EQ(w().bonus_x, 24);
    EXPECT_EQ(w().bonus_y, 20);
    EXPECT_TRUE(rnd.script.empty());
    EXPECT_EQ(cell_corner(3, 3), FieldColour);
    engine::BattleInternals(b()).check_bonus();
    EXPECT_EQ(cell_corner(24, 20), skin_at(56, 56));
}

TEST_F(GameScreenTest, AFieldWithoutEmptyGroundGetsNoBonus) {
    play();
    for (int x = 0; x < engine::FieldW; ++x)
        for (int y = 0; y < engine::FieldH; ++y) w().grid(x, y) = engine::Brick;
    w().bonus_on = true;
    w().bonus_x = 4;
    w().bonus_y = 4;
    engine::BattleInternals(b()).place_bonus();
    EXPECT_FALSE(w().bonus_on);
    EXPECT_EQ(cell_corner(4, 4), skin_at(56, 0)) << "the old bonus cell shows its brick";
}

}  // namespace
}  // namespace gamescreentest
