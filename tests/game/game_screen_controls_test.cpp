// Pause, Next, Restart, Exit, Yes and No; game over; keys, item colours, dragging; and the
// screen in play with the game's own data.
#include <filesystem>
#include <vector>

#include "platform/core/files.h"
#include "platform/core/keycodes.h"
#include "tests/game/game_screen_fixture.h"

namespace gamescreentest {
namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

constexpr Colour Hover = 0x0000FF00;
constexpr Colour Design = 0x00FF8080;

// Ends the game by lives: player 1 is out and its explosion is over.
void OutOfLives(engine::Battle& b) {
    b.Tnk(0).Lives = 0;
    b.Tnk(0).Alive = false;
    b.Tnk(0).ExplStage = 0;
    b.Tnk(-1).Lives = 0;
}

TEST_F(GameScreenTest, ExitAsksAndNoPlaysOn) {
    Play();
    AddMenu();
    Ticks(3);
    Click(*form->Lab[3]);
    EXPECT_FALSE(form->Timer1->enabled());
    EXPECT_TRUE(form->Pic3->visible());
    EXPECT_EQ(app->beeps(), 1);
    Click(*form->Lab[5]);
    EXPECT_FALSE(form->Pic3->visible());
    EXPECT_TRUE(form->Timer1->enabled());
    EXPECT_TRUE(form->visible());
    EXPECT_FALSE(menu->visible());

    // "No" restarts the tick even after a pause; the paused time is not given back.
    Click(*form->Lab[0]);
    Click(*form->Lab[3]);
    Click(*form->Lab[5]);
    EXPECT_TRUE(form->Timer1->enabled());
}

TEST_F(GameScreenTest, YesLeavesToTheMenuWithTheTickStopped) {
    Play();
    AddMenu();
    Click(*form->Lab[3]);
    Click(*form->Lab[4]);
    EXPECT_FALSE(form->Pic3->visible());
    EXPECT_FALSE(form->visible());
    EXPECT_TRUE(menu->visible());
    EXPECT_FALSE(form->Timer1->enabled());
}

TEST_F(GameScreenTest, GameOverFreezesTheFieldAndExitLeavesWithoutAsking) {
    Play();
    AddMenu();
    const Image before = Field();
    OutOfLives(b());
    Ticks(1);
    EXPECT_TRUE(b().GameOver);
    EXPECT_FALSE(form->Timer1->enabled());

    // "Game Over" is printed from (3, 8) of the field in the large face, light on this
    // skin's dark ground.
    const Image after = Field();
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
    EXPECT_EQ(form->Pic1->canvas().font(), platform::ui::arial(72));
    Ticks(5);
    EXPECT_TRUE(after == Field()) << "the field stays frozen";

    // Pause only moves the focus; the tick stays stopped.
    form->Lab_Click(0);
    EXPECT_FALSE(form->Timer1->enabled());
    EXPECT_TRUE(form->Pic1->has_focus());

    Click(*form->Lab[3]);
    EXPECT_FALSE(form->Pic3->visible());
    EXPECT_EQ(app->beeps(), 0);
    EXPECT_TRUE(menu->visible());
    EXPECT_FALSE(form->visible());
}

TEST_F(GameScreenTest, RestartIsANewGameOnTheSameLevelOrMapFile) {
    std::vector<int> intros;
    Play(4, 2);
    AddIntro(intros);
    OutOfLives(b());
    b().Tnk(-1).Cash = 70;
    Ticks(1);
    ASSERT_TRUE(b().GameOver);
    Click(*form->Lab[2]);
    EXPECT_EQ(intros, std::vector<int>{4});
    EXPECT_FALSE(form->visible());
    EXPECT_FALSE(form->Timer1->enabled());
    EXPECT_FALSE(b().GameOver);
    EXPECT_EQ(b().Grid(4, 10), engine::Brick);
    EXPECT_EQ(b().Tnk(0).Lives, 3);
    EXPECT_EQ(b().Tnk(-1).Lives, 3);
    EXPECT_EQ(b().Tnk(-1).Cash, 0);

    // A map file in play (level 0) is read again from the menu's file name.
    auto map = engine::LevelRecord::new_map();
    map.grid(9, 9) = engine::Armoured;
    ASSERT_TRUE(engine::write_map(path("maps/mine.map"), map));
    ctx.custom_map = path("maps/mine.map");
    form->battle().Lev = 0;
    ASSERT_TRUE(form->load_level(true, 0, ctx.custom_map));
    b().Grid(9, 9) = engine::Empty;
    b().Tnk(0).Cash = 55;
    form->show();
    Click(*form->Lab[2]);
    EXPECT_EQ(intros, (std::vector<int>{4, 0}));
    EXPECT_EQ(b().Grid(9, 9), engine::Armoured);
    EXPECT_EQ(b().Tnk(0).Cash, 0);
    EXPECT_EQ(form->LabLev->caption(), "0");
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
        Play(c.lev == 0 ? 1 : c.lev, c.players);
        AddIntro(intros);
        form->battle().Lev = c.lev;
        form->battle().CLev = c.clev;
        PlacePlayer(0, 3, 5);
        b().Tnk(0).Lives = 2;
        b().Tnk(0).Power = 2;
        b().Tnk(0).Cash = c.cash1;
        b().Tnk(-1).Cash = c.cash2;
        form->EnableNext();
        Click(*form->Lab[1]);

        EXPECT_EQ(form->battle().Lev, c.lev_after);
        EXPECT_EQ(form->battle().CLev, c.clev_after);
        EXPECT_EQ(intros, std::vector<int>{c.lev_after});
        EXPECT_FALSE(form->visible());
        EXPECT_FALSE(form->Timer1->enabled());
        EXPECT_FALSE(form->NextEnabled());
        EXPECT_EQ(b().Grid(c.lev_after, 10), engine::Brick) << "level " << c.lev_after << " is on";
        EXPECT_EQ(b().Tnk(0).Cash, c.cash1_after);
        EXPECT_EQ(b().Tnk(-1).Cash, c.cash2_after);
        EXPECT_EQ(form->LabC[0]->caption(), std::to_string(c.cash1_after));
        EXPECT_EQ(b().Tnk(0).Lives, 2) << "lives are kept";
        EXPECT_EQ(b().Tnk(0).Power, 2) << "a living player keeps its upgrades";
        EXPECT_EQ(b().Tnk(0).X, 10) << "at the new start cell";
        const auto bytes = bytes_of("data/Settings.ini");
        ASSERT_EQ(bytes.size(), 40u);
        EXPECT_EQ(platform::files::get_i16(bytes, 4), c.clev_after);
        EXPECT_EQ(platform::files::get_i16(bytes, 20), ctx.keys[0]) << "keys untouched";
    }
}

