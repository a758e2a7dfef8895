#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "arena.h"

namespace {

using namespace engine;
using enginetest::Arena;

// The seven neighbours, relative to the facing: (forward, leftward) steps.
enum Side { L, Fr, R, BL, FL, FR, BR };
const int kRel[7][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 1}, {1, 1}, {1, -1}, {-1, -1}};

// An enemy on (10, 10) facing `dir`, with the sides named in `walls` ("L", "FL", ...) bricked.
void build_around(Arena& a, int dir, std::initializer_list<Side> walls) {
    const int fx[] = {0, -1, 0, 1, 0}, fy[] = {0, 0, -1, 0, 1};
    const int lx = fx[turn_left(dir)], ly = fy[turn_left(dir)];
    for (Side s : walls) {
        const int x = 10 + kRel[s][0] * fx[dir] + kRel[s][1] * lx;
        const int y = 10 + kRel[s][0] * fy[dir] + kRel[s][1] * ly;
        a.w.grid(x, y) = Brick;
    }
    a.place(1, 10, 10, dir);
}

enum Rel { Keep, Left, Right, Back };
int absolute(Rel r, int dir) {
    switch (r) {
        case Keep:
            return dir;
        case Left:
            return turn_left(dir);
        case Right:
            return turn_right(dir);
        default:
            return reverse(dir);
    }
}
const char* name_of(Rel r) {
    const char* names[] = {"keep", "left", "right", "back"};
    return names[r];
}

TEST(ScanAround, MaskAndFreeCountFollowTheFacing) {
    for (int dir = 1; dir <= 4; ++dir) {
        Arena a;
        build_around(a, dir, {R, FL, BR});
        const auto scan = a.inner.scan_around(1);
        EXPECT_EQ(scan.mask, 3) << dir;
        EXPECT_EQ(scan.free_count, 4) << dir;
        EXPECT_FALSE(scan.blocked[1]) << dir;  // back-left
        EXPECT_TRUE(scan.blocked[2]) << dir;   // front-left
        EXPECT_FALSE(scan.blocked[3]) << dir;  // front-right
        EXPECT_TRUE(scan.blocked[4]) << dir;   // back-right
        EXPECT_FALSE(scan.blocked[5]);
        EXPECT_FALSE(scan.blocked[6]);
        EXPECT_TRUE(scan.blocked[7]);
    }
}

// A row of the decision tables: the walls around the enemy, the threshold(s) and what each
// range of the draw chooses. For a one-threshold row, a draw at or below `a` gives `below`.
struct Row {
    const char* what;
    std::initializer_list<Side> walls;
    int thresholds;  // 0 (no draw), 1 or 2
    float a, b;
    Rel below, between, above;
};

const Row kRows[] = {
    {"M=0 dead end", {L, Fr, R}, 0, 0, 0, Back, Back, Back},
    {"M=1 left only", {Fr, R}, 0, 0, 0, Left, Left, Left},
    {"M=2 corridor", {L, R}, 0, 0, 0, Keep, Keep, Keep},
    {"M=4 right only", {L, Fr}, 0, 0, 0, Right, Right, Right},
    {"M=5 left and right", {Fr}, 1, 0.5f, 0, Right, Right, Left},
    {"M=3 F=2", {R, BL, FL, FR, BR}, 1, 0.5f, 0, Keep, Keep, Left},
    {"M=3 left diagonals open", {R, FR, BR}, 1, 0.9f, 0, Keep, Keep, Left},
    {"M=3 a left diagonal shut", {R, FL}, 1, 0.5f, 0, Keep, Keep, Left},
    {"M=6 F=2", {L, BL, FL, FR, BR}, 1, 0.5f, 0, Keep, Keep, Right},
    {"M=6 right diagonals open", {L, BL, FL}, 1, 0.9f, 0, Keep, Keep, Right},
    {"M=6 a right diagonal shut", {L, BR}, 1, 0.5f, 0, Keep, Keep, Right},
    {"M=7 F=3", {BL, FL, FR, BR}, 2, 0.33f, 0.66f, Right, Keep, Left},
    {"M=7 F=4", {BL, FL, FR}, 2, 0.33f, 0.66f, Right, Keep, Left},
    {"M=7 F=5 left diagonals shut", {BL, FL}, 2, 0.45f, 0.9f, Left, Keep, Right},
    {"M=7 F=5 right diagonals shut", {FR, BR}, 2, 0.45f, 0.9f, Right, Keep, Left},
    {"M=7 F=5 front diagonals shut", {FL, FR}, 2, 0.15f, 0.3f, Left, Right, Keep},
    {"M=7 F=5 back-left and front-right shut", {BL, FR}, 2, 0.25f, 0.75f, Right, Keep, Left},
    {"M=7 F=5 front-left and back-right shut", {FL, BR}, 2, 0.25f, 0.75f, Right, Keep, Left},
    {"M=7 F=5 back diagonals shut", {BL, BR}, 2, 0.3f, 0.7f, Left, Keep, Right},
    {"M=7 F=6 back-left shut", {BL}, 2, 0.6f, 0.9f, Keep, Left, Right},
    {"M=7 F=6 front-left shut", {FL}, 2, 0.6f, 0.9f, Keep, Left, Right},
    {"M=7 F=6 front-right shut", {FR}, 2, 0.6f, 0.9f, Keep, Right, Left},
    {"M=7 F=6 back-right shut", {BR}, 2, 0.6f, 0.9f, Keep, Right, Left},
    {"M=7 F=7 open ground", {}, 2, 0.1f, 0.9f, Left, Keep, Right},
};

