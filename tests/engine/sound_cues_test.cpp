// What the battle tells the screen to be heard: shots, hits on walls and tanks, the level
// won, the game over and the players' engines.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "arena.h"
#include "platform/core/keycodes.h"

namespace {

using namespace engine;
using enginetest::Arena;
namespace vk = platform::vk;

using Cues = std::vector<std::pair<SoundCue, int>>;

const KeyTable kKeys = {vk::Left, vk::Right, vk::Up, vk::Down, vk::Space, 'A', 'D', 'W', 'S', 'Q'};

TEST(SoundCues, AShotTellsWhatItHits) {
    const struct {
        int code;
        Cues cues;
    } cases[] = {{Empty, {}},
                 {Cover, {}},
                 {Deep, {}},
                 {Armoured, {{SoundCue::ArmourHit, 0}}},
                 {Brick, {{SoundCue::BrickHit, 0}}},
                 {Brick2, {{SoundCue::BrickHit, 0}}},
                 {Brick3, {{SoundCue::BrickHit, 0}}},
                 {Brick4, {{SoundCue::BrickHit, 0}}},
                 {Solid, {}},
                 {Base, {}}};  // the tick tells of the game over
    for (const auto& c : cases) {
        SCOPED_TRACE("code " + std::to_string(c.code));
        for (int power = 1; power <= 4; ++power) {
            Arena a;
            a.place(0, 2, 5, DirRight).power = power;
            a.w.grid(7, 5) = static_cast<std::int16_t>(c.code);
            a.fly(0, 1, 6.9f, 5.5f, DirRight);
            a.inner.update_tank(0);
            EXPECT_EQ(a.screen.cues, c.cues) << "power " << power;
        }
    }
}

TEST(SoundCues, ATankFiringAndATankThatHoldsAreHeardWithTheirSlot) {
    Arena a(2);
    a.place(0, 2, 5, DirRight).fire = true;
    a.place(2, 10, 12, DirLeft).fire = true;
    a.inner.update_tank(0);
    a.inner.update_tank(2);
    EXPECT_EQ(a.screen.cues, (Cues{{SoundCue::Shot, 0}, {SoundCue::Shot, 2}}));

    // A hit that the armour takes rings; one that destroys the tank is its explosion's.
    for (const int armour : {2, 1}) {
        SCOPED_TRACE("armour " + std::to_string(armour));
        Arena b(1);
        b.place(1, 8, 5).armour = armour;
        b.w.tanks(0).power = 1;
        b.fly(0, 1, 8.5f, 5.5f, DirRight);
        for (int i = 0; i < 4; ++i) b.rnd.push(0.5f);  // where the bonus lands
        b.inner.resolve_hits();
        EXPECT_EQ(b.w.tanks(1).alive, armour > 1);
        EXPECT_EQ(b.screen.cues, (armour > 1 ? Cues{{SoundCue::ArmourHit, 0}} : Cues{}));
    }
}

TEST(SoundCues, APurchaseIsHeardUnlessRefused) {
    Arena a(1, -1);
    a.w.tanks(-1).cash = 1000;
    a.b.buy(-1);
    a.b.buy(0);  // no cash
    EXPECT_EQ(a.screen.cues, (Cues{{SoundCue::Purchase, -1}}));
}

// The engine runs from the tick the tank moves until it has stood a few ticks: the end of a
// step and a turn on the spot do not stop it, a pause and a new level do.
TEST(SoundCues, APlayersEngineRunsWhileItsTankMoves) {
    Arena a;
    a.b.set_quota(5);  // all in, none destroyed: not met
    a.w.spawned = 5;
    a.place(0, 10, 10, DirLeft);
    auto ticks = [&](int n) {
        for (int i = 0; i < n; ++i) {
            a.clock.advance(0.05);
            a.b.tick();
        }
    };
    a.b.key_down(kKeys, vk::Left);
    ticks(1);
    EXPECT_EQ(a.screen.cues, (Cues{{SoundCue::EngineRuns, 0}}));
    ticks(25);  // through two whole cells
    a.b.key_up(kKeys, vk::Left);
    a.b.key_down(kKeys, vk::Up);  // a turn on the spot, then on up
    ticks(12);
    EXPECT_EQ(a.screen.cues.size(), 1u) << "no stop while it drives";
    a.b.key_up(kKeys, vk::Up);
    ticks(12);  // to the end of its step, then standing
    EXPECT_EQ(a.screen.cues, (Cues{{SoundCue::EngineRuns, 0}, {SoundCue::EngineStops, 0}}));

    a.screen.cues.clear();
    a.b.key_down(kKeys, vk::Down);
    ticks(2);
    a.b.pause();
    EXPECT_EQ(a.screen.cues, (Cues{{SoundCue::EngineRuns, 0}, {SoundCue::EngineStops, 0}}));
    a.b.resume();
    ticks(1);
    a.screen.cues.clear();
    a.b.load_level(false, 1, LevelRecord{});
    EXPECT_EQ(a.screen.cues, (Cues{{SoundCue::EngineStops, 0}}));
}

// The level won and the game over are heard once each, even when ticks go on after them (a
// replay plays on past its Game Over).
TEST(SoundCues, TheLevelWonAndTheGameOverAreHeardOnce) {
    Arena a(2);
    a.b.set_quota(2);
    a.w.spawned = a.w.destroyed = 2;
    for (int i = 0; i < 3; ++i) a.b.tick();
    EXPECT_EQ(a.screen.cues, (Cues{{SoundCue::LevelWon, 0}}));

    Arena b(2);
    b.b.set_quota(5);
    b.w.spawned = 5;
    b.place(0, 10, 10, DirUp);
    b.b.key_down(kKeys, vk::Up);
    b.b.tick();
    b.place(1, 5, 15, DirLeft);
    b.fly(1, 1, 1.1f, 20.5f, DirLeft);               // into the base
    for (int i = 0; i < 100; ++i) b.rnd.push(0.0f);  // the enemy neither turns nor fires
    b.screen.cues.clear();
    for (int i = 0; i < 3; ++i) b.b.tick();
    EXPECT_TRUE(b.w.game_over);
    EXPECT_EQ(b.screen.cues, (Cues{{SoundCue::EngineStops, 0}, {SoundCue::GameOver, 0}}));
}

}  // namespace
