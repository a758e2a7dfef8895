#pragma once
// Setting up a battle's world by hand, as the engine tests and the tick benchmark do.
#include "engine/battle.h"
#include "engine/battle_internals.h"

namespace enginetest {

// The battle's world, to change at will; read only for a battle that is.
inline engine::World& world_of(engine::Battle& b) {
    return engine::BattleInternals(b).world();
}
inline const engine::World& world_of(const engine::Battle& b) {
    return b.world();
}

// One item's name and price given anew, the others kept.
inline void set_upgrade(engine::Battle& b, engine::ShopItem item, const engine::Upgrade& upgrade) {
    engine::UpgradeTable table = b.upgrades();
    table[engine::item_index(item)] = upgrade;
    b.set_upgrades(table);
}

// A live tank of `slot` standing on (x, y) facing `dir`, past its appearance and any
// explosion, with no key held and no shield, fighting with `stats`.
inline engine::Tank& place_tank(engine::Battle& b, int slot, float x, float y, int dir,
                                const engine::TankStats& stats) {
    engine::Tank& t = world_of(b).tanks(slot);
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
