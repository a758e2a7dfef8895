#pragma once
#include <array>
#include <cassert>
#include <cstdint>
#include <string>

#include "engine/grid.h"
#include "platform/core/colour.h"
#include "platform/core/image.h"

namespace engine {

// Clock readings, in seconds.
using Time = double;

// Directions: 0 none, then clockwise from left.
inline constexpr int DirNone = 0;
inline constexpr int DirLeft = 1;
inline constexpr int DirUp = 2;
inline constexpr int DirRight = 3;
inline constexpr int DirDown = 4;

int TurnLeft(int d);
int TurnRight(int d);
int Reverse(int d);
// The neighbour of (x, y) in direction d; for any other d the outputs are left as they are
// and the result is false.
bool StepCell(int x, int y, int d, int& out_x, int& out_y);
// A difference of directions wrapped into 1..4.
int RelDir(int a, int b);
void Bump(std::int16_t& v);
// Moves the point (x, y) by `step` in direction d; any other d leaves it where it is.
void MoveBy(float& x, float& y, int d, float step);

// An array indexed from Lo to Hi, read and written as a(i).
template <class T, int Lo, int Hi>
struct IndexedArray {
    static_assert(Lo <= Hi);
    std::array<T, Hi - Lo + 1> items{};

    T& operator()(int i) {
        assert(i >= Lo && i <= Hi);
        return items[static_cast<std::size_t>(i - Lo)];
    }
    const T& operator()(int i) const {
        assert(i >= Lo && i <= Hi);
        return items[static_cast<std::size_t>(i - Lo)];
    }
    static constexpr int lo() { return Lo; }
    static constexpr int hi() { return Hi; }
};

struct Shot {
    int Dir = 0;  // direction of flight, 1..4
    bool Active = false;
    float X = 0;
    float Y = 0;
    bool Hit = false;    // this tick the shot changed the cell (CellX, CellY)
    bool Burst = false;  // this tick the shot ended against something at (CellX, CellY)
    int CellX = 0;
    int CellY = 0;
};

// The tank record, players and enemies alike.
struct Tank {
    float X = 0;
    float Y = 0;
    float OldX = 0;  // X at the start of this tick: the square to erase when drawing
    float OldY = 0;
    bool Alive = false;
    float Speed = 0;  // 0.1 or 0.2 cells a tick
    int Dir = 0;      // facing, 1..4
    int MoveDir = 0;  // step under way, 0 standing on a whole cell
    IndexedArray<engine::Shot, 1, 4> Shot;
    Time LastShot = 0;
    int SpawnDelay = 0;  // appearance ticks still to draw
    float ShotSpeed = 0;
    int WantDir = 0;
    bool Fire = false;
    int Armour = 0;
    int Lives = 0;
    int CanCross = 0;
    int MaxShots = 0;  // shot slots in use, 0..4
    int Power = 0;     // 0..4
    bool Shielded = false;
    int ExplStage = 0;  // 6 when destroyed, counted down by the drawing
    int Cash = 0;

    // MaxShots as a loop bound over the four shot slots.
    int ShotSlots() const { return MaxShots < 0 ? 0 : (MaxShots > 4 ? 4 : MaxShots); }
};

struct SpawnPoint {
    int X = 0;
    int Y = 0;
    Time LastSpawn = 0;
};

// The sprite pictures of the field, cut from a skin by the game screen.
struct FieldPictures {
    std::array<platform::Image, 15> Tiles;  // element code - 1
    std::array<platform::Image, 16> TankPics;
    std::array<platform::Image, 6> SpawnPics;
    std::array<platform::Image, 5> ExplPics;
    std::array<platform::Image, 16> ShotPics;
    platform::Image ImpactPic;
    platform::Image BonusPic;
    platform::Colour BackColour = platform::colours::Black;
};

inline constexpr platform::Colour CrossingOutline = platform::colours::Blue;  // 0xFF0000
inline constexpr platform::Colour ShieldOutline = platform::colours::Yellow;  // 0x00FFFF

// Slots of the tank table: players from -1 (player 2) to 0 (player 1), enemies 1..MaxEnemies.
inline constexpr int FirstSlot = -1;
inline constexpr int MaxEnemies = 4;

using KeyTable = std::array<int, 10>;

}  // namespace engine
