#pragma once
// Hearing what the game plays: SDL's disk driver writes what the audio device plays to a file,
// in real time. Each opening of the device starts the file afresh.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/clock.h"
#include "platform/sdl/headless_backend.h"
#include "platform/sdl/sound_mixer.h"
#include "tests/support/temp_dir.h"

namespace testsupport {

using platform::sdl::Audio;
using platform::sdl::MixerSoundPlayer;

// SDL's disk driver in place of a sound card while it lives: what the device plays goes to a
// file of the test's own, faster than it would sound.
class DiskOutput {
  public:
    DiskOutput() : out_(testsupport::own_temp_path("sound_out.raw")) {
        std::remove(out_.c_str());
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", out_.c_str(), 1);
        buffers_take(4);  // about ten times as fast as it sounds
    }
    ~DiskOutput() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        unsetenv("SDL_DISKAUDIODELAY");
        std::remove(out_.c_str());
    }
    DiskOutput(const DiskOutput&) = delete;
    DiskOutput& operator=(const DiskOutput&) = delete;

    // Plays faster than real time from the next opening of the device on: each buffer of
    // Audio::BufferFrames (46 ms) is written in `ms`.
    static void buffers_take(int ms) {
        setenv("SDL_DISKAUDIODELAY", std::to_string(ms).c_str(), 1);
    }
    // The samples written since the device last opened, left and right in turn.
    std::vector<std::int16_t> samples() const {
        std::ifstream f(out_, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(f)),
                                      std::istreambuf_iterator<char>());
        std::vector<std::int16_t> s(bytes.size() / 2);
        std::memcpy(s.data(), bytes.data(), s.size() * 2);
        return s;
    }
    // Waits until the device has closed after its silence (at most a few seconds).
    static bool rests(const Audio& audio) {
        for (int i = 0; i < 300 && audio.device_open(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return !audio.device_open();
    }

  private:
    std::string out_;
};

// The headless backend with the game's real sound on the device: the screens' tests hear
// what they play.
class HeardBackend : public platform::sdl::HeadlessBackend {
  public:
    std::unique_ptr<platform::SoundPlayer> open_sound(const platform::Clock& clock) override {
        return std::make_unique<MixerSoundPlayer>(audio, clock);
    }
    bool audio_available() const override { return audio.available(); }
    Audio audio{true, 0.05};  // resting soon after its sounds
};

// A test that hears the device through the disk driver.
class DiskAudio : public ::testing::Test {
  protected:
    void SetUp() override { disk_.emplace(); }
    void TearDown() override { disk_.reset(); }
    static void buffers_take(int ms) { DiskOutput::buffers_take(ms); }
    std::vector<std::int16_t> output() const { return disk_->samples(); }
    static bool rests(const Audio& audio) { return DiskOutput::rests(audio); }
    // SDL's audio threads in this process.
    static int audio_threads() {
        int n = 0;
        for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
            std::ifstream comm(task.path() / "comm");
            std::string name;
            std::getline(comm, name);
            n += name.rfind("SDLAudio", 0) == 0;
        }
        return n;
    }

    // A mixer that rests soon after its sounds, and the game's player on it at `levels`.
    struct Mixer {
        Mixer(const platform::Clock& clock, const platform::SoundLevels& levels)
            : player(audio, clock) {
            player.set_levels(levels);
        }
        Audio audio{true, 0.05};
        MixerSoundPlayer player;
    };

    std::optional<DiskOutput> disk_;
    platform::FakeClock clock_;
};

// Where the output first sounds, as a stereo frame.
inline std::size_t first_sound(const std::vector<std::int16_t>& s, std::size_t channels) {
    const auto at = std::find_if(s.begin(), s.end(), [](std::int16_t v) { return v != 0; });
    return static_cast<std::size_t>(at - s.begin()) / channels;
}

// The output holds `mono` on both channels from where it first sounds, each sample within
// `tolerance`, and nothing but silence after it when `then_silence`.
inline void expect_heard(const std::vector<std::int16_t>& out,
                         const std::vector<std::int16_t>& mono, int tolerance = 0,
                         bool then_silence = true) {
    const std::size_t lead = first_sound(mono, 1);
    ASSERT_LT(lead, mono.size()) << "the expected sound is silent";
    const std::size_t heard = first_sound(out, 2);
    ASSERT_GE(heard, lead) << "nothing was heard";
    const std::size_t start = heard - lead;
    ASSERT_GE(out.size(), 2 * (start + mono.size())) << "the sound was cut short";
    int worst = 0;
    std::size_t worst_at = 0;
    for (std::size_t i = 0; i < mono.size(); ++i)
        for (std::size_t c = 0; c < 2; ++c) {
            const int miss = std::abs(out[2 * (start + i) + c] - mono[i]);
            if (miss > worst) worst = miss, worst_at = i;
        }
    EXPECT_LE(worst, tolerance) << "at sample " << worst_at << " of " << mono.size();
    const auto after = out.begin() + static_cast<std::ptrdiff_t>(2 * (start + mono.size()));
    if (then_silence) {
        EXPECT_TRUE(std::all_of(after, out.end(), [](std::int16_t v) { return v == 0; }));
    }
}

}  // namespace testsupport
