#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "draw_arena.h"
#include "platform/core/files.h"

namespace {

using namespace engine;
using enginetest::Arena;
namespace fs = std::filesystem;

class TempDir {
  public:
    TempDir() {
        path_ = fs::temp_directory_path() /
                ("bulwark-engine-" + std::to_string(::getpid()) + "-" + std::to_string(count_++));
        fs::remove_all(path_);
        fs::create_directories(path_ / "data");
    }
    ~TempDir() { fs::remove_all(path_); }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    std::string str() const { return path_.string() + "/"; }

  private:
    static inline int count_ = 0;
    fs::path path_;
};

platform::Bytes read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return platform::Bytes(std::istreambuf_iterator<char>(in), {});
}

void write_file(const std::string& path, const platform::Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

TEST(LevelRecordBytes, NewMapSavedMatchesTheLayout) {
    TempDir dir;
    const std::string path = dir / "new.map";
    ASSERT_TRUE(write_map(path, LevelRecord::new_map()));
    const platform::Bytes b = read_file(path);
    ASSERT_EQ(b.size(), 633u);
    for (std::size_t i = 0; i < 621; ++i) {
        const std::size_t col = i / 23, row = i % 23;
        const bool ring = col == 0 || col == 26 || row == 0 || row == 22;
        const int want = ring ? 7 : (i == 320 ? 8 : 0);
        EXPECT_EQ(b[i], want) << "offset " << i;
    }
    const platform::Bytes tail(b.begin() + 621, b.end());
    EXPECT_EQ(tail, (platform::Bytes{12, 20, 10, 20, 14, 20, 0, 0, 12, 0, 24, 0}));
}

TEST(LevelRecordBytes, CellsAndMarkersSitAtTheirOffsets) {
    TempDir dir;
    const std::string path = dir / "cells.map";
    LevelRecord r = LevelRecord::new_map();
    r.grid(0, 0) = Brick;
    r.grid(0, 19) = Deep;
    r.grid(1, 0) = Cover;
    r.base = {3, 4};
    r.start[0] = {5, 6};
    r.start[1] = {7, 8};
    r.spawn[0] = {9, 10};
    r.spawn[1] = {11, 12};
    r.spawn[2] = {13, 14};
    ASSERT_TRUE(write_map(path, r));
    const platform::Bytes b = read_file(path);
    ASSERT_EQ(b.size(), 633u);
    EXPECT_EQ(b[24], Brick);
    EXPECT_EQ(b[43], Deep);
    EXPECT_EQ(b[47], Cover);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(b[static_cast<std::size_t>(621 + i)], 3 + i) << i;

    const auto back = read_map(path);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, r);
}

TEST(LevelRecordBytes, WritingKeepsALongerFilesTail) {
    TempDir dir;
    const std::string path = dir / "long.map";
    write_file(path, platform::Bytes(700, 0xAB));
    ASSERT_TRUE(write_map(path, LevelRecord::new_map()));
    const platform::Bytes b = read_file(path);
    ASSERT_EQ(b.size(), 700u);
    EXPECT_EQ(b[0], 7);
    EXPECT_EQ(b[632], 0);
    for (std::size_t i = 633; i < 700; ++i) EXPECT_EQ(b[i], 0xAB) << i;
}

// Two levels back to back: level 2 differs in a cell and its base. The folder also holds a
// level set of its own where the game's would be (data/levels.dat), which the battle must
// never read: it reads the set it is given.
struct LevelSet {
    TempDir dir;
    LevelRecord one = LevelRecord::new_map();
    LevelRecord two = LevelRecord::new_map();
    std::string levels;
    LevelSet() : levels(dir / "sets/levels.dat") {
        two.grid(5, 5) = Brick;
        two.grid(12, 20) = Empty;
        two.grid(2, 2) = Base;
        two.base = {2, 2};
        two.start[0] = {4, 9};
        platform::Bytes all = one.to_bytes();
        const platform::Bytes b2 = two.to_bytes();
        all.insert(all.end(), b2.begin(), b2.end());
        fs::create_directories(dir / "sets");
        write_file(levels, all);
        LevelRecord decoy = LevelRecord::new_map();
        decoy.grid(7, 7) = Armoured;
        // Three levels, so that a level 3 read from here would load.
        platform::Bytes decoys;
        for (int n = 0; n < 3; ++n) {
            const platform::Bytes d = decoy.to_bytes();
            decoys.insert(decoys.end(), d.begin(), d.end());
        }
        write_file(dir / "data/levels.dat", decoys);
    }
};

