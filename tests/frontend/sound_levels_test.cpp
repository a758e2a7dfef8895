// The sound's levels through the front end: read at start-up from the player's file, set on
// the options screen (heard at once, kept by OK, forgotten by Cancel), the menu's music and M.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "context/game_sounds.h"
#include "context/sound_settings.h"
#include "front_fixture.h"
#include "frontend/main_menu.h"
#include "frontend/options_screen.h"
#include "platform/core/keycodes.h"
#include "tests/support/disk_audio.h"

namespace {

using frontend::OptionsItem;
using fronttest::FrontEndTest;
using platform::SoundLevels;
namespace vk = platform::vk;

class SoundLevelsTest : public FrontEndTest {
  protected:
    platform::NullSoundPlayer& sound() {
        return dynamic_cast<platform::NullSoundPlayer&>(app.sound());
    }
    std::string levels_file() const { return context::sound_settings_file(ctx.paths); }
    void keep(const SoundLevels& levels) {
        ASSERT_TRUE(context::write_sound_settings(levels_file(), levels));
    }
    std::string sound_file(context::GameSound s) const { return context::sound_path(ctx.paths, s); }
    void open_options() {
        start();
        menu().hide();
        options().show();
    }
    platform::ui::Label& item(OptionsItem i) { return options().item(i); }
    std::string value(OptionsItem i) { return options().level_value(i).caption(); }
};

TEST_F(SoundLevelsTest, StartUpGivesThePlayersLevelsToTheSound) {
    keep({.master = 40, .effects = 70, .music = 5, .muted = true});
    start();
    EXPECT_EQ(sound().levels(),
              (SoundLevels{.master = 40, .effects = 70, .music = 5, .muted = true}));
    EXPECT_EQ(log.str().find("Sound.ini"), std::string::npos) << log.str();
}

TEST_F(SoundLevelsTest, ADamagedFileIsSaidAndTheRestOfItKept) {
    put("data/Sound.ini", std::string("master = 30\nmusic = loud\n"));
    start();
    EXPECT_EQ(sound().levels(), (SoundLevels{.master = 30}));
    EXPECT_NE(log.str().find("Sound.ini line 2: music \"loud\""), std::string::npos) << log.str();
}

// A click steps a level down by ten, from 0 round to 100; the keys - and + step it down and up
// without going round. The step is heard at once (an effect for the master and effects levels,
// the music playing for its own); OK keeps it, Cancel forgets it.
TEST_F(SoundLevelsTest, TheOptionsSetEachLevelHeardAtOnce) {
    keep({.master = 50, .effects = 0, .music = 60});
    open_options();
    EXPECT_EQ(value(OptionsItem::MasterLevel), "50%");
    EXPECT_EQ(value(OptionsItem::EffectsLevel), "0%");
    EXPECT_EQ(value(OptionsItem::MusicLevel), "60%");
    sound().clear_effects();
    click(item(OptionsItem::MasterLevel));
    click(item(OptionsItem::EffectsLevel));  // below 0: round to 100
    click(item(OptionsItem::MusicLevel));
    EXPECT_EQ(value(OptionsItem::MasterLevel), "40%");
    EXPECT_EQ(value(OptionsItem::EffectsLevel), "100%");
    EXPECT_EQ(value(OptionsItem::MusicLevel), "50%");
    const SoundLevels changed{.master = 40, .effects = 100, .music = 50};
    EXPECT_EQ(sound().levels(), changed) << "heard before OK";
    EXPECT_EQ(sound().effects().size(), 2u) << "an effect for the master and effects levels";
    // The keys on a highlighted level.
    while (options().highlighted() != OptionsItem::EffectsLevel) app.press_key(vk::Down);
    app.press_key(vk::Equals);  // held at 100
    app.press_key(vk::Minus);
    app.press_key(vk::Subtract);
    app.press_key(vk::Add);
    EXPECT_EQ(value(OptionsItem::EffectsLevel), "90%");
    EXPECT_EQ(context::read_sound_settings(levels_file()).levels,
              (SoundLevels{.master = 50, .effects = 0, .music = 60}))
        << "nothing kept before OK";

    click(item(OptionsItem::Ok));
    EXPECT_EQ(context::read_sound_settings(levels_file()).levels,
              (SoundLevels{.master = 40, .effects = 90, .music = 50}));
    EXPECT_TRUE(menu().visible());

    menu().hide();
    options().show();
    // A double click steps twice, as fast clicking means.
    int x = 0, y = 0;
    platform::ui::App::centre_of(item(OptionsItem::MasterLevel), x, y);
    app.double_click(x, y);
    EXPECT_EQ(sound().levels().master, 20);
    click(item(OptionsItem::Cancel));
    EXPECT_EQ(sound().levels().master, 40) << "Cancel forgets what was heard";
    EXPECT_EQ(context::read_sound_settings(levels_file()).levels.master, 40);
}

TEST_F(SoundLevelsTest, TurningTheMasterLevelBringsBackAMutedSound) {
    keep({.master = 80, .muted = true});
    open_options();
    EXPECT_EQ(value(OptionsItem::MasterLevel), "muted");
    click(item(OptionsItem::MasterLevel));
    EXPECT_EQ(value(OptionsItem::MasterLevel), "80%") << "at the level it had";
    EXPECT_FALSE(sound().levels().muted);
}

// Levels that cannot be kept are said, the other options are saved, and the screen stays.
TEST_F(SoundLevelsTest, LevelsThatCannotBeSavedAreSaid) {
    std::filesystem::create_directories(std::filesystem::path(levels_file()) / "keep");
    open_options();
    click(item(OptionsItem::Sound));
    click(item(OptionsItem::MusicLevel));
    click(item(OptionsItem::Ok));
    EXPECT_EQ(stored(0), 0) << "the sound switch is saved";
    EXPECT_NE(options().save_error().find("sound levels"), std::string::npos)
        << options().save_error();
    EXPECT_NE(options().save_error().find("Sound.ini"), std::string::npos)
        << options().save_error();
    EXPECT_TRUE(options().visible());
}

// The menu plays its music for a few rounds from when it shows and from each key or click on
// it, so that a menu left alone falls silent; M mutes there too, kept for the next run.
TEST_F(SoundLevelsTest, TheMenuPlaysItsMusicWhileUsedAndMMutes) {
    start();
    EXPECT_EQ(sound().music(), sound_file(context::GameSound::MenuMusic));
    EXPECT_GT(sound().music_rounds(), 0) << "not without end";
    const int asks = sound().music_asks();
    app.press_key(vk::Down);
    EXPECT_EQ(sound().music_asks(), asks + 1);
    app.press_key(vk::letter('M'));
    EXPECT_TRUE(sound().levels().muted);
    EXPECT_TRUE(context::read_sound_settings(levels_file()).levels.muted);
    app.press_key(vk::letter('M'));
    EXPECT_FALSE(sound().levels().muted);
}

// The menu's music heard through the real mixer on SDL's disk driver, at the music's level.
TEST_F(SoundLevelsTest, TheMenusMusicReachesTheDevice) {
    const std::string name(context::game_sound(context::GameSound::MenuMusic).file);
    std::filesystem::copy_file(std::string(BULWARK_RUNTIME_DIR) + "/sound/" + name,
                               dir_ / "sound" / name);
    testsupport::DiskOutput disk;
    auto backend = std::make_unique<testsupport::HeardBackend>();
    platform::sdl::Audio& audio = backend->audio;
    platform::ui::App heard(clock, std::move(backend));
    start(heard);
    ASSERT_TRUE(audio.device_open()) << "the menu plays as it shows";
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    heard.sound().play_music("");
    ASSERT_TRUE(testsupport::DiskOutput::rests(audio));

    const auto bytes = platform::files::read_all((dir_ / "sound" / name).string());
    ASSERT_TRUE(bytes);
    const double gain = platform::level_gain(SoundLevels{}.music);
    std::vector<std::int16_t> first_second;
    for (std::size_t o = 44; o + 1 < bytes->size() && first_second.size() < 22050; o += 2)
        first_second.push_back(static_cast<std::int16_t>(
            std::lrint(static_cast<std::int16_t>((*bytes)[o] | (*bytes)[o + 1] << 8) * gain)));
    testsupport::expect_heard(disk.samples(), first_second, 1, false);
    fe.reset();
}

}  // namespace
