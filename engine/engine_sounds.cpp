// What the players' engines sound like: the screen hears when one sets off and when it stops.
#include "engine/battle.h"

namespace engine {

namespace {

// Ticks a tank stands before its engine is heard to stop: a turn on the spot takes one, and
// a hum that stopped and started again for it would stutter.
constexpr int StillTicks = 4;

}  // namespace

void Battle::hear_engines() {
    for (int s = lowest_player_slot(); s <= 0; ++s) {
        const Tank& t = tanks(s);
        const bool moved = t.alive && (t.x != t.old_x || t.y != t.old_y);
        int& still = engine_still_ticks_(s);
        bool& running = engine_running_(s);
        still = moved ? 0 : still + 1;
        if (moved && !running) {
            running = true;
            screen_.sound_cue(SoundCue::EngineRuns, s);
        } else if (running && (!t.alive || still >= StillTicks)) {
            running = false;
            screen_.sound_cue(SoundCue::EngineStops, s);
        }
    }
}

void Battle::stop_engines() {
    for (int s = FirstSlot; s <= 0; ++s) {
        engine_still_ticks_(s) = 0;
        if (!engine_running_(s)) continue;
        engine_running_(s) = false;
        screen_.sound_cue(SoundCue::EngineStops, s);
    }
}

}  // namespace engine
