// Pausing the battle and moving on to the next level.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "arena.h"

namespace {

using namespace engine;
using enginetest::Arena;
using enginetest::CashChange;
using Caption = BattleScreen::Caption;

// Ticks of 50 ms for `seconds` of play.
void play(Arena& a, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 20 + 0.5); ++i) {
        a.clock.advance(0.05);
        a.b.tick();
    }
}

TEST(Pause, TimedEffectsKeepTheTimeTheyHadLeft) {
    Arena a;
    Tank& p = a.place(0, 5, 5);
    p.cash = 1000;
    for (ShopItem item : {ShopItem::Fortify, ShopItem::Shield, ShopItem::Freeze}) {
        a.b.select_item(0, item);
        ASSERT_EQ(a.b.buy(0), Purchase::Bought);
    }
    play(a, 18.05);  // 12 s left of the fortification and the freeze, 2 s of the shield
    EXPECT_EQ(a.screen.caption(Caption::Fort), "12");
    EXPECT_EQ(a.screen.caption(Caption::Freeze), "12");

    a.b.pause();
    a.clock.advance(10);
    a.b.resume();
    play(a, 0.05);
    EXPECT_EQ(a.screen.caption(Caption::Fort), "12");
    EXPECT_EQ(a.screen.caption(Caption::Freeze), "12");
    EXPECT_TRUE(p.shielded);
    play(a, 2);
    EXPECT_FALSE(p.shielded) << "the shield's last 2 s ran after the pause";
    EXPECT_EQ(a.screen.caption(Caption::Fort), "10");
    play(a, 10);
    EXPECT_FALSE(a.w.fort_on);
    EXPECT_EQ(a.w.freeze_mode, 0);
    EXPECT_EQ(a.w.grid(1, 19), Brick) << "the walls turned to brick 30 s of play after";
}

// Resuming moves every start on by the time since the pause began; a pause asked for again
// while paused keeps the first start.
TEST(Pause, ResumingShiftsEveryStartTimeBySlotsInPlay) {
    struct Case {
        const char* what;
        std::vector<double> gaps;  // seconds between the pauses asked for, then to the resume
        double paused;             // what the starts move on by
    } cases[] = {
        {"one pause", {7.5}, 7.5},
        {"paused again 5 s in, resumed 5 s later", {5, 5}, 10},
    };
    for (const Case& c : cases) {
        for (int players : {1, 2}) {
            SCOPED_TRACE(std::string(c.what) + ", players " + std::to_string(players));
            Arena a(2, 1 - players);
            a.w.fort_start = 100;
            a.w.freeze_start = 200;
            for (int s = -1; s <= 2; ++s) a.w.shield_start(s) = 300 + s;
            const Time began = a.clock.now();
            for (std::size_t i = 0; i < c.gaps.size(); ++i) {
                a.b.pause();
                EXPECT_EQ(a.w.pause_start, began);
                a.clock.advance(c.gaps[i]);
            }
            a.b.resume();
            EXPECT_EQ(a.w.fort_start, 100 + c.paused);
            EXPECT_EQ(a.w.freeze_start, 200 + c.paused);
            EXPECT_EQ(a.w.shield_start(-1), players == 2 ? 299 + c.paused : 299)
                << "slot -1 out of play";
            for (int s = 0; s <= 2; ++s) EXPECT_EQ(a.w.shield_start(s), 300 + s + c.paused) << s;
        }
    }
}

// An effect bought during a pause lasts its full time of play: its clock starts when play
// resumes, and its countdown shows the full time at once.
TEST(Pause, AnEffectBoughtDuringAPauseStartsWhenPlayResumes) {
    struct Case {
        ShopItem item;
        double length;  // seconds of play
        std::function<bool(const Arena&)> on;
        Caption caption;
    } cases[] = {
        {ShopItem::Fortify, 30, [](const Arena& a) { return a.w.fort_on; }, Caption::Fort},
        {ShopItem::Freeze, 30, [](const Arena& a) { return a.w.freeze_mode == 1; },
         Caption::Freeze},
        {ShopItem::Shield, 20, [](const Arena& a) { return a.w.tanks(0).shielded; },
         Caption::Lives1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.item));
        Arena a;
        Tank& p = a.place(0, 5, 5);
        p.cash = 1000;
        play(a, 1);
        a.b.pause();
        a.clock.advance(7);
        a.b.select_item(0, c.item);
        ASSERT_EQ(a.b.buy(0), Purchase::Bought);
        if (c.caption != Caption::Lives1) {
            EXPECT_EQ(a.screen.caption(c.caption), "30") << "shown in full while paused";
        }
        a.clock.advance(3);
        a.b.resume();
        play(a, 0.05);
        if (c.caption != Caption::Lives1) {
            EXPECT_EQ(a.screen.caption(c.caption), "30") << "no paused second is counted";
        }
        play(a, c.length - 0.25);
        EXPECT_TRUE(c.on(a)) << "a little before its time of play";
        play(a, 0.5);
        EXPECT_FALSE(c.on(a)) << "over after its time of play";
    }
}

// Once the game is over there is no next level: a game lost by lives would be over again at
// the next level's first tick.
TEST(NextLevel, AddsFifteenCashToThePlayersInPlayAndRaisesTheHighestLevel) {
    struct Case {
        const char* what;
        bool game_over;
        int players, level, highest, cash1, cash2;
        int level_after, highest_after, cash1_after, cash2_after;
    } cases[] = {
        {"level 3 of 5, two players", false, 2, 3, 3, 10, 0, 4, 4, 25, 15},
        {"one player: only player 1 is paid", false, 1, 2, 5, 10, 0, 3, 5, 25, 0},
        {"the last level again", false, 2, 5, 5, 1, 2, 5, 5, 16, 17},
        {"after a map file: level 1", false, 1, 0, 2, 0, 0, 1, 2, 15, 0},
        {"after game over: nothing", true, 2, 3, 3, 10, 0, 3, 3, 10, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Arena a(1, 1 - c.players);
        Tank& p = a.place(0, 3, 5);
        p.lives = 2;
        p.power = 2;
        a.w.level = c.level;
        a.b.set_highest_level(c.highest);
        a.w.tanks(0).cash = c.cash1;
        a.w.tanks(-1).cash = c.cash2;
        a.w.game_over = c.game_over;
        const engine::Grid before = a.w.grid;

        const LevelAdvance next = a.b.next_level(5);
        EXPECT_EQ(next.level, c.level_after);
        EXPECT_EQ(next.highest_level, c.highest_after);
        EXPECT_EQ(a.w.level, c.level_after);
        EXPECT_EQ(a.w.highest_level, c.highest_after);
        EXPECT_EQ(a.w.tanks(0).cash, c.cash1_after);
        EXPECT_EQ(a.w.tanks(-1).cash, c.cash2_after);
        std::vector<CashChange> told;
        if (!c.game_over && c.players == 2) told.push_back({-1, c.cash2_after});
        if (!c.game_over) told.push_back({0, c.cash1_after});
        EXPECT_EQ(a.screen.cash_changes, told);
        // The level itself is the screen's to load: the battle is as it was.
        EXPECT_EQ(p.lives, 2);
        EXPECT_EQ(p.power, 2);
        EXPECT_EQ(p.x, 3.0f);
        EXPECT_EQ(a.w.grid, before);
    }
}

}  // namespace