struct Draw {
    float r;
    Rel want;
};

std::vector<Draw> draws_for(const Row& row) {
    auto down = [](float v) { return std::nextafter(v, 0.0f); };
    auto up = [](float v) { return std::nextafter(v, 1.0f); };
    if (row.thresholds == 0) return {{0.5f, row.below}};
    if (row.thresholds == 1)
        return {{down(row.a), row.below}, {row.a, row.below}, {up(row.a), row.above}};
    return {{down(row.a), row.below}, {row.a, row.between},   {up(row.a), row.between},
            {row.b, row.between},     {up(row.b), row.above}, {0.0f, row.below},
            {down(1.0f), row.above}};
}

TEST(ChooseDirection, EveryMaskAndFreeCountWithDrawsAroundEachThreshold) {
    for (const Row& row : kRows) {
        for (const Draw& d : draws_for(row)) {
            for (int dir = 1; dir <= 4; ++dir) {
                Arena a;
                build_around(a, dir, row.walls);
                if (row.thresholds > 0) a.rnd.push(d.r);
                const int got = a.inner.choose_direction(1);
                EXPECT_EQ(got, absolute(d.want, dir)) << row.what << ", draw " << d.r << ", facing "
                                                      << dir << ": want " << name_of(d.want);
                EXPECT_EQ(a.rnd.remaining(), 0u) << row.what << ": one draw per decision";
                EXPECT_EQ(a.rnd.reseeds(), 1) << row.what;
                EXPECT_EQ(a.w.tanks(1).dir, dir) << "only the base rule turns the tank itself";
            }
        }
    }
}

TEST(ChooseDirection, TheTickTurnsAnEnemyAndStartsItsStepAtOnce) {
    Arena a;
    build_around(a, DirUp, {Fr});  // left and right open
    a.w.tanks(1).x = 10;
    a.rnd.push(0.75f);  // > 0.5: left
    a.rnd.push(0.0f);   // decide_fire: no
    a.b.tick();
    const Tank& e = a.w.tanks(1);
    EXPECT_EQ(e.dir, DirLeft);
    EXPECT_EQ(e.wanted_dir, DirLeft);
    EXPECT_EQ(e.move_dir, DirLeft);
    EXPECT_FLOAT_EQ(e.x, 9.9f);
}

