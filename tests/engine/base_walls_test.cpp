// The walls round the base: which cells the fortification and its end may change.
#include <gtest/gtest.h>

#include "draw_arena.h"

namespace {

using namespace engine;
using namespace enginetest;

TEST(BaseWalls, ALiveTankInPlayOverlapsTheCellsUnderItsSquare) {
    struct Case {
        const char* what;
        int players;
        int slot;
        float x, y;
        bool alive;
        bool on;  // overlaps (5, 5)
    } cases[] = {
        {"standing on it", 1, 0, 5, 5, true, true},
        {"half-way in from the left", 1, 0, 4.5f, 5, true, true},
        {"nearly out to the right", 1, 0, 5.9f, 5, true, true},
        {"nearly out at the top", 1, 0, 5, 4.1f, true, true},
        {"on the cell to the left", 1, 0, 4, 5, true, false},
        {"on the cell to the right", 1, 0, 6, 5, true, false},
        {"on the cell below", 1, 0, 5, 6, true, false},
        {"diagonally half-way", 1, 0, 4.5f, 6, true, false},
        {"a dead tank", 1, 0, 5, 5, false, false},
        {"an enemy", 1, 2, 5, 5, true, true},
        {"player 2 in a two-player game", 2, -1, 5, 5, true, true},
        {"player 2's record in a one-player game", 1, -1, 5, 5, true, false},
    };
    for (const auto& c : cases) {
        Arena a(2, 1 - c.players);
        a.place(c.slot, c.x, c.y).alive = c.alive;
        EXPECT_EQ(a.b.tank_on_cell(5, 5), c.on) << c.what;
    }
}

// The eight cells round the base with what they hold before, after the armour goes up and
// after it turns back to brick.
struct RingCell {
    int dx, dy;
    int before, fortified, after;
};

TEST(BaseWalls, TheRingRoundTheBaseSkipsTheBorderAndCellsUnderTanks) {
    struct Case {
        const char* what;
        int base_x, base_y;
        float tank_x, tank_y;  // a live player beside the base
        RingCell cells[8];
    } cases[] = {
        {"on the bottom row, a tank on the top-right cell",
         12,
         20,
         13,
         19,
         {{-1, -1, Cover, Armoured, Brick},
          {0, -1, Brick3, Armoured, Brick},
          {1, -1, Empty, Empty, Empty},
          {1, 0, Empty, Armoured, Brick},
          {1, 1, Solid, Solid, Solid},
          {0, 1, Solid, Solid, Solid},
          {-1, 1, Solid, Solid, Solid},
          {-1, 0, Deep, Armoured, Brick}}},
        {"in the corner, a tank half-way onto the cell above",
         0,
         20,
         0,
         18.5f,
         {{-1, -1, Solid, Solid, Solid},
          {0, -1, Empty, Empty, Empty},
          {1, -1, Empty, Armoured, Brick},
          {1, 0, Brick4, Armoured, Brick},
          {1, 1, Solid, Solid, Solid},
          {0, 1, Solid, Solid, Solid},
          {-1, 1, Solid, Solid, Solid},
          {-1, 0, Solid, Solid, Solid}}},
        {"in the open, a tank two cells off",
         12,
         10,
         14,
         10,
         {{-1, -1, Empty, Armoured, Brick},
          {0, -1, Armoured, Armoured, Brick},
          {1, -1, Brick, Armoured, Brick},
          {1, 0, Empty, Armoured, Brick},
          {1, 1, Cover, Armoured, Brick},
          {0, 1, Empty, Armoured, Brick},
          {-1, 1, Empty, Armoured, Brick},
          {-1, 0, Empty, Armoured, Brick}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DrawArena a;
        a.w.grid(a.w.base_x, a.w.base_y) = Empty;
        a.w.base_x = c.base_x;
        a.w.base_y = c.base_y;
        a.w.grid(c.base_x, c.base_y) = Base;
        for (const RingCell& r : c.cells)
            a.w.grid(c.base_x + r.dx, c.base_y + r.dy) = static_cast<std::int16_t>(r.before);
        a.b.draw_field();
        a.place(0, c.tank_x, c.tank_y);

        a.inner.set_base_walls(Armoured);
        for (const RingCell& r : c.cells) {
            const int x = c.base_x + r.dx, y = c.base_y + r.dy;
            EXPECT_EQ(a.w.grid(x, y), r.fortified) << x << "," << y;
            // A changed cell is drawn at once; the others keep what they showed.
            if (Grid::visible(x, y)) {
                EXPECT_EQ(a.kept(x + 0.5f, y + 0.5f) == tile_colour(Armoured - 1),
                          r.fortified == Armoured)
                    << x << "," << y;
            }
        }
        EXPECT_EQ(a.w.grid(c.base_x, c.base_y), Base) << "the base itself stays";

        a.inner.set_base_walls(Brick);
        for (const RingCell& r : c.cells)
            EXPECT_EQ(a.w.grid(c.base_x + r.dx, c.base_y + r.dy), r.after)
                << c.base_x + r.dx << "," << c.base_y + r.dy;
    }
}

// A tank that enters the field on a cell of the ring while the base is fortified appears
// there and drives off; the walls leave the cells where tanks enter as they are, during the
// fortification and after it.
TEST(BaseWalls, TheRingLeavesStartCellsAndSpawnPointsForTheTanksThatEnterThere) {
    struct Case {
        const char* what;
        int slot;  // the tank that enters on (1, 19), beside the base at (0, 20)
    } cases[] = {{"player 1's start", 0}, {"player 2's start", -1}, {"a spawn point", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Arena a(1, -1);
        a.place(c.slot == 0 ? -1 : 0, 10, 10);  // the other player stays alive
        Tank& t = a.w.tanks(c.slot);
        t.alive = false;
        if (c.slot <= 0) {
            t.lives = 2;
            a.w.start_x(c.slot) = 1;
            a.w.start_y(c.slot) = 19;
        } else {
            for (int k = 1; k <= 3; ++k) a.w.spawn_points(k) = {1, 19, 0};
            a.b.set_quota(1);
            // The enemy's decisions: never fire, any way it likes.
            for (int i = 0; i < 500; ++i) a.rnd.push(0.99f);
        }
        a.w.tanks(0).cash = a.w.tanks(-1).cash = 100;
        a.b.select_item(c.slot == 0 ? -1 : 0, ShopItem::Fortify);
        ASSERT_EQ(a.b.buy(c.slot == 0 ? -1 : 0), Purchase::Bought);
        EXPECT_EQ(a.w.grid(1, 19), Empty) << "no wall where a tank enters";
        EXPECT_EQ(a.w.grid(0, 19), Armoured) << "the rest of the ring is walled";

        for (int i = 0; i < 20; ++i) {
            a.clock.advance(0.05);
            a.b.tick();
        }
        EXPECT_TRUE(t.alive) << "it entered";
        EXPECT_EQ(t.spawn_delay, 0) << "its appearance ran to the end";
        EXPECT_EQ(a.w.grid(1, 19), Empty);

        a.clock.advance(31);
        a.b.tick();
        ASSERT_FALSE(a.w.fort_on);
        EXPECT_EQ(a.w.grid(0, 19), Brick);
        EXPECT_EQ(a.w.grid(1, 19), Empty) << "nor when the walls turn to brick";
    }
}

TEST(BaseWalls, AnOpenBorderCellIsWalledLikeTheField) {
    // A hand-made map whose ring is open beside a base on the left edge.
    Arena a;
    a.w.base_x = 0;
    a.w.base_y = 5;
    a.w.grid(-1, 5) = Empty;
    a.inner.set_base_walls(Armoured);
    EXPECT_EQ(a.w.grid(-1, 5), Armoured);
    EXPECT_EQ(a.w.grid(-1, 4), Solid);
    EXPECT_EQ(a.w.grid(0, 4), Armoured);
}

}  // namespace
