// The results the battle keeps for the screen: each player's enemies destroyed, cash earned
// and spent, on the level and in the game; the time played; how the level ended.
#include <gtest/gtest.h>

#include <functional>

#include "draw_arena.h"

namespace {

using namespace engine;
using namespace enginetest;

Tally tally_of(int destroyed, int earned, int spent) {
    return {.destroyed = destroyed, .cash_earned = earned, .cash_spent = spent};
}

// Each way a player's tally grows, and the other player's staying as it was.
TEST(Results, EachPlayersTallyCountsItsKillsItsTakingsAndItsSpending) {
    struct Case {
        const char* what;
        int slot;
        std::function<void(Arena&, int)> act;
        Tally grows;
        int lowest_slot = -1;
    };
    // A player's shot in the middle of an enemy on (8, 8).
    const auto shoot = [](Arena& a, int s, int armour) {
        a.place(s, 20, 8);
        a.place(1, 8, 8).armour = armour;
        a.fly(s, 1, 8.5f, 8.5f, DirRight);
        a.rnd.push(0.5f);  // where a bonus lands
        a.rnd.push(0.5f);
        a.inner.resolve_hits();
    };
    // The player buys `item` with 60 cash.
    const auto buy = [](Arena& a, int s, ShopItem item, Purchase result) {
        a.w.tanks(s).cash = 60;
        a.b.select_item(s, item);
        EXPECT_EQ(a.b.buy(s), result);
    };
    const Case cases[] = {
        {"a shot destroys an enemy", -1, [&](Arena& a, int s) { shoot(a, s, 1); },
         tally_of(1, 0, 0)},
        {"a shot only dents an enemy", 0, [&](Arena& a, int s) { shoot(a, s, 2); },
         tally_of(0, 0, 0)},
        {"a bomb destroys every enemy on the field", 0,
         [](Arena& a, int s) {
             a.place(1, 3, 3);
             a.place(2, 9, 3);
             a.place(3, 15, 3).alive = false;
             a.w.tanks(s).cash = 100;
             a.b.select_item(s, ShopItem::Bomb);
             ASSERT_EQ(a.b.buy(s), Purchase::Bought);
         },
         tally_of(2, 0, 40)},
        {"a bonus taken", -1,
         [](Arena& a, int s) {
             a.place(s, 6, 6);
             a.w.bonus_on = true;
             a.w.bonus_x = a.w.bonus_y = 6;
             a.inner.check_bonus();
         },
         tally_of(0, 10, 0)},
        {"a won level's money", 0, [](Arena& a, int) { a.b.next_level(5); }, tally_of(0, 15, 0), 0},
        {"an item bought", -1,
         [&](Arena& a, int s) { buy(a, s, ShopItem::Life, Purchase::Bought); }, tally_of(0, 0, 50)},
        {"an item paid back", 0,
         [&](Arena& a, int s) {
             a.w.tanks(s).armour = 4;
             buy(a, s, ShopItem::Armour, Purchase::PaidBack);
         },
         tally_of(0, 0, 0)},
        {"an item refused", 0,
         [&](Arena& a, int s) {
             a.w.tanks(s).cash = 10;
             a.b.select_item(s, ShopItem::Life);
             ASSERT_EQ(a.b.buy(s), Purchase::Refused);
         },
         tally_of(0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Arena a(4, c.lowest_slot);
        const int other = -1 - c.slot;
        a.w.level_tally(other) = a.w.game_tally(other) = tally_of(1, 2, 3);
        a.w.game_tally(c.slot) = tally_of(4, 5, 6);
        c.act(a, c.slot);
        EXPECT_EQ(a.w.level_tally(c.slot), c.grows);
        Tally game = tally_of(4, 5, 6);
        game += c.grows;
        EXPECT_EQ(a.w.game_tally(c.slot), game);
        EXPECT_EQ(a.w.level_tally(other), tally_of(1, 2, 3));
        EXPECT_EQ(a.w.game_tally(other), tally_of(1, 2, 3));
    }
}

TEST(Results, ALevelStartClearsTheLevelsTallyAndANewGameTheGamesToo) {
    for (bool new_game : {false, true}) {
        SCOPED_TRACE(new_game);
        Arena a(1, -1);
        for (int s = -1; s <= 0; ++s) a.w.level_tally(s) = a.w.game_tally(s) = tally_of(3, 20, 10);
        a.w.level_time = a.w.game_time = 40;
        a.w.outcome = Outcome::QuotaMet;
        a.b.load_level(new_game, 2, LevelRecord::new_map());
        for (int s = -1; s <= 0; ++s) {
            EXPECT_EQ(a.w.level_tally(s), Tally{});
            EXPECT_EQ(a.w.game_tally(s), new_game ? Tally{} : tally_of(3, 20, 10));
        }
        EXPECT_EQ(a.w.level_time, 0);
        EXPECT_EQ(a.w.game_time, new_game ? 0 : 40);
        EXPECT_EQ(a.w.outcome, Outcome::Playing);
    }
}

// Time played is the clock between ticks: a pause, and a wait of a second or more between
// two ticks (the intro, the question before leaving), do not count.
TEST(Results, TimePlayedCountsTheTicksStepsWithoutPausesOrWaits) {
    Arena a;
    a.b.load_level(true, 1, LevelRecord::new_map());
    // The level is not won at once, and no enemy comes.
    a.b.set_quota(5);
    a.w.spawned = 5;
    const auto ticks = [&a](int n, double step) {
        for (int i = 0; i < n; ++i) {
            a.clock.advance(step);
            a.b.tick();
        }
    };
    ticks(40, 0.05);
    EXPECT_NEAR(a.w.level_time, 2.0, 1e-9);
    a.b.pause();
    a.clock.advance(30);
    a.b.resume();
    ticks(20, 0.05);
    EXPECT_NEAR(a.w.level_time, 3.0, 1e-9) << "the pause is not played";
    a.clock.advance(4);  // the question is up: no tick
    ticks(20, 0.05);
    EXPECT_NEAR(a.w.level_time, 3.95, 1e-9) << "the tick after the wait counts nothing";
    EXPECT_NEAR(a.w.game_time, 3.95, 1e-9);

    // The next level starts its own count; the game's goes on.
    a.b.next_level(5);
    a.b.load_level(false, 2, LevelRecord::new_map());
    a.w.spawned = 5;
    ticks(10, 0.05);
    EXPECT_NEAR(a.w.level_time, 0.5, 1e-9);
    EXPECT_NEAR(a.w.game_time, 4.45, 1e-9);
}

TEST(Results, TheOutcomeSaysHowTheLevelEnded) {
    struct Case {
        const char* what;
        std::function<void(Arena&)> end;
        Outcome outcome;
        bool game_over;
    };
    const Case cases[] = {
        {"still playing", [](Arena&) {}, Outcome::Playing, false},
        {"the quota met", [](Arena& a) { a.b.set_quota(0); }, Outcome::QuotaMet, false},
        {"the base shot", [](Arena& a) { a.fly(0, 1, 0.5f, 19.6f, DirDown); },
         Outcome::BaseDestroyed, true},
        {"the base shot after the quota was met",
         [](Arena& a) {
             a.b.set_quota(0);
             a.b.tick();
             a.fly(0, 1, 0.5f, 19.6f, DirDown);
         },
         Outcome::BaseDestroyed, true},
        {"no lives left",
         [](Arena& a) {
             a.w.tanks(0).alive = false;
             a.w.tanks(0).lives = 0;
         },
         Outcome::OutOfLives, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Arena a;
        // Every enemy of the quota has come and none was destroyed.
        a.b.set_quota(5);
        a.w.spawned = 5;
        a.w.tanks(0).shot_speed = 0.3f;
        c.end(a);
        a.b.tick();
        a.b.tick();
        EXPECT_EQ(a.w.outcome, c.outcome);
        EXPECT_EQ(a.w.game_over, c.game_over);
    }
}

}  // namespace
