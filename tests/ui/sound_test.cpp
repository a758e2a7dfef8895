#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/sdl/sound_mixer.h"
#include "tests/core/odd_files.h"
#include "tests/support/disk_audio.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace platform::sdl;

// A mono 16-bit wave file of these samples at 22050 Hz.
std::string write_wav(const std::string& name, const std::vector<std::int16_t>& samples) {
    const std::string path = testsupport::own_temp_path(name);
    const std::uint32_t rate = 22050;
    const auto frames = static_cast<std::uint32_t>(samples.size());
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
    for (std::int16_t v : samples) u16(static_cast<std::uint16_t>(v));
    return path;
}

// `seconds` of a quiet saw tone.
std::vector<std::int16_t> saw(double seconds, int step = 40) {
    std::vector<std::int16_t> s(static_cast<std::size_t>(seconds * 22050));
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<std::int16_t>((i % 50) * step);
    return s;
}

std::string write_wav(const std::string& name, double seconds) {
    return write_wav(name, saw(seconds));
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

using testsupport::DiskAudio;
using testsupport::expect_heard;

// The clip the game loads must reach the device as it is, sample for sample, on both channels,
// after the silence before it started.
TEST_F(DiskAudio, TheClipReachesTheDeviceAsItIs) {
    std::vector<std::int16_t> expected;
    {
        Audio audio(true);
        ASSERT_TRUE(audio.available());
        const std::string wav = write_wav("played.wav", 0.2);
        std::string error;
        const auto clip = audio.load_wav(wav, &error);
        ASSERT_TRUE(clip) << error;
        expected = clip->samples;
        EXPECT_EQ(expected, saw(0.2));
        MixerSoundPlayer player(audio, clock_);
        player.set_file(wav);
        player.play();
        SDL_Delay(400);
        EXPECT_FALSE(audio.playing(Audio::SoundChannel));  // over
    }
    expect_heard(output(), expected);
}

// SDL's audio thread runs only while something sounds: nothing is opened before the first
// sound, and the device closes after a rest of silence. Opened again for the next sound, it
// loses none of it.
TEST_F(DiskAudio, TheDeviceOpensWithASoundAndClosesAfterSilence) {
    Audio audio(true, 0.1);
    MixerSoundPlayer player(audio, clock_);
    const auto clip = saw(0.1, 60);
    player.set_file(write_wav("short.wav", clip));
    EXPECT_FALSE(audio.device_open()) << "loading a sound opens nothing";
    EXPECT_EQ(audio_threads(), 0);
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        player.play();
        EXPECT_TRUE(audio.device_open());
        ASSERT_TRUE(rests(audio));
        EXPECT_EQ(audio_threads(), 0);
        expect_heard(output(), clip);
    }
}

