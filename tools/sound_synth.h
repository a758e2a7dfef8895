#pragma once
#include <vector>

#include "platform/core/files.h"

namespace tools {

inline constexpr int SampleRate = 22050;

// The game's three sound effects as samples in [-1, 1], peak-normalised.
std::vector<float> impact_sound();     // a shot bursting on a wall: short and dry
std::vector<float> destroyed_sound();  // a tank blowing up: a crack, a boom and falling debris
std::vector<float> bonus_sound();      // picking up cash: a bright rising chime

// Scales the samples so that the loudest one is `peak` (below 1, so nothing clips).
void normalise(std::vector<float>& samples, float peak);

// A mono 16-bit PCM WAV file of the samples.
platform::Bytes wav_bytes(const std::vector<float>& samples, int rate = SampleRate);

}  // namespace tools
