#pragma once
#include <array>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/sound.h"

namespace platform::sdl {

// A sound as the mixer plays it: 16-bit mono samples at Audio::Rate.
struct Clip {
    std::vector<std::int16_t> samples;
};

// The audio device through SDL's own audio, mixed by the game itself in SDL's audio thread:
// the battle's clip, the system beep, a few effects at once, the music and the loops, each a
// voice with its own fade (no mixer library and the decoders it would bring along: the game
// plays only wave files). The device plays 16-bit stereo at Rate whatever the sound card
// takes; SDL converts where they differ.
//
// The device is open only while something sounds: it is opened with the first sound (so
// SDL's audio thread and the sound system cost nothing before), and closed once it has
// played nothing but silence for `rest_after` seconds. Opening and closing are done by a
// thread of the mixer's own, so that the game never waits on the sound system; a sound asked
// for while the device opens is held and starts from its first sample once it is open.
// Without a device (or when asked not to open one) the game runs silently: every sound
// operation is then harmless.
class Audio {
  public:
    // Who a voice's loudness follows.
    enum class Group { Effects, Music, Alert };

    static constexpr int Rate = 22050;
    static constexpr int Channels = 2;
    // Frames in one buffer of the device: 46 ms, about 22 wake-ups of SDL's audio thread a
    // second while it plays.
    static constexpr int BufferFrames = 1024;

    // The voices: the battle's clip, the beep, the effects, the music and the loops.
    static constexpr int SoundChannel = 0;
    static constexpr int BeepChannel = 1;
    static constexpr int FirstEffectVoice = 2;
    static constexpr int EffectVoices = 6;
    static constexpr int MusicVoice = FirstEffectVoice + EffectVoices;
    static constexpr int FirstLoopVoice = MusicVoice + 1;
    static constexpr int Voices = FirstLoopVoice + SoundPlayer::LoopSlots;

    // A sound cut off fades out over this long rather than stopping dead, which would click.
    static constexpr double CutFade = 0.005;
    static constexpr double DefaultRestAfter = 2.0;

    explicit Audio(bool open_device, double rest_after = DefaultRestAfter);
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // False once the device could not be opened (or was never to be).
    bool available() const;
    // After a failed open, stops SDL's audio again. That waits for SDL's device watcher (up
    // to a tenth of a second), so the window does it when it next waits for events.
    void settle();
    // The device is open, or about to open for a sound asked for, or closing.
    bool device_open() const;
    // The system beep: a short alert tone on its own voice.
    void beep();

    // The largest wave file read: the game's sounds are a few tens of kilobytes, and 16 MB
    // is a minute and a half of CD sound.
    static constexpr std::size_t MaxWaveBytes = std::size_t{16} << 20;

    // A wave file converted to the mixer's format; null when it cannot be read (or there is
    // no device), with `error` set to a sentence naming the file. A named pipe, a device or a
    // folder in its place is refused without waiting on it, as is a file over MaxWaveBytes.
    std::shared_ptr<const Clip> load_wav(const std::string& path, std::string* error);
    static double seconds(const Clip& clip) {
        return static_cast<double>(clip.samples.size()) / Rate;
    }

    // Starts `clip` on `voice` from its beginning, looping it when `loop`, rising from silence
    // over `fade_in` seconds (0: at once). What played there fades out over `cut_fade`.
    void play(int voice, std::shared_ptr<const Clip> clip, Group group, bool loop = false,
              double fade_in = 0, double cut_fade = CutFade);
    // A looping voice plays `rounds` more times through, counting the one under way (0:
    // without end), and fades out over EndFade as the last ends.
    void set_rounds(int voice, int rounds);
    static constexpr double EndFade = 0.3;
    // Fades the voice out over `fade_out` seconds.
    void halt(int voice, double fade_out = CutFade);
    bool playing(int voice) const;
    // The effect voice to play on next: a free one, else the one that started first.
    int effect_voice() const;
    // The share of full loudness of each group (0 to 1); a change glides over one buffer.
    void set_gains(double effects, double music, double alert);
    double gain(Group group) const;

