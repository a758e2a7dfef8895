#pragma once
#include <array>
#include <string>
#include <vector>

namespace platform {

// How loud the game is: each level from 0 (silent) to 100 per cent; muted silences everything
// without losing the levels.
struct SoundLevels {
    static constexpr int Highest = 100;
    int master = 100;
    int effects = 100;
    int music = 60;
    bool muted = false;

    bool operator==(const SoundLevels&) const = default;
};

// The share of full loudness a level gives: its square, so that equal steps sound like
// equal steps; 100 is the sound as recorded.
constexpr double level_gain(int level) {
    const double f = level <= 0 ? 0.0 : level >= SoundLevels::Highest ? 1.0 : level / 100.0;
    return f * f;
}

// The game's sound.
//
// The battle's clip: one clip at a time; loading a file replaces the one playing. Its length
// and play position tell the battle whether its sound still plays.
//
// Beside it, each on voices of its own: effects that overlap, one music track that loops
// without a seam, and loops in slots (the engines' hum) that fade in and out. The effects and
// the battle's clip follow the effects level, the music the music level, all of it the
// master level. Asked to play while its level is 0 or muted, a sound is left out; the music
// and the loops asked for start once they can be heard again.
//
// Without an audio device every operation is harmless and silent.
class SoundPlayer {
  public:
    static constexpr int LoopSlots = 2;

    virtual ~SoundPlayer() = default;
    virtual void set_file(const std::string& path) = 0;
    virtual std::string file_name() const = 0;
    virtual void play() = 0;
    // Length of the loaded clip and the current play position, in seconds.
    virtual double length() const = 0;
    virtual double position() const = 0;

    // Plays a wave file once from its start, over whatever else plays.
    virtual void play_effect(const std::string& path) = 0;
    // Loops a track until another is asked for, or `rounds` times through (0: without end)
    // and then fades it out as the last round ends. The track playing already plays on, now
    // for `rounds` more; one that has played its rounds starts again. An empty path fades
    // the music out.
    virtual void play_music(const std::string& path, int rounds) = 0;
    void play_music(const std::string& path) { play_music(path, 0); }
    // Loops `path` in `slot` (0 to LoopSlots - 1), fading in; the loop playing already plays
    // on, and an empty path fades the slot out.
    virtual void set_loop(int slot, const std::string& path) = 0;
    virtual void set_levels(const SoundLevels& levels) = 0;
    virtual SoundLevels levels() const = 0;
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

    void play_effect(const std::string& path) override { effects_.push_back(path); }
    using SoundPlayer::play_music;
    void play_music(const std::string& path, int rounds) override {
        music_ = path;
        music_rounds_ = rounds;
        ++music_asks_;
    }
    void set_loop(int slot, const std::string& path) override {
        if (slot >= 0 && slot < LoopSlots) loops_[static_cast<std::size_t>(slot)] = path;
    }
    void set_levels(const SoundLevels& levels) override { levels_ = levels; }
    SoundLevels levels() const override { return levels_; }

    void playing_for(double seconds) { fake_length_ = seconds; }
    void stop() { playing_ = false; }
    int plays() const { return plays_; }
    const std::string& last_played() const { return last_played_; }
    // The effects played, oldest first; the music and the loops asked for last.
    const std::vector<std::string>& effects() const { return effects_; }
    void clear_effects() { effects_.clear(); }
    const std::string& music() const { return music_; }
    int music_rounds() const { return music_rounds_; }
    int music_asks() const { return music_asks_; }
    const std::string& loop(int slot) const { return loops_.at(static_cast<std::size_t>(slot)); }

  private:
    std::string file_;
    std::string last_played_;
    double fake_length_ = 0;
    bool playing_ = false;
    int plays_ = 0;
    std::vector<std::string> effects_;
    std::string music_;
    int music_rounds_ = 0;
    int music_asks_ = 0;
    std::array<std::string, LoopSlots> loops_;
    SoundLevels levels_;
};

}  // namespace platform
