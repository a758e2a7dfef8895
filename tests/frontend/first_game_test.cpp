// A newcomer's way in: the first Start Game offers Easy, and level 1's intro says how to play
// with the keys as they are bound, long enough to be read the first time.
#include <gtest/gtest.h>

#include <string>

#include "front_fixture.h"
#include "frontend/first_game_box.h"
#include "platform/core/keycodes.h"

namespace {

using namespace fronttest;
using frontend::FirstGameBox;
using frontend::MenuItem;
namespace setting = context::setting;
namespace vk = platform::vk;

class FirstGameTest : public FrontEndTest {
  protected:
    FirstGameBox* offer() {
        auto* opener = fe->screens.find_dialog<FirstGameBox>();
        return opener != nullptr ? opener->dialog() : nullptr;
    }
};

// Enter takes Easy, lit as the box opens; Esc keeps the difficulty. Either way the game then
// starts on level 1 and the settings hold the difficulty it is played on.
TEST_F(FirstGameTest, TheFirstStartGameOfANewcomerOffersEasy) {
    struct Case {
        const char* what;
        int key;
        int difficulty;
    };
    for (const Case c : {Case{"Enter", vk::Return, 1}, Case{"Esc", vk::Escape, 2},
                         Case{"Right, Enter", vk::Right, 2}}) {
        SCOPED_TRACE(c.what);
        settings[setting::HighestLevel] = 1;
        settings[setting::Difficulty] = 2;
        start();
        app.press_key(vk::Return);  // Start Game, lit from the start
        ASSERT_NE(offer(), nullptr);
        EXPECT_TRUE(offer()->is_modal());
        EXPECT_EQ(offer()->lit(), FirstGameBox::Answer::Easy);
        EXPECT_EQ(offer()->answer(FirstGameBox::Answer::Keep).caption(), "Keep Medium");
        EXPECT_TRUE(game->levels.empty()) << "nothing starts under the question";
        app.press_key(c.key);
        if (c.key == vk::Right) {
            EXPECT_EQ(offer()->lit(), FirstGameBox::Answer::Keep);
            app.press_key(vk::Return);
        }
        app.do_events();
        EXPECT_EQ(offer(), nullptr);
        EXPECT_EQ(game->levels, (std::vector<LevelCall>{{true, 1, ""}}));
        EXPECT_EQ(game->battle().difficulty(), c.difficulty);
        EXPECT_EQ(stored(14), c.difficulty);
        EXPECT_TRUE(intro().visible());

        // Asked once a run.
        game->form().hide();
        intro().hide();
        menu().show();
        app.press_key(vk::Return);
        EXPECT_EQ(offer(), nullptr);
        EXPECT_EQ(game->levels.size(), 2u);
        fe.reset();
    }
}

TEST_F(FirstGameTest, OnlyANewcomerStartingLevelOneIsAsked) {
    struct Case {
        const char* what;
        int highest;
        int difficulty;
        bool custom;
    };
    for (const Case c : {Case{"level 2 reached", 2, 2, false}, Case{"already on Easy", 1, 1, false},
                         Case{"a map of one's own", 1, 3, true}}) {
        SCOPED_TRACE(c.what);
        settings[setting::HighestLevel] = static_cast<std::int16_t>(c.highest);
        settings[setting::Difficulty] = static_cast<std::int16_t>(c.difficulty);
        start();
        if (c.custom) {
            while (menu().level_value().caption() != "Custom") click(menu().item(MenuItem::Level));
            click(menu().item(MenuItem::Load));
            dialog->close_with(ctx.paths.maps_dir() + "/mine.map");
        }
        click(menu().item(MenuItem::StartGame));
        EXPECT_EQ(offer(), nullptr);
        EXPECT_EQ(game->levels.size(), 1u);
        fe.reset();
    }
}

// Level 1 says how to play with the keys as bound, player 2's in a two-player game, and the
// quota; other levels say nothing, and a practice says it is one.
TEST_F(FirstGameTest, LevelOnesIntroSaysHowToPlayWithTheKeysAsBound) {
    keys[context::key::P1Up] = 'W';
    keys[context::key::P2Up] = 38;
    settings[setting::EnemiesPerLevel] = 12;
    start();
    menu().hide();
    intro().show_level(1);
    std::string note = intro().note().caption();
    std::replace(note.begin(), note.end(), '\n', ' ');
    EXPECT_NE(note.find("move with Left, Right, W and Down, shoot with Space"), std::string::npos)
        << note;
    EXPECT_EQ(note.find("player 2"), std::string::npos) << note;
    EXPECT_NE(note.find("base"), std::string::npos) << note;
    EXPECT_NE(note.find("Destroy 12 enemy tanks"), std::string::npos) << note;
    for (const std::string& line : intro().note().lines())
        EXPECT_LE(app.fonts().text_width(line, intro().note().font()), intro().note().form_rect().w)
            << line;
    EXPECT_LE(static_cast<int>(intro().note().lines().size()) *
                  app.fonts().line_height(intro().note().font()),
              intro().note().form_rect().h);
    app.press_key(vk::Return);

    ctx.settings[setting::TwoPlayers] = 1;
    intro().show_level(1);
    note = intro().note().caption();
    std::replace(note.begin(), note.end(), '\n', ' ');
    EXPECT_NE(note.find("player 2: move with A, D, Up and S, shoot with Shift"), std::string::npos)
        << note;
    app.press_key(vk::Return);

    intro().show_level(2);
    EXPECT_EQ(intro().note().caption(), "");
    app.press_key(vk::Return);
    ctx.practice = true;
    intro().show_level(7);
    EXPECT_NE(intro().note().caption().find("Practice"), std::string::npos);
}

// The first how-to-play of a run stands for six seconds however short the intro is set;
// after that level 1's intro takes its own time again.
TEST_F(FirstGameTest, HowToPlayStandsLongEnoughToReadTheFirstTime) {
    settings[setting::IntroMs] = 800;
    start();
    menu().hide();
    intro().show_level(1);
    app.advance_time(5.9);
    EXPECT_FALSE(game->tick_timer().enabled());
    app.advance_time(0.2);
    EXPECT_TRUE(game->tick_timer().enabled());
    game->tick_timer().set_enabled(false);
    intro().show_level(1);
    app.advance_time(0.81);
    EXPECT_TRUE(game->tick_timer().enabled());
    game->tick_timer().set_enabled(false);
    intro().show_level(2);
    app.advance_time(0.81);
    EXPECT_TRUE(game->tick_timer().enabled());
}

}  // namespace
