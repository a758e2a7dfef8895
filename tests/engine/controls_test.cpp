#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "arena.h"
#include "platform/core/keycodes.h"

namespace {

using namespace engine;
using enginetest::Arena;
namespace vk = platform::vk;

// Player 1 on the arrows and space, player 2 on A D W S and Q.
const KeyTable kKeys = {vk::Left, vk::Right, vk::Up, vk::Down, vk::Space, 'A', 'D', 'W', 'S', 'Q'};

TEST(Controls, EachKeySetsItsRequest) {
    struct Case {
        int key;
        int slot;
        int dir;  // 0: the fire key
    } cases[] = {{vk::Left, 0, DirLeft}, {vk::Right, 0, DirRight},
                 {vk::Up, 0, DirUp},     {vk::Down, 0, DirDown},
                 {vk::Space, 0, 0},      {'A', -1, DirLeft},
                 {'D', -1, DirRight},    {'W', -1, DirUp},
                 {'S', -1, DirDown},     {'Q', -1, 0}};
    for (const auto& c : cases) {
        Arena a(1, -1);
        EXPECT_EQ(a.b.key_down(kKeys, c.key), KeyAction::Player) << c.key;
        const Tank& t = a.w.tanks(c.slot);
        const Tank& other = a.w.tanks(-1 - c.slot);
        if (c.dir != 0) {
            EXPECT_EQ(t.wanted_dir, c.dir) << c.key;
            EXPECT_FALSE(t.fire) << c.key;
        } else {
            EXPECT_TRUE(t.fire) << c.key;
            EXPECT_EQ(t.wanted_dir, 0) << c.key;
        }
        EXPECT_EQ(other.wanted_dir, 0) << c.key;
        EXPECT_FALSE(other.fire) << c.key;
        a.b.key_up(kKeys, c.key);
        EXPECT_EQ(t.wanted_dir, 0) << c.key;
        EXPECT_FALSE(t.fire) << c.key;
    }
}

TEST(Controls, ReleaseClearsOnlyTheActiveDirection) {
    Arena a;
    Tank& t = a.w.tanks(0);
    a.b.key_down(kKeys, vk::Left);
    a.b.key_down(kKeys, vk::Up);
    EXPECT_EQ(t.wanted_dir, DirUp) << "the last press wins";
    a.b.key_up(kKeys, vk::Left);
    EXPECT_EQ(t.wanted_dir, DirUp);
    a.b.key_up(kKeys, vk::Up);
    EXPECT_EQ(t.wanted_dir, 0);

    // A release never brings back a key that is still held.
    a.b.key_down(kKeys, vk::Left);
    a.b.key_down(kKeys, vk::Up);
    a.b.key_up(kKeys, vk::Up);
    EXPECT_EQ(t.wanted_dir, 0);

    // Fire and direction are separate requests.
    a.b.key_down(kKeys, vk::Space);
    a.b.key_down(kKeys, vk::Right);
    a.b.key_up(kKeys, vk::Space);
    EXPECT_FALSE(t.fire);
    EXPECT_EQ(t.wanted_dir, DirRight);
}

TEST(Controls, AKeyBoundTwiceActsForTheFirstMatchOnly) {
    struct Case {
        const char* what;
        int element_a, element_b;  // both bound to the same key
        int slot, dir;             // who answers it
    } cases[] = {
        {"p1 right and p1 up: up comes first", 1, 2, 0, DirUp},
        {"p1 fire and p1 down: down comes first", 4, 3, 0, DirDown},
        {"p1 left and p2 left", 0, 5, 0, DirLeft},
        {"p2 up and p2 right: up comes first", 6, 7, -1, DirUp},
        {"p1 fire and p2 up", 4, 7, 0, 0},
    };
    for (const auto& c : cases) {
        Arena a(1, -1);
        KeyTable keys = kKeys;
        keys[static_cast<std::size_t>(c.element_a)] = 'Z';
        keys[static_cast<std::size_t>(c.element_b)] = 'Z';
        a.b.key_down(keys, 'Z');
        const Tank& t = a.w.tanks(c.slot);
        const Tank& other = a.w.tanks(-1 - c.slot);
        if (c.dir == 0) {
            EXPECT_TRUE(t.fire) << c.what;
        } else {
            EXPECT_EQ(t.wanted_dir, c.dir) << c.what;
            EXPECT_FALSE(t.fire) << c.what;
        }
        EXPECT_EQ(other.wanted_dir, 0) << c.what;
        a.b.key_up(keys, 'Z');
        EXPECT_EQ(t.wanted_dir, 0) << c.what;
        EXPECT_FALSE(t.fire) << c.what;
    }
}

// A key pressed and released between two ticks is not lost: the next tick acts on it, once.
TEST(Controls, ATapBetweenTwoTicksActsInTheNextTickOnce) {
    struct Case {
        int slot;
        int key, fire_key;
    } cases[] = {{0, vk::Up, vk::Space}, {-1, 'W', 'Q'}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        Arena a(1, -1);
        Tank& p = a.place(c.slot, 10, 10, DirUp);
        auto tick = [&a] {
            a.b.tick();
            a.clock.advance(0.125);
        };
        // Facing that way, a tap starts a step, which goes on to the next cell and stops.
        a.b.key_down(kKeys, c.key);
        a.b.key_up(kKeys, c.key);
        tick();
        EXPECT_FLOAT_EQ(p.y, 9.9f);
        EXPECT_EQ(p.wanted_dir, 0);
        for (int i = 0; i < 20; ++i) tick();
        EXPECT_EQ(p.y, 9.0f);
        EXPECT_EQ(p.move_dir, 0);

        // A fire tap fires one shot.
        int fired = 0;
        a.b.key_down(kKeys, c.fire_key);
        a.b.key_up(kKeys, c.fire_key);
        for (int i = 0; i < 4; ++i) {
            const Time last = p.last_shot;
            tick();
            fired += p.last_shot != last ? 1 : 0;
            p.shots(1).active = false;  // the slot is free again at once
        }
        EXPECT_EQ(fired, 1);
        EXPECT_FALSE(p.fire);

        // A key held over a tick stops at its release, as before.
        a.b.key_down(kKeys, c.key);
        tick();
        a.b.key_up(kKeys, c.key);
        EXPECT_EQ(p.wanted_dir, 0);
        // Tapped twice before a tick, the second press is held on.
        a.b.key_down(kKeys, c.fire_key);
        a.b.key_up(kKeys, c.fire_key);
        a.b.key_down(kKeys, c.fire_key);
        tick();
        tick();
        EXPECT_TRUE(p.fire) << "still held";
        a.b.key_up(kKeys, c.fire_key);
        EXPECT_FALSE(p.fire);
    }
}

// What the next tick does after presses and releases between two ticks: a direction held at
// the tick wins over one tapped before it.
TEST(Controls, ADirectionHeldAtTheTickWinsOverATap) {
    enum Act { Press, Release };
    struct Case {
        const char* what;
        std::vector<std::pair<Act, int>> keys;
        int dir;  // where the tank faces after the tick
        float y;  // and where it stands
    } cases[] = {
        {"hold left, tap up: up, as nothing is held",
         {{Press, vk::Left}, {Press, vk::Up}, {Release, vk::Up}},
         DirUp,
         9.9f},
        {"hold left, tap up, press left again: left",
         {{Press, vk::Left}, {Press, vk::Up}, {Release, vk::Up}, {Press, vk::Left}},
         DirLeft,
         10.0f},
        {"tap up, hold right: right",
         {{Press, vk::Up}, {Release, vk::Up}, {Press, vk::Right}},
         DirRight,
         10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Arena a;
        Tank& p = a.place(0, 10, 10, DirUp);
        for (const auto& [act, key] : c.keys)
            if (act == Press)
                a.b.key_down(kKeys, key);
            else
                a.b.key_up(kKeys, key);
        a.b.tick();
        EXPECT_EQ(p.dir, c.dir);
        EXPECT_FLOAT_EQ(p.y, c.y);
    }
}

TEST(Controls, PauseKeyOnlyWhenNotBound) {
    Arena a;
    EXPECT_EQ(a.b.key_down(kKeys, vk::P), KeyAction::Pause);
    EXPECT_EQ(a.b.key_down(kKeys, 'X'), KeyAction::None);
    KeyTable keys = kKeys;
    keys[9] = vk::P;
    EXPECT_EQ(a.b.key_down(keys, vk::P), KeyAction::Player);
    EXPECT_TRUE(a.w.tanks(-1).fire);
}

TEST(Controls, HeldFireShootsWheneverASlotIsFreeAndTheIntervalHasPassed) {
    Arena a;
    Tank& p = a.place(0, 10, 10);
    p.max_shots = 2;
    a.b.key_down(kKeys, vk::Space);
    int fired = 0;
    auto tick = [&] {
        const Time last = p.last_shot;
        a.b.tick();
        if (p.last_shot != last) ++fired;
        a.clock.advance(0.125);
    };
    // Ticks of 0.125 s: a shot every other tick until both slots fly.
    for (int i = 0; i < 8; ++i) tick();
    EXPECT_EQ(fired, 2);
    EXPECT_TRUE(p.shots(1).active);
    EXPECT_TRUE(p.shots(2).active);
    p.shots(1).active = false;  // as if it had hit a wall
    tick();
    EXPECT_EQ(fired, 3);
    a.b.key_up(kKeys, vk::Space);
    p.shots(1).active = false;
    tick();
    tick();
    EXPECT_EQ(fired, 3);
}

}  // namespace
