#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/sound.h"

struct Mix_Chunk;

namespace platform::sdl {

// The audio device through SDL_mixer. Without a device (or when asked not to open one) the
// game runs silently: every sound operation is then harmless.
class Audio {
  public:
    explicit Audio(bool open_device);
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    bool available() const { return open_; }
    // After a failed open, stops SDL's audio again. That waits for SDL's device watcher (up
    // to a tenth of a second), so the window does it once it first waits for events, with
    // the first frame on screen, rather than during start-up.
    void settle();
    // Bytes per second of the opened device (0 without one).
    double bytes_per_second() const { return bytes_per_second_; }
    // The system beep: a short alert tone on its own channel.
    void beep();

  private:
    bool open_ = false;
    bool subsystem_left_ = false;  // SDL's audio is on although no device opened
    double bytes_per_second_ = 0;
    std::vector<unsigned char> beep_samples_;
    Mix_Chunk* beep_ = nullptr;
};

// The game's sound player on one mixer channel: one clip at a time, a new file cuts off the
// one playing. The play position is measured on the clock handed in; after a clip has run
// out it equals the clip's length, before it is played it is 0.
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
    Mix_Chunk* chunk_for(const std::string& path);

    Audio& audio_;
    const Clock& clock_;
    std::string file_;
    Mix_Chunk* chunk_ = nullptr;
    std::map<std::string, Mix_Chunk*> chunks_;
    bool played_ = false;
    double started_ = 0;
};

}  // namespace platform::sdl
