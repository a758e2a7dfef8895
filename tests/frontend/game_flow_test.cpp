// The front end with the real game screen: start-up hands it the settings, the menu starts
// a level through the intro, and the players' keys reach the field without a click.
#include <gtest/gtest.h>

#include "front_fixture.h"
#include "game/game_screen.h"
#include "platform/core/keycodes.h"

namespace {

using namespace fronttest;
namespace setting = context::setting;

class WithTheGameScreenTest : public GameDataTest {
  protected:
    void start_real() {
        write_files();
        fe = std::make_unique<frontend::FrontEnd>(app, ctx);
        auto g = std::make_unique<game::GameScreen>(app, ctx, fe->screens);
        auto e = std::make_unique<FakeEditor>(app);
        auto d = std::make_unique<FakeDialog>(app);
        real_game = g.get();
        editor = e.get();
        dialog = d.get();
        fe->game = std::move(g);
        fe->editor = std::move(e);
        fe->map_dialog = std::move(d);
        frontend::start_up(*fe, log);
    }
    game::GameScreen& game_screen() { return *real_game; }
    game::GameScreen* real_game = nullptr;
};

TEST_F(WithTheGameScreenTest, StartUpHandsItTheStoredSettings) {
    settings = {5, 40, 2, 1, 3, 7, 900, 3, 0, 0};
    start_real();
    EXPECT_TRUE(game_screen().battle().sound_on());
    EXPECT_EQ(game_screen().tick_timer().interval(), 40);
    EXPECT_EQ(world_of(game_screen().battle()).highest_level, 2);
    EXPECT_EQ(game_screen().battle().lowest_player_slot(), -1);
    EXPECT_EQ(game_screen().battle().enemy_slots(), 3);
    EXPECT_EQ(game_screen().battle().quota(), 7);
    EXPECT_EQ(game_screen().battle().difficulty(), 3);
    EXPECT_FALSE(game_screen().tick_timer().enabled());
    EXPECT_FALSE(game_screen().visible());
}

TEST_F(WithTheGameScreenTest, StartGameLeadsThroughTheIntroIntoPlayWithTheKeyboardOnTheField) {
    settings[setting::HighestLevel] = 2;
    settings[setting::IntroMs] = 700;
    start_real();
    click(menu().item(frontend::MenuItem::StartGame));
    EXPECT_TRUE(intro().visible());
    EXPECT_EQ(intro().level_number().caption(), "2");
    EXPECT_FALSE(game_screen().visible());
    EXPECT_EQ(world_of(game_screen().battle()).level, 2);
    EXPECT_EQ(game_screen().level_value().caption(), "2");

    app.advance_time(0.71);
    EXPECT_TRUE(game_screen().visible());
    EXPECT_TRUE(game_screen().tick_timer().enabled());
    EXPECT_FALSE(intro().visible());
    EXPECT_EQ(app.focus(), &game_screen().field());

    // Player 1's Up key, straight away: the tank wants to go up.
    app.advance_time(2.5);
    app.key_down(keys[context::key::P1Up]);
    EXPECT_EQ(world_of(game_screen().battle()).tanks(0).wanted_dir, 2);
    app.key_up(keys[context::key::P1Up]);

    // Exit and Yes: back on the menu, which starts the next game as before.
    click(game_screen().item(game::GameScreen::Item::Exit));
    click(game_screen().item(game::GameScreen::Item::Yes));
    EXPECT_TRUE(menu().visible());
    EXPECT_FALSE(game_screen().visible());
}

// A practice's Next goes on to the next level but leaves the highest level reached in the
// settings file as it was, and the menu offers no more levels after it; a game started next
// raises it again from where the player had reached.
TEST_F(WithTheGameScreenTest, APracticeLeavesTheHighestLevelReachedAsItWas) {
    settings[setting::HighestLevel] = 2;
    settings[setting::IntroMs] = 100;
    start_real();
    press_until(frontend::MenuItem::Practice, platform::vk::Down);
    app.press_key(platform::vk::Right);  // 3 -> 4
    ASSERT_EQ(menu().practice_value().caption(), "4");
    app.press_key(platform::vk::Return);
    ASSERT_TRUE(ctx.practice);
    // As the menu wrote it when the practice started.
    const platform::Bytes before = bytes_of("data/Settings.ini");
    ASSERT_EQ(stored(4), 2);
    app.advance_time(0.2);
    ASSERT_TRUE(game_screen().visible());
    EXPECT_EQ(world_of(game_screen().battle()).level, 4);
    for (int level : {5, 6}) {
        game_screen().enable_next();
        click(game_screen().item(game::GameScreen::Item::Next));
        EXPECT_EQ(intro().level_number().caption(), std::to_string(level));
        app.advance_time(0.2);
        EXPECT_EQ(world_of(game_screen().battle()).level, level);
    }
    EXPECT_EQ(bytes_of("data/Settings.ini"), before);
    EXPECT_EQ(ctx.settings[setting::HighestLevel], 2);

    click(game_screen().item(game::GameScreen::Item::Exit));
    click(game_screen().item(game::GameScreen::Item::Yes));
    ASSERT_TRUE(menu().visible());
    std::vector<std::string> ring;
    for (int k = 0; k < 3; ++k) {
        click(menu().item(frontend::MenuItem::Level));
        ring.push_back(menu().level_value().caption());
    }
    EXPECT_EQ(ring, (std::vector<std::string>{"Custom", "1", "2"}));
    click(menu().item(frontend::MenuItem::QuitGame));
    EXPECT_EQ(stored(4), 2) << "Quit writes the level reached, not the practice's";
}

TEST_F(WithTheGameScreenTest, AGameAfterAPracticeRaisesTheLevelReachedFromItsOwn) {
    settings[setting::HighestLevel] = 2;
    settings[setting::IntroMs] = 100;
    start_real();
    press_until(frontend::MenuItem::Practice, platform::vk::Down);
    for (int k = 0; k < 5; ++k) app.press_key(platform::vk::Right);  // 3 -> 8
    app.press_key(platform::vk::Return);
    app.advance_time(0.2);
    game_screen().enable_next();
    click(game_screen().item(game::GameScreen::Item::Next));  // practice on level 9
    app.advance_time(0.2);
    click(game_screen().item(game::GameScreen::Item::Exit));
    click(game_screen().item(game::GameScreen::Item::Yes));
    ASSERT_TRUE(menu().visible());
    ASSERT_EQ(menu().level_value().caption(), "2");
    click(menu().item(frontend::MenuItem::StartGame));
    EXPECT_FALSE(ctx.practice);
    app.advance_time(0.2);
    game_screen().enable_next();
    click(game_screen().item(game::GameScreen::Item::Next));
    EXPECT_EQ(stored(4), 3);
    EXPECT_EQ(ctx.settings[setting::HighestLevel], 3);
}

TEST_F(WithTheGameScreenTest, OptionsOKLoadsTheNewSkinIntoTheSharedTiles) {
    start_real();
    const platform::Image before = ctx.tiles[3];
    menu().hide();
    options().show();
    ASSERT_FALSE(options().skin_names().empty());
    click(options().item(frontend::OptionsItem::Skin));
    const std::string chosen = ctx.skin_name;
    click(options().item(frontend::OptionsItem::Ok));
    const std::string line = chosen + "\n";
    EXPECT_EQ(bytes_of("skins/skin.ini"), platform::Bytes(line.begin(), line.end()));
    EXPECT_FALSE(ctx.tiles[3] == before) << "the tiles of " << chosen;
}

}  // namespace
