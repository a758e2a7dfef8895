// The front end with the real game screen: start-up hands it the settings, the menu starts
// a level through the intro, and the players' keys reach the field without a click.
#include <gtest/gtest.h>

#include "front_fixture.h"
#include "game/game_screen.h"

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
