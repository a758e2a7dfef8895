// The whole game with every frame checked: each frame composed from only what changed must
// be, pixel for pixel, the frame a whole redraw gives. A scripted run through the menus, the
// options, the editor and its dialog, the About box and a level in play.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "front_fixture.h"
#include "game/game_screen.h"
#include "maps/map_editor.h"
#include "maps/map_file_dialog.h"
#include "platform/core/keycodes.h"

namespace {

using namespace fronttest;
namespace vk = platform::vk;
using frontend::MenuItem;
using frontend::OptionsItem;

class WholeFramesTest : public GameDataTest {
  protected:
    void SetUp() override {
        GameDataTest::SetUp();
        if (IsSkipped()) return;
        settings[context::setting::HighestLevel] = 3;
    }

    // Start-up with the game's own screens, every frame checked from the first.
    void start_the_game() {
        write_files();
        app.set_frame_check(true);
        fe = std::make_unique<frontend::FrontEnd>(app, ctx);
        frontend::add_game_screens(*fe);
        frontend::start_up(*fe, log);
        frame();
    }
    // Composes what changed; the App compares it with a whole redraw.
    void frame() { app.compose(); }
    void press(int key, int shift = 0) {
        app.press_key(key, shift);
        frame();
    }
    void tap(const platform::ui::Control& c) {
        click(c);
        frame();
    }
    void wander_over(const platform::ui::Control& c) {
        hover(c);
        frame();
        app.mouse_move(5, 590);
        frame();
    }
    void wait(double seconds) {
        for (double t = 0; t < seconds; t += 0.05) {
            app.advance_time(0.05);
            frame();
        }
    }

    game::GameScreen& game_screen() { return static_cast<game::GameScreen&>(*fe->game); }
    maps::MapEditor& map_editor() { return static_cast<maps::MapEditor&>(*fe->editor); }
    maps::MapFileDialog& map_dialog() { return static_cast<maps::MapFileDialog&>(*fe->map_dialog); }
};

TEST_F(WholeFramesTest, EveryPartialFrameOfAScriptedRunIsTheWholeFrame) {
    start_the_game();

    // The menu, by pointer and by keys, with the key list over it.
    for (MenuItem i : {MenuItem::StartGame, MenuItem::Players, MenuItem::Options})
        wander_over(menu().item(i));
    press(vk::Down);
    press(vk::Down);
    tap(menu().item(MenuItem::Players));
    tap(menu().item(MenuItem::Players));
    tap(menu().item(MenuItem::PreviousLevel));
    press(vk::F1);
    press(vk::Space);

    // Options: a key bound, the sound turned off and on, Cancel.
    tap(menu().item(MenuItem::Options));
    wander_over(options().item(OptionsItem::Sound));
    tap(options().item(OptionsItem::Player1Left));
    press(vk::letter('J'));
    tap(options().item(OptionsItem::Sound));
    tap(options().item(OptionsItem::Sound));
    press(vk::Down);
    tap(options().item(OptionsItem::Cancel));

    // The editor: tools, painting, a drag, the save dialog and back.
    tap(menu().item(MenuItem::MapEditor));
    tap(map_editor().palette_box(maps::Tool::Brick));
    int x = 0, y = 0;
    App::centre_of(map_editor().map(), x, y);
    app.click(x, y);
    frame();
    app.mouse_down(x + 28, y, platform::ui::LeftButton);
    for (int d = 0; d < 5; ++d) {
        app.mouse_move(x + 28 + 28 * d, y + 14, platform::ui::LeftButton);
        frame();
    }
    app.mouse_up(x + 170, y + 14, platform::ui::LeftButton);
    frame();
    tap(map_editor().button(maps::EditorButton::Save));
    app.type_text("frames");
    frame();
    press(vk::Home);
    press(vk::letter('A'), platform::ui::CtrlMask);
    tap(map_dialog().item(maps::DialogItem::Ok));
    tap(map_editor().button(maps::EditorButton::Load));
    press(vk::Down);
    tap(map_dialog().item(maps::DialogItem::Cancel));
    tap(map_editor().button(maps::EditorButton::Exit));

    // The About box, dragged a little, and OK.
    tap(menu().item(MenuItem::About));
    const auto box = app.form_screen_rect(*menu().about_box());
    app.mouse_down(box.x + 10, box.y + 100, platform::ui::LeftButton);
    app.mouse_move(box.x + 40, box.y + 120, platform::ui::LeftButton);
    frame();
    app.mouse_up(box.x + 40, box.y + 120, platform::ui::LeftButton);
    frame();
    tap(menu().about_box()->ok());

    // A level in play: the intro, driving and shooting, the shop keys, a pause, the question.
    tap(menu().item(MenuItem::StartGame));
    wait(2);
    ASSERT_TRUE(game_screen().visible());
    app.key_down(vk::Left);
    app.key_down(vk::Space);
    wait(3);
    app.key_up(vk::Left);
    app.key_down(vk::Up);
    wait(3);
    app.key_up(vk::Up);
    app.key_up(vk::Space);
    press(vk::Period);
    press(vk::Period);
    press(vk::Slash);
    tap(game_screen().next_item(0));
    tap(game_screen().buy(0));
    press(vk::P);
    wait(0.5);
    press(vk::P);
    wait(2);
    press(vk::F1);
    press(vk::Return);
    press(vk::Escape);
    press(vk::Tab);
    press(vk::letter('N'));
    wait(2);
    tap(game_screen().item(game::GameScreen::Item::Exit));
    tap(game_screen().item(game::GameScreen::Item::Yes));
    EXPECT_TRUE(menu().visible());

    EXPECT_GT(app.frames_checked(), 200u);
    EXPECT_EQ(app.frame_check_mismatches(), 0u);
}

// The newcomer's and the high scores' dialogs: the offer of Easy, how to play on level 1's
// intro, a practice, the name asked after a game and the tables, by keys, pad and pointer.
TEST_F(WholeFramesTest, EveryPartialFrameOfTheNewcomersAndHighScoresDialogsIsTheWholeFrame) {
    settings[context::setting::HighestLevel] = 1;
    settings[context::setting::Difficulty] = 2;
    start_the_game();

    press(vk::Return);  // Start Game: the offer of Easy
    press(vk::Right);
    press(vk::Left);
    press(vk::Return);
    wait(1);
    press(vk::Escape);  // back to the menu from level 1's intro
    ASSERT_TRUE(menu().visible());

    press_until(MenuItem::Practice, vk::Down);
    frame();
    press(vk::Right);
    press(vk::Return);
    wait(0.5);
    press(vk::Escape);
    ASSERT_TRUE(menu().visible());

    context::GameScore g;
    g.difficulty = 1;
    g.level_ended(1, 12);
    fe->high_scores->after_game(g, {});
    frame();
    app.type_text("Frames");
    frame();
    app.press_pad(0, platform::ui::PadButton::Right);
    frame();
    app.press_pad(0, platform::ui::PadButton::Up);
    frame();
    press(vk::Return);
    ASSERT_NE(fe->high_scores->box(), nullptr);
    wander_over(fe->high_scores->box()->ok());
    press(vk::Right);
    tap(fe->high_scores->box()->previous_difficulty());
    press(vk::Escape);
    EXPECT_EQ(fe->high_scores->box(), nullptr);

    EXPECT_GT(app.frames_checked(), 30u);
    EXPECT_EQ(app.frame_check_mismatches(), 0u);
}

}  // namespace