TEST(LoadLevel, ReadsTheNumberedLevelOrTheMapFile) {
    LevelSet set;
    Arena a;
    std::string error;
    ASSERT_TRUE(a.b.load_level(true, 2, "", set.levels, &error)) << error;
    EXPECT_EQ(a.w.grid, set.two.grid);
    EXPECT_EQ(a.w.base_x, 2);
    EXPECT_EQ(a.w.base_y, 2);
    EXPECT_EQ(a.w.tanks(0).x, 4.0f);
    EXPECT_EQ(a.w.tanks(0).y, 9.0f);

    const std::string map = set.dir / "one.map";
    ASSERT_TRUE(write_map(map, set.one));
    ASSERT_TRUE(a.b.load_level(true, 2, map, set.levels, &error)) << error;
    EXPECT_EQ(a.w.grid, set.one.grid) << "a map file is read from its start";
    EXPECT_EQ(a.w.base_x, 12);
    EXPECT_EQ(a.w.base_y, 20);
}

TEST(LoadLevel, RefusesAMissingOrShortFileAndKeepsTheWorld) {
    LevelSet set;
    Arena a;
    const engine::Grid before = a.w.grid;
    const std::string short_map = set.dir / "short.map";
    write_file(short_map, platform::Bytes(100, 0));
    struct Case {
        int level;
        std::string file;
    } cases[] = {{3, ""}, {0, ""}, {0, short_map}, {0, set.dir / "missing.map"}};
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(a.b.load_level(true, c.level, c.file, set.levels, &error))
            << c.level << c.file;
        const std::string named = c.file.empty() ? set.levels : c.file;
        EXPECT_NE(error.find(named), std::string::npos) << error;
        EXPECT_EQ(a.w.grid, before);
    }
}

TEST(LoadLevel, NewGameResetsPlayersAndOnePlayerKeepsSlotMinusOneOut) {
    Arena a;
    a.w.tanks(0).cash = 55;
    a.w.tanks(0).lives = 1;
    a.w.tanks(-1).lives = 2;
    a.b.load_level(true, 0, LevelRecord::new_map());
    EXPECT_EQ(a.w.tanks(0).lives, 3);
    EXPECT_EQ(a.w.tanks(0).cash, 0);
    EXPECT_FALSE(a.w.tanks(0).alive);
    EXPECT_EQ(a.w.tanks(-1).lives, 0);
    EXPECT_EQ(a.w.tanks(0).x, 10.0f);
    EXPECT_EQ(a.w.tanks(0).y, 20.0f);
    EXPECT_EQ(a.w.tanks(-1).x, 14.0f);
    EXPECT_EQ(a.w.tanks(-1).y, 20.0f);
    EXPECT_EQ(a.w.base_x, 12);
    EXPECT_EQ(a.w.base_y, 20);
    EXPECT_EQ(a.w.spawn_points(3).x, 24);

    Arena two(1, -1);
    two.b.load_level(true, 0, LevelRecord::new_map());
    EXPECT_EQ(two.w.tanks(-1).lives, 3);
}

TEST(LoadLevel, NextLevelCarriesPlayersOverAndResetsTheRest) {
    Arena a(2);
    Tank& p = a.place(0, 3, 5);
    p.cash = 40;
    p.power = 2;
    p.lives = 2;
    p.shielded = true;
    a.w.shield_on(0) = true;
    a.fly(0, 1, 3.5f, 2.0f, DirUp).hit = true;
    a.place(1, 8, 8);
    a.fly(1, 1, 8.5f, 9.0f, DirDown).burst = true;
    a.w.destroyed = 4;
    a.w.spawned = 6;
    a.w.game_over = true;
    a.w.freeze_mode = 1;
    a.w.fort_on = true;
    a.w.bonus_on = true;
    a.w.explosion_sound = true;
    a.clock.set(1234.5);

    a.b.load_level(false, 0, LevelRecord::new_map());
    EXPECT_TRUE(p.alive);
    EXPECT_EQ(p.x, 10.0f);
    EXPECT_EQ(p.y, 20.0f);
    EXPECT_EQ(p.cash, 40);
    EXPECT_EQ(p.power, 2);
    EXPECT_EQ(p.lives, 2);
    EXPECT_FALSE(p.shielded) << "a running shield ends with the level";
    EXPECT_FALSE(a.w.shield_on(0));
    EXPECT_FALSE(p.shots(1).active);
    EXPECT_FALSE(p.shots(1).hit);
    EXPECT_FALSE(a.w.tanks(1).alive);
    EXPECT_FALSE(a.w.tanks(1).shots(1).active);
    EXPECT_FALSE(a.w.tanks(1).shots(1).burst);
    EXPECT_EQ(a.w.destroyed, 0);
    EXPECT_EQ(a.w.spawned, 0);
    EXPECT_FALSE(a.w.game_over);
    EXPECT_EQ(a.w.freeze_mode, 0);
    EXPECT_FALSE(a.w.fort_on);
    EXPECT_FALSE(a.w.bonus_on);
    EXPECT_FALSE(a.w.explosion_sound);
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(a.w.spawn_points(k).last_spawn, 1234.5);
}

