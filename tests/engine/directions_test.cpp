#include <gtest/gtest.h>

#include "engine/world.h"

namespace {

using namespace engine;

TEST(Directions, TurnsAndReverseGoRoundClockwise) {
    // d: left, up, right, down
    const int left_of[] = {0, 4, 1, 2, 3};
    const int right_of[] = {0, 2, 3, 4, 1};
    const int back_of[] = {0, 3, 4, 1, 2};
    for (int d = 1; d <= 4; ++d) {
        EXPECT_EQ(turn_left(d), left_of[d]) << d;
        EXPECT_EQ(turn_right(d), right_of[d]) << d;
        EXPECT_EQ(reverse(d), back_of[d]) << d;
        EXPECT_EQ(turn_right(turn_left(d)), d);
    }
}

TEST(Directions, RelativeDirectionWrapsIntoOneToFour) {
    struct Case {
        int a, b, want;
    } cases[] = {{2, 2, 4}, {5, 1, 4}, {3, 1, 2}, {2, 3, 3}, {5, 4, 1}, {4, 1, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(relative_direction(c.a, c.b), c.want) << c.a << "," << c.b;
}

TEST(Directions, StepCellWritesOnlyForRealDirections) {
    int x = 99, y = 99;
    ASSERT_TRUE(step_cell(5, 7, DirLeft, x, y));
    EXPECT_EQ(x, 4);
    EXPECT_EQ(y, 7);
    ASSERT_TRUE(step_cell(5, 7, DirUp, x, y));
    EXPECT_EQ(y, 6);
    ASSERT_TRUE(step_cell(5, 7, DirRight, x, y));
    EXPECT_EQ(x, 6);
    ASSERT_TRUE(step_cell(5, 7, DirDown, x, y));
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 8);
    x = y = 99;
    EXPECT_FALSE(step_cell(5, 7, 0, x, y));
    EXPECT_FALSE(step_cell(5, 7, 5, x, y));
    EXPECT_EQ(x, 99);
    EXPECT_EQ(y, 99);
}

TEST(Countdowns, ShowTheWholeSecondsLeftRoundedUp) {
    struct Case {
        Time elapsed;
        float length;
        int left;
    } cases[] = {{0, 30, 30},     {0.001, 30, 30}, {0.999, 30, 30}, {1.0, 30, 29},
                 {29.999, 30, 1}, {30, 30, 0},     {30.5, 30, 0},   {31.5, 30, -1},
                 {0, 2.5f, 3},    {0, 0, 0},       {0, -0.0f, 0},   {0, 1e6f, 1000000}};
    for (const auto& c : cases)
        EXPECT_EQ(whole_seconds_left(c.elapsed, c.length), c.left)
            << c.elapsed << " of " << c.length;
}

TEST(RandomDraws, BecomeIndicesBelowTheCount) {
    struct Case {
        float draw;
        int count, index;
    } cases[] = {{0, 25, 0},      {0.039f, 25, 0},       {0.04f, 25, 1},
                 {0.5f, 21, 10},  {0.99999994f, 25, 24}, {1.0f, 25, 24},
                 {0.3333f, 3, 0}, {0.3334f, 3, 1},       {0.99f, 3, 2},
                 {1.0f, 3, 2},    {1.0f, 1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(draw_index(c.draw, c.count), c.index) << c.draw << " of " << c.count;
}

TEST(Directions, BumpRaisesACellInPlace) {
    std::int16_t v = Brick3;
    bump(v);
    EXPECT_EQ(v, Solid);
}

}  // namespace