TEST_F(GameScreenTest, NextGoesOnWhenTheSettingsCannotBeWrittenAndWithoutAnIntroPlaysAtOnce) {
    Play(1);
    std::filesystem::remove(path("data/Settings.ini"));
    std::filesystem::create_directory(path("data/Settings.ini"));
    form->EnableNext();
    CaptureStderr();
    Click(*form->Lab[1]);
    const std::string err = GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("Settings.ini"), std::string::npos) << err;
    EXPECT_EQ(form->battle().Lev, 2);
    EXPECT_EQ(b().Grid(2, 10), engine::Brick);
    // No intro screen: the level is shown and runs straight away.
    EXPECT_TRUE(form->visible());
    EXPECT_TRUE(form->Timer1->enabled());
    EXPECT_TRUE(form->Pic1->has_focus());
}

TEST_F(GameScreenTest, TheQuotaEnablesNextAndTheLevelRunsOn) {
    Play();
    form->battle().MaxTank = 1;
    b().Spawned = 1;
    b().Tnk(1).Alive = false;
    b().Tnk(1).ExplStage = 6;
    b().Tnk(1).X = 5;
    b().Tnk(1).Y = 5;
    Ticks(4);
    EXPECT_FALSE(form->NextEnabled());
    Ticks(1);
    EXPECT_EQ(b().Destroyed, 1);
    EXPECT_TRUE(form->NextEnabled());
    EXPECT_TRUE(form->Lab[1]->enabled());
    EXPECT_TRUE(form->Timer1->enabled());
    Ticks(1);
    EXPECT_EQ(form->LabNTanks->caption(), "1");
}

TEST_F(GameScreenTest, KeysReachTheBattleAndPPausesWhenItIsNotBound) {
    Play();
    app->key_down(platform::vk::Left);
    EXPECT_EQ(b().Tnk(0).WantDir, engine::DirLeft);
    app->key_down(platform::vk::Up);
    app->key_up(platform::vk::Left);
    EXPECT_EQ(b().Tnk(0).WantDir, engine::DirUp);
    app->key_up(platform::vk::Up);
    EXPECT_EQ(b().Tnk(0).WantDir, 0);
    app->key_down(platform::vk::letter('W'));
    EXPECT_EQ(b().Tnk(-1).WantDir, engine::DirUp);

    app->press_key(platform::vk::P);
    EXPECT_FALSE(form->Timer1->enabled());
    app->press_key(platform::vk::P);
    EXPECT_TRUE(form->Timer1->enabled());

    ctx.keys[context::key::P1Fire] = platform::vk::P;
    app->key_down(platform::vk::P);
    EXPECT_TRUE(b().Tnk(0).Fire);
    EXPECT_TRUE(form->Timer1->enabled()) << "a bound P fires instead of pausing";
    app->key_up(platform::vk::P);
    EXPECT_FALSE(b().Tnk(0).Fire);
}

