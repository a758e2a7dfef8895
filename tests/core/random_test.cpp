#include <gtest/gtest.h>

#include <set>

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
