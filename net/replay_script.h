#pragma once
// One player's part of a recorded game as net inputs, frame by frame: what a scripted net
// game plays, so that two games on one machine can play the same game every time.
#include <vector>

#include "engine/replay.h"
#include "net/protocol.h"

namespace net {

// The inputs of the player in `slot` (0 player 1, -1 player 2) of `replay`: its key presses
// and releases as the five controls, and its shop steps and purchases; the events before the
// n-th tick are frame n's. Pauses, Next and level starts are left out: a net game has its own
// (a pause there waits for both players). A frame with more events than a frame holds passes
// the rest to the next one.
std::vector<FrameInput> replay_script(const engine::Replay& replay, int slot);

}  // namespace net
