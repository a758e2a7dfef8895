#pragma once
// The battle's insides, for the tests and the benchmarks: they build a world by hand and run
// one rule at a time. The game reaches the battle only through its commands, setters and
// read-only view; the layer check keeps this header to tests/ and bench/.
#include "engine/battle.h"

namespace engine {

class BattleInternals {
  public:
    explicit BattleInternals(Battle& battle) : b_(battle) {}

    // The world model, to change at will.
    World& world() { return b_; }
    FieldPictures& pictures() { return b_.pictures_; }

    // Single rules of the tick.
    void update_tank(int s) { b_.update_tank(s); }
    bool can_advance(int s) const { return b_.can_advance(s); }
    void resolve_hits() { b_.resolve_hits(); }
    auto scan_around(int e) const { return b_.scan_around(e); }
    int choose_direction(int e) { return b_.choose_direction(e); }
    bool decide_fire(int e) { return b_.decide_fire(e); }
    bool spawn_blocked(int x, int y) const { return b_.spawn_blocked(x, y); }
    void apply_tank_stats(Tank& tank, int difficulty, bool enemy) {
        b_.apply_tank_stats(tank, difficulty, enemy);
    }
    void place_bonus() { b_.place_bonus(); }
    void check_bonus() { b_.check_bonus(); }
    void set_base_walls(int code) { b_.set_base_walls(code); }

  private:
    Battle& b_;
};

}  // namespace engine
