#pragma once
#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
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

int turn_left(int d);
int turn_right(int d);
int reverse(int d);
// The neighbour of (x, y) in direction d; for any other d the outputs are left as they are
// and the result is false.
bool step_cell(int x, int y, int d, int& out_x, int& out_y);
// A difference of directions wrapped into 1..4.
int relative_direction(int a, int b);
void bump(std::int16_t& v);
// Moves the point (x, y) by `step` in direction d; any other d leaves it where it is.
void move_by(float& x, float& y, int d, float step);

// A coordinate as a whole number: rounded down, rounded up, or to the nearest with halves to
// even. A tank between two cells covers its floor and its ceiling cell.
inline int floor_to_int(float v) {
    return static_cast<int>(std::floor(v));
}
inline int ceil_to_int(float v) {
    return static_cast<int>(std::ceil(v));
}
inline int round_to_int(float v) {
    return static_cast<int>(std::nearbyint(v));
}

// A random draw in [0, 1] as an index from 0 to count - 1: a draw whose product rounds up to
// `count` gives the last.
inline int draw_index(float draw, int count) {
    return std::min(floor_to_int(draw * static_cast<float>(count)), count - 1);
}

// v is a whole number: a coordinate on a cell.
inline bool is_whole(float v) {
    return v == std::floor(v);
}

// Whole seconds left of an effect `length` seconds long, `elapsed` seconds into it, rounded
// up: "30" at the start of a 30-second effect, "0" at its end.
inline int whole_seconds_left(Time elapsed, float length) {
    return -static_cast<int>(std::floor(elapsed - static_cast<Time>(length)));
}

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
    int dir = 0;  // direction of flight, 1..4
    bool active = false;
    float x = 0;
    float y = 0;
    bool hit = false;    // this tick the shot changed the cell (cell_x, cell_y)
    bool burst = false;  // this tick the shot ended against something at (cell_x, cell_y)
    int cell_x = 0;
    int cell_y = 0;
};

// What a tank fights with; the difficulty decides it when the tank enters.
struct TankStats {
    int max_shots = 0;
    int power = 0;
    float shot_speed = 0;
    int armour = 0;
    float speed = 0;
    int can_cross = 0;
};

// The fixed rows of the stats table: easy for everybody, medium and hard for the players.
inline constexpr TankStats EasyStats{1, 0, 0.3f, 1, 0.1f, 0};
inline constexpr TankStats MediumPlayerStats{1, 1, 0.6f, 1, 0.1f, 0};
inline constexpr TankStats HardPlayerStats{2, 1, 0.6f, 2, 0.2f, 0};

// The tank record, players and enemies alike.
struct Tank {
    float x = 0;
    float y = 0;
    float old_x = 0;  // x at the start of this tick: the square to erase when drawing
    float old_y = 0;
    bool alive = false;
    float speed = 0;   // 0.1 or 0.2 cells a tick
    int dir = 0;       // facing, 1..4
    int move_dir = 0;  // step under way, 0 standing on a whole cell
    IndexedArray<Shot, 1, 4> shots;
    Time last_shot = 0;
    int spawn_delay = 0;  // appearance ticks still to draw
    float shot_speed = 0;
    int wanted_dir = 0;  // the direction asked for: a held key or an enemy's choice
    bool fire = false;   // fire is asked for
    int armour = 0;
    int lives = 0;
    int can_cross = 0;
    int max_shots = 0;  // shot slots in use, 0..4
    int power = 0;      // 0..4
    bool shielded = false;
    int explosion_stage = 0;  // 6 when destroyed, counted down by the drawing
    int cash = 0;

    // max_shots as a loop bound over the four shot slots.
    int shot_slots() const { return max_shots < 0 ? 0 : (max_shots > 4 ? 4 : max_shots); }

    // The tank's unit square shares some area with the cell: the cell is one of those under
    // its floor and ceiling coordinates.
    bool overlaps(int cx, int cy) const {
        return (floor_to_int(x) == cx || ceil_to_int(x) == cx) &&
               (floor_to_int(y) == cy || ceil_to_int(y) == cy);
    }

    // Stands the tank on the whole cell (x, y) with no step under way, facing as it faced or
    // `facing`.
    void stand_on(float cell_x, float cell_y) {
        x = old_x = cell_x;
        y = old_y = cell_y;
        move_dir = 0;
    }
    void stand_on(float cell_x, float cell_y, int facing) {
        stand_on(cell_x, cell_y);
        dir = facing;
    }
    // A step that has reached a whole cell ends there.
    void end_step_on_whole_cell() {
        if (is_whole(x) && is_whole(y)) move_dir = 0;
    }
    void set_stats(const TankStats& stats) {
        max_shots = stats.max_shots;
        power = stats.power;
        shot_speed = stats.shot_speed;
        armour = stats.armour;
        speed = stats.speed;
        can_cross = stats.can_cross;
    }
};

