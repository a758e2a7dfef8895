// One game tick on a busy field: two players and four enemies, all moving, every one of the
// 24 shot slots in flight. The world is put back before each tick so that every iteration
// measures the same busy tick.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/plain_pictures.h"
#include "engine/battle.h"
#include "engine/battle_internals.h"
#include "engine/replay.h"
#include "platform/core/clock.h"
#include "platform/core/random.h"
#include "platform/core/sound.h"
#include "platform/core/surface.h"
#include "tests/engine/tank_setup.h"

namespace {

using namespace engine;
using enginetest::world_of;

class QuietScreen : public BattleScreen {
  public:
    void set_caption(Caption, const std::string& text) override { benchmark::DoNotOptimize(text); }
    bool next_enabled() const override { return true; }
    void enable_next() override {}
    void stop_timer() override {}
    void cash_changed(int) override {}
};

struct Busy {
    platform::SystemClock clock;
    platform::Pcg32Random rnd{12345};
    QuietScreen screen;
    platform::DrawSurface surface{700, 588};
    platform::NullSoundPlayer sound;
    std::unique_ptr<Battle> b;
    decltype(World::tanks) start_tanks;
    decltype(World::grid) start_grid;

    explicit Busy(bool draw) {
        b = std::make_unique<Battle>(clock, rnd, screen, draw ? &surface : nullptr, &sound);
        surface.set_scale(0, 0, FieldW, FieldH);
        fill_plain_pictures(BattleInternals(*b).pictures());
        b->set_sound_on(true);

        LevelRecord rec = LevelRecord::new_map();
        // Some walls and ground to make the enemies choose.
        for (int x = 2; x < 23; x += 4)
            for (int y = 3; y < 18; y += 4) rec.grid(x, y) = Brick;
        for (int x = 0; x < 25; x += 3) rec.grid(x, 10) = Cover;
        b->set_lowest_player_slot(-1);
        b->set_enemy_slots(4);
        b->set_quota(20);
        b->set_difficulty(3);
        b->load_level(true, 0, rec);
        const float px[] = {5, 9};
        for (int s = -1; s <= 0; ++s) {
            Tank& t = setup(s, px[s + 1], 15, DirRight);
            t.wanted_dir = DirRight;
            t.move_dir = DirRight;
            t.x += 0.3f;
            t.fire = true;
        }
        const float ex[] = {1, 7, 13, 19}, ey[] = {1, 5, 8, 12};
        for (int e = 1; e <= 4; ++e) setup(e, ex[e - 1], ey[e - 1], DirDown);
        world_of(*b).spawned = 4;
        b->draw_field();
        start_tanks = world_of(*b).tanks;
        start_grid = world_of(*b).grid;
    }

    // Puts the tanks, their shots and the field back as they were built.
    void restore() {
        world_of(*b).tanks = start_tanks;
        world_of(*b).grid = start_grid;
    }

    // A tank placed as the engine tests place theirs, but in full armour, so that nobody is
    // destroyed in the measured tick, and with all four shots flying across open ground.
    Tank& setup(int slot, float x, float y, int dir) {
        static constexpr TankStats FullArmour{4, 1, 0.3f, 4, 0.1f, 0};
        Tank& t = enginetest::place_tank(*b, slot, x, y, dir, FullArmour);
        for (int k = 1; k <= 4; ++k) {
            Shot& s = t.shots(k);
            s.active = true;
            s.dir = k;
            s.x = 3.5f + 5.0f * static_cast<float>(k) + 0.1f * x;
            s.y = 1.5f + 0.3f * y;
        }
        return t;
    }
};

void run(benchmark::State& state, bool draw) {
    Busy busy(draw);
    for (auto _ : state) {
        busy.restore();
        busy.b->tick();
        // The window takes the field's changed boxes with every frame it composes.
        busy.surface.clear_changes();
        benchmark::DoNotOptimize(world_of(*busy.b).tanks);
    }
    // How busy the measured tick is: live tanks and shots still flying after it.
    int alive = 0, flying = 0;
    for (int s = -1; s <= 4; ++s) {
        alive += world_of(*busy.b).tanks(s).alive ? 1 : 0;
        for (int k = 1; k <= 4; ++k) flying += world_of(*busy.b).tanks(s).shots(k).active ? 1 : 0;
    }
    state.counters["tanks"] = alive;
    state.counters["shots"] = flying;
}

void BM_TickWithoutDrawing(benchmark::State& state) {
    run(state, false);
}
void BM_TickWithDrawing(benchmark::State& state) {
    run(state, true);
}

// What putting the world back costs, to subtract from the figures above.
void BM_RestoreOnly(benchmark::State& state) {
    Busy busy(false);
    for (auto _ : state) {
        busy.restore();
        benchmark::DoNotOptimize(world_of(*busy.b).tanks);
    }
}

// What recording adds to each tick: the checksum of the world kept with the tick's event.
void BM_ReplayChecksum(benchmark::State& state) {
    Busy busy(false);
    for (auto _ : state) benchmark::DoNotOptimize(engine::replay_checksum(*busy.b));
}

// The same in the layout of version 2, which holds no results: what they add.
void BM_ReplayChecksumWithoutResults(benchmark::State& state) {
    Busy busy(false);
    for (auto _ : state) benchmark::DoNotOptimize(engine::replay_checksum(*busy.b, 2));
}

// Where the bonus lands when an enemy falls: the ground the players get to from their
// starts, then the draws until one lands on it.
void BM_PlaceBonus(benchmark::State& state) {
    Busy busy(false);
    BattleInternals inner(*busy.b);
    for (auto _ : state) {
        inner.place_bonus();
        benchmark::DoNotOptimize(world_of(*busy.b).bonus_x);
    }
}

BENCHMARK(BM_TickWithoutDrawing);
BENCHMARK(BM_TickWithDrawing);
BENCHMARK(BM_RestoreOnly);
BENCHMARK(BM_ReplayChecksum);
BENCHMARK(BM_ReplayChecksumWithoutResults);
BENCHMARK(BM_PlaceBonus);

}  // namespace

BENCHMARK_MAIN();
