// The front end with the real game screen: start-up hands it the settings, the menu starts
// a level through the intro, and the players' keys reach the field without a click.
#include <gtest/gtest.h>

#include "front_fixture.h"
#include "game/form1.h"

namespace {

using namespace fronttest;
namespace setting = frontend::setting;

class WithTheGameScreen : public FrontEndTest {
  protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        const std::filesystem::path run(BULWARK_RUNTIME_DIR);
        if (!std::filesystem::exists(run / "data" / "levels.dat"))
            GTEST_SKIP() << "the game data is not built";
        for (const char* d : {"data", "sound", "skins"})
            std::filesystem::copy(run / d, dir_ / d,
                                  std::filesystem::copy_options::overwrite_existing |
                                      std::filesystem::copy_options::recursive);
        std::filesystem::remove(dir_ / "skins" / "a.bmp");
        std::filesystem::remove(dir_ / "skins" / "b.bmp");
        put("skins/skin.ini", std::string("\n"));
        levels = -1;  // the game's own level set
    }
    void start_real() {
        write_files();
        frontend::ScreenMakers m;
        m.game = frontend::make_game_screen;
        m.editor = [this](App& a) {
            auto e = std::make_unique<FakeEditor>(a);
            editor = e.get();
            return e;
        };
        m.dialog = [this](App& a) {
            auto d = std::make_unique<FakeDialog>(a);
            dialog = d.get();
            return d;
        };
        fe = frontend::Main(app, m, log);
    }
    game::Form1& form1() { return static_cast<game::Form1&>(*frontend::Forms().Form1); }
};

TEST_F(WithTheGameScreen, StartUpHandsItTheStoredSettings) {
    settings = {5, 40, 2, 1, 3, 7, 900, 3, 0, 0};
    start_real();
    EXPECT_TRUE(form1().Sound());
    EXPECT_EQ(form1().Timer1->interval(), 40);
    EXPECT_EQ(form1().CLev(), 2);
    EXPECT_EQ(form1().NTnk(), -1);
    EXPECT_EQ(form1().N(), 3);
    EXPECT_EQ(form1().MaxTank(), 7);
    EXPECT_EQ(form1().Difc(), 3);
    EXPECT_FALSE(form1().Timer1->enabled());
    EXPECT_FALSE(form1().visible());
}

TEST_F(WithTheGameScreen, StartGameLeadsThroughTheIntroIntoPlayWithTheKeyboardOnTheField) {
    settings[setting::HighestLevel] = 2;
    settings[setting::IntroMs] = 700;
    start_real();
    click(*menu().Lab[0]);
    EXPECT_TRUE(intro().visible());
    EXPECT_EQ(intro().Label2->caption(), "2");
    EXPECT_FALSE(form1().visible());
    EXPECT_EQ(form1().Lev(), 2);
    EXPECT_EQ(form1().LabLev->caption(), "2");

    app.advance_time(0.71);
    EXPECT_TRUE(form1().visible());
    EXPECT_TRUE(form1().Timer1->enabled());
    EXPECT_FALSE(intro().visible());
    EXPECT_EQ(app.focus(), form1().Pic1);

    // Player 1's Up key, straight away: the tank wants to go up.
    app.advance_time(2.5);
    app.key_down(keys[frontend::key::P1Up]);
    EXPECT_EQ(form1().battle().Tnk(0).WantDir, 2);
    app.key_up(keys[frontend::key::P1Up]);

    // Exit and Yes: back on the menu, which starts the next game as before.
    click(*form1().Lab[3]);
    click(*form1().Lab[4]);
    EXPECT_TRUE(menu().visible());
    EXPECT_FALSE(form1().visible());
}

TEST_F(WithTheGameScreen, OptionsOKLoadsTheNewSkinIntoTheSharedTiles) {
    start_real();
    const platform::Image before = frontend::Tiles[3];
    menu().hide();
    options().show();
    ASSERT_FALSE(options().SkinFiles().empty());
    click(*options().Lab[14]);
    const std::string chosen = frontend::SkinName;
    click(*options().Lab[11]);
    const std::string line = chosen + "\n";
    EXPECT_EQ(bytes_of("skins/skin.ini"), platform::Bytes(line.begin(), line.end()));
    EXPECT_FALSE(frontend::Tiles[3] == before) << "the tiles of " << chosen;
}

}  // namespace