TEST_F(GameScreenTest, ADoubleClickOnPausePausesOnce) {
    Play();
    int x = 0, y = 0;
    platform::ui::App::centre_of(*form->Lab[0], x, y);
    app->double_click(x, y);
    EXPECT_FALSE(form->Timer1->enabled());
}

TEST_F(GameScreenTest, ItemsTurnGreenUnderThePointerAndTheBackgroundTurnsThemBack) {
    Play();
    int x = 0, y = 0;
    platform::ui::App::centre_of(*form->Lab[3], x, y);
    app->mouse_move(x, y);
    EXPECT_EQ(form->Lab[3]->fore_colour(), Hover);
    app->mouse_move(798, 330);  // the panel's background picture
    EXPECT_EQ(form->Lab[3]->fore_colour(), Design);

    app->mouse_move(x, y);
    app->mouse_down(x, y, platform::ui::LeftButton);
    EXPECT_EQ(form->Lab[3]->fore_colour(), platform::rgb(150, 0, 0));
    app->mouse_up(x, y, platform::ui::LeftButton);
    EXPECT_EQ(form->Lab[3]->fore_colour(), Design);
    EXPECT_TRUE(form->Pic3->visible()) << "the release clicked Exit";

    // Inside the box, its own ground resets "Yes" and "No".
    platform::ui::App::centre_of(*form->Lab[4], x, y);
    app->mouse_move(x, y);
    EXPECT_EQ(form->Lab[4]->fore_colour(), Hover);
    app->mouse_move(272 + 140, 272 + 70);
    EXPECT_EQ(form->Lab[4]->fore_colour(), Design);
}

TEST_F(GameScreenTest, DraggingTheBackgroundMovesEveryScreenAndActivationFollows) {
    Play();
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

// The game's own data, read only: a level in play with both players, to look at.
TEST(GameScreenInPlay, TheShippedLevelOneInPlay) {
    context::GameContext ctx = context::make_context(BULWARK_RUNTIME_DIR);
    ctx.keys = context::default_settings().keys;
    ctx.level_count = 5;
    context::Screens screens;
    platform::FakeClock clock;
    MixedRandom rnd;
    platform::ui::App app(clock, platform::sdl::headless_backend());
    game::GameScreen form(app, ctx, screens, rnd);
    form.load();
    form.battle().SetNTnk(-1);
    form.battle().Difc = 2;
    form.battle().MaxTank = 20;
    ASSERT_TRUE(form.load_level(true, 1, ""));
    form.show();
    form.Timer1->set_enabled(true);
    app.key_down(platform::vk::Up);
    for (int i = 0; i < 120; ++i) app.advance_time(0.050001);
    app.key_down(platform::vk::Space);
    for (int i = 0; i < 60; ++i) app.advance_time(0.050001);
    const Image frame = app.compose();
    EXPECT_TRUE(
        platform::save_png(frame, std::string(GAME_TESTS_OUT_DIR) + "/game_screen_in_play.png"));
    // Both players have entered and enemies are on the way.
    EXPECT_TRUE(form.battle().Tnk(0).Alive);
    EXPECT_TRUE(form.battle().Tnk(-1).Alive);
    EXPECT_GT(form.battle().Spawned, 0);
    EXPECT_EQ(form.LabL1->caption(), "2");

    // The question over the field, and the end of the game.
    app.click(*form.Lab[3]);
    EXPECT_TRUE(form.Pic3->visible());
    EXPECT_TRUE(platform::save_png(app.compose(),
                                   std::string(GAME_TESTS_OUT_DIR) + "/game_screen_asking.png"));
    app.click(*form.Lab[5]);
    form.battle().Grid(form.battle().BaseX, form.battle().BaseY) = engine::BaseRuin;
    form.battle().GameOver = true;
    app.advance_time(0.050001);
    EXPECT_TRUE(platform::save_png(app.compose(),
                                   std::string(GAME_TESTS_OUT_DIR) + "/game_screen_game_over.png"));
}

}  // namespace
}  // namespace gamescreentest