// The base rule: near the base and in line with it, the enemy faces it and stays.
TEST(ChooseDirection, BaseRuleWithinThreeCellsUnlessAnArmouredWallShieldsIt) {
    struct Case {
        const char* what;
        int dx, dy;  // enemy cell relative to the base
        int wall;    // code of the cell next to the base toward the enemy, 0 for none
        int power;
        int face;  // the direction it turns to, 0 when the rule does not apply
    } cases[] = {
        {"3 above", 0, -3, 0, 0, DirDown},
        {"4 above", 0, -4, 0, 0, 0},
        {"3 below", 0, 3, 0, 0, DirUp},
        {"4 below", 0, 4, 0, 0, 0},
        {"3 right", 3, 0, 0, 0, DirLeft},
        {"4 right", 4, 0, 0, 0, 0},
        {"3 left", -3, 0, 0, 0, DirRight},
        {"4 left", -4, 0, 0, 0, 0},
        {"armoured between, power 0", 0, -3, Armoured, 0, 0},
        {"armoured between, power 1", 0, -3, Armoured, 1, 0},
        {"armoured between, power 2", 0, -3, Armoured, 2, DirDown},
        {"brick between, power 0", 0, -3, Brick, 0, DirDown},
        {"armoured beside, power 0", 3, 0, Armoured, 0, 0},
    };
    for (const auto& c : cases) {
        Arena a;
        a.w.grid(0, 20) = Empty;
        a.w.base_x = 12;
        a.w.base_y = 10;
        a.w.grid(12, 10) = Base;
        Tank& e =
            a.place(1, static_cast<float>(12 + c.dx), static_cast<float>(10 + c.dy), DirRight);
        e.power = c.power;
        if (c.wall != 0) {
            const int sx = c.dx > 0 ? 1 : (c.dx < 0 ? -1 : 0);
            const int sy = c.dy > 0 ? 1 : (c.dy < 0 ? -1 : 0);
            a.w.grid(12 + sx, 10 + sy) = static_cast<std::int16_t>(c.wall);
        }
        a.rnd.push(0.5f);  // open ground when the rule does not apply: keep
        const int got = a.inner.choose_direction(1);
        if (c.face != 0) {
            EXPECT_EQ(got, 0) << c.what;
            EXPECT_EQ(e.dir, c.face) << c.what;
        } else {
            EXPECT_EQ(got, DirRight) << c.what;
            EXPECT_EQ(e.dir, DirRight) << c.what;
        }
    }
}

TEST(ChooseDirection, EnemyNearTheBaseStopsAndFires) {
    Arena a;
    a.w.grid(0, 20) = Empty;
    a.w.base_x = 12;
    a.w.base_y = 10;
    a.w.grid(12, 10) = Base;
    Tank& e = a.place(1, 12, 7, DirLeft);
    for (int tick = 0; tick < 3; ++tick) {
        a.b.tick();
        a.clock.advance(0.25);
    }
    EXPECT_EQ(e.dir, DirDown);
    EXPECT_EQ(e.wanted_dir, 0);
    EXPECT_EQ(e.y, 7.0f);
    EXPECT_TRUE(e.fire);
    EXPECT_TRUE(e.shots(1).active);
    EXPECT_EQ(e.shots(1).dir, DirDown);
}

TEST(DecideFire, InLineWithBaseOrEitherPlayerSlotWithoutADraw) {
    Arena a;
    a.place(0, 5, 5);
    a.w.tanks(0).alive = false;  // the dead player's record still counts
    struct Case {
        float x, y;
    } in_line[] = {{0, 3}, {7, 20}, {5, 9}, {9, 5}, {23, 2}, {2, 18}};
    for (const auto& c : in_line) {
        a.place(1, c.x, c.y);
        EXPECT_TRUE(a.inner.decide_fire(1)) << c.x << "," << c.y;
        EXPECT_EQ(a.rnd.remaining(), 0u);
    }
    a.place(1, 8, 8);
    a.rnd.push(0.92f);
    EXPECT_FALSE(a.inner.decide_fire(1));
    a.rnd.push(std::nextafter(0.92f, 1.0f));
    EXPECT_TRUE(a.inner.decide_fire(1));
}

TEST(DecideFire, OnePlayerGameStillAimsAtPlayerTwosStartCell) {
    Arena a;
    LevelRecord rec = LevelRecord::new_map();  // player 2 starts on (14, 20)
    a.b.load_level(true, 0, rec);
    ASSERT_EQ(a.w.tanks(-1).lives, 0);
    a.place(1, 14, 4);
    EXPECT_TRUE(a.inner.decide_fire(1));
    EXPECT_EQ(a.rnd.remaining(), 0u);
}

}  // namespace
