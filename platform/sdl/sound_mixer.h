#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/sound.h"

namespace platform::sdl {

// A sound in the device's own format, ready to be mixed.
struct Clip {
    std::vector<std::uint8_t> samples;
};

// The audio device through SDL's own audio: two channels mixed in SDL's audio thread, one for
// the game's sounds and one for the system beep (no mixer library and the decoders it would
// bring along: the game plays only wave files). Without a device (or when asked not to open
// one) the game runs silently: every sound operation is then harmless.
class Audio {
  public:
    static constexpr int SoundChannel = 0;
    static constexpr int BeepChannel = 1;

    explicit Audio(bool open_device);
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    bool available() const { return device_ != 0; }
    // After a failed open, stops SDL's audio again. That waits for SDL's device watcher (up
    // to a tenth of a second), so the window does it once it first waits for events, with
    // the first frame on screen, rather than during start-up.
    void settle();
    // Bytes per second of the opened device (0 without one).
    double bytes_per_second() const { return bytes_per_second_; }
    // The system beep: a short alert tone on its own channel.
    void beep();

    // The largest wave file read: the game's sounds are a few tens of kilobytes, and 16 MB
    // is a minute and a half of CD sound.
    static constexpr std::size_t MaxWaveBytes = std::size_t{16} << 20;

    // A wave file converted to the device's format; null when it cannot be read (or there is
    // no device), with `error` set to a sentence naming the file. A named pipe, a device or a
    // folder in its place is refused without waiting on it, as is a file over MaxWaveBytes.
    std::shared_ptr<const Clip> load_wav(const std::string& path, std::string* error);
    // Starts `clip` on a channel from its beginning, cutting off what played there.
    void play(int channel, std::shared_ptr<const Clip> clip);
    void halt(int channel);
    bool playing(int channel) const;

  private:
    struct Channel {
        std::shared_ptr<const Clip> clip;
        std::size_t at = 0;  // bytes played
    };
    static void mix(void* self, std::uint8_t* stream, int len);

    std::uint32_t device_ = 0;     // SDL_AudioDeviceID
    bool subsystem_left_ = false;  // SDL's audio is on although no device opened
    std::uint16_t format_ = 0;
    int channels_ = 0;
    int frequency_ = 0;
    std::uint8_t silence_ = 0;
    double bytes_per_second_ = 0;
    std::shared_ptr<const Clip> beep_;
    Channel playing_[2];  // touched by the audio thread: only with the device locked
};

// The game's sound player on one channel: one clip at a time, a new file cuts off the one
// playing. The play position is measured on the clock handed in; after a clip has run out it
// equals the clip's length, before it is played it is 0.
class MixerSoundPlayer : public SoundPlayer {
  public:
    MixerSoundPlayer(Audio& audio, const Clock& clock);
    ~MixerSoundPlayer() override;

    void set_file(const std::string& path) override;
    std::string file_name() const override { return file_; }
    void play() override;
    double length() const override;
    double position() const override;

  private:
    std::shared_ptr<const Clip> clip_for(const std::string& path);

    Audio& audio_;
    const Clock& clock_;
    std::string file_;
    std::shared_ptr<const Clip> clip_;
    std::map<std::string, std::shared_ptr<const Clip>> clips_;
    bool played_ = false;
    double started_ = 0;
};

}  // namespace platform::sdl
