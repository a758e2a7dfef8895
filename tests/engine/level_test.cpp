#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "arena.h"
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

platform::Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return platform::Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::string& path, const platform::Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

TEST(LevelRecordBytes, NewMapSavedMatchesTheLayout) {
    TempDir dir;
    const std::string path = dir / "new.map";
    ASSERT_TRUE(write_map(path, LevelRecord::new_map()));
    const platform::Bytes b = ReadFile(path);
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
    const platform::Bytes b = ReadFile(path);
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
    WriteFile(path, platform::Bytes(700, 0xAB));
    ASSERT_TRUE(write_map(path, LevelRecord::new_map()));
    const platform::Bytes b = ReadFile(path);
    ASSERT_EQ(b.size(), 700u);
    EXPECT_EQ(b[0], 7);
    EXPECT_EQ(b[632], 0);
    for (std::size_t i = 633; i < 700; ++i) EXPECT_EQ(b[i], 0xAB) << i;
}

// Two levels back to back: level 2 differs in a cell and its base.
struct LevelSet {
    TempDir dir;
    LevelRecord one = LevelRecord::new_map();
    LevelRecord two = LevelRecord::new_map();
    LevelSet() {
        two.grid(5, 5) = Brick;
        two.grid(12, 20) = Empty;
        two.grid(2, 2) = Base;
        two.base = {2, 2};
        two.start[0] = {4, 9};
        platform::Bytes all = one.to_bytes();
        const platform::Bytes b2 = two.to_bytes();
        all.insert(all.end(), b2.begin(), b2.end());
        WriteFile(dir / "data/levels.dat", all);
        platform::set_app_dir(dir.str());
    }
};

TEST(LoadLevel, ReadsTheNumberedLevelOrTheMapFile) {
    LevelSet set;
    Arena a;
    std::string error;
    ASSERT_TRUE(a.b.LoadLevel(true, 2, "", &error)) << error;
    EXPECT_EQ(a.b.Grid, set.two.grid);
    EXPECT_EQ(a.b.BaseX, 2);
    EXPECT_EQ(a.b.BaseY, 2);
    EXPECT_EQ(a.b.Tnk(0).X, 4.0f);
    EXPECT_EQ(a.b.Tnk(0).Y, 9.0f);

    const std::string map = set.dir / "one.map";
    ASSERT_TRUE(write_map(map, set.one));
    ASSERT_TRUE(a.b.LoadLevel(true, 2, map, &error)) << error;
    EXPECT_EQ(a.b.Grid, set.one.grid) << "a map file is read from its start";
    EXPECT_EQ(a.b.BaseX, 12);
    EXPECT_EQ(a.b.BaseY, 20);
}

TEST(LoadLevel, RefusesAMissingOrShortFileAndKeepsTheWorld) {
    LevelSet set;
    Arena a;
    const engine::Grid before = a.b.Grid;
    const std::string short_map = set.dir / "short.map";
    WriteFile(short_map, platform::Bytes(100, 0));
    struct Case {
        int level;
        std::string file;
    } cases[] = {{3, ""}, {0, ""}, {0, short_map}, {0, set.dir / "missing.map"}};
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(a.b.LoadLevel(true, c.level, c.file, &error)) << c.level << c.file;
        const std::string named = c.file.empty() ? "levels.dat" : c.file;
        EXPECT_NE(error.find(named), std::string::npos) << error;
        EXPECT_EQ(a.b.Grid, before);
    }
}

TEST(LoadLevel, NewGameResetsPlayersAndOnePlayerKeepsSlotMinusOneOut) {
    Arena a;
    a.b.Tnk(0).Cash = 55;
    a.b.Tnk(0).Lives = 1;
    a.b.Tnk(-1).Lives = 2;
    a.b.LoadLevel(true, LevelRecord::new_map());
    EXPECT_EQ(a.b.Tnk(0).Lives, 3);
    EXPECT_EQ(a.b.Tnk(0).Cash, 0);
    EXPECT_FALSE(a.b.Tnk(0).Alive);
    EXPECT_EQ(a.b.Tnk(-1).Lives, 0);
    EXPECT_EQ(a.b.Tnk(0).X, 10.0f);
    EXPECT_EQ(a.b.Tnk(0).Y, 20.0f);
    EXPECT_EQ(a.b.Tnk(-1).X, 14.0f);
    EXPECT_EQ(a.b.Tnk(-1).Y, 20.0f);
    EXPECT_EQ(a.b.BaseX, 12);
    EXPECT_EQ(a.b.BaseY, 20);
    EXPECT_EQ(a.b.SpawnPt(3).X, 24);

    Arena two(1, -1);
    two.b.LoadLevel(true, LevelRecord::new_map());
    EXPECT_EQ(two.b.Tnk(-1).Lives, 3);
}

