// Net games, measured on links in memory on a fake clock (every figure is from the game's own
// rules, none from the machine's network):
//   - input to screen, in ticks, at 0, 50 and 150 ms one way: how long after a player presses
//     a key their own screen and the other player's show it;
//   - rollbacks at 150 ms ±20 ms with 5 % loss: how many a second, how many frames each plays
//     again, and the CPU they take;
//   - the CPU of one side of a net game against a local game, drawing the field both times
//     (the goal is at most 1.5 times).
// Run: build/bench/net_bench
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>

#include "bench/plain_pictures.h"
#include "net/match.h"
#include "net/session.h"
#include "platform/core/sound.h"
#include "platform/core/surface.h"
#include "tests/net/net_fixture.h"

namespace {

using namespace nettest;

double thread_seconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

SessionOptions plain() {
    SessionOptions o;
    o.identity = test_identity();
    return o;
}

// A player's shop step, pressed on the guest: ticks until the guest's own screen shows it
// and until the host's does.
void BM_InputToScreen(benchmark::State& state) {
    const double delay = static_cast<double>(state.range(0));
    double own = 0, other = 0;
    int probes = 0;
    for (auto _ : state) {
        TwoGames games({delay, 0, 0, 0, 0}, 1, plain(), plain(), new_game(1));
        games.scripted = false;
        games.run(2);  // connected, the delay set from the round trip
        for (int i = 0; i < 20; ++i) {
            const auto shown = [](const Session& s) {
                return s.match()->battle().selected_item(-1);
            };
            const engine::ShopItem before = shown(games.guest);
            const double pressed = games.clock.now();
            games.guest.local({InputEvent::Kind::SelectNext, 0});
            double own_at = 0, other_at = 0;
            games.run(5, [&] {
                if (own_at == 0 && shown(games.guest) != before) own_at = games.clock.now();
                if (other_at == 0 && shown(games.host) != before) other_at = games.clock.now();
                return own_at != 0 && other_at != 0;
            });
            own += (own_at - pressed) * 1000 / games.tick_ms;
            other += (other_at - pressed) * 1000 / games.tick_ms;
            ++probes;
            games.run(0.5);
        }
        state.counters["input_delay"] = games.guest.match()->input_delay();
    }
    state.counters["own_screen_ticks"] = own / probes;
    state.counters["other_screen_ticks"] = other / probes;
}
BENCHMARK(BM_InputToScreen)
    ->Arg(0)
    ->Arg(50)
    ->Arg(150)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// A minute of scripted play at 150 ms ±20 ms with 5 % loss: with the input delay raised from
// the round trip (1), and held at 2 frames (0), when the guesses cover the rest.
void BM_RollbacksOnAFarLossyLink(benchmark::State& state) {
    constexpr double Seconds = 60;
    SessionOptions o = plain();
    o.adapt_delay = state.range(0) != 0;
    for (auto _ : state) {
        TwoGames games({150, 20, 0.05, 0, 0}, 2, o, o, new_game(2));
        games.run(Seconds);
        const Match::Stats& s = games.host.match()->stats();
        state.counters["rollbacks_per_s"] = s.rollbacks / Seconds;
        state.counters["frames_per_rollback"] =
            s.rollbacks == 0 ? 0 : static_cast<double>(s.frames_replayed) / s.rollbacks;
        state.counters["us_per_rollback"] =
            s.rollbacks == 0 ? 0 : s.rollback_seconds * 1e6 / s.rollbacks;
        state.counters["rollback_cpu_percent"] = s.rollback_seconds / Seconds * 100;
        state.counters["stalls_per_s"] = s.stalls / Seconds;
        state.counters["frames"] = games.host.match()->frame();
        state.counters["input_delay"] = games.host.match()->input_delay();
    }
}
BENCHMARK(BM_RollbacksOnAFarLossyLink)
    ->Arg(1)
    ->Arg(0)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

constexpr int PlayFrames = 2400;  // two minutes of play

// A local game: one battle drawing its field, recorded, the same scripted players pressing
// its keys.
void BM_LocalGameCpu(benchmark::State& state) {
    for (auto _ : state) {
        platform::FakeClock clock(100);
        platform::Pcg32Random random(3);
        engine::SilentScreen screen;
        platform::DrawSurface surface(700, 588);
        surface.set_scale(0, 0, engine::FieldW, engine::FieldH);
        platform::NullSoundPlayer sound;
        engine::Battle battle(clock, random, screen, &surface, &sound);
        battle.set_pictures(plain_pictures());
        battle.set_settings(new_game(3).settings);
        engine::ReplayRecorder recorder;
        recorder.start(battle);
        battle.load_level(true, 1, test_level(1));
        ScriptedPlayer players[2] = {ScriptedPlayer(11), ScriptedPlayer(22)};
        const Flow flow;
        const double start = thread_seconds();
        for (int f = 1; f <= PlayFrames; ++f) {
            clock.advance(0.05);
            for (int p = 0; p < 2; ++p) {
                for (const InputEvent& e : players[p].frame(flow, p, f)) {
                    const bool key =
                        e.kind == InputEvent::Kind::Press || e.kind == InputEvent::Kind::Release;
                    const int code =
                        key ? MatchKeys[static_cast<std::size_t>(p * ControlCount + e.value)] : 0;
                    if (e.kind == InputEvent::Kind::Press) battle.key_down(MatchKeys, code);
                    if (e.kind == InputEvent::Kind::Release) battle.key_up(MatchKeys, code);
                    if (e.kind == InputEvent::Kind::Buy) battle.buy(p == 0 ? 0 : -1);
                }
            }
            battle.tick();
        }
        state.counters["us_per_frame"] = (thread_seconds() - start) * 1e6 / PlayFrames;
    }
}
BENCHMARK(BM_LocalGameCpu)->Iterations(1)->Unit(benchmark::kMillisecond);

// Both sides of a net game over 150 ms ±20 ms with 5 % loss, each drawing its field: the
// live battles, the confirmed ones, the snapshots, the rollbacks and the packets. Half the
// CPU of the whole run is one side's (the loop that moves the fake clock is counted too).
void BM_NetGameCpu(benchmark::State& state) {
    for (auto _ : state) {
        platform::DrawSurface host_surface(700, 588), guest_surface(700, 588);
        for (auto* s : {&host_surface, &guest_surface})
            s->set_scale(0, 0, engine::FieldW, engine::FieldH);
        SessionOptions o = plain();
        o.match.last_frame = PlayFrames;
        TwoGames games({150, 20, 0.05, 0, 0}, 3, o, o, new_game(3), test_levels(), &host_surface,
                       &guest_surface);
        games.run(1);
        for (Session* s : {&games.host, &games.guest})
            s->match()->battle().set_pictures(plain_pictures());
        const double start = thread_seconds();
        games.play_to(PlayFrames, PlayFrames * 0.05 + 30);
        const double cpu = thread_seconds() - start;
        state.counters["us_per_frame"] = cpu / 2 * 1e6 / games.host.match()->frame();
        state.counters["frames"] = games.host.match()->frame();
    }
}
BENCHMARK(BM_NetGameCpu)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