// What plays at once is summed: the battle's clip, the effects, the music (looping without a
// gap); the levels scale it.
TEST_F(DiskAudio, VoicesAreMixedAtTheirLevels) {
    const auto a = saw(0.15, 30), b = saw(0.08, 50), m = saw(0.03, 20);
    auto sum = [](std::vector<std::int16_t> x, const std::vector<std::int16_t>& y) {
        x.resize(std::max(x.size(), y.size()));
        for (std::size_t i = 0; i < y.size(); ++i) x[i] = static_cast<std::int16_t>(x[i] + y[i]);
        return x;
    };
    auto scaled = [](std::vector<std::int16_t> x, float g) {
        for (auto& v : x) v = static_cast<std::int16_t>(std::lrint(v * g));
        return x;
    };
    auto repeated = [](const std::vector<std::int16_t>& x, int times) {
        std::vector<std::int16_t> r;
        for (int i = 0; i < times; ++i) r.insert(r.end(), x.begin(), x.end());
        return r;
    };
    const std::string pa = write_wav("a.wav", a), pb = write_wav("b.wav", b),
                      pm = write_wav("m.wav", m);
    const platform::SoundLevels full{.master = 100, .effects = 100, .music = 100};
    const struct {
        const char* what;
        platform::SoundLevels levels;
        std::function<void(MixerSoundPlayer&)> act;
        std::vector<std::int16_t> heard;
        bool then_silence;
    } cases[] = {
        {"two effects at once", full,
         [&](MixerSoundPlayer& p) {
             p.play_effect(pa);
             p.play_effect(pb);
         },
         sum(a, b), true},
        {"the battle's clip under an effect", full,
         [&](MixerSoundPlayer& p) {
             p.set_file(pa);
             p.play();
             p.play_effect(pb);
         },
         sum(a, b), true},
        {"the music, looping", full, [&](MixerSoundPlayer& p) { p.play_music(pm); }, repeated(m, 8),
         false},
        {"an effect at half the master level",
         {.master = 50, .effects = 100},
         [&](MixerSoundPlayer& p) { p.play_effect(pa); },
         scaled(a, 0.25f),
         true},
        {"the music at half its level",
         {.master = 100, .music = 50},
         [&](MixerSoundPlayer& p) { p.play_music(pm); },
         repeated(scaled(m, 0.25f), 4),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Mixer mixer(clock_, c.levels);
        c.act(mixer.player);
        SDL_Delay(300);
        mixer.player.play_music("");
        ASSERT_TRUE(rests(mixer.audio));
        expect_heard(output(), c.heard, 1, c.then_silence);
    }
}

// Music asked for a number of rounds plays them without a gap, fades out as the last ends and
// leaves the device to rest; asked for again meanwhile, it plays on for as many more.
TEST_F(DiskAudio, MusicPlaysItsRoundsAndEnds) {
    const auto m = saw(0.5, 30);
    const std::string track = write_wav("track.wav", m);
    const auto n = m.size();
    const auto fade = static_cast<std::size_t>(Audio::EndFade * Audio::Rate);
    for (const bool again : {false, true}) {
        SCOPED_TRACE(again ? "asked again in its first round" : "asked once");
        Mixer mixer(clock_, {.master = 100, .music = 100});
        mixer.player.play_music(track, 2);
        if (again) mixer.player.play_music(track, 2);  // the first round under way counts
        ASSERT_TRUE(rests(mixer.audio)) << "it ends by itself";
        const auto out = output();
        const std::size_t start = testsupport::first_sound(out, 2) - testsupport::first_sound(m, 1);
        ASSERT_GE(out.size(), 2 * (start + 2 * n));
        int worst = 0, after = 0;
        for (std::size_t i = 0; i < 2 * n - fade; ++i)
            worst = std::max(worst, std::abs(out[2 * (start + i)] - m[i % n]));
        for (std::size_t i = 2 * (start + 2 * n); i < out.size(); ++i)
            after = std::max(after, std::abs(static_cast<int>(out[i])));
        EXPECT_EQ(worst, 0) << "two rounds back to back";
        EXPECT_EQ(after, 0) << "silence after the last";
        // The last round's end fades: its last samples are far below the track's.
        EXPECT_LT(std::abs(out[2 * (start + 2 * n - 30)]), 60);
    }
}

// A loop fades in and out, the music fades out (its tracks begin softly by themselves), and a
// clip cut off by the next fades out in a few milliseconds: on a steady tone no two samples in
// a row jump by more than the fade's step.
TEST_F(DiskAudio, LoopsAndCutsFadeRatherThanClick) {
    constexpr int Level = 8000;
    const std::string steady = write_wav("steady.wav", std::vector<std::int16_t>(5 * 22050, Level));
    const std::string quiet = write_wav("quiet.wav", std::vector<std::int16_t>(100, 0));
    const struct {
        const char* what;
        std::function<void(MixerSoundPlayer&)> start, stop;
        double fade;    // the shortest fade, in seconds
        bool fades_in;  // else it starts at once
    } cases[] = {
        {"the engine's loop", [&](MixerSoundPlayer& p) { p.set_loop(1, steady); },
         [&](MixerSoundPlayer& p) { p.set_loop(1, ""); }, MixerSoundPlayer::LoopFadeIn, true},
        {"the music", [&](MixerSoundPlayer& p) { p.play_music(steady); },
         [&](MixerSoundPlayer& p) { p.play_music(""); }, MixerSoundPlayer::MusicFade, false},
        {"the battle's clip cut by the next",
         [&](MixerSoundPlayer& p) {
             p.set_file(steady);
             p.play();
         },
         [&](MixerSoundPlayer& p) {
             p.set_file(quiet);
             p.play();
         },
         Audio::CutFade, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Mixer mixer(clock_, {.master = 100, .effects = 100, .music = 100});
        c.start(mixer.player);
        SDL_Delay(150);
        c.stop(mixer.player);
        ASSERT_TRUE(rests(mixer.audio));
        const auto out = output();
        const auto full = std::find(out.begin(), out.end(), Level);
        ASSERT_NE(full, out.end()) << "it was never heard in full";
        const auto from = c.fades_in ? out.begin() : full;
        int jump = 0;
        for (auto at = from + 2; at < out.end(); ++at)
            jump = std::max(jump, std::abs(*at - at[-2]));
        EXPECT_LE(jump, Level / (c.fade * Audio::Rate) + 2);
        EXPECT_EQ(out.back(), 0);
    }
}

// Muted, or at level 0, nothing opens the device; the music and the loop asked for meanwhile
// start once they can be heard.
TEST_F(DiskAudio, SilentLevelsOpenNoDeviceAndTheMusicComesBack) {
    const std::string tone = write_wav("tone.wav", saw(0.05));
    const struct {
        const char* what;
        platform::SoundLevels levels;
    } silent[] = {{"muted", {.muted = true}},
                  {"master at 0", {.master = 0}},
                  {"effects and music at 0", {.effects = 0, .music = 0}}};
    for (const auto& c : silent) {
        SCOPED_TRACE(c.what);
        Mixer mixer(clock_, c.levels);
        auto& audio = mixer.audio;
        auto& player = mixer.player;
        player.set_file(tone);
        player.play();
        player.play_effect(tone);
        player.play_music(tone);
        player.set_loop(0, tone);
        SDL_Delay(50);
        EXPECT_FALSE(audio.device_open());
        EXPECT_EQ(player.position(), player.length()) << "the battle's clip counts as over";
        player.set_levels({});
        EXPECT_TRUE(audio.device_open());
        EXPECT_TRUE(audio.playing(Audio::MusicVoice));
        EXPECT_TRUE(audio.playing(Audio::FirstLoopVoice));
        player.set_levels(c.levels);
        EXPECT_FALSE(audio.playing(Audio::MusicVoice));
        EXPECT_FALSE(audio.playing(Audio::FirstLoopVoice));
        ASSERT_TRUE(rests(audio));
    }
}

}  // namespace
