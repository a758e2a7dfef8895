#pragma once
// Putting a tank on the field by hand, as the engine tests and the tick benchmark do.
#include "engine/battle.h"

namespace enginetest {

// A live tank of `slot` standing on (x, y) facing `dir`, past its appearance and any
// explosion, with no key held and no shield, fighting with `stats`.
inline engine::Tank& place_tank(engine::Battle& b, int slot, float x, float y, int dir,
                                const engine::TankStats& stats) {
    engine::Tank& t = b.tanks(slot);
    t.alive = true;
    t.spawn_delay = 0;
    t.explosion_stage = 0;
    t.stand_on(x, y, dir);
    t.wanted_dir = 0;
    t.fire = false;
    t.shielded = false;
    t.set_stats(stats);
    return t;
}

}  // namespace enginetest
