#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/random.h"

TEST(Random, DrawsStayInTheHalfOpenUnitRange) {
    platform::Pcg32Random r(42);
    double sum = 0;
    for (int i = 0; i < 100000; ++i) {
        const float v = r.next();
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
        sum += v;
    }
    EXPECT_NEAR(sum / 100000, 0.5, 0.01);
}

TEST(Random, ReseedingAtTheSameInstantDoesNotRepeatDraws) {
    platform::Pcg32Random r(1);
    std::set<float> seen;
    for (int i = 0; i < 50; ++i) {
        r.reseed(12.5);
        seen.insert(r.next());
    }
    EXPECT_GT(seen.size(), 45u);
}

TEST(Random, TheSameSeedGivesTheSameSequence) {
    platform::Pcg32Random a(7), b(7);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(a.next(), b.next());
}

TEST(Random, ScriptedValuesComeInOrderAndRunningOutIsAnError) {
    platform::ScriptedRandom r{0.25f, 0.75f};
    EXPECT_EQ(r.next(), 0.25f);
    EXPECT_EQ(r.next(), 0.75f);
    EXPECT_THROW(r.next(), std::out_of_range);
}

TEST(Clock, FakeClockMovesOnlyWhenTold) {
    platform::FakeClock c(5.0);
    EXPECT_EQ(c.now(), 5.0);
    c.advance(0.25);
    EXPECT_EQ(c.now(), 5.25);
    platform::SystemClock sys;
    const double t0 = sys.now();
    EXPECT_GE(sys.now(), t0);
}

TEST(Random, ARestoredStateGivesTheSameDrawsAndReseeds) {
    platform::Pcg32Random a(99);
    for (int i = 0; i < 5; ++i) a.next();
    const platform::Pcg32Random::State saved = a.state();
    std::vector<float> first;
    for (int i = 0; i < 20; ++i) {
        if (i % 7 == 3) a.reseed(100.0 + i);
        first.push_back(a.next());
    }
    platform::Pcg32Random b(1);
    ASSERT_TRUE(b.restore(saved));
    EXPECT_EQ(b.state(), saved);
    for (int i = 0; i < 20; ++i) {
        if (i % 7 == 3) b.reseed(100.0 + i);
        EXPECT_EQ(b.next(), first[static_cast<std::size_t>(i)]) << i;
    }
}

TEST(Random, AStateWithAnEvenIncrementIsRefused) {
    platform::Pcg32Random r(5);
    const platform::Pcg32Random::State before = r.state();
    EXPECT_EQ(before.inc % 2, 1u);
    EXPECT_FALSE(r.restore({before.state, before.inc + 1}));
    EXPECT_EQ(r.state(), before);
}

TEST(Clock, MillisecondClockGivesWholeMillisecondsOfItsSource) {
    platform::FakeClock source(2.0);
    platform::MillisecondClock ms(source);
    struct Case {
        double source, want;
    };
    const Case cases[] = {{2.0, 2.0},           {2.0004, 2.0},          {2.0005001, 2.001},
                          {12.3456789, 12.346}, {0.05, 0.05},           {500.1000000001, 500.1},
                          {-1.2344, -1.234},    {86400.0126, 86400.013}};
    for (const Case& c : cases) {
        source.set(c.source);
        const double t = ms.now();
        EXPECT_EQ(t, c.want) << c.source;
        // Exactly a whole count of milliseconds over a thousand.
        EXPECT_EQ(t, static_cast<double>(std::llround(t * 1000.0)) / 1000.0) << c.source;
    }
}
