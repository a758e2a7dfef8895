#pragma once
#include <vector>

#include "context/game_sounds.h"
#include "platform/core/files.h"

namespace tools {

inline constexpr int SampleRate = 22050;

// The game's sounds as samples in [-1, 1], each peak-normalised to its own level (the ones
// heard often or all the time sit lower).
std::vector<float> impact_sound();      // a shot bursting on a wall: short and dry
std::vector<float> destroyed_sound();   // a tank blowing up: a crack, a boom and falling debris
std::vector<float> bonus_sound();       // picking up cash: a bright rising chime
std::vector<float> shot_sound();        // a tank's gun: a soft low thump with a puff
std::vector<float> brick_hit_sound();   // brick crumbling: a dull knock and grit
std::vector<float> armour_hit_sound();  // a shot glancing off armour: a short metal ring
std::vector<float> purchase_sound();    // an upgrade bought: a coin's tick and two bells
std::vector<float> pause_sound();       // paused: two soft falling notes
std::vector<float> level_won_sound();   // the quota met: a short brass fanfare
std::vector<float> game_over_sound();   // lost: a slow falling brass phrase
// Loops: the last sample runs on into the first without a seam.
std::vector<float> engine_hum();  // a tank's engine and tracks, one second
std::vector<float> menu_music();  // a steady march in A minor, eight bars
std::vector<float> play_music();  // a driving beat in E minor, eight bars

// The samples of one of the game's sounds.
std::vector<float> game_sound_samples(context::GameSound sound);

// Scales the samples so that the loudest one is `peak` (below 1, so nothing clips).
void normalise(std::vector<float>& samples, float peak);

// A mono 16-bit PCM WAV file of the samples.
platform::Bytes wav_bytes(const std::vector<float>& samples, int rate = SampleRate);

}  // namespace tools
