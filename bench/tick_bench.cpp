// One game tick on a busy field: two players and four enemies, all moving, every one of the
// 24 shot slots in flight. The world is put back before each tick so that every iteration
// measures the same busy tick.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/battle.h"
#include "platform/core/clock.h"
#include "platform/core/random.h"
#include "platform/core/sound.h"
#include "platform/core/surface.h"

namespace {

using namespace engine;

class QuietScreen : public BattleScreen {
  public:
    void SetCaption(Label, const std::string& text) override { benchmark::DoNotOptimize(text); }
    bool NextEnabled() const override { return true; }
    void EnableNext() override {}
    void StopTimer() override {}
    void CheckBonus() override {}
    void PlaceBonus() override {}
    void SetBaseWalls(int) override {}
};

struct Busy {
    platform::SystemClock clock;
    platform::Pcg32Random rnd{12345};
    QuietScreen screen;
    platform::DrawSurface surface{700, 588};
    platform::NullSoundPlayer sound;
    std::unique_ptr<Battle> b;

    explicit Busy(bool draw) {
        b = std::make_unique<Battle>(clock, rnd, screen, draw ? &surface : nullptr, &sound);
        surface.set_scale(0, 0, GridW, GridH);
        FieldPictures& p = b->Pics;
        for (auto& img : p.Tiles) img = platform::Image(28, 28, platform::rgb(0, 120, 0));
        for (auto& img : p.TankPics) img = platform::Image(27, 27, platform::rgb(0, 0, 200));
        for (auto& img : p.SpawnPics) img = platform::Image(27, 27, platform::rgb(90, 90, 90));
        for (auto& img : p.ExplPics) img = platform::Image(27, 27, platform::rgb(250, 120, 0));
        for (auto& img : p.ShotPics) img = platform::Image(10, 10, platform::rgb(250, 250, 0));
        p.ImpactPic = platform::Image(10, 10, platform::rgb(255, 255, 255));
        b->Sound = true;

        LevelRecord rec = LevelRecord::new_map();
        // Some walls and ground to make the enemies choose.
        for (int x = 2; x < 23; x += 4)
            for (int y = 3; y < 18; y += 4) rec.grid(x, y) = Brick;
        for (int x = 0; x < 25; x += 3) rec.grid(x, 10) = Cover;
        b->SetNTnk(-1);
        b->SetN(4);
        b->MaxTank = 20;
        b->Difc = 3;
        b->LoadLevel(true, rec);
        const float px[] = {5, 9};
        for (int s = -1; s <= 0; ++s) {
            Tank& t = b->Tnk(s);
            Setup(t, px[s + 1], 15, DirRight);
            t.WantDir = DirRight;
            t.MoveDir = DirRight;
            t.X += 0.3f;
            t.Fire = true;
        }
        const float ex[] = {1, 7, 13, 19}, ey[] = {1, 5, 8, 12};
        for (int e = 1; e <= 4; ++e) Setup(b->Tnk(e), ex[e - 1], ey[e - 1], DirDown);
        b->Spawned = 4;
        b->DrawTanks(0);
    }

    // A tank standing on a whole cell with all four shots flying across open ground.
    void Setup(Tank& t, float x, float y, int dir) {
        t.Alive = true;
        t.SpawnDelay = 0;
        t.X = t.OldX = x;
        t.Y = t.OldY = y;
        t.Dir = dir;
        t.Armour = 4;
        t.Speed = 0.1f;
        t.ShotSpeed = 0.3f;
        t.MaxShots = 4;
        t.Power = 1;
        for (int k = 1; k <= 4; ++k) {
            Shot& s = t.Shot(k);
            s.Active = true;
            s.Dir = k;
            s.X = 3.5f + 5.0f * static_cast<float>(k) + 0.1f * x;
            s.Y = 1.5f + 0.3f * y;
        }
    }
};

void Run(benchmark::State& state, bool draw) {
    Busy busy(draw);
    const auto tanks = busy.b->Tnk;
    const auto grid = busy.b->Grid;
    for (auto _ : state) {
        busy.b->Tnk = tanks;
        busy.b->Grid = grid;
        busy.b->Timer1_Timer();
        // The window takes the field's changed boxes with every frame it composes.
        busy.surface.clear_changes();
        benchmark::DoNotOptimize(busy.b->Tnk);
    }
    // How busy the measured tick is: live tanks and shots still flying after it.
    int alive = 0, flying = 0;
    for (int s = -1; s <= 4; ++s) {
        alive += busy.b->Tnk(s).Alive ? 1 : 0;
        for (int k = 1; k <= 4; ++k) flying += busy.b->Tnk(s).Shot(k).Active ? 1 : 0;
    }
    state.counters["tanks"] = alive;
    state.counters["shots"] = flying;
}

void BM_TickWithoutDrawing(benchmark::State& state) {
    Run(state, false);
}
void BM_TickWithDrawing(benchmark::State& state) {
    Run(state, true);
}

// What putting the world back costs, to subtract from the figures above.
void BM_RestoreOnly(benchmark::State& state) {
    Busy busy(false);
    const auto tanks = busy.b->Tnk;
    const auto grid = busy.b->Grid;
    for (auto _ : state) {
        busy.b->Tnk = tanks;
        busy.b->Grid = grid;
        benchmark::DoNotOptimize(busy.b->Tnk);
    }
}

BENCHMARK(BM_TickWithoutDrawing);
BENCHMARK(BM_TickWithDrawing);
BENCHMARK(BM_RestoreOnly);

}  // namespace

BENCHMARK_MAIN();
