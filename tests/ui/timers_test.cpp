#include <gtest/gtest.h>

#include "platform/core/clock.h"
#include "platform/sdl/headless_backend.h"
#include "platform/ui/app.h"

namespace {

using namespace platform::ui;

class Timers : public testing::Test {
  protected:
    platform::FakeClock clock;
    App app{clock, platform::sdl::headless_backend()};
    Form form{app, "screen"};
};

TEST_F(Timers, TicksOncePerIntervalOnTheFakeClock) {
    Timer& t = form.add_timer("tick_timer", 50, true);
    int ticks = 0;
    t.on_timer = [&] { ++ticks; };
    app.advance_time(0.049);
    EXPECT_EQ(ticks, 0);
    app.advance_time(0.001);
    EXPECT_EQ(ticks, 1);
    app.advance_time(1.0);
    EXPECT_EQ(ticks, 21);
}

TEST_F(Timers, DisabledAndZeroIntervalTimersNeverTick) {
    Timer& off = form.add_timer("tick_timer", 50, false);
    Timer& zero = form.add_timer("idle_timer", 0, true);
    int ticks = 0;
    off.on_timer = zero.on_timer = [&] { ++ticks; };
    app.advance_time(5);
    EXPECT_EQ(ticks, 0);
    EXPECT_LT(app.next_timer_wait(), 0);
}

TEST_F(Timers, EnablingOrChangingTheIntervalStartsANewCount) {
    Timer& t = form.add_timer("tick_timer", 1500, true);
    int ticks = 0;
    t.on_timer = [&] { ++ticks; };
    app.advance_time(1.0);
    t.set_enabled(false);
    t.set_enabled(true);  // a fresh 1.5 s from here
    app.advance_time(1.0);
    EXPECT_EQ(ticks, 0);
    app.advance_time(0.5);
    EXPECT_EQ(ticks, 1);
    app.advance_time(1.0);
    t.set_interval(1000);  // a fresh 1 s from here
    app.advance_time(0.9);
    EXPECT_EQ(ticks, 1);
    app.advance_time(0.1);
    EXPECT_EQ(ticks, 2);
    EXPECT_NEAR(app.next_timer_wait(), 1.0, 1e-9);
}

TEST_F(Timers, OneShotTimerThatDisablesItselfFiresOnce) {
    Timer& t = form.add_timer("tick_timer", 1500, true);
    int ticks = 0;
    t.on_timer = [&] {
        t.set_enabled(false);
        ++ticks;
    };
    app.advance_time(10);
    EXPECT_EQ(ticks, 1);
}

TEST_F(Timers, ALateLoopGetsOneTickNotABurst) {
    Timer& t = form.add_timer("tick_timer", 50, true);
    int ticks = 0;
    t.on_timer = [&] { ++ticks; };
    clock.advance(1.0);  // the user-interface thread was busy for a second
    app.run_due_timers();
    EXPECT_EQ(ticks, 1);
    EXPECT_NEAR(app.next_timer_wait(), 0.05, 1e-9);
}

TEST_F(Timers, DueTimersRunInTheOrderTheyFallDue) {
    Timer& slow = form.add_timer("Slow", 80, true);
    Timer& fast = form.add_timer("Fast", 30, true);
    std::string order;
    slow.on_timer = [&] { order += "S"; };
    fast.on_timer = [&] { order += "F"; };
    app.advance_time(0.2);
    EXPECT_EQ(order, "FFSFFFSF");
}

TEST_F(Timers, UnloadingTheFormStopsItsTimers) {
    Timer& t = form.add_timer("tick_timer", 50, true);
    int ticks = 0;
    t.on_timer = [&] { ++ticks; };
    form.show();
    form.unload();
    app.advance_time(1);
    EXPECT_EQ(ticks, 0);
}

}  // namespace