TEST(LoadLevel, NothingUnderWayCarriesOverIntoTheNextLevel) {
    // A player caught mid-step and an enemy still exploding when the level is left.
    Arena a(2);
    Tank& p = a.place(0, 3, 5, DirRight);
    p.wanted_dir = DirRight;
    a.inner.update_tank(0);
    ASSERT_EQ(p.move_dir, DirRight);
    a.place(1, 8, 8).alive = false;
    a.w.tanks(1).explosion_stage = 4;

    LevelRecord next = LevelRecord::new_map();
    next.grid(11, 20) = Armoured;  // the wall beside the new start cell (10, 20)
    a.b.load_level(false, 0, next);
    EXPECT_EQ(p.move_dir, 0);
    EXPECT_EQ(a.w.tanks(1).explosion_stage, 0);

    for (int i = 0; i < 12; ++i) {
        a.clock.advance(0.03);
        a.b.tick();
    }
    EXPECT_EQ(p.x, 10.0f) << "the player stays on its start cell beside the wall";
    EXPECT_EQ(p.y, 20.0f);
    EXPECT_EQ(a.w.destroyed, 0) << "no kill of the last level counts in this one";
}

// Next a moment after a respawn: the player, still appearing, was drawn on the last level's
// field; the new level must erase it from its new start, never over the new field.
TEST(LoadLevel, APlayerStillAppearingIsDrawnFromItsNewStart) {
    struct Case {
        int slot;
        int x, y;  // where it appeared on the last level
        int code;  // what the new level has there
    } cases[] = {{0, 12, 20, Base}, {-1, 11, 20, Brick}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        enginetest::DrawArena a(1, -1);
        Tank& p = a.place(c.slot, static_cast<float>(c.x), static_cast<float>(c.y));
        p.spawn_delay = 6;
        LevelRecord next = LevelRecord::new_map();  // base (12, 20), starts (10, 20), (14, 20)
        next.grid(11, 20) = Brick;
        a.b.load_level(false, 0, next);
        a.b.draw_field();
        for (int i = 0; i < 3; ++i) a.tick();
        EXPECT_EQ(p.old_x, static_cast<float>(a.w.start_x(c.slot)));
        EXPECT_EQ(p.old_y, static_cast<float>(a.w.start_y(c.slot)));
        EXPECT_EQ(a.seen(c.x + 0.5f, c.y + 0.5f), enginetest::tile_colour(c.code - 1))
            << "the new field is left as drawn";
    }
}

TEST(Slots, EnemyAndPlayerCountsStayInsideTheTankTable) {
    Arena a;
    struct Case {
        int n, want;
    } ns[] = {{0, 1}, {-3, 1}, {1, 1}, {4, 4}, {5, 4}, {100, 4}};
    for (const auto& c : ns) {
        a.b.set_enemy_slots(c.n);
        EXPECT_EQ(a.b.enemy_slots(), c.want) << c.n;
    }
    struct Case2 {
        int ntnk, want;
    } ps[] = {{1, 0}, {0, 0}, {-1, -1}, {-2, -1}};
    for (const auto& c : ps) {
        a.b.set_lowest_player_slot(c.ntnk);
        EXPECT_EQ(a.b.lowest_player_slot(), c.want) << c.ntnk;
    }
    // A tick over the whole table, every slot alive.
    a.b.set_enemy_slots(9);
    a.b.set_lowest_player_slot(-5);
    for (int s = -1; s <= 4; ++s) a.place(s, static_cast<float>(5 + s), 5);
    for (int i = 0; i < 4; ++i) a.rnd.push(0.99f);  // decide_fire of the four enemies
    a.b.tick();
    EXPECT_EQ(a.rnd.remaining(), 0u);
}

}  // namespace
