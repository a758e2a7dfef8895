// What the game screen plays: each event of a game as the sound it is heard by, the engines'
// hum, the music of play, M to mute, and the options' Sound switch.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "context/game_sounds.h"
#include "context/sound_settings.h"
#include "game_screen_fixture.h"
#include "platform/core/keycodes.h"
#include "platform/core/sound.h"

namespace {

using context::GameSound;
using gamescreentest::GameScreenTest;
namespace vk = platform::vk;

class GameScreenSoundTest : public GameScreenTest {
  protected:
    platform::NullSoundPlayer& sound() {
        return dynamic_cast<platform::NullSoundPlayer&>(app->sound());
    }
    std::string file(GameSound s) const { return context::sound_path(ctx.paths, s); }
    int heard(GameSound s) {
        const auto& e = sound().effects();
        return static_cast<int>(std::count(e.begin(), e.end(), file(s)));
    }
    // Player 1 facing right at (5, 10) with brick or armour at (8, 10) before it.
    void facing_a_wall(int code) {
        place_player(0, 5, 10);
        w().tanks(0).dir = engine::DirRight;
        w().tanks(0).shot_speed = 0.3f;
        w().tanks(0).power = 1;
        w().grid(8, 10) = static_cast<std::int16_t>(code);
    }
};

// Each event of play is heard once by its sound; the enemies' shots and what they hit are not.
TEST_F(GameScreenSoundTest, EachEventIsHeardBySound) {
    const struct {
        const char* what;
        std::function<void()> act;
        GameSound sound;
        int times;
    } cases[] = {
        {"player 1 fires",
         [this] {
             place_player(0, 5, 10);
             app->press_key(vk::Space);
             ticks(1);
         },
         GameSound::Shot, 1},
        {"an enemy fires",
         [this] {
             b().set_enemy_slots(1);
             gamescreentest::world_of(b()).spawned = 1;
             enginetest::place_tank(b(), 1, 12, 4, engine::DirDown, engine::EasyStats).fire = true;
             rnd.script.assign(8, 0.0f);
             ticks(1);
         },
         GameSound::Shot, 0},
        {"a shot crumbles brick",
         [this] {
             facing_a_wall(engine::Brick);
             app->press_key(vk::Space);
             ticks(12);
         },
         GameSound::HitBrick, 1},
        {"a shot rings on armour",
         [this] {
             facing_a_wall(engine::Armoured);
             app->press_key(vk::Space);
             ticks(12);
         },
         GameSound::HitArmour, 1},
        {"pause and play on",
         [this] {
             app->press_key(vk::P);
             app->press_key(vk::P);
         },
         GameSound::Pause, 2},
        {"a purchase",
         [this] {
             w().tanks(0).cash = 100;
             app->press_key(vk::Slash);
         },
         GameSound::Purchase, 1},
        {"a purchase refused",
         [this] {
             w().tanks(0).cash = 0;
             app->press_key(vk::Slash);
         },
         GameSound::Purchase, 0},
        {"the level won",
         [this] {
             b().set_quota(3);
             w().spawned = w().destroyed = 3;
             ticks(3);
         },
         GameSound::LevelWon, 1},
        {"the game over",
         [this] {
             gamescreentest::out_of_lives(b());
             ticks(3);
         },
         GameSound::GameOver, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        form.reset();
        app.reset();
        play();
        b().set_quota(99);  // not met unless the case says
        w().spawned = 99;
        sound().clear_effects();
        c.act();
        EXPECT_EQ(heard(c.sound), c.times);
    }
}

// A level starts the music of play; the game over lets it go for its last phrase.
TEST_F(GameScreenSoundTest, TheMusicOfPlayRunsUntilTheGameIsOver) {
    play();
    EXPECT_EQ(sound().music(), file(GameSound::PlayMusic));
    EXPECT_EQ(sound().music_rounds(), 0) << "it loops without end";
    gamescreentest::out_of_lives(b());
    ticks(2);
    EXPECT_EQ(sound().music(), "");
    click(item(game::GameScreen::Item::Restart));
    EXPECT_EQ(sound().music(), file(GameSound::PlayMusic));
}

// A player's engine hums while the tank drives and a little after; it falls silent for a
// pause, for the question before leaving and when the screen is left.
TEST_F(GameScreenSoundTest, AnEngineHumsWhileItsTankDrives) {
    start();
    add_menu();
    play(1, 2);
    place_player(0, 10, 10);
    place_player(-1, 14, 14);
    const std::string hum = file(GameSound::EngineHum);
    app->key_down(vk::Left);
    ticks(3);
    EXPECT_EQ(sound().loop(0), hum);
    EXPECT_EQ(sound().loop(1), "") << "player 2 stands";
    app->key_up(vk::Left);
    ticks(20);
    EXPECT_EQ(sound().loop(0), "");

    app->key_down(vk::letter('A'));  // player 2's left
    ticks(2);
    EXPECT_EQ(sound().loop(1), hum);
    app->press_key(vk::P);
    EXPECT_EQ(sound().loop(1), "") << "paused";
    app->press_key(vk::P);
    ticks(2);
    EXPECT_EQ(sound().loop(1), hum);
    app->press_key(vk::Escape);  // the question: the tick stands
    EXPECT_EQ(sound().loop(1), "");
    app->press_key(vk::letter('N'));
    EXPECT_EQ(sound().loop(1), hum) << "back to play, still driving";
    app->press_key(vk::Escape);
    app->press_key(vk::letter('Y'));
    EXPECT_EQ(sound().loop(1), "");
}

// M mutes the game and brings it back, kept in the player's file; a player whose key is M
// drives with it instead.
TEST_F(GameScreenSoundTest, MMutesUnlessItIsAPlayersKey) {
    const std::string file = context::sound_settings_file(ctx.paths);
    play();
    app->press_key(vk::letter('M'));
    EXPECT_TRUE(sound().levels().muted);
    EXPECT_TRUE(context::read_sound_settings(file).levels.muted);
    EXPECT_EQ(form->message_title().caption(), "Sound off");
    app->press_key(vk::letter('M'));
    EXPECT_FALSE(sound().levels().muted);
    EXPECT_FALSE(context::read_sound_settings(file).levels.muted);

    form.reset();
    app.reset();
    ctx.keys[context::key::P1Up] = vk::letter('M');
    play();
    place_player(0, 10, 10);
    app->key_down(vk::letter('M'));
    ticks(2);
    EXPECT_FALSE(sound().levels().muted);
    EXPECT_LT(w().tanks(0).y, 10.0f) << "player 1 drove up";
}

// With the options' Sound off every effect is left out, as the battle's own clip is; the
// music keeps its own level.
TEST_F(GameScreenSoundTest, SoundOffLeavesOutEveryEffect) {
    play();
    b().set_sound_on(false);
    place_player(0, 5, 10);
    app->press_key(vk::Space);
    app->key_down(vk::Left);
    ticks(3);
    app->press_key(vk::P);
    EXPECT_TRUE(sound().effects().empty());
    EXPECT_EQ(sound().loop(0), "");
    EXPECT_EQ(sound().music(), file(GameSound::PlayMusic));
}

}  // namespace
