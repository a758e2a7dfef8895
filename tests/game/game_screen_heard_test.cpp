// Each event of a game heard through the real mixer on SDL's disk driver: the game screen's
// sounds reach the device sample for sample at their level.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "context/game_sounds.h"
#include "game_screen_fixture.h"
#include "platform/core/keycodes.h"
#include "tests/support/disk_audio.h"

namespace {

using context::GameSound;
using gamescreentest::GameScreenTest;
using testsupport::DiskOutput;
namespace vk = platform::vk;

// Effects at 60: two sounds at once stay under the mixer's bend towards full scale.
constexpr platform::SoundLevels EffectsHeard{.master = 100, .effects = 60, .music = 0};
constexpr platform::SoundLevels MusicHeard{.master = 100, .effects = 0, .music = 100};

class GameScreenHeardTest : public GameScreenTest {
  protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        // The game's own sounds.
        for (const auto& f : context::GameSoundFiles)
            std::filesystem::copy_file(
                std::string(BULWARK_RUNTIME_DIR) + "/sound/" + std::string(f.file),
                dir_ / "sound" / std::string(f.file));
        disk_.emplace();
    }
    void TearDown() override {
        GameScreenTest::TearDown();
        disk_.reset();
    }
    // The game screen on a headless app whose sound is the real mixer, at `levels`.
    void start_heard(const platform::SoundLevels& levels) {
        form.reset();
        app.reset();
        auto backend = std::make_unique<testsupport::HeardBackend>();
        audio_ = &backend->audio;
        app = std::make_unique<platform::ui::App>(clock, std::move(backend));
        form = std::make_unique<game::GameScreen>(*app, ctx, screens, rnd);
        screens.game = form.get();
        form->load();
        app->sound().set_levels(levels);
        play();
        b().set_quota(99);  // not met unless a case says
        w().spawned = 99;
    }
    // The samples of one of the game's sounds at a level.
    std::vector<std::int16_t> samples(GameSound s, int level) const {
        const auto bytes = platform::files::read_all(
            (dir_ / "sound" / std::string(context::game_sound(s).file)).string());
        std::vector<std::int16_t> out;
        if (!bytes) return out;
        const double gain = platform::level_gain(level);
        for (std::size_t o = 44; o + 1 < bytes->size(); o += 2)
            out.push_back(static_cast<std::int16_t>(
                std::lrint(static_cast<std::int16_t>((*bytes)[o] | (*bytes)[o + 1] << 8) * gain)));
        return out;
    }
    // A player's shot about to reach the cell at (8, 10) holding `code`.
    void shot_at_a_wall(int code) {
        place_player(0, 2, 10);
        w().tanks(0).power = 1;
        w().tanks(0).shot_speed = 0.3f;
        w().grid(8, 10) = static_cast<std::int16_t>(code);
        auto& shot = w().tanks(0).shots(1);
        shot.active = true;
        shot.x = 7.9f;
        shot.y = 10.5f;
        shot.dir = engine::DirRight;
    }

    std::optional<DiskOutput> disk_;
    platform::sdl::Audio* audio_ = nullptr;
};

std::vector<std::int16_t> sum(std::vector<std::int16_t> a, const std::vector<std::int16_t>& b) {
    a.resize(std::max(a.size(), b.size()));
    for (std::size_t i = 0; i < b.size(); ++i) a[i] = static_cast<std::int16_t>(a[i] + b[i]);
    return a;
}

TEST_F(GameScreenHeardTest, EachEventOfAGameReachesTheDevice) {
    const int fx = EffectsHeard.effects;
    const struct {
        const char* what;
        platform::SoundLevels levels;
        std::function<void()> act;
        std::function<std::vector<std::int16_t>()> heard;
        std::size_t checked;  // samples compared from its start; 0: all of it
    } cases[] = {
        {"player 1 fires", EffectsHeard,
         [&] {
             place_player(0, 5, 10);
             app->press_key(vk::Space);
             ticks(1);
         },
         [&] { return samples(GameSound::Shot, fx); }, 0},
        {"the shot crumbles brick", EffectsHeard,
         [&] {
             shot_at_a_wall(engine::Brick);
             ticks(1);
         },
         [&] { return sum(samples(GameSound::HitBrick, fx), samples(GameSound::Impact, fx)); }, 0},
        {"the shot rings on armour", EffectsHeard,
         [&] {
             shot_at_a_wall(engine::Armoured);
             ticks(1);
         },
         [&] { return sum(samples(GameSound::HitArmour, fx), samples(GameSound::Impact, fx)); }, 0},
        {"pause", EffectsHeard, [&] { app->press_key(vk::P); },
         [&] { return samples(GameSound::Pause, fx); }, 0},
        {"a purchase", EffectsHeard,
         [&] {
             w().tanks(0).cash = 100;
             app->press_key(vk::Slash);
         },
         [&] { return samples(GameSound::Purchase, fx); }, 0},
        {"the level won", EffectsHeard,
         [&] {
             b().set_quota(3);
             w().destroyed = 3;
             w().spawned = 3;
             ticks(1);
         },
         [&] { return samples(GameSound::LevelWon, fx); }, 0},
        {"the game over", EffectsHeard,
         [&] {
             gamescreentest::out_of_lives(b());
             ticks(1);
         },
         [&] { return samples(GameSound::GameOver, fx); }, 0},
        {"the music of play", MusicHeard,
         [&] {
             std::this_thread::sleep_for(std::chrono::milliseconds(250));
             app->sound().play_music("");
         },
         [&] { return samples(GameSound::PlayMusic, MusicHeard.music); }, 22050},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        start_heard(c.levels);
        // Quiet before the event, so that the device opens for it; the music began with the
        // level.
        if (c.levels.music == 0) {
            ASSERT_TRUE(DiskOutput::rests(*audio_)) << "quiet before it";
        }
        c.act();
        ASSERT_TRUE(DiskOutput::rests(*audio_));
        auto heard = c.heard();
        if (c.checked != 0) heard.resize(c.checked);
        testsupport::expect_heard(disk_->samples(), heard, 1, c.checked == 0);
    }
}

// The engine's hum runs round while the tank drives: from its second time round it is the
// loop itself.
TEST_F(GameScreenHeardTest, TheEnginesHumReachesTheDevice) {
    start_heard(EffectsHeard);
    place_player(0, 10, 10);
    app->key_down(vk::Left);
    ticks(2);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    app->key_up(vk::Left);
    ticks(20);
    ASSERT_TRUE(DiskOutput::rests(*audio_));
    const auto hum = samples(GameSound::EngineHum, EffectsHeard.effects);
    const auto out = disk_->samples();
    const std::size_t at = testsupport::first_sound(out, 2);
    ASSERT_GE(out.size(), 2 * (at + 2 * hum.size()));
    // Lined up where the loop fades in from its first sample.
    int best = 1 << 30;
    for (std::size_t start = at > 8 ? at - 8 : 0; start <= at; ++start) {
        int worst = 0;
        for (std::size_t i = 0; i < hum.size(); ++i)
            worst = std::max(worst, std::abs(out[2 * (start + hum.size() + i)] - hum[i]));
        best = std::min(best, worst);
    }
    EXPECT_LE(best, 1);
}

// Muted, a game's events open no device at all.
TEST_F(GameScreenHeardTest, MutedNothingReachesTheDevice) {
    start_heard({.muted = true});
    place_player(0, 5, 10);
    app->press_key(vk::Space);
    ticks(1);
    app->press_key(vk::P);
    EXPECT_FALSE(audio_->device_open());
}

}  // namespace
