// Pause, Next, Restart, Exit, Yes and No; game over; keys, item colours, dragging; and the
// screen in play with the game's own data.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <vector>

#include "platform/core/files.h"
#include "platform/core/keycodes.h"
#include "tests/game/game_screen_fixture.h"

namespace gamescreentest {
namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

using Item = game::GameScreen::Item;

constexpr Colour Hover = 0x0000FF00;
constexpr Colour Design = 0x00FF8080;

TEST_F(GameScreenTest, ExitAsksAndNoPlaysOn) {
    play();
    add_menu();
    ticks(3);
    click(item(Item::Exit));
    EXPECT_FALSE(form->tick_timer().enabled());
    EXPECT_TRUE(form->confirm_box().visible());
    EXPECT_EQ(app->beeps(), 1);
    click(item(Item::No));
    EXPECT_FALSE(form->confirm_box().visible());
    EXPECT_TRUE(form->tick_timer().enabled());
    EXPECT_TRUE(form->visible());
    EXPECT_FALSE(menu->visible());

    // "No" restarts the tick even after a pause; the paused time is not given back.
    click(item(Item::Pause));
    click(item(Item::Exit));
    click(item(Item::No));
    EXPECT_TRUE(form->tick_timer().enabled());
}

TEST_F(GameScreenTest, YesLeavesToTheMenuWithTheTickStopped) {
    play();
    add_menu();
    click(item(Item::Exit));
    click(item(Item::Yes));
    EXPECT_FALSE(form->confirm_box().visible());
    EXPECT_FALSE(form->visible());
    EXPECT_TRUE(menu->visible());
    EXPECT_FALSE(form->tick_timer().enabled());
}

TEST_F(GameScreenTest, GameOverFreezesTheFieldAndExitLeavesWithoutAsking) {
    play();
    add_menu();
    const Image before = field_image();
    out_of_lives(b());
    ticks(1);
    EXPECT_TRUE(w().game_over);
    EXPECT_FALSE(form->tick_timer().enabled());

    // "Game Over" is printed from (3, 8) of the field in the large face, light on this
    // skin's dark ground.
    const Image after = field_image();
    int left_of_start = 0, above = 0, text = 0, white = 0;
    for (int y = 0; y < 588; ++y)
        for (int x = 0; x < 700; ++x) {
            if (after.pixel(x, y) == before.pixel(x, y)) continue;
            if (x < 84) ++left_of_start;
            if (y < 224) ++above;
            ++text;
            white += after.pixel(x, y) == platform::colours::White;
        }
    EXPECT_EQ(left_of_start, 0);
    EXPECT_EQ(above, 0);
    EXPECT_GT(text, 2000);
    EXPECT_GT(white, 500);
    EXPECT_EQ(form->field().canvas().font(), platform::ui::arial(72));
    ticks(5);
    EXPECT_TRUE(after == field_image()) << "the field stays frozen";

    // Pause only moves the focus; the tick stays stopped.
    form->carry_out(Item::Pause);
    EXPECT_FALSE(form->tick_timer().enabled());
    EXPECT_TRUE(form->field().has_focus());

    click(item(Item::Exit));
    EXPECT_FALSE(form->confirm_box().visible());
    EXPECT_EQ(app->beeps(), 0);
    EXPECT_TRUE(menu->visible());
    EXPECT_FALSE(form->visible());
}

TEST_F(GameScreenTest, RestartIsANewGameOnTheSameLevelOrMapFile) {
    std::vector<int> intros;
    play(4, 2);
    add_intro(intros);
    out_of_lives(b());
    w().tanks(-1).cash = 70;
    ticks(1);
    ASSERT_TRUE(w().game_over);
    click(item(Item::Restart));
    EXPECT_EQ(intros, std::vector<int>{4});
    EXPECT_FALSE(form->visible());
    EXPECT_FALSE(form->tick_timer().enabled());
    EXPECT_FALSE(w().game_over);
    EXPECT_EQ(w().grid(4, 10), engine::Brick);
    EXPECT_EQ(w().tanks(0).lives, 3);
    EXPECT_EQ(w().tanks(-1).lives, 3);
    EXPECT_EQ(w().tanks(-1).cash, 0);

    // A map file in play (level 0) is read again from the menu's file name.
    auto map = engine::LevelRecord::new_map();
    map.grid(9, 9) = engine::Armoured;
    ASSERT_TRUE(engine::write_map(path("maps/mine.map"), map));
    ctx.custom_map = path("maps/mine.map");
    w().level = 0;
    ASSERT_TRUE(form->load_level(true, 0, ctx.custom_map));
    w().grid(9, 9) = engine::Empty;
    w().tanks(0).cash = 55;
    form->show();
    click(item(Item::Restart));
    EXPECT_EQ(intros, (std::vector<int>{4, 0}));
    EXPECT_EQ(w().grid(9, 9), engine::Armoured);
    EXPECT_EQ(w().tanks(0).cash, 0);
    EXPECT_FALSE(form->level_caption().visible()) << "no \"Level:\" for a map";
    EXPECT_EQ(form->level_value().caption(), "mine") << "the map's name, not level 0";
}

struct NextCase {
    const char* what;
    int players, lev, clev;
    int cash1, cash2;
    int lev_after, clev_after;
    int cash1_after, cash2_after;
};

TEST_F(GameScreenTest, NextAddsFifteenCashSavesTheLevelReachedAndLoadsTheNextLevel) {
    const NextCase cases[] = {
        {"level 3 of 5, two players", 2, 3, 3, 10, 0, 4, 4, 25, 15},
        {"one player: only player 1 is paid", 1, 2, 5, 10, 0, 3, 5, 25, 0},
        {"the last level again", 2, 5, 5, 1, 2, 5, 5, 16, 17},
        {"after a map file: level 1", 1, 0, 2, 0, 0, 1, 2, 15, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> intros;
        play(c.lev == 0 ? 1 : c.lev, c.players);
        add_intro(intros);
        w().level = c.lev;
        form->battle().set_highest_level(c.clev);
        place_player(0, 3, 5);
        w().tanks(0).lives = 2;
        w().tanks(0).power = 2;
        w().tanks(0).cash = c.cash1;
        w().tanks(-1).cash = c.cash2;
        form->enable_next();
        click(item(Item::Next));

        EXPECT_EQ(w().level, c.lev_after);
        EXPECT_EQ(w().highest_level, c.clev_after);
        EXPECT_EQ(intros, std::vector<int>{c.lev_after});
        EXPECT_FALSE(form->visible());
        EXPECT_FALSE(form->tick_timer().enabled());
        EXPECT_FALSE(form->next_enabled());
        EXPECT_EQ(w().grid(c.lev_after, 10), engine::Brick) << "level " << c.lev_after << " is on";
        EXPECT_EQ(w().tanks(0).cash, c.cash1_after);
        EXPECT_EQ(w().tanks(-1).cash, c.cash2_after);
        EXPECT_EQ(form->cash_value(0).caption(), std::to_string(c.cash1_after));
        EXPECT_EQ(w().tanks(0).lives, 2) << "lives are kept";
        EXPECT_EQ(w().tanks(0).power, 2) << "a living player keeps its upgrades";
        EXPECT_EQ(w().tanks(0).x, 10) << "at the new start cell";
        const auto bytes = bytes_of("data/Settings.ini");
        ASSERT_EQ(bytes.size(), 40u);
        EXPECT_EQ(platform::files::get_i16(bytes, 4), c.clev_after);
        EXPECT_EQ(platform::files::get_i16(bytes, 20), ctx.keys[0]) << "keys untouched";
    }
}

TEST_F(GameScreenTest, NextGoesOnWhenTheSettingsCannotBeWrittenAndWithoutAnIntroPlaysAtOnce) {
    play(1);
    std::filesystem::remove(path("data/Settings.ini"));
    std::filesystem::create_directory(path("data/Settings.ini"));
    form->enable_next();
    CaptureStderr();
    click(item(Item::Next));
    const std::string err = GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("Settings.ini"), std::string::npos) << err;
    EXPECT_EQ(w().level, 2);
    EXPECT_EQ(w().grid(2, 10), engine::Brick);
    // No intro screen: the level is shown and runs straight away.
    EXPECT_TRUE(form->visible());
    EXPECT_TRUE(form->tick_timer().enabled());
    EXPECT_TRUE(form->field().has_focus());
}

TEST_F(GameScreenTest, TheQuotaEnablesNextAndTheLevelRunsOn) {
    play();
    form->battle().set_quota(1);
    w().spawned = 1;
    w().tanks(1).alive = false;
    w().tanks(1).explosion_stage = 6;
    w().tanks(1).x = 5;
    w().tanks(1).y = 5;
    ticks(4);
    EXPECT_FALSE(form->next_enabled());
    ticks(1);
    EXPECT_EQ(w().destroyed, 1);
    EXPECT_TRUE(form->next_enabled());
    EXPECT_TRUE(item(Item::Next).enabled());
    EXPECT_TRUE(form->tick_timer().enabled());
    ticks(1);
    EXPECT_EQ(form->destroyed_value().caption(), "1/1") << "destroyed of the quota";
}

// Next, on once the quota is met, goes off when the game is over: lost by lives, the next
// level would be over at its first tick, yet Next paid the cash and saved the level reached.
TEST_F(GameScreenTest, AfterGameOverNextIsOffThoughTheQuotaWasMet) {
    struct Case {
        const char* what;
        std::function<void(engine::Battle&)> end;
    } cases[] = {
        {"lost by lives", out_of_lives},
        {"the base shot",
         [](engine::Battle& b) {
             world_of(b).tanks(0).shot_speed = 0.6f;
             engine::Shot& shot = world_of(b).tanks(0).shots(1);
             shot.active = true;
             shot.dir = engine::DirDown;
             shot.x = 12.4f;
             shot.y = 19.6f;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        play(2);
        place_player(0, 3, 5);
        w().tanks(0).cash = 10;
        form->enable_next();
        ASSERT_TRUE(item(Item::Next).enabled());
        const auto settings = bytes_of("data/Settings.ini");
        c.end(b());
        ticks(2);
        ASSERT_TRUE(w().game_over);
        EXPECT_FALSE(item(Item::Next).enabled());
        click(item(Item::Next));
        EXPECT_EQ(w().level, 2);
        EXPECT_EQ(w().tanks(0).cash, 10) << "no cash for a lost level";
        EXPECT_EQ(bytes_of("data/Settings.ini"), settings) << "no level reached is saved";
        EXPECT_TRUE(form->visible());
        form.reset();
        app.reset();
    }
}

TEST_F(GameScreenTest, KeysReachTheBattleAndPPausesWhenItIsNotBound) {
    play();
    app->key_down(platform::vk::Left);
    EXPECT_EQ(w().tanks(0).wanted_dir, engine::DirLeft);
    app->key_down(platform::vk::Up);
    app->key_up(platform::vk::Left);
    EXPECT_EQ(w().tanks(0).wanted_dir, engine::DirUp);
    app->key_up(platform::vk::Up);
    EXPECT_EQ(w().tanks(0).wanted_dir, 0);
    app->key_down(platform::vk::letter('W'));
    EXPECT_EQ(w().tanks(-1).wanted_dir, engine::DirUp);

    app->press_key(platform::vk::P);
    EXPECT_FALSE(form->tick_timer().enabled());
    app->press_key(platform::vk::P);
    EXPECT_TRUE(form->tick_timer().enabled());

    ctx.keys[context::key::P1Fire] = platform::vk::P;
    app->key_down(platform::vk::P);
    EXPECT_TRUE(w().tanks(0).fire);
    EXPECT_TRUE(form->tick_timer().enabled()) << "a bound P fires instead of pausing";
    app->key_up(platform::vk::P);
    EXPECT_FALSE(w().tanks(0).fire);
}

TEST_F(GameScreenTest, ADoubleClickOnPausePausesOnce) {
    play();
    int x = 0, y = 0;
    platform::ui::App::centre_of(item(Item::Pause), x, y);
    app->double_click(x, y);
    EXPECT_FALSE(form->tick_timer().enabled());
}

TEST_F(GameScreenTest, ItemsTurnGreenUnderThePointerAndTheBackgroundTurnsThemBack) {
    play();
    int x = 0, y = 0;
    platform::ui::App::centre_of(item(Item::Exit), x, y);
    app->mouse_move(x, y);
    EXPECT_EQ(item(Item::Exit).fore_colour(), Hover);
    app->mouse_move(798, 330);  // the panel's background picture
    EXPECT_EQ(item(Item::Exit).fore_colour(), Design);

    app->mouse_move(x, y);
    app->mouse_down(x, y, platform::ui::LeftButton);
    EXPECT_EQ(item(Item::Exit).fore_colour(), platform::rgb(150, 0, 0));
    app->mouse_up(x, y, platform::ui::LeftButton);
    EXPECT_EQ(item(Item::Exit).fore_colour(), Design);
    EXPECT_TRUE(form->confirm_box().visible()) << "the release clicked Exit";

    // Inside the box, its own ground resets "Yes" and "No".
    platform::ui::App::centre_of(item(Item::Yes), x, y);
    app->mouse_move(x, y);
    EXPECT_EQ(item(Item::Yes).fore_colour(), Hover);
    app->mouse_move(272 + 140, 272 + 70);
    EXPECT_EQ(item(Item::Yes).fore_colour(), Design);
}

TEST_F(GameScreenTest, DraggingTheBackgroundMovesEveryScreenAndActivationFollows) {
    play();
    app->mouse_down(798, 330, platform::ui::LeftButton);
    app->mouse_move(798, 350);
    app->mouse_up(798, 350, platform::ui::LeftButton);
    EXPECT_EQ(ctx.screen_position.top, 300);
    EXPECT_EQ(form->top(), 300);
    app->mouse_move(790, 340);  // no button held: no drag
    EXPECT_EQ(ctx.screen_position.top, 300);

    form->hide();
    ctx.screen_position.left = 450;
    form->show();
    EXPECT_EQ(form->left(), 450);
}

// Pixels of the rectangle that stand out from their row of the plate: a rivet's lit head or
// dark ring. The plate's seams run along whole rows, so they do not count.
int rivet_pixels(const Image& back, const platform::ui::PixelRect& r) {
    auto light = [&back](int x, int y) {
        const Colour c = back.pixel(std::clamp(x, 0, back.width() - 1), y);
        return 0.3 * platform::red_of(c) + 0.59 * platform::green_of(c) +
               0.11 * platform::blue_of(c);
    };
    int n = 0;
    for (int y = std::max(r.y, 0); y < std::min(r.y + r.h, back.height()); ++y) {
        std::vector<double> row;
        for (int x = r.x - 20; x < r.x + r.w + 20; ++x) row.push_back(light(x, y));
        std::nth_element(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(row.size() / 2),
                         row.end());
        const double median = row[row.size() / 2];
        for (int x = r.x; x < std::min(r.x + r.w, back.width()); ++x)
            n += light(x, y) < 0.75 * median || light(x, y) > 1.3 * median;
    }
    return n;
}

// The game's own background, read only: the rivets of its armour plate stay clear of every
// caption, value and frame of the panel.
TEST(GameScreenInPlay, TheRivetsStayClearOfThePanelsCaptionsAndFrames) {
    ShippedGame shipped;
    game::GameScreen& form = shipped.form;
    form.battle().set_quota(20);
    ASSERT_TRUE(form.load_level(true, 1, ""));
    const Image& back = form.background()->picture();
    ASSERT_EQ(back.width(), 800);
    // The check sees a rivet: the plate's corners on the field's side have them.
    EXPECT_GT(rivet_pixels(back, {606, 6, 13, 13}), 20);
    int checked = 0;
    for (const auto& c : form.controls()) {
        const bool panel_item = dynamic_cast<const platform::ui::Label*>(c.get()) != nullptr ||
                                dynamic_cast<const platform::ui::Shape*>(c.get()) != nullptr;
        if (!panel_item || !c->shown() || c->parent() != nullptr) continue;
        const auto r = c->form_rect();
        if (r.x < 702) continue;  // over the field
        ++checked;
        EXPECT_EQ(rivet_pixels(back, {r.x - 1, r.y - 1, r.w + 2, r.h + 2}), 0) << c->name();
    }
    EXPECT_GT(checked, 30);
}

// The game's own data, read only: a level in play with both players, to look at.
TEST(GameScreenInPlay, TheShippedLevelOneInPlay) {
    ShippedGame shipped;
    game::GameScreen& form = shipped.form;
    platform::ui::App& app = shipped.app;
    form.battle().set_difficulty(2);
    form.battle().set_quota(20);
    ASSERT_TRUE(form.load_level(true, 1, ""));
    form.show();
    form.tick_timer().set_enabled(true);
    app.key_down(platform::vk::Up);
    for (int i = 0; i < 120; ++i) app.advance_time(0.050001);
    app.key_down(platform::vk::Space);
    for (int i = 0; i < 60; ++i) app.advance_time(0.050001);
    const Image frame = app.compose();
    EXPECT_TRUE(
        platform::save_png(frame, std::string(GAME_TESTS_OUT_DIR) + "/game_screen_in_play.png"));
    // Both players have entered and enemies are on the way.
    EXPECT_TRUE(world_of(form.battle()).tanks(0).alive);
    EXPECT_TRUE(world_of(form.battle()).tanks(-1).alive);
    EXPECT_GT(world_of(form.battle()).spawned, 0);
    EXPECT_EQ(form.lives_value(0).caption(), "2");

    // The question over the field, and the end of the game.
    app.click(form.item(Item::Exit));
    EXPECT_TRUE(form.confirm_box().visible());
    EXPECT_TRUE(platform::save_png(app.compose(),
                                   std::string(GAME_TESTS_OUT_DIR) + "/game_screen_asking.png"));
    app.click(form.item(Item::No));
    world_of(form.battle()).grid(world_of(form.battle()).base_x, world_of(form.battle()).base_y) =
        engine::BaseRuin;
    world_of(form.battle()).game_over = true;
    app.advance_time(0.050001);
    EXPECT_TRUE(platform::save_png(app.compose(),
                                   std::string(GAME_TESTS_OUT_DIR) + "/game_screen_game_over.png"));
}

}  // namespace
}  // namespace gamescreentest
