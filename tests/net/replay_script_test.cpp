// A recorded local game's players as net inputs: both scripts played in a net match give the
// recorded game's world, whatever keys the players had bound.
#include <gtest/gtest.h>

#include "net/replay_script.h"
#include "tests/net/same_game.h"

namespace {

using namespace nettest;
using Kind = InputEvent::Kind;

TEST(ReplayScript, BothPlayersScriptsPlayedInANetMatchGiveTheRecordedWorld) {
    const Start start = new_game(44);
    // The local game, from the same start, its keys bound elsewhere than the match's.
    platform::FakeClock clock;
    platform::Pcg32Random random;
    engine::SilentScreen screen;
    engine::Battle local(clock, random, screen);
    random.restore(start.random);
    ASSERT_TRUE(local.load_state(start.battle_state));
    engine::ReplayRecorder recorder;
    ASSERT_TRUE(recorder.start(local));
    const auto time_of = [&start](int f) { return (start.start_ms + f * start.tick_ms) / 1000.0; };
    clock.set(time_of(0));
    local.load_level(true, 1, start.level->record);
    local.draw_field();
    const engine::KeyTable own = {65, 68, 87, 83, 32, 74, 76, 73, 75, 13};
    ScriptedPlayer players[2] = {ScriptedPlayer(5), ScriptedPlayer(6)};
    constexpr int Frames = 400;
    for (int f = 1; f <= Frames; ++f) {
        clock.set(time_of(f));
        for (int p = 0; p < 2; ++p) {
            const int slot = p == 0 ? 0 : -1;
            for (const InputEvent& e : players[p].frame(Flow{}, p, f)) {
                const bool key = e.kind == Kind::Press || e.kind == Kind::Release;
                const int code =
                    key ? own[static_cast<std::size_t>(p * ControlCount + e.value)] : 0;
                if (e.kind == Kind::Press) local.key_down(own, code);
                if (e.kind == Kind::Release) local.key_up(own, code);
                if (e.kind == Kind::SelectNext) local.select_next_item(slot);
                if (e.kind == Kind::SelectPrevious) local.select_previous_item(slot);
                if (e.kind == Kind::Buy) local.buy(slot);
            }
        }
        local.tick();
    }
    const auto host_script = replay_script(recorder.replay(), 0);
    const auto guest_script = replay_script(recorder.replay(), -1);
    ASSERT_EQ(host_script.size(), static_cast<std::size_t>(Frames));
    ASSERT_EQ(guest_script.size(), static_cast<std::size_t>(Frames));
    EXPECT_NE(host_script, guest_script);

    // The two scripts in a net match with no input delay: frame n's events before tick n, as
    // the local game had them.
    MatchOptions o;
    o.input_delay = 0;
    engine::SilentScreen host_screen, guest_screen;
    o.local = Role::Host;
    Match host(start, o, test_levels(), host_screen);
    o.local = Role::Guest;
    Match guest(start, o, test_levels(), guest_screen);
    for (int f = 1; f <= Frames; ++f) {
        for (int i = 0; i < host_script[static_cast<std::size_t>(f - 1)].count; ++i)
            host.local(
                host_script[static_cast<std::size_t>(f - 1)].events[static_cast<std::size_t>(i)]);
        for (int i = 0; i < guest_script[static_cast<std::size_t>(f - 1)].count; ++i)
            guest.local(
                guest_script[static_cast<std::size_t>(f - 1)].events[static_cast<std::size_t>(i)]);
        ASSERT_TRUE(host.advance());
        ASSERT_TRUE(guest.advance());
        host.remote(f, guest.local_inputs().get(f));
        guest.remote(f, host.local_inputs().get(f));
    }
    ASSERT_EQ(host.confirmed_frame(), Frames);
    EXPECT_EQ(engine::replay_checksum(host.confirmed_battle()), engine::replay_checksum(local));
    expect_same_game(host, guest);
}

}  // namespace
