// The battle's whole state as bytes: saved where a replay starts, hashed after every tick
// of one, and read back, each value checked against what the battle can hold.
//
// One visit lists every value in a fixed order with its range; writing, hashing and reading
// all go through it (with the visitors of replay_bytes.h), so they can never disagree.
#include <string>
#include <type_traits>

#include "engine/battle.h"
#include "engine/replay_bytes.h"

namespace engine {

namespace {

using namespace wire::limits;

template <class Tank, class V>
void visit_tank(Tank& t, V& v) {
    v.number(t.x, -MaxCoord, MaxCoord, "x");
    v.number(t.y, -MaxCoord, MaxCoord, "y");
    v.number(t.old_x, -MaxCoord, MaxCoord, "old x");
    v.number(t.old_y, -MaxCoord, MaxCoord, "old y");
    v.flag(t.alive, "alive");
    v.number(t.speed, 0.0f, 1.0f, "speed");
    v.number(t.dir, 0, 4, "direction");
    v.number(t.move_dir, 0, 4, "step direction");
    for (auto& shot : t.shots.items) {
        v.number(shot.dir, 0, 4, "shot direction");
        v.flag(shot.active, "shot active");
        v.number(shot.x, -MaxCoord, MaxCoord, "shot x");
        v.number(shot.y, -MaxCoord, MaxCoord, "shot y");
        v.flag(shot.hit, "shot hit");
        v.flag(shot.burst, "shot burst");
        v.number(shot.cell_x, -64, 64, "shot cell x");
        v.number(shot.cell_y, -64, 64, "shot cell y");
    }
    v.number(t.last_shot, -MaxTime, MaxTime, "last shot");
    v.number(t.spawn_delay, 0, 12, "appearance");
    v.number(t.shot_speed, 0.0f, 1.0f, "shot speed");
    v.number(t.wanted_dir, 0, 4, "wanted direction");
    v.flag(t.fire, "fire");
    v.number(t.armour, -MaxStat, MaxStat, "armour");
    v.number(t.lives, -Big, Big, "lives");
    v.number(t.can_cross, -MaxStat, MaxStat, "crossing");
    v.number(t.max_shots, -MaxStat, MaxStat, "shots");
    v.number(t.power, -MaxStat, MaxStat, "power");
    v.flag(t.shielded, "shielded");
    v.number(t.explosion_stage, 0, 6, "explosion");
    v.number(t.cash, -Big, Big, "cash");
}

}  // namespace

// The settings first, unless the visitor leaves them out (the checksum: a replay gives the
// settings, the rules never change them), then the world, the results last from the version
// that has them.
template <class Self, class V>
void Battle::visit_state(Self& b, V& v, int version) {
    if (v.settings()) {
        v.context("settings");
        wire::visit_settings(v, b.settings_);
    }

    v.context("world");
    v.number(b.level, -Big, Big, "level");
    v.number(b.highest_level, -Big, Big, "highest level");
    for (auto& c : b.grid.cells) v.cell(c);
    v.number(b.base_x, -1, FieldW, "base x");
    v.number(b.base_y, -1, FieldH, "base y");
    for (int s = FirstSlot; s <= 0; ++s) {
        v.number(b.start_x(s), -1, FieldW, "start x");
        v.number(b.start_y(s), -1, FieldH, "start y");
    }
    for (auto& sp : b.spawn_points.items) {
        v.number(sp.x, -1, FieldW, "spawn point x");
        v.number(sp.y, -1, FieldH, "spawn point y");
        v.number(sp.last_spawn, -MaxTime, MaxTime, "last entry");
    }
    for (int s = FirstSlot; s <= MaxEnemies; ++s) {
        v.context("tank", s);
        visit_tank(b.tanks(s), v);
        v.flag(b.shield_on(s), "shield on");
        v.number(b.shield_start(s), -MaxTime, MaxTime, "shield start");
        v.number(b.shield_time(s), -MaxLength, MaxLength, "shield time");
    }
    v.context("world");
    v.number(b.destroyed, -Big, Big, "destroyed");
    v.number(b.spawned, -Big, Big, "spawned");
    v.flag(b.game_over, "game over");
    v.number(b.freeze_mode, -Big, Big, "freeze");
    v.number(b.freeze_start, -MaxTime, MaxTime, "freeze start");
    v.flag(b.fort_on, "fortified");
    v.number(b.fort_start, -MaxTime, MaxTime, "fortify start");
    v.flag(b.bonus_on, "bonus on");
    v.number(b.bonus_x, -1, FieldW, "bonus x");
    v.number(b.bonus_y, -1, FieldH, "bonus y");
    v.flag(b.explosion_sound, "explosion sound");
    v.number(b.pause_start, -MaxTime, MaxTime, "pause start");
    v.flag(b.paused_, "paused");
    for (int s = FirstSlot; s <= 0; ++s) {
        v.context("player slot", s);
        v.item(b.selected_items_(s), "shop item");
        auto& seen = b.keys_seen_(s);
        v.flag(seen.dir_unseen, "direction unseen");
        v.number(seen.dir_tapped, 0, 4, "direction tapped");
        v.flag(seen.fire_unseen, "fire unseen");
        v.flag(seen.fire_tapped, "fire tapped");
    }

    if (version < FirstVersionWithResults) return;
    for (int s = FirstSlot; s <= 0; ++s) {
        v.context("results of player slot", s);
        for (auto* t : {&b.level_tally(s), &b.game_tally(s)}) {
            v.number(t->destroyed, 0, Big, "enemies destroyed");
            v.number(t->cash_earned, 0, Big, "cash earned");
            v.number(t->cash_spent, 0, Big, "cash spent");
        }
    }
    v.context("results");
    v.number(b.level_time, 0.0, MaxTime, "level time");
    v.number(b.game_time, 0.0, MaxTime, "game time");
    v.number(b.last_tick, -MaxTime, MaxTime, "last tick");
    int outcome = static_cast<int>(b.outcome);
    v.number(outcome, 0, LastOutcome, "outcome");
    if constexpr (!std::is_const_v<Self>) b.outcome = static_cast<Outcome>(outcome);
}

platform::Bytes Battle::save_state(int version) const {
    platform::Bytes out;
    wire::ByteSink sink{out};
    wire::ValueWriter<wire::ByteSink> writer(sink);
    visit_state(*this, writer, version);
    return out;
}

std::uint32_t Battle::checksum(int version) const {
    wire::HashSink sink;
    wire::ValueWriter<wire::HashSink> writer(sink, false);
    visit_state(*this, writer, version);
    return sink.hash;
}

bool Battle::load_state(const platform::Bytes& bytes, std::string* error, int version) {
    // Refused bytes leave the battle as it was: it is read back from its own state.
    const platform::Bytes before = save_state();
    const auto read = [this](const platform::Bytes& from, std::string* why, int layout) {
        // A layout without the results gives none.
        if (layout < FirstVersionWithResults) {
            level_tally = game_tally = {};
            level_time = game_time = last_tick = 0;
            outcome = Outcome::Playing;
        }
        wire::Decoder in(from.data(), from.size());
        wire::ValueReader reader(in);
        visit_state(*this, reader, layout);
        if (in.ok() && !in.at_end())
            in.fail("it runs on for " + std::to_string(in.remaining()) + " more bytes");
        if (!in.ok() && why != nullptr)
            *why = in.cut_short() ? "the battle's state is " + in.error()
                                  : "the battle's state is damaged: " + in.error();
        return in.ok();
    };
    if (read(bytes, error, version)) return true;
    read(before, nullptr, StateVersion);
    return false;
}

}  // namespace engine
