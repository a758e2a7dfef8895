#pragma once
#include <string>

namespace platform {

// The game's one sound player: one clip at a time; loading a file replaces the one playing.
// Without an audio device every operation is harmless and silent.
class SoundPlayer {
  public:
    virtual ~SoundPlayer() = default;
    virtual void set_file(const std::string& path) = 0;
    virtual std::string file_name() const = 0;
    virtual void play() = 0;
    // Length of the loaded clip and the current play position, in seconds.
    virtual double length() const = 0;
    virtual double position() const = 0;
};

// A player that records what it is asked and plays nothing. `playing_for` lets a test make
// a clip seem to be running: the position then sits half-way through a clip of that length.
class NullSoundPlayer : public SoundPlayer {
  public:
    void set_file(const std::string& path) override {
        file_ = path;
        playing_ = false;
    }
    std::string file_name() const override { return file_; }
    void play() override {
        ++plays_;
        last_played_ = file_;
        playing_ = fake_length_ > 0;
    }
    double length() const override { return fake_length_; }
    double position() const override { return playing_ ? fake_length_ / 2 : 0.0; }

    void playing_for(double seconds) { fake_length_ = seconds; }
    void stop() { playing_ = false; }
    int plays() const { return plays_; }
    const std::string& last_played() const { return last_played_; }

  private:
    std::string file_;
    std::string last_played_;
    double fake_length_ = 0;
    bool playing_ = false;
    int plays_ = 0;
};

}  // namespace platform
