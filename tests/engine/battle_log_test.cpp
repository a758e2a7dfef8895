// What a replay is built on: every command of the battle reports itself once it has run,
// reads the clock once, and the battle's whole state saves, loads back and hashes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/battle.h"
#include "tests/engine/whole_game.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace engine;
using enginetest::Arena;
using enginetest::set_upgrade;
using enginetest::world_of;
using Kind = BattleCommand::Kind;

// The commands as the battle reported them, with copies of what they pointed to.
struct Reported {
    Kind kind;
    Time time;
    int slot, value;
    bool new_game;
    KeyTable keys;
    bool has_record;
    std::string map_name;
};

class CommandList : public ReplayLog {
  public:
    void command_done(const Battle&, const BattleCommand& c) override {
        list.push_back({c.kind, c.time, c.slot, c.value, c.new_game,
                        c.keys != nullptr ? *c.keys : KeyTable{}, c.record != nullptr,
                        std::string(c.map_name)});
    }
    void battle_gone(const Battle&) override { ++gone; }
    std::vector<Reported> list;
    int gone = 0;
};

constexpr KeyTable Keys = {37, 39, 38, 40, 32, 65, 68, 87, 83, 17};

TEST(BattleCommands, EachReportsItselfInOrderWithWhatItTookFromOutside) {
    Arena a(1, -1);
    CommandList log;
    a.b.set_replay_log(&log);
    a.w.tanks(-1).cash = 100;

    // Each command runs at 1000 s plus half a second for each before it; `timed` ones say
    // when.
    struct Step {
        std::function<void()> command;
        Kind kind;
        bool timed;
        int slot, value;
        bool new_game;
        bool keys, record;
        const char* map_name;
    };
    const LevelRecord level = LevelRecord::new_map();
    const Step steps[] = {
        {[&] { a.b.reset_world(); }, Kind::ResetWorld, false, 0, 0, false, false, false, ""},
        {[&] { a.b.load_level(false, 0, level, "castle.map"); }, Kind::LevelStart, true, 0, 0,
         false, false, true, "castle.map"},
        {[&] { a.b.load_level(true, 4, level); }, Kind::LevelStart, true, 0, 4, true, false, true,
         ""},
        {[&] { a.b.key_down(Keys, 38); }, Kind::KeyDown, false, 0, 38, false, true, false, ""},
        {[&] { a.b.key_up(Keys, 38); }, Kind::KeyUp, false, 0, 38, false, true, false, ""},
        {[&] { a.b.key_down(Keys, 999); }, Kind::KeyDown, false, 0, 999, false, true, false, ""},
        {[&] { a.b.select_next_item(0); }, Kind::SelectNext, false, 0, 0, false, false, false, ""},
        {[&] { a.b.select_previous_item(-1); }, Kind::SelectPrevious, false, -1, 0, false, false,
         false, ""},
        {[&] { a.b.select_item(0, ShopItem::Bomb); }, Kind::SelectItem, false, 0, 9, false, false,
         false, ""},
        // The world reset took player 2's cash: the log hears of a refused purchase too.
        {[&] { EXPECT_EQ(a.b.buy(-1), Purchase::Refused); }, Kind::Buy, true, -1, 0, false, false,
         false, ""},
        {[&] { a.b.pause(); }, Kind::Pause, true, 0, 0, false, false, false, ""},
        {[&] { a.b.pause(); }, Kind::Pause, true, 0, 0, false, false, false, ""},
        {[&] { a.b.resume(); }, Kind::Resume, true, 0, 0, false, false, false, ""},
        {[&] { a.b.tick(); }, Kind::Tick, true, 0, 0, false, false, false, ""},
        {[&] { a.b.next_level(7); }, Kind::NextLevel, false, 0, 7, false, false, false, ""},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        a.clock.set(1000.0 + 0.5 * static_cast<double>(i));
        steps[i].command();
    }
    ASSERT_EQ(log.list.size(), std::size(steps));
    for (std::size_t i = 0; i < log.list.size(); ++i) {
        const Reported& got = log.list[i];
        const Step& want = steps[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(got.kind, want.kind);
        EXPECT_EQ(got.time, want.timed ? 1000.0 + 0.5 * static_cast<double>(i) : 0.0);
        EXPECT_EQ(got.slot, want.slot);
        EXPECT_EQ(got.value, want.value);
        EXPECT_EQ(got.new_game, want.new_game);
        EXPECT_EQ(got.keys, want.keys ? Keys : KeyTable{});
        EXPECT_EQ(got.has_record, want.record);
        EXPECT_EQ(got.map_name, want.map_name);
    }

    // Unhooked, nothing more is told.
    a.b.set_replay_log(nullptr);
    a.b.tick();
    EXPECT_EQ(log.list.size(), std::size(steps));
}

using MapFile = testsupport::TempDirTest;

TEST_F(MapFile, ALevelFromAMapFileReportsTheFilesName) {
    const std::string map = path("fort knox.map");
    ASSERT_TRUE(write_map(map, LevelRecord::new_map()));
    CommandList log;  // outlives the battle, which tells it when it goes
    Arena a;
    a.b.set_replay_log(&log);
    std::string error;
    ASSERT_TRUE(a.b.load_level(true, 0, map, "", &error)) << error;
    ASSERT_EQ(log.list.size(), 1u);
    EXPECT_EQ(log.list[0].map_name, "fort knox.map");
    // A level that cannot be read starts nothing, and tells nothing.
    EXPECT_FALSE(a.b.load_level(true, 0, path("none.map"), "", &error));
    EXPECT_EQ(log.list.size(), 1u);
}

TEST(BattleCommands, TheLogHearsWhenTheBattleGoes) {
    CommandList log;
    {
        Arena a;
        a.b.set_replay_log(&log);
    }
    EXPECT_EQ(log.gone, 1);
}

// A clock that moves on a tick's time at every reading, and counts them.
class CountingClock : public platform::Clock {
  public:
    double now() const override {
        ++reads;
        return 500.0 + 0.05 * reads;
    }
    mutable int reads = 0;
};

TEST(BattleCommands, ACommandReadsTheClockOnceAndEveryRuleInItSeesThatReading) {
    CountingClock clock;
    platform::Pcg32Random rnd(5);
    enginetest::RecordingScreen screen;
    Battle b(clock, rnd, screen);
    b.set_lowest_player_slot(-1);
    b.set_quota(20);
    b.set_difficulty(3);

    const auto reads_of = [&clock](const std::function<void()>& command) {
        const int before = clock.reads;
        command();
        return clock.reads - before;
    };
    EXPECT_EQ(reads_of([&] { b.load_level(true, 0, LevelRecord::new_map()); }), 1);
    world_of(b).tanks(0).cash = 1000;
    b.select_item(0, ShopItem::Shield);
    EXPECT_EQ(reads_of([&] { b.buy(0); }), 1);
    EXPECT_EQ(world_of(b).shield_start(0), 500.0 + 0.05 * clock.reads);
    EXPECT_EQ(reads_of([&] { b.pause(); }), 1);
    EXPECT_EQ(reads_of([&] { b.resume(); }), 1);
    // Both spawn points' last entries are that one reading.
    EXPECT_EQ(world_of(b).spawn_points(1).last_spawn, world_of(b).spawn_points(3).last_spawn);
    EXPECT_EQ(reads_of([&] { b.key_down(Keys, 32); }), 0);
    EXPECT_EQ(reads_of([&] { b.key_down(Keys, 17); }), 0);
    int ticks_with_reads = 0;
    for (int tick = 0; tick < 600; ++tick) {
        // Players fire, enemies enter, choose their way and fire: each would read the clock.
        const int reads = reads_of([&] { b.tick(); });
        EXPECT_EQ(reads, 1) << "tick " << tick;
        ticks_with_reads += reads;
        if (tick % 60 == 0) b.key_down(Keys, tick % 120 == 0 ? 38 : 37);
    }
    EXPECT_EQ(ticks_with_reads, 600);
    EXPECT_GT(world_of(b).spawned, 3) << "enemies entered";
    EXPECT_EQ(reads_of([&] { b.select_next_item(0); }), 0);
    EXPECT_EQ(reads_of([&] { b.next_level(5); }), 0);
    // Outside a command the battle reads the clock as it stands.
    const int before = clock.reads;
    BattleInternals(b).apply_tank_stats(world_of(b).tanks(1), 3, true);
    BattleInternals(b).apply_tank_stats(world_of(b).tanks(2), 3, true);
    EXPECT_EQ(clock.reads, before + 2);
}

// Gives another battle the key commands this one is given.
class KeyMirror : public ReplayLog {
  public:
    explicit KeyMirror(Battle& to) : to_(to) {}
    void command_done(const Battle&, const BattleCommand& c) override {
        if (c.kind == Kind::KeyDown) to_.key_down(*c.keys, c.value);
        if (c.kind == Kind::KeyUp) to_.key_up(*c.keys, c.value);
    }

  private:
    Battle& to_;
};

// A battle of its own, for loading another's state into.
struct OtherBattle {
    platform::FakeClock clock;
    platform::Pcg32Random rnd, bonus_rnd;
    enginetest::RecordingScreen screen;
    Battle b{clock, rnd, screen};
    OtherBattle() { b.set_bonus_random(bonus_rnd); }
};

TEST(BattleState, AStateLoadedIntoAnotherBattleGoesOnAsTheFirstDoes) {
    // The mirror outlives the first battle, which tells it when it goes.
    OtherBattle o;
    KeyMirror mirror(o.b);
    enginetest::WholeGame g(404, 2, 3);
    for (int tick = 0; tick < 400; ++tick) {
        g.press_keys();
        g.b.tick();
        g.clock.advance(0.05);
    }
    const platform::Bytes state = g.b.save_state();
    std::string error;
    ASSERT_TRUE(o.b.load_state(state, &error)) << error;
    EXPECT_EQ(o.b.save_state(), state);
    EXPECT_EQ(o.b.checksum(), g.b.checksum());
    ASSERT_TRUE(o.rnd.restore(g.rnd.state()));
    ASSERT_TRUE(o.bonus_rnd.restore(g.bonus_rnd.state()));
    o.clock.set(g.clock.now());

    // Nothing that matters was left out: given the same keys, both play the same game on.
    g.b.set_replay_log(&mirror);
    const int destroyed = world_of(g.b).destroyed;
    for (int tick = 0; tick < 1500 && !world_of(g.b).game_over; ++tick) {
        g.press_keys();
        g.b.tick();
        o.b.tick();
        ASSERT_EQ(o.b.checksum(), g.b.checksum()) << "tick " << tick;
        g.clock.advance(0.05);
        o.clock.advance(0.05);
    }
    EXPECT_EQ(o.b.save_state(), g.b.save_state());
    EXPECT_GT(world_of(g.b).destroyed, destroyed) << "the game went on";
}

// The layout of version 2 of the replay files, before the results.
constexpr int Version2 = 2;

TEST(BattleState, TheChecksumSeesEveryPartOfTheWorldAndNoSetting) {
    struct Case {
        const char* what;
        std::function<void(Battle&)> change;
        bool world;
        // Part of the results, which the layouts of the older versions leave out.
        bool result = false;
    };
    const Case cases[] = {
        {"a grid cell",
         [](Battle& b) {
             world_of(b).grid(3, 3) = world_of(b).grid(3, 3) == Empty ? Brick : Empty;
         },
         true},
        {"an enemy's x", [](Battle& b) { world_of(b).tanks(1).x += 0.1f; }, true},
        {"player 2's old y", [](Battle& b) { world_of(b).tanks(-1).old_y += 1; }, true},
        {"a shot",
         [](Battle& b) {
             world_of(b).tanks(0).shots(2).active = !world_of(b).tanks(0).shots(2).active;
         },
         true},
        {"a shot's cell", [](Battle& b) { world_of(b).tanks(3).shots(1).cell_x += 1; }, true},
        {"the last shot", [](Battle& b) { world_of(b).tanks(0).last_shot += 1; }, true},
        {"a tank's power", [](Battle& b) { world_of(b).tanks(2).power += 1; }, true},
        {"an explosion", [](Battle& b) { world_of(b).tanks(4).explosion_stage = 3; }, true},
        {"an appearance", [](Battle& b) { world_of(b).tanks(4).spawn_delay = 5; }, true},
        {"cash", [](Battle& b) { world_of(b).tanks(-1).cash += 10; }, true},
        {"a spawn point's last entry",
         [](Battle& b) { world_of(b).spawn_points(2).last_spawn += 1; }, true},
        {"a start", [](Battle& b) { world_of(b).start_x(-1) += 1; }, true},
        {"the base", [](Battle& b) { world_of(b).base_y -= 1; }, true},
        {"a shield's start", [](Battle& b) { world_of(b).shield_start(-1) += 1; }, true},
        {"a shield's time", [](Battle& b) { world_of(b).shield_time(2) += 1; }, true},
        {"the freeze", [](Battle& b) { world_of(b).freeze_start += 1; }, true},
        {"the fortification", [](Battle& b) { world_of(b).fort_on = !world_of(b).fort_on; }, true},
        {"the bonus", [](Battle& b) { world_of(b).bonus_x += 1; }, true},
        {"the explosion sound",
         [](Battle& b) { world_of(b).explosion_sound = !world_of(b).explosion_sound; }, true},
        {"the counters", [](Battle& b) { world_of(b).spawned += 1; }, true},
        {"the end", [](Battle& b) { world_of(b).game_over = !world_of(b).game_over; }, true},
        {"the level", [](Battle& b) { world_of(b).level += 1; }, true},
        {"the highest level", [](Battle& b) { world_of(b).highest_level += 1; }, true},
        {"the pause", [](Battle& b) { b.pause(); }, true},
        {"a level's tally", [](Battle& b) { world_of(b).level_tally(-1).cash_spent += 5; }, true,
         true},
        {"the game's tally", [](Battle& b) { world_of(b).game_tally(0).destroyed += 1; }, true,
         true},
        {"the level's time", [](Battle& b) { world_of(b).level_time += 0.05; }, true, true},
        {"the game's time", [](Battle& b) { world_of(b).game_time += 1; }, true, true},
        {"the last tick", [](Battle& b) { world_of(b).last_tick += 1; }, true, true},
        {"the outcome", [](Battle& b) { world_of(b).outcome = Outcome::QuotaMet; }, true, true},
        {"a shop selection", [](Battle& b) { b.select_next_item(-1); }, true},
        {"a key no tick has seen", [](Battle& b) { b.key_down(Keys, 32); }, true},
        {"the quota", [](Battle& b) { b.set_quota(b.quota() + 1); }, false},
        {"the difficulty", [](Battle& b) { b.set_difficulty(b.difficulty() + 1); }, false},
        {"the fortify time", [](Battle& b) { b.set_fort_time(b.fort_time() + 1); }, false},
        {"the freeze time", [](Battle& b) { b.set_freeze_time(b.freeze_time() - 1); }, false},
        {"a price",
         [](Battle& b) {
             set_upgrade(b, ShopItem::Life, {"Life", 51});
         },
         false},
        {"a name",
         [](Battle& b) {
             set_upgrade(b, ShopItem::Armour, {"Plate", 30});
         },
         false},
        {"the enemy slots", [](Battle& b) { b.set_enemy_slots(2); }, false},
        {"the players", [](Battle& b) { b.set_lowest_player_slot(0); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        enginetest::WholeGame g(505, 2, 2);
        for (int tick = 0; tick < 300; ++tick) {
            g.press_keys();
            g.b.tick();
            g.clock.advance(0.05);
        }
        const std::uint32_t before = g.b.checksum();
        const platform::Bytes state = g.b.save_state();
        const std::uint32_t before_v2 = g.b.checksum(Version2);
        const platform::Bytes state_v2 = g.b.save_state(Version2);
        c.change(g.b);
        EXPECT_NE(g.b.save_state(), state);
        if (c.world)
            EXPECT_NE(g.b.checksum(), before);
        else
            EXPECT_EQ(g.b.checksum(), before);
        // The older layout sees all but the results.
        EXPECT_EQ(g.b.save_state(Version2) == state_v2, c.result);
        EXPECT_EQ(g.b.checksum(Version2) == before_v2, !c.world || c.result);
    }
}

// A state in the layout of an older version holds no results: read into a battle, it leaves
// them at zero, and the battle then goes on as the first, counting them afresh.
TEST(BattleState, AStateOfAnOlderLayoutReadsWithoutResults) {
    enginetest::WholeGame g(404, 2, 3);
    for (int tick = 0; tick < 600; ++tick) {
        g.press_keys();
        g.b.tick();
        g.clock.advance(0.05);
    }
    ASSERT_GT(world_of(g.b).game_time, 0);
    const platform::Bytes old = g.b.save_state(Version2);
    EXPECT_LT(old.size(), g.b.save_state().size());
    OtherBattle o;
    world_of(o.b).game_tally(0) = {.destroyed = 9, .cash_earned = 9, .cash_spent = 9};
    world_of(o.b).outcome = Outcome::BaseDestroyed;
    std::string error;
    EXPECT_FALSE(o.b.load_state(old, &error)) << "not in the layout of the newest";
    EXPECT_NE(error.find("cut short"), std::string::npos) << error;
    ASSERT_TRUE(o.b.load_state(old, &error, Version2)) << error;
    EXPECT_EQ(o.b.save_state(Version2), old);
    EXPECT_EQ(o.b.checksum(Version2), g.b.checksum(Version2));
    for (int s = -1; s <= 0; ++s) {
        EXPECT_EQ(world_of(o.b).level_tally(s), Tally{});
        EXPECT_EQ(world_of(o.b).game_tally(s), Tally{});
    }
    EXPECT_EQ(world_of(o.b).game_time, 0);
    EXPECT_EQ(world_of(o.b).outcome, Outcome::Playing);
    // The newest layout refuses a state in an older one's place, and the other way round.
    EXPECT_FALSE(o.b.load_state(g.b.save_state(), &error, Version2));
    EXPECT_NE(error.find("runs on"), std::string::npos) << error;
}

TEST(BattleState, LoadingRefusesWhatNoBattleHoldsAndLeavesTheBattleAsItWas) {
    constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        std::function<void(Battle&)> change;
        std::function<void(platform::Bytes&)> cut;
        std::string message;
    };
    const auto none = [](Battle&) {};
    const auto whole = [](platform::Bytes&) {};
    const Case cases[] = {
        {"cut short", none, [](platform::Bytes& b) { b.pop_back(); },
         "the battle's state is cut short"},
        {"nothing", none, [](platform::Bytes& b) { b.clear(); }, "the battle's state is cut short"},
        {"running on", none, [](platform::Bytes& b) { b.push_back(0); },
         "runs on for 1 more bytes"},
        {"armour", [](Battle& b) { world_of(b).tanks(1).armour = 500; }, whole,
         "tank 1: armour 500 is out of range (-100 to 100)"},
        {"a cell code", [](Battle& b) { world_of(b).grid(4, 4) = 16; }, whole,
         "grid cell 16 is out of range (0 to 15)"},
        {"an appearance", [](Battle& b) { world_of(b).tanks(2).spawn_delay = 13; }, whole,
         "tank 2: appearance 13 is out of range (0 to 12)"},
        {"a shot nowhere", [NaN](Battle& b) { world_of(b).tanks(0).shots(3).x = NaN; }, whole,
         "tank 0: shot x nan is out of range"},
        {"a speed", [](Battle& b) { world_of(b).tanks(-1).speed = 2; }, whole, "tank -1: speed 2"},
        {"a direction", [](Battle& b) { world_of(b).tanks(3).wanted_dir = 5; }, whole,
         "tank 3: wanted direction 5 is out of range (0 to 4)"},
        {"a clock reading", [](Battle& b) { world_of(b).tanks(4).last_shot = 1e10; }, whole,
         "tank 4: last shot"},
        {"a shop item",
         [](Battle& b) { b.select_item(0, static_cast<ShopItem>(ShopItemCount + 1)); }, whole,
         "player slot 0: shop item " + std::to_string(ShopItemCount + 1) +
             " is out of range (1 to " + std::to_string(ShopItemCount) + ")"},
        {"the bonus", [](Battle& b) { world_of(b).bonus_x = 30; }, whole,
         "world: bonus x 30 is out of range (-1 to 25)"},
        {"a price",
         [](Battle& b) {
             set_upgrade(b, ShopItem::Crossing, {"Crossing", 40000});
         },
         whole, "settings: price 40000 is out of range (0 to 32767)"},
        {"a length", [](Battle& b) { b.set_fort_time(std::numeric_limits<float>::infinity()); },
         whole, "settings: fortify time inf"},
        {"a tally", [](Battle& b) { world_of(b).game_tally(-1).cash_earned = -10; }, whole,
         "results of player slot -1: cash earned -10 is out of range (0 to 1000000000)"},
        {"a time played", [](Battle& b) { world_of(b).level_time = -1; }, whole,
         "results: level time"},
        {"an outcome", [](Battle& b) { world_of(b).outcome = static_cast<Outcome>(4); }, whole,
         "results: outcome 4 is out of range (0 to 3)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        enginetest::WholeGame from(606, 2, 3);
        c.change(from.b);
        platform::Bytes bytes = from.b.save_state();
        c.cut(bytes);
        OtherBattle o;
        o.b.set_quota(7);
        world_of(o.b).tanks(0).cash = 33;
        const platform::Bytes before = o.b.save_state();
        std::string error;
        EXPECT_FALSE(o.b.load_state(bytes, &error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_EQ(o.b.save_state(), before);
    }
}

}  // namespace
