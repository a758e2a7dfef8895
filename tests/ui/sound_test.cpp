#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/sdl/sound_mixer.h"

namespace {

using namespace platform::sdl;

// A mono 16-bit wave file of `seconds` of a quiet tone.
std::string write_wav(const std::string& name, double seconds) {
    const std::string path = testing::TempDir() + name;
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
        player.set_file(testing::TempDir() + "no-such.wav");
        player.play();
        EXPECT_EQ(player.length(), 0.0);
        EXPECT_EQ(player.position(), 0.0);
        audio.beep();
    }
    Audio none(false);
    EXPECT_FALSE(none.available());
    MixerSoundPlayer player(none, clock);
    player.set_file(write_wav("tnkdes.wav", 0.5));
    EXPECT_EQ(player.file_name(), testing::TempDir() + "tnkdes.wav");
    player.play();
    EXPECT_EQ(player.length(), 0.0);
    EXPECT_EQ(player.position(), 0.0);
    none.beep();
}

}  // namespace