struct SpawnPoint {
    int x = 0;
    int y = 0;
    Time last_spawn = 0;
};

// The sprite pictures of the field, cut from a skin by the game screen.
struct FieldPictures {
    std::array<platform::Image, 15> tiles;  // element code - 1
    std::array<platform::Image, 16> tank_pictures;
    // Each player's own tanks (player 1 first), in the order of tank_pictures. A skin drawn
    // without them leaves them empty, and the players then drive the enemies' tanks.
    std::array<std::array<platform::Image, 16>, 2> player_tank_pictures;
    std::array<platform::Image, 6> spawn_pictures;
    std::array<platform::Image, 5> explosion_pictures;
    std::array<platform::Image, 16> shot_pictures;
    platform::Image impact_picture;
    platform::Image bonus_picture;
    platform::Colour back_colour = platform::colours::Black;
};

inline constexpr platform::Colour CrossingOutline = platform::colours::Blue;  // 0xFF0000
inline constexpr platform::Colour ShieldOutline = platform::colours::Yellow;  // 0x00FFFF

// Each player's colour: the pips in the corners of its tank, and its name on the panel. Gold
// for player 1 and green for player 2, as the map editor marks their start cells.
inline constexpr platform::Colour Player1Colour = platform::rgb(240, 208, 32);
inline constexpr platform::Colour Player2Colour = platform::rgb(64, 208, 64);
// The dark rim round a pip, so that it reads on every tank and every ground.
inline constexpr platform::Colour PipRim = platform::rgb(16, 14, 4);
constexpr platform::Colour player_colour(int slot) {
    return slot == 0 ? Player1Colour : Player2Colour;
}

// Slots of the tank table: players from -1 (player 2) to 0 (player 1), enemies 1..MaxEnemies.
inline constexpr int FirstSlot = -1;
inline constexpr int MaxEnemies = 4;
// No slot at all, where a search for a tank finds none.
inline constexpr int NoSlot = -2;

using KeyTable = std::array<int, 10>;

// How a level ended, or that it goes on. A level whose quota is met goes on too, until Next;
// the game can still end in it.
enum class Outcome { Playing = 0, QuotaMet = 1, BaseDestroyed = 2, OutOfLives = 3 };
inline constexpr int LastOutcome = static_cast<int>(Outcome::OutOfLives);

// What a player did: enemies its shots and bombs destroyed, cash it took (bonuses, the money
// for a level won) and cash it paid in the shop, less what the shop paid back.
struct Tally {
    int destroyed = 0;
    int cash_earned = 0;
    int cash_spent = 0;

    Tally& operator+=(const Tally& more) {
        destroyed += more.destroyed;
        cash_earned += more.cash_earned;
        cash_spent += more.cash_spent;
        return *this;
    }
    bool operator==(const Tally&) const = default;
};

// The world model: everything the rules change as the battle runs. The battle holds it and
// changes it only through its commands; the screens read it through Battle::world().
struct World {
    engine::Grid grid;
    IndexedArray<Tank, FirstSlot, MaxEnemies> tanks;
    IndexedArray<SpawnPoint, 1, 3> spawn_points;
    IndexedArray<int, -1, 0> start_x;
    IndexedArray<int, -1, 0> start_y;
    int base_x = 0;
    int base_y = 0;
    int destroyed = 0;
    int spawned = 0;
    bool game_over = false;
    IndexedArray<bool, FirstSlot, MaxEnemies> shield_on;  // a shield's timer runs
    IndexedArray<Time, FirstSlot, MaxEnemies> shield_start;
    IndexedArray<float, FirstSlot, MaxEnemies> shield_time;
    int freeze_mode = 0;
    Time freeze_start = 0;
    bool fort_on = false;
    Time fort_start = 0;
    bool bonus_on = false;
    int bonus_x = 0;
    int bonus_y = 0;
    bool explosion_sound = false;
    Time pause_start = 0;
    int level = 0;  // the level in play, 0 for a map file
    int highest_level = 0;

    // The results: each player's tally on this level and in the game (since its last new
    // game), the seconds played on each, and how the level ended.
    IndexedArray<Tally, FirstSlot, 0> level_tally;
    IndexedArray<Tally, FirstSlot, 0> game_tally;
    Time level_time = 0;
    Time game_time = 0;
    Time last_tick = 0;  // the clock reading of the last tick, or of the level start
    Outcome outcome = Outcome::Playing;
};

}  // namespace engine
