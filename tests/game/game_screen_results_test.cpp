// The results over the field after Game Over and on a won level, the keys while they show,
// the place of everything the field says, the time played, cash rising from the tank and the
// shop row of a player who can pay for nothing.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "context/high_scores.h"
#include "context/screen_routines.h"
#include "platform/core/keycodes.h"
#include "tests/game/game_screen_fixture.h"

namespace gamescreentest {
namespace {

using engine::Outcome;
using engine::Tally;
using Item = game::GameScreen::Item;
namespace vk = platform::vk;

// Player 1's shot just above the base, flying down into it: the next tick ruins it.
void shoot_the_base(engine::World& w) {
    engine::Tank& p = w.tanks(0);
    p.shot_speed = 0.3f;
    engine::Shot& s = p.shots(1);
    s.active = true;
    s.dir = engine::DirDown;
    s.x = static_cast<float>(w.base_x) + 0.5f;
    s.y = static_cast<float>(w.base_y) - 0.2f;
}

// A won level in one tick: the one enemy of the quota shows its last explosion frame.
void win_in_one_tick(engine::Battle& b) {
    b.set_quota(1);
    world_of(b).spawned = 1;
    world_of(b).tanks(1).explosion_stage = 2;
    world_of(b).tanks(1).x = world_of(b).tanks(1).y = 5;
}

// The results' labels stand inside their frame.
void expect_inside_the_frame(game::GameScreen& form) {
    const auto f = form.results_frame().form_rect();
    for (const platform::ui::Label* l :
         {&form.results_reason(), &form.results_rows(), &form.results_heading(0),
          &form.results_heading(1), &form.results_figures(0), &form.results_figures(1),
          &form.results_time(), &form.results_keys()}) {
        const auto r = l->form_rect();
        EXPECT_TRUE(r.x > f.x && r.y > f.y && r.x + r.w < f.x + f.w && r.y + r.h < f.y + f.h)
            << l->name();
    }
}

TEST_F(GameScreenTest, AfterGameOverTheResultsSayWhyAndWhatEachPlayerDidInTheGame) {
    struct Case {
        const char* what;
        int players;
        bool base;  // the base is shot; else the players run out of lives
        const char* reason;
    } cases[] = {
        {"the base, two players", 2, true, "The base was destroyed on level 2"},
        {"lives, one player", 1, false, "No lives left on level 2"},
        {"lives, two players", 2, false, "Both players are out of lives on level 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        play(2, c.players);
        place_player(0, 3, 15);
        ticks(3);
        EXPECT_FALSE(w().game_over);
        w().game_tally(0) = {.destroyed = 12, .cash_earned = 40, .cash_spent = 30};
        w().game_tally(-1) = {.destroyed = 8, .cash_earned = 25, .cash_spent = 0};
        w().level_tally(0) = {.destroyed = 1, .cash_earned = 2, .cash_spent = 3};
        w().game_time = 151;
        if (c.base)
            shoot_the_base(w());
        else
            out_of_lives(b());
        ticks(1);
        ASSERT_TRUE(w().game_over);
        ASSERT_TRUE(form->results_shown());
        EXPECT_EQ(form->results_reason().caption(), c.reason);
        EXPECT_EQ(form->results_rows().caption(),
                  "This game\nEnemies destroyed\nCash earned\nCash spent");
        EXPECT_EQ(form->results_figures(0).caption(), "12\n40\n30");
        EXPECT_EQ(form->results_figures(1).caption(), "8\n25\n0");
        EXPECT_EQ(form->results_heading(1).shown(), c.players == 2);
        EXPECT_EQ(form->results_figures(1).shown(), c.players == 2);
        EXPECT_EQ(form->results_time().caption(), "Time played 2:31");
        // No replay in this fixture: nothing to save.
        EXPECT_EQ(form->results_keys().caption(), "Enter: Restart      Esc: menu");
        expect_inside_the_frame(*form);
        expect_apart(texts_over_the_field(*form));
        ticks(3);
        EXPECT_EQ(form->results_time().caption(), "Time played 2:31") << "the field is frozen";
    }
}

TEST_F(GameScreenTest, AWonLevelsResultsShowTheLevelsFiguresAndThePlayersKeepTheirKeys) {
    std::vector<int> intros;
    play(3, 1);
    add_intro(intros);
    place_player(0, 5, 15);
    w().level_tally(0) = {.destroyed = 4, .cash_earned = 20, .cash_spent = 10};
    w().game_tally(0) = {.destroyed = 9, .cash_earned = 45, .cash_spent = 10};
    w().level_time = 64;
    win_in_one_tick(b());
    ticks(1);
    ASSERT_TRUE(form->next_enabled());
    ASSERT_TRUE(form->results_shown());
    EXPECT_EQ(form->results_reason().caption(), "The enemy destroyed on level 3");
    EXPECT_EQ(form->results_rows().caption(),
              "This level\nEnemies destroyed\nCash earned\nCash spent");
    EXPECT_EQ(form->results_figures(0).caption(), "4\n20\n10");
    EXPECT_EQ(form->results_time().caption(), "Time played 1:04");
    EXPECT_EQ(form->results_keys().caption(), "Enter: Next      Esc: menu");
    EXPECT_EQ(form->message_title().caption(), "Level complete") << "the message stays";
    expect_inside_the_frame(*form);
    expect_apart(texts_over_the_field(*form));

    // The battle goes on under them: the player drives with its own keys.
    EXPECT_TRUE(form->tick_timer().enabled());
    app->key_down(vk::Right);
    ticks(10);
    app->key_up(vk::Right);
    EXPECT_GT(w().tanks(0).x, 5.0f);
    EXPECT_TRUE(form->results_shown());

    // Enter bound to the tank fires; the results then say to click Next.
    ctx.keys[context::key::P1Fire] = vk::Return;
    form->cash_changed(0);  // the results are shown afresh
    EXPECT_EQ(form->results_keys().caption(), "Click Next      Esc: menu");
    app->key_down(vk::Return);
    EXPECT_TRUE(w().tanks(0).fire);
    EXPECT_TRUE(intros.empty());
    app->key_up(vk::Return);

    // Free, it is Next.
    ctx.keys[context::key::P1Fire] = vk::Space;
    app->press_key(vk::Return);
    EXPECT_EQ(intros, std::vector<int>{4});
    EXPECT_EQ(w().level, 4);
    EXPECT_FALSE(form->results_shown()) << "the next level starts without them";
}

// Nothing moves under the results after Game Over: they stand on plain ground. On a won level
// the battle shows under them, dimmed: each channel of a brick's pixel moves towards the
// field's colour, and only part of the way.
TEST_F(GameScreenTest, TheResultsHideTheFrozenFieldAndDimTheBattleUnderThem) {
    for (bool over : {false, true}) {
        SCOPED_TRACE(over);
        play(1);
        // A brick under the results' left edge, clear of their letters.
        w().grid(5, 13) = engine::Brick;
        b().draw_field();
        if (over) {
            out_of_lives(b());
        } else {
            win_in_one_tick(b());
        }
        ticks(1);
        ASSERT_TRUE(form->results_shown());
        const auto frame = form->results_frame().form_rect();
        EXPECT_EQ(form->results_backing().shown(), !over);
        if (!over) {
            EXPECT_EQ(form->results_backing().form_rect(), frame);
        }
        const int x = frame.x + 4, y = 6 + 13 * 28 + 14;
        ASSERT_TRUE(y > frame.y && y < frame.y + frame.h) << frame.y << " " << frame.h;
        const Colour under = form->field().canvas().visible().pixel(x - 1, y - 6);
        ASSERT_NE(under, FieldColour) << "the brick";
        const Colour shown = app->compose().pixel(x, y);
        if (over) {
            EXPECT_EQ(shown, FieldColour);
            continue;
        }
        const auto red = platform::red_of, green = platform::green_of, blue = platform::blue_of;
        for (const auto channel : {red, green, blue}) {
            const int from = channel(under), to = channel(FieldColour), got = channel(shown);
            if (std::abs(from - to) < 8) continue;  // too close to tell
            EXPECT_LT(std::abs(got - to), std::abs(from - to)) << "dimmed";
            EXPECT_GT(std::abs(got - from), 0);
            EXPECT_NE(got, to) << "the brick still shows";
        }
    }
}

// The game's own skins: a won level's results read over every kind of ground at 4.5 to 1 or
// better, against the darkest or lightest pixel of each, while a wall still stands apart
// from open ground under them. A tank driving under them draws frames that match a whole
// redraw.
TEST(GameScreenInPlay, AWonLevelsResultsReadOverEveryGroundInEverySkin) {
    const std::string runtime = BULWARK_RUNTIME_DIR;
    for (const std::string skin : {"data/main.bmp", "skins/desert.bmp", "skins/winter.bmp"}) {
        SCOPED_TRACE(skin);
        ShippedGame shipped;
        game::GameScreen& form = shipped.form;
        platform::ui::App& app = shipped.app;
        app.set_frame_check(true);
        engine::Battle& b = form.battle();
        ASSERT_TRUE(form.load_skin(runtime + "/" + skin));
        ASSERT_TRUE(form.load_level(true, 1, ""));
        form.show();
        form.tick_timer().set_enabled(true);
        win_in_one_tick(b);
        const auto tick = [&] {
            app.advance_time(form.tick_timer().interval() / 1000.0 + 1e-6);
            app.compose();
        };
        tick();
        ASSERT_TRUE(form.results_shown());
        const auto frame = form.results_frame().form_rect();

        // One kind of ground a cell, in the columns under the frame's left and right edges,
        // beside the letters; the rows wholly inside the frame.
        const engine::Cell grounds[] = {engine::Empty, engine::Brick, engine::Armoured,
                                        engine::Cover, engine::Deep,  engine::Brick3};
        const platform::ui::PixelRect letters = form.results_reason().form_rect();
        struct Strip {
            int left, right;  // pixels of the form
        };
        const Strip strips[] = {{frame.x + 2, letters.x},
                                {letters.x + letters.w, frame.x + frame.w - 2}};
        const int first_row = (frame.y - 6) / 28 + 1;
        const int rows = static_cast<int>(std::size(grounds)) / 2;
        ASSERT_LE(6 + (first_row + rows) * 28, frame.y + frame.h);
        const auto cell_of = [&](std::size_t g) {
            const Strip& strip = strips[g / static_cast<std::size_t>(rows)];
            return std::pair{(strip.left - 1) / 28, first_row + static_cast<int>(g) % rows};
        };
        for (std::size_t g = 0; g < std::size(grounds); ++g) {
            const auto [x, y] = cell_of(g);
            ASSERT_EQ(x, (strips[g / static_cast<std::size_t>(rows)].right - 2) / 28) << "one cell";
            world_of(b).grid(x, y) = grounds[g];
        }
        b.draw_field();
        const Image shown = app.compose();
        const Colour text = form.results_reason().fore_colour();
        // Open ground shows as one colour; each wall shows as more than that.
        const Colour open = shown.pixel(strips[0].left, 6 + first_row * 28);
        for (std::size_t g = 0; g < std::size(grounds); ++g) {
            SCOPED_TRACE(static_cast<int>(grounds[g]));
            const Strip& strip = strips[g / static_cast<std::size_t>(rows)];
            const int top = 6 + cell_of(g).second * 28;
            double worst = 21;
            int farthest = 0;  // from open ground, the channels' differences summed
            for (int y = top; y < top + 28; ++y)
                for (int x = strip.left; x < strip.right; ++x) {
                    const Colour c = shown.pixel(x, y);
                    worst = std::min(worst, context::contrast_ratio(text, c));
                    farthest = std::max(
                        farthest, std::abs(platform::red_of(c) - platform::red_of(open)) +
                                      std::abs(platform::green_of(c) - platform::green_of(open)) +
                                      std::abs(platform::blue_of(c) - platform::blue_of(open)));
                }
            EXPECT_GE(worst, 4.5);
            if (grounds[g] == engine::Empty)
                EXPECT_EQ(farthest, 0) << "plain";
            else
                EXPECT_GE(farthest, 24) << "the ground shows under the results";
        }

        // A tank drives along under the frame; each frame is checked against a whole redraw.
        engine::Tank& t = world_of(b).tanks(0);
        t.alive = true;
        t.spawn_delay = 0;
        t.x = t.old_x = 8;
        t.y = t.old_y = static_cast<float>(first_row + 1);  // under the letters
        app.key_down(platform::vk::Right);
        for (int i = 0; i < 30; ++i) tick();
        app.key_up(platform::vk::Right);
        EXPECT_GT(t.x, 9) << "the tank drove";
        EXPECT_TRUE(form.results_shown());
        EXPECT_EQ(app.frame_check_mismatches(), 0);
    }
}

// The field's message, the results, the question and "Game Over" stand one under another in
// every state of the game.
TEST_F(GameScreenTest, TheFieldsMessagesNeverStandOverEachOther) {
    struct Case {
        const char* what;
        bool won, over;
        std::vector<int> keys;  // pressed once the level is won or over
    };
    const Case cases[] = {
        {"paused", false, false, {vk::P}},
        {"paused and asking", false, false, {vk::P, vk::Escape}},
        {"won", true, false, {}},
        {"won and paused", true, false, {vk::P}},
        {"won, paused and asking", true, false, {vk::P, vk::Escape}},
        {"won and asking", true, false, {vk::Escape}},
        {"over", false, true, {}},
        {"over after a won level", true, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        play(2, 2);
        add_menu();
        b().set_quota(1);
        w().spawned = 1;
        if (c.won) {
            win_in_one_tick(b());
            ticks(1);
            ASSERT_TRUE(form->next_enabled());
        }
        if (c.over) {
            out_of_lives(b());
            ticks(1);
            ASSERT_TRUE(w().game_over);
        }
        for (int key : c.keys) app->press_key(key);
        const auto shown = texts_over_the_field(*form);
        expect_apart(shown);
        // The question takes the results' place.
        EXPECT_EQ(form->results_shown(), (c.won || c.over) && !form->confirm_box().visible());
        EXPECT_GE(shown.size(), 1u);
        if (form->confirm_box().visible()) click(item(Item::No));
    }
}

TEST_F(GameScreenTest, AfterGameOverEnterRestartsTheLevelAndAPadsSouthToo) {
    for (bool pad : {false, true}) {
        SCOPED_TRACE(pad);
        std::vector<int> intros;
        play(4, 1);
        add_intro(intros);
        if (pad) app->pad_connected(0, "Pad", true);
        out_of_lives(b());
        ticks(1);
        ASSERT_TRUE(w().game_over);
        if (pad)
            app->press_pad(0, platform::ui::PadButton::South);
        else
            app->press_key(vk::Return);
        EXPECT_EQ(intros, std::vector<int>{4});
        EXPECT_FALSE(w().game_over);
        EXPECT_EQ(w().tanks(0).lives, 3) << "a new game";
        EXPECT_FALSE(form->results_shown());
    }
}

// "Time:" reads the time played on the level, m:ss: the pauses do not count, and each level
// starts at 0:00.
TEST_F(GameScreenTest, TheTimeLabelShowsTheTimePlayedOnTheLevel) {
    play(1);
    b().set_quota(1);
    w().spawned = 1;
    EXPECT_EQ(form->time_caption().caption(), "Time:");
    EXPECT_EQ(form->time_value().caption(), "0:00");
    ticks(20 * 65);
    EXPECT_EQ(form->time_value().caption(), "1:05");
    app->press_key(vk::P);
    app->advance_time(30);
    app->press_key(vk::P);
    ticks(20 * 3);
    EXPECT_EQ(form->time_value().caption(), "1:08") << "the pause is not played";
    form->enable_next();
    click(item(Item::Next));
    EXPECT_EQ(form->time_value().caption(), "0:00");
    ticks(20);
    EXPECT_EQ(form->time_value().caption(), "0:01");
}

// Pixels of the field's visible picture in the player's colour, in the rows above `bottom`
// and the columns round cell x.
int player_pixels_above(const Image& field, int slot, int x, int bottom) {
    int n = 0;
    for (int py = 0; py < bottom; ++py)
        for (int px = std::max(0, 28 * x - 28); px < std::min(700, 28 * x + 56); ++px)
            n += field.pixel(px, py) == engine::player_colour(slot);
    return n;
}

// Cash taken rises from the tank as "+$N" for a second, on the field's one-frame layer: the
// field itself is never drawn over, and every frame matches a whole redraw.
TEST_F(GameScreenTest, CashTakenRisesFromTheTankForASecond) {
    play(1, 2);
    app->set_frame_check(true);
    // Each tick's frame is composed from what changed, and checked against a whole redraw.
    const auto ticks = [this](int n) {
        for (int i = 0; i < n; ++i) {
            GameScreenTest::ticks(1);
            app->compose();
        }
    };
    b().set_quota(1);
    w().spawned = 1;
    place_player(-1, 6, 12);
    w().bonus_on = true;
    w().bonus_x = 6;
    w().bonus_y = 12;
    ticks(1);
    ASSERT_EQ(w().tanks(-1).cash, 10);
    const platform::DrawSurface& canvas = form->field().canvas();
    const int first = player_pixels_above(canvas.visible(), -1, 6, 12 * 28);
    EXPECT_GT(first, 30) << "the figures, above the tank";
    EXPECT_EQ(player_pixels_above(canvas.persistent(), -1, 6, 12 * 28), 0) << "one frame only";
    // It rises: its highest row goes up.
    const auto top_row = [&canvas] {
        const Image shown = canvas.visible();  // made afresh on each call: taken once
        for (int py = 0; py < 12 * 28; ++py)
            for (int px = 5 * 28; px < 8 * 28; ++px)
                if (shown.pixel(px, py) == engine::Player2Colour) return py;
        return -1;
    };
    const int start = top_row();
    ticks(10);
    EXPECT_LT(top_row(), start);
    EXPECT_GT(top_row(), 0);
    // A pause stops it where it is.
    app->press_key(vk::P);
    app->advance_time(5);
    app->press_key(vk::P);
    ticks(1);
    EXPECT_GT(top_row(), 0) << "still there";
    ticks(10);
    EXPECT_EQ(player_pixels_above(canvas.visible(), -1, 6, 12 * 28), 0) << "gone after a second";

    // A purchase takes cash: nothing rises.
    enginetest::set_upgrade(b(), engine::ShopItem::Shield, {"Shield", 5});
    b().select_item(-1, engine::ShopItem::Shield);
    form->buy_selected_item(1);
    ASSERT_EQ(w().tanks(-1).cash, 5);
    ticks(1);
    EXPECT_EQ(player_pixels_above(canvas.visible(), -1, 6, 12 * 28), 0);
    EXPECT_EQ(app->frame_check_mismatches(), 0);
}

// Next's money rises on the next level, from the start cell.
TEST_F(GameScreenTest, TheMoneyOfAWonLevelRisesOnTheNextFromTheStart) {
    play(1, 1);
    form->enable_next();
    click(item(Item::Next));
    ASSERT_EQ(w().tanks(0).cash, 15);
    ticks(1);
    const int x = w().start_x(0), y = w().start_y(0);
    EXPECT_GT(player_pixels_above(form->field().canvas().visible(), 0, x, y * 28), 30);
}

// A player who can pay for no item reads on the shop row how to get cash, the price after the
// name; once the cash pays for the cheapest item, the row shows the price under the name.
TEST_F(GameScreenTest, TheShopRowSaysHowToGetCashWhenNothingCanBeBought) {
    play(1, 2);
    int cheapest = 1 << 30;
    for (const auto& u : b().upgrades()) cheapest = std::min(cheapest, u.cost);
    struct Case {
        const char* what;
        int cash;
        bool over;
        const char* row;
    } cases[] = {
        {"no cash", 0, false, "Armour +1 $30\nCollect $ to buy"},
        {"short of the cheapest", cheapest - 1, false, "Armour +1 $30\nCollect $ to buy"},
        {"the cheapest", cheapest, false, "Armour +1\nCost:30"},
        {"no cash after Game Over", 0, true, "Armour +1\nCost:30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w().game_over = c.over;
        for (int slot : {0, -1}) {
            w().tanks(slot).cash = c.cash;
            form->cash_changed(slot);
        }
        EXPECT_EQ(form->shop_item(0).caption(), c.row);
        EXPECT_EQ(form->shop_item(1).caption(), c.row);
        EXPECT_FALSE(form->buy(0).enabled()) << "Armour costs more than any of these";
    }
    // In a one-player game player 2's row stays as it is.
    play(1, 1);
    EXPECT_EQ(form->shop_item(0).caption(), "Armour +1 $30\nCollect $ to buy");
    EXPECT_EQ(form->shop_item(1).caption(), "Armour +1\nCost:30");
}

// A game's score is the enemies the players destroyed on each level it ended, left with Next
// or lost, handed to the high scores after Game Over with the difficulty and whether it was a
// practice; a Restart starts a score of its own, and a game left before its end has none.
TEST_F(GameScreenTest, AfterGameOverTheGamesScoreGoesToTheHighScores) {
    ScoresStandIn scores;
    screens.high_scores = &scores;
    using Levels = std::vector<std::pair<int, int>>;
    play(2, 2);
    add_menu();
    b().set_difficulty(3);
    w().level_tally(0).destroyed = 7;
    w().level_tally(-1).destroyed = 5;
    form->enable_next();
    click(item(Item::Next));
    ASSERT_EQ(w().level, 3);
    w().level_tally(0).destroyed = 2;
    EXPECT_TRUE(scores.games.empty()) << "the game goes on";
    out_of_lives(b());
    ticks(1);
    ASSERT_TRUE(w().game_over);
    ASSERT_EQ(scores.games.size(), 1u);
    EXPECT_EQ(scores.games[0].levels, (Levels{{2, 12}, {3, 2}}));
    EXPECT_EQ(scores.games[0].difficulty, 3);
    EXPECT_FALSE(scores.games[0].practice);
    EXPECT_TRUE(form->field().has_focus()) << "the keys come back to the results";

    // Restart: a new game, a score of its own; a practice says so.
    ctx.practice = true;
    click(item(Item::Restart));
    w().level_tally(-1).destroyed = 4;
    out_of_lives(b());
    ticks(1);
    ASSERT_EQ(scores.games.size(), 2u);
    EXPECT_EQ(scores.games[1].levels, (Levels{{3, 4}}));
    EXPECT_TRUE(scores.games[1].practice);
    EXPECT_FALSE(scores.games[1].counts());

    // A game left by Exit has ended before Game Over: nothing.
    ctx.practice = false;
    click(item(Item::Restart));
    ticks(2);
    click(item(Item::Exit));
    click(item(Item::Yes));
    EXPECT_EQ(scores.games.size(), 2u);
}

// The name box opens once the keys held as the game ended are let go: a fire key held down
// typed its repeats into the name. A key never let go (one stuck) holds it 3 s at most, and
// the results' keys wait for it meanwhile.
TEST_F(GameScreenTest, TheHighScoreWaitsForTheKeysHeldAsTheGameEnds) {
    struct Case {
        const char* what;
        bool let_go;
        double seconds;  // after Game Over, with the key held
        bool offered;
    } cases[] = {
        {"held 1 s", false, 1.0, false},
        {"held 1 s, then let go", true, 1.0, true},
        {"held past 3 s", false, 3.1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        form.reset();
        ScoresStandIn scores;
        screens.high_scores = &scores;
        play(2, 2);
        app->key_down(vk::Space);
        app->key_down(vk::letter('D'));
        app->key_up(vk::letter('D'));
        out_of_lives(b());
        ticks(1);
        ASSERT_TRUE(w().game_over);
        EXPECT_TRUE(scores.games.empty()) << "fire is still held";
        app->press_key(vk::Return);  // the results' Restart waits for the name box
        EXPECT_TRUE(w().game_over);
        app->advance_time(c.seconds);
        if (c.let_go) app->key_up(vk::Space);
        EXPECT_EQ(scores.games.size(), c.offered ? 1u : 0u);
        screens.high_scores = nullptr;
    }
}

}  // namespace
}  // namespace gamescreentest