TEST(LoadLevel, NextLevelCarriesPlayersOverAndResetsTheRest) {
    Arena a(2);
    Tank& p = a.Place(0, 3, 5);
    p.Cash = 40;
    p.Power = 2;
    p.Lives = 2;
    p.Shielded = true;
    a.b.Shield(0) = true;
    a.Fly(0, 1, 3.5f, 2.0f, DirUp).Hit = true;
    a.Place(1, 8, 8);
    a.Fly(1, 1, 8.5f, 9.0f, DirDown).Burst = true;
    a.b.Destroyed = 4;
    a.b.Spawned = 6;
    a.b.GameOver = true;
    a.b.StopMode = 1;
    a.b.FortOn = true;
    a.b.BonusOn = true;
    a.b.ExplSound = true;
    a.clock.set(1234.5);

    a.b.LoadLevel(false, LevelRecord::new_map());
    EXPECT_TRUE(p.Alive);
    EXPECT_EQ(p.X, 10.0f);
    EXPECT_EQ(p.Y, 20.0f);
    EXPECT_EQ(p.Cash, 40);
    EXPECT_EQ(p.Power, 2);
    EXPECT_EQ(p.Lives, 2);
    EXPECT_FALSE(p.Shielded) << "a running shield ends with the level";
    EXPECT_FALSE(a.b.Shield(0));
    EXPECT_FALSE(p.Shot(1).Active);
    EXPECT_FALSE(p.Shot(1).Hit);
    EXPECT_FALSE(a.b.Tnk(1).Alive);
    EXPECT_FALSE(a.b.Tnk(1).Shot(1).Active);
    EXPECT_FALSE(a.b.Tnk(1).Shot(1).Burst);
    EXPECT_EQ(a.b.Destroyed, 0);
    EXPECT_EQ(a.b.Spawned, 0);
    EXPECT_FALSE(a.b.GameOver);
    EXPECT_EQ(a.b.StopMode, 0);
    EXPECT_FALSE(a.b.FortOn);
    EXPECT_FALSE(a.b.BonusOn);
    EXPECT_FALSE(a.b.ExplSound);
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(a.b.SpawnPt(k).LastSpawn, 1234.5);
}

TEST(LoadLevel, NothingUnderWayCarriesOverIntoTheNextLevel) {
    // A player caught mid-step and an enemy still exploding when the level is left.
    Arena a(2);
    Tank& p = a.Place(0, 3, 5, DirRight);
    p.WantDir = DirRight;
    a.b.UpdateTank(0);
    ASSERT_EQ(p.MoveDir, DirRight);
    a.Place(1, 8, 8).Alive = false;
    a.b.Tnk(1).ExplStage = 4;

    LevelRecord next = LevelRecord::new_map();
    next.grid(11, 20) = Armoured;  // the wall beside the new start cell (10, 20)
    a.b.LoadLevel(false, next);
    EXPECT_EQ(p.MoveDir, 0);
    EXPECT_EQ(a.b.Tnk(1).ExplStage, 0);

    for (int i = 0; i < 12; ++i) {
        a.clock.advance(0.03);
        a.b.Timer1_Timer();
    }
    EXPECT_EQ(p.X, 10.0f) << "the player stays on its start cell beside the wall";
    EXPECT_EQ(p.Y, 20.0f);
    EXPECT_EQ(a.b.Destroyed, 0) << "no kill of the last level counts in this one";
}

TEST(Slots, EnemyAndPlayerCountsStayInsideTheTankTable) {
    Arena a;
    struct Case {
        int n, want;
    } ns[] = {{0, 1}, {-3, 1}, {1, 1}, {4, 4}, {5, 4}, {100, 4}};
    for (const auto& c : ns) {
        a.b.SetN(c.n);
        EXPECT_EQ(a.b.N(), c.want) << c.n;
    }
    struct Case2 {
        int ntnk, want;
    } ps[] = {{1, 0}, {0, 0}, {-1, -1}, {-2, -1}};
    for (const auto& c : ps) {
        a.b.SetNTnk(c.ntnk);
        EXPECT_EQ(a.b.NTnk(), c.want) << c.ntnk;
    }
    // A tick over the whole table, every slot alive.
    a.b.SetN(9);
    a.b.SetNTnk(-5);
    for (int s = -1; s <= 4; ++s) a.Place(s, static_cast<float>(5 + s), 5);
    for (int i = 0; i < 4; ++i) a.rnd.push(0.99f);  // DecideFire of the four enemies
    a.b.Timer1_Timer();
    EXPECT_EQ(a.rnd.remaining(), 0u);
}

}  // namespace
