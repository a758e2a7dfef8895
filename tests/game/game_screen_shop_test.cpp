// The shop rows, the ten items and their limits, the walls round the base and the bonus.
#include <cmath>
#include <functional>

#include "tests/game/game_screen_fixture.h"

namespace gamescreentest {
namespace {

// Selects `item` in a shop row with the arrows, as a player would.
void Select(game::GameScreen& f, int row, int item) {
    f.LabP_Click(row);
    while (f.SelectedItem(row) != item) f.LabN_Click(row);
}

TEST_F(GameScreenTest, ShopArrowsWrapAroundAndADoubleClickStepsTwice) {
    Play(1, 2);
    struct Case {
        int row, from;
        bool next;
        int to;
    };
    const Case cases[] = {
        {0, 10, true, 1},  {0, 1, false, 10}, {1, 10, true, 1},
        {1, 1, false, 10}, {0, 4, true, 5},   {1, 4, false, 3},
    };
    for (const auto& c : cases) {
        Select(*form, c.row, c.from);
        Click(c.next ? *form->LabN[c.row] : *form->LabP[c.row]);
        EXPECT_EQ(form->SelectedItem(c.row), c.to) << c.row << " from " << c.from;
        EXPECT_EQ(form->LabW[c.row]->caption(), UpgradeText(form->Upgrades()[c.to - 1]));
    }
    Select(*form, 0, 1);
    int x = 0, y = 0;
    platform::ui::App::centre_of(*form->LabN[0], x, y);
    app->double_click(x, y);
    EXPECT_EQ(form->SelectedItem(0), 3);
    platform::ui::App::centre_of(*form->LabP[0], x, y);
    app->double_click(x, y);
    EXPECT_EQ(form->SelectedItem(0), 1);
}

TEST_F(GameScreenTest, BuyIsEnabledExactlyWhenThePlayerCanPay) {
    Play();
    PlacePlayer(0, 5, 5);
    b().Tnk(0).Cash = 29;
    Select(*form, 0, 2);
    Select(*form, 0, 1);  // Armour, 30
    EXPECT_FALSE(form->LabBy[0]->enabled());
    Click(*form->LabBy[0]);  // a disabled label takes no click
    EXPECT_EQ(b().Tnk(0).Cash, 29);
    EXPECT_EQ(b().Tnk(0).Armour, 1);

    b().Tnk(0).Cash = 30;
    Select(*form, 0, 2);
    Select(*form, 0, 1);
    EXPECT_TRUE(form->LabBy[0]->enabled());
    Click(*form->LabBy[0]);
    EXPECT_EQ(b().Tnk(0).Cash, 0);
    EXPECT_EQ(b().Tnk(0).Armour, 2);
    EXPECT_EQ(form->LabC[0]->caption(), "0");
    EXPECT_FALSE(form->LabBy[0]->enabled());

    // A purchase that is paid back leaves the cash, and the button, as they were.
    b().Tnk(0).Cash = 30;
    b().Tnk(0).Armour = 4;
    form->LabBy_Click(0);
    EXPECT_EQ(b().Tnk(0).Cash, 30);
    EXPECT_EQ(b().Tnk(0).Armour, 4);
    EXPECT_TRUE(form->LabBy[0]->enabled());
}

struct ItemCase {
    const char* what;
    int row;
    int item;
    std::function<void(engine::Battle&)> before;
    std::function<void(engine::Battle&, game::GameScreen&)> check;
    bool paid_back;
};

TEST_F(GameScreenTest, TheTenItemsAndTheirLimits) {
    using engine::Battle;
    using game::GameScreen;
    const ItemCase cases[] = {
        {"armour", 0, 1, [](Battle& b) { b.Tnk(0).Armour = 3; },
         [](Battle& b, GameScreen&) { EXPECT_EQ(b.Tnk(0).Armour, 4); }, false},
        {"armour at 4", 0, 1, [](Battle& b) { b.Tnk(0).Armour = 4; },
         [](Battle& b, GameScreen&) { EXPECT_EQ(b.Tnk(0).Armour, 4); }, true},
        {"gun from power 0", 0, 2,
         [](Battle& b) {
             b.Tnk(0).Power = 0;
             b.Tnk(0).ShotSpeed = 0.3f;
         },
         [](Battle& b, GameScreen&) {
             EXPECT_EQ(b.Tnk(0).Power, 1);
             EXPECT_FLOAT_EQ(b.Tnk(0).ShotSpeed, 0.6f);
         },
         false},
        {"gun from power 1", 0, 2,
         [](Battle& b) {
             b.Tnk(0).Power = 1;
             b.Tnk(0).ShotSpeed = 0.6f;
         },
         [](Battle& b, GameScreen&) {
             EXPECT_EQ(b.Tnk(0).Power, 2);
             EXPECT_FLOAT_EQ(b.Tnk(0).ShotSpeed, 0.6f);
         },
         false},
        {"gun at power 4", 0, 2, [](Battle& b) { b.Tnk(0).Power = 4; },
         [](Battle& b, GameScreen&) { EXPECT_EQ(b.Tnk(0).Power, 4); }, true},
        {"shots", 0, 3, [](Battle& b) { b.Tnk(0).MaxShots = 3; },
         [](Battle& b, GameScreen&) { EXPECT_EQ(b.Tnk(0).MaxShots, 4); }, false},
        {"shots at 4", 0, 3, [](Battle& b) { b.Tnk(0).MaxShots = 4; },
         [](Battle& b, GameScreen&) { EXPECT_EQ(b.Tnk(0).MaxShots, 4); }, true},
        {"a life for player 1", 0, 4,
         [](Battle& b) {
             b.Tnk(0).Lives = 2;
             b.Tnk(-1).Lives = 0;
         },
         [](Battle& b, GameScreen& f) {
             EXPECT_EQ(b.Tnk(0).Lives, 3);
             EXPECT_EQ(f.LabL1->caption(), "2");
             EXPECT_EQ(f.LabL2->caption(), "0") << "-1 reads 0";
         },
         false},
        {"a life for player 2", 1, 4,
         [](Battle& b) {
             b.Tnk(0).Lives = 1;
             b.Tnk(-1).Lives = 3;
         },
         [](Battle& b, GameScreen& f) {
             EXPECT_EQ(b.Tnk(-1).Lives, 4);
             EXPECT_EQ(f.LabL1->caption(), "0");
             EXPECT_EQ(f.LabL2->caption(), "3");
         },
         false},
        {"fortify", 0, 5, [](Battle&) {},
         [](Battle& b, GameScreen&) {
             EXPECT_TRUE(b.FortOn);
             EXPECT_EQ(b.FortStart, b.clock().now());
             EXPECT_EQ(b.Grid(11, 19), engine::Armoured);
         },
         false},
        {"crossing", 0, 6, [](Battle& b) { b.Tnk(0).CanCross = 0; },
         [](Battle& b, GameScreen&) { EXPECT_EQ(b.Tnk(0).CanCross, 1); }, false},
        {"crossing already", 0, 6, [](Battle& b) { b.Tnk(0).CanCross = 1; },
         [](Battle& b, GameScreen&) { EXPECT_EQ(b.Tnk(0).CanCross, 1); }, true},
        {"shield for player 2", 1, 7, [](Battle&) {},
         [](Battle& b, GameScreen&) {
             EXPECT_TRUE(b.Shield(-1));
             EXPECT_EQ(b.ShieldTime(-1), 20);
             EXPECT_EQ(b.ShieldStart(-1), b.clock().now());
             EXPECT_TRUE(b.Tnk(-1).Shielded);
             EXPECT_FALSE(b.Tnk(0).Shielded);
         },
         false},
        {"freeze", 0, 8, [](Battle&) {},
         [](Battle& b, GameScreen&) {
             EXPECT_EQ(b.StopMode, 1);
             EXPECT_EQ(b.StopStart, b.clock().now());
         },
         false},
        {"bomb", 0, 9,
         [](Battle& b) {
             b.Tnk(1).Alive = true;
             b.Tnk(2).Alive = true;
             b.Tnk(3).Alive = false;
         },
         [](Battle& b, GameScreen&) {
             for (int e : {1, 2}) {
                 EXPECT_FALSE(b.Tnk(e).Alive) << e;
                 EXPECT_EQ(b.Tnk(e).ExplStage, 6) << e;
             }
             EXPECT_EQ(b.Tnk(3).ExplStage, 0) << "a dead slot does not explode again";
         },
         false},
        {"speed on odd tenths", 0, 10,
         [](Battle& b) {
             b.Tnk(0).X = 3.3f;
             b.Tnk(0).Y = 5.0f;
         },
         [](Battle& b, GameScreen&) {
             EXPECT_FLOAT_EQ(b.Tnk(0).Speed, 0.2f);
             EXPECT_NEAR(b.Tnk(0).X, 3.4f, 1e-5);
             EXPECT_FLOAT_EQ(b.Tnk(0).Y, 5.0f);
         },
         false},
        {"speed already 0.2", 0, 10, [](Battle& b) { b.Tnk(0).Speed = 0.2f; },
         [](Battle& b, GameScreen&) { EXPECT_FLOAT_EQ(b.Tnk(0).Speed, 0.2f); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Play(1, 2);
        PlacePlayer(0, 5, 5);
        PlacePlayer(-1, 7, 5);
        const int s = -c.row;
        b().Tnk(s).Cash = 100;
        c.before(b());
        Select(*form, c.row, c.item);
        const int cost = form->Upgrades()[c.item - 1].Cost;
        Click(*form->LabBy[c.row]);
        EXPECT_EQ(b().Tnk(s).Cash, c.paid_back ? 100 : 100 - cost);
        EXPECT_EQ(form->LabC[c.row]->caption(), std::to_string(b().Tnk(s).Cash));
        c.check(b(), *form);
    }
}

TEST_F(GameScreenTest, FortificationSkipsTheBorderAndTanksThenTurnsToBrickAfterThirtySeconds) {
    Play();
    // Base (12, 20) on the bottom row; its ring holds mixed cells, a tank stands on (13, 19).
    b().Grid(11, 19) = engine::Cover;
    b().Grid(12, 19) = engine::Brick3;
    b().Grid(11, 20) = engine::Deep;
    PlacePlayer(0, 13, 19);
    b().Tnk(0).Cash = 100;
    Select(*form, 0, 5);
    form->LabBy_Click(0);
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
    for (const auto& c : ring) EXPECT_EQ(b().Grid(c.x, c.y), c.fortified) << c.x << "," << c.y;
    EXPECT_EQ(CellCorner(11, 19), skin_at(84, 0)) << "drawn as armour at once";

    Ticks(1);
    EXPECT_EQ(form->LabB->caption(), "30");
    // 20 s of play, a 10-second pause, and 9.5 s more: still fortified.
    Ticks(400);
    form->Lab_Click(0);
    app->advance_time(10);
    form->Lab_Click(0);
    Ticks(190);
    EXPECT_TRUE(b().FortOn);
    EXPECT_EQ(b().Grid(12, 19), engine::Armoured);
    // The player drives off meanwhile; past 30 s of play the ring turns to brick.
    PlacePlayer(0, 5, 5);
    Ticks(12);
    EXPECT_FALSE(b().FortOn);
    EXPECT_EQ(form->LabB->caption(), "0");
    for (const auto& c : ring)
        EXPECT_EQ(b().Grid(c.x, c.y), c.x == 13 && c.y == 19 ? engine::Brick : c.after)
            << c.x << "," << c.y;
    EXPECT_EQ(CellCorner(12, 19), skin_at(56, 0)) << "drawn as brick";
}

TEST_F(GameScreenTest, PausingKeepsTheTimeLeftOfEveryTimedEffect) {
    Play();
    PlacePlayer(0, 5, 5);
    b().Tnk(0).Cash = 1000;
    for (int item : {5, 7, 8}) {
        Select(*form, 0, item);
        form->LabBy_Click(0);
    }
    Ticks(18 * 20 + 1);  // 18 s: 12 s left of the fortification and the freeze, 2 s of the shield
    EXPECT_EQ(form->LabB->caption(), "12");
    EXPECT_EQ(form->LabStp->caption(), "12");
    form->Lab_Click(0);
    EXPECT_FALSE(form->Timer1->enabled());
    app->advance_time(10);
    EXPECT_EQ(form->LabB->caption(), "12") << "no tick while paused";
    form->Lab_Click(0);
    EXPECT_TRUE(form->Timer1->enabled());
    Ticks(1);
    EXPECT_EQ(form->LabB->caption(), "12");
    EXPECT_EQ(form->LabStp->caption(), "12");
    EXPECT_TRUE(b().Tnk(0).Shielded);
    Ticks(2 * 20);
    EXPECT_FALSE(b().Tnk(0).Shielded) << "the shield's last 2 s ran after the pause";
    EXPECT_EQ(form->LabB->caption(), "10");
}

TEST_F(GameScreenTest, APlayerOverlappingTheBonusTakesItAndAnEnemyLeavesIt) {
    Play();
    struct Case {
        float x, y;
        bool takes;
    };
    const Case cases[] = {
        {5, 5, true},  {4.5f, 5, true}, {5.9f, 5, true}, {5, 4.1f, true},
        {4, 5, false}, {6, 5, false},   {5, 6, false},   {4.5f, 6, false},
    };
    for (const auto& c : cases) {
        b().BonusOn = true;
        b().BonusX = 5;
        b().BonusY = 5;
        b().Tnk(0).Cash = 0;
        PlacePlayer(0, c.x, c.y);
        form->CheckBonus();
        EXPECT_EQ(!b().BonusOn, c.takes) << c.x << "," << c.y;
        EXPECT_EQ(b().Tnk(0).Cash, c.takes ? 10 : 0);
        if (c.takes) {
            EXPECT_EQ(form->LabC[0]->caption(), "10");
        }
    }

    // An enemy on the bonus: it stays, drawn, until a player drives onto it.
    PlacePlayer(0, 20, 5);
    b().Tnk(1).Alive = true;
    b().Tnk(1).X = 8;
    b().Tnk(1).Y = 8;
    b().BonusOn = true;
    b().BonusX = 8;
    b().BonusY = 8;
    form->CheckBonus();
    EXPECT_TRUE(b().BonusOn);
    EXPECT_EQ(CellCorner(8, 8), skin_at(56, 56)) << "the bonus picture is drawn";
    PlacePlayer(0, 8, 8);
    form->CheckBonus();
    EXPECT_FALSE(b().BonusOn);
    EXPECT_EQ(b().Tnk(0).Cash, 10);
    EXPECT_EQ(CellCorner(8, 8), FieldColour) << "the bonus is painted over";
    EXPECT_EQ(form->TankOnBonus(), 0);
    b().Tnk(0).Alive = false;
    EXPECT_EQ(form->TankOnBonus(), 1);
    b().Tnk(1).Alive = false;
    EXPECT_EQ(form->TankOnBonus(), -2);
}

TEST_F(GameScreenTest, BothPlayersOnTheBonusPlayerTwoTakesItWithTheSound) {
    Play(1, 2);
    for (bool sound : {true, false}) {
        form->battle().Sound = sound;
        app->sound().set_file(b().Snd[0]);
        b().Tnk(0).Cash = 0;
        b().Tnk(-1).Cash = 25;
        PlacePlayer(0, 6, 6);
        PlacePlayer(-1, 6, 6);
        Select(*form, 1, 1);
        form->LabBy[1]->set_enabled(false);
        b().BonusOn = true;
        b().BonusX = 6;
        b().BonusY = 6;
        form->CheckBonus();
        EXPECT_EQ(b().Tnk(-1).Cash, 35);
        EXPECT_EQ(b().Tnk(0).Cash, 0);
        EXPECT_EQ(form->LabC[1]->caption(), "35");
        EXPECT_TRUE(form->LabBy[1]->enabled()) << "35 pays for the armour";
        EXPECT_EQ(app->sound().file_name(), sound ? b().Snd[2] : b().Snd[0]) << sound;
    }
}

TEST_F(GameScreenTest, ANewBonusErasesTheOldOneAndLandsOnEmptyGround) {
    Play();
    b().Grid(2, 2) = engine::Armoured;
    b().BonusOn = true;
    b().BonusX = 3;
    b().BonusY = 3;
    form->CheckBonus();
    ASSERT_EQ(CellCorner(3, 3), skin_at(56, 56));
    // 0.1 * 25 = 2.5 and 0.1 * 21 = 2.1 hit the armour at (2, 2); then (24, 20).
    rnd.script = {0.1f, 0.1f, 0.99f, 0.99f};
    form->PlaceBonus();
    EXPECT_TRUE(b().BonusOn);
    EXPECT_EQ(b().BonusX, 24);
    EXPECT_EQ(b().BonusY, 20);
    EXPECT_TRUE(rnd.script.empty());
    EXPECT_EQ(CellCorner(3, 3), FieldColour);
    form->CheckBonus();
    EXPECT_EQ(CellCorner(24, 20), skin_at(56, 56));
}

TEST_F(GameScreenTest, AFieldWithoutEmptyGroundGetsNoBonus) {
    Play();
    for (int x = 0; x < engine::FieldW; ++x)
        for (int y = 0; y < engine::FieldH; ++y) b().Grid(x, y) = engine::Brick;
    b().BonusOn = true;
    b().BonusX = 4;
    b().BonusY = 4;
    form->PlaceBonus();
    EXPECT_FALSE(b().BonusOn);
    EXPECT_EQ(CellCorner(4, 4), skin_at(56, 0)) << "the old bonus cell shows its brick";
}

}  // namespace
}  // namespace gamescreentest