  private:
    struct Voice {
        std::shared_ptr<const Clip> clip;  // let go only on the main thread
        bool on = false;
        bool loop = false;
        Group group = Group::Effects;
        std::size_t at = 0;  // samples played
        int rounds = 0;      // a loop's rounds left, this one counted; 0 for no end
        float level = 1;     // the fade's level now, going to `target` by `step` a frame
        float target = 1;
        float step = 0;
        std::uint64_t started = 0;
    };
    enum class Device { Closed, Opening, Open, Closing, Refused };

    // The clips of voices that have ended, moved out under the lock: the last of a clip no
    // longer wanted (a track played before) is freed once the lock is let go, on the main
    // thread.
    using Finished = std::vector<std::shared_ptr<const Clip>>;
    void take_finished(Finished& into);

    static void mix(void* self, std::uint8_t* stream, int len);
    void mix_into(std::int16_t* out, int frames);
    // Adds `n` frames of the voice to `sum`; false when it was not playing.
    bool mix_voice(Voice& v, float* sum, std::size_t n);
    void keep_device();  // the keeper thread
    bool any_voice_on() const;
    void start_keeper();
    void fade_to_tail(Voice& v, double seconds);

    const bool wanted_;
    const std::uint64_t rest_frames_;
    bool subsystem_ = false;  // SDL's audio is on (main thread only)
    std::shared_ptr<const Clip> beep_;

    mutable std::mutex mutex_;      // everything below, between the threads
    std::condition_variable wake_;  // the keeper: a sound is wanted, a rest is due, or quit
    Device device_state_ = Device::Closed;
    std::uint32_t device_ = 0;  // SDL_AudioDeviceID
    bool quit_ = false;
    bool rest_due_ = false;
    std::uint64_t silent_frames_ = 0;
    std::uint64_t starts_ = 0;
    std::array<Voice, Voices> voices_;
    std::array<Voice, 4> tails_;  // sounds cut off, fading out
    std::array<float, 3> gain_{1, 1, 1}, gain_to_{1, 1, 1};
    std::vector<float> sum_;  // one buffer, mixed (one channel: every voice is in the middle)
    std::thread keeper_;
};

// The game's sound on the mixer (see SoundPlayer). The battle's clip's play position is
// measured on the clock handed in; after a clip has run out it equals the clip's length,
// before it is played it is 0.
class MixerSoundPlayer : public SoundPlayer {
  public:
    // How fast the music and the loops come and go, in seconds.
    static constexpr double MusicFade = 0.6;
    static constexpr double LoopFadeIn = 0.08;
    static constexpr double LoopFadeOut = 0.2;

    MixerSoundPlayer(Audio& audio, const Clock& clock);
    ~MixerSoundPlayer() override;

    void set_file(const std::string& path) override;
    std::string file_name() const override { return file_; }
    void play() override;
    double length() const override;
    double position() const override;

    void play_effect(const std::string& path) override;
    using SoundPlayer::play_music;
    void play_music(const std::string& path, int rounds) override;
    void set_loop(int slot, const std::string& path) override;
    void set_levels(const SoundLevels& levels) override;
    SoundLevels levels() const override { return levels_; }

  private:
    // The music or a loop as asked for. `held`: it is not heard for its level, and starts
    // once it can be.
    struct Wanted {
        std::string path;
        int rounds = 0;
        bool held = false;
    };
    std::shared_ptr<const Clip> clip_for(const std::string& path);
    // Starts what is wanted on `voice` when it can be heard (and is not playing already),
    // and stops it when it cannot.
    void start_wanted(int voice, Wanted& wanted, Audio::Group group, double fade_in,
                      double fade_out);

    Audio& audio_;
    const Clock& clock_;
    std::string file_;
    std::shared_ptr<const Clip> clip_;
    std::map<std::string, std::shared_ptr<const Clip>> clips_;
    bool played_ = false;
    double started_ = 0;
    SoundLevels levels_;
    Wanted music_;
    std::array<Wanted, LoopSlots> loops_;
};

}  // namespace platform::sdl
