#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/sdl/sound_mixer.h"
#include "tests/core/odd_files.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace platform::sdl;

// A mono 16-bit wave file of `seconds` of a quiet tone.
std::string write_wav(const std::string& name, double seconds) {
    const std::string path = testsupport::own_temp_path(name);
    const std::uint32_t rate = 22050;
    const auto frames = static_cast<std::uint32_t>(seconds * rate);
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
    u32(36 + frames * 2);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(frames * 2);
    for (std::uint32_t i = 0; i < frames; ++i) u16(static_cast<std::uint16_t>((i % 50) * 40));
    return path;
}

TEST(SoundPlayer, ReportsLengthAndPositionOfTheClipOnTheClock) {
    Audio audio(true);  // the dummy audio driver stands in for a sound card
    ASSERT_TRUE(audio.available());
    platform::FakeClock clock;
    MixerSoundPlayer player(audio, clock);
    const std::string bomb = write_wav("bomb.wav", 0.5);
    const std::string bonus = write_wav("bonus.wav", 1.25);

    player.set_file(bomb);
    EXPECT_EQ(player.file_name(), bomb);
    EXPECT_NEAR(player.length(), 0.5, 0.01);
    EXPECT_EQ(player.position(), 0.0);  // loaded, not started
    player.play();
    clock.advance(0.2);
    EXPECT_NEAR(player.position(), 0.2, 1e-9);
    clock.advance(5);  // the clock says it is over: the position sits at the end
    EXPECT_NEAR(player.position(), player.length(), 1e-9);

    // A new file replaces the one playing.
    player.set_file(bonus);
    EXPECT_NEAR(player.length(), 1.25, 0.01);
    EXPECT_EQ(player.position(), 0.0);
}

TEST(SoundPlayer, MissingFileOrNoDeviceIsSilentAndHarmless) {
    platform::FakeClock clock;
    {
        Audio audio(true);
        MixerSoundPlayer player(audio, clock);
        player.set_file(testsupport::own_temp_path("no-such.wav"));
        player.play();
        EXPECT_EQ(player.length(), 0.0);
        EXPECT_EQ(player.position(), 0.0);
        audio.beep();
    }
    Audio none(false);
    EXPECT_FALSE(none.available());
    MixerSoundPlayer player(none, clock);
    player.set_file(write_wav("tnkdes.wav", 0.5));
    EXPECT_EQ(player.file_name(), testsupport::own_temp_path("tnkdes.wav"));
    player.play();
    EXPECT_EQ(player.length(), 0.0);
    EXPECT_EQ(player.position(), 0.0);
    none.beep();
}

// Whatever stands in place of a wave file, the reader says so at once, naming the file, and
// the player goes on without that sound.
TEST(SoundPlayer, AnythingButAWaveFileIsRefusedAtOnceNamingIt) {
    Audio audio(true);
    ASSERT_TRUE(audio.available());
    platform::FakeClock clock;
    struct Case {
        const char* what;
        std::string path;
        const char* reason;  // words the message holds
    };
    std::vector<Case> cases;
    for (const auto& odd : testsupport::OddFiles) {
        const std::string path = testsupport::own_temp_path("odd-" + std::to_string(cases.size()));
        testsupport::make_odd_file(path, odd.kind);
        cases.push_back({odd.what, path, odd.reason});
    }
    const std::string text = testsupport::own_temp_path("text.wav");
    std::ofstream(text) << "no sound here\n";
    cases.push_back({"a text file", text, "not a wave file"});
    // A sparse file: nothing is written, yet it holds a byte more than the reader takes.
    const std::string huge = write_wav("huge.wav", 0.01);
    std::filesystem::resize_file(huge, Audio::MaxWaveBytes + 1);
    cases.push_back({"a file too large", huge, "larger than"});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        const auto clip = testsupport::read_without_waiting(
            c.path, [&] { return audio.load_wav(c.path, &error); });
        EXPECT_FALSE(clip);
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        MixerSoundPlayer player(audio, clock);
        testsupport::read_without_waiting(c.path, [&] {
            player.set_file(c.path);
            return 0;
        });
        player.play();
        EXPECT_EQ(player.length(), 0.0);
        EXPECT_FALSE(audio.playing(Audio::SoundChannel));
        std::filesystem::remove_all(c.path);
    }
}

}  // namespace

namespace {

// SDL's disk driver writes what the device would play to a file: the clip must be there,
// sample for sample, after the silence before it started.
TEST(SoundPlayer, TheClipReachesTheDeviceAsItIs) {
    const std::string out = testsupport::own_temp_path("sound_out.raw");
    std::remove(out.c_str());
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    std::vector<std::uint8_t> expected;
    {
        Audio audio(true);
        ASSERT_TRUE(audio.available());
        const std::string wav = write_wav("played.wav", 0.2);
        std::string error;
        const auto clip = audio.load_wav(wav, &error);
        ASSERT_TRUE(clip) << error;
        expected = clip->samples;
        platform::FakeClock clock;
        MixerSoundPlayer player(audio, clock);
        player.set_file(wav);
        player.play();
        SDL_Delay(400);                                    // the disk driver plays in real time
        EXPECT_FALSE(audio.playing(Audio::SoundChannel));  // over
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::ifstream f(out, std::ios::binary);
    const std::vector<std::uint8_t> written((std::istreambuf_iterator<char>(f)),
                                            std::istreambuf_iterator<char>());
    // Line the first sound written up with the first sound of the clip.
    auto first_sound = [](const std::vector<std::uint8_t>& v) {
        return static_cast<std::size_t>(
            std::find_if(v.begin(), v.end(), [](std::uint8_t b) { return b != 0; }) - v.begin());
    };
    const std::size_t in_clip = first_sound(expected), in_output = first_sound(written);
    ASSERT_LT(in_clip, expected.size());
    ASSERT_GE(in_output, in_clip);
    const std::size_t start = in_output - in_clip;
    EXPECT_EQ(start % 4, 0u);  // a whole stereo frame of 16-bit samples
    ASSERT_GE(written.size(), start + expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), written.begin() + start));
    EXPECT_TRUE(std::all_of(written.begin() + start + expected.size(), written.end(),
                            [](std::uint8_t b) { return b == 0; }));
}

}  // namespace
