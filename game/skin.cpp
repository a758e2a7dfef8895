#include "game/skin.h"

namespace game {

namespace {

constexpr int TankSize = 27;  // tanks, bonus, appearance and explosion frames
constexpr int TileSize = 28;
constexpr int ShotSize = 10;

// The tiles along the top band by x, with the cell code each one draws. Code 7 (the border
// wall) has none.
constexpr struct {
    int code;
    int x;
} TilePlaces[] = {{1, 0},   {2, 28},  {4, 56},   {3, 84},   {5, 112},  {6, 140},  {10, 168},
                  {8, 196}, {9, 224}, {13, 252}, {14, 280}, {15, 308}, {11, 336}, {12, 364}};

// The players' own tanks lie below the enemies' layout, in a skin this tall: a block of 4 x 4
// for each player, player 1's at x = 0 and player 2's at x = 112, a row for each armour grade
// from y = 84 and a column for each direction.
constexpr int PlayersSkinHeight = 196;

platform::Image cut_sprite(const platform::Image& skin, int x, int y, int w, int h) {
    return skin.sub_image(x, y, w, h, platform::colours::Black);
}

}  // namespace

engine::FieldPictures cut_skin(const platform::Image& skin) {
    engine::FieldPictures p;
    // Tanks: (armour - 1) * 4 + (direction - 1); fourteen on the second band, two on the third.
    for (int k = 0; k < 16; ++k) {
        const int x = k < 14 ? 28 * k : 28 * (k - 14);
        const int y = k < 14 ? 28 : 56;
        p.tank_pictures[static_cast<std::size_t>(k)] = cut_sprite(skin, x, y, TankSize, TankSize);
    }
    // Each player's own tanks, when the skin holds them; a classic 422 x 84 skin has none.
    if (skin.height() >= PlayersSkinHeight)
        for (int player = 0; player < 2; ++player)
            for (int k = 0; k < 16; ++k)
                p.player_tank_pictures[static_cast<std::size_t>(player)]
                                      [static_cast<std::size_t>(k)] = cut_sprite(
                    skin, 112 * player + 28 * (k % 4), 84 + 28 * (k / 4), TankSize, TankSize);
    // Explosion frame j at 364 - 28j and appearance frame j at 224 - 28j on the third band.
    for (int j = 4; j >= 0; --j)
        p.explosion_pictures[static_cast<std::size_t>(j)] =
            cut_sprite(skin, 364 - 28 * j, 56, TankSize, TankSize);
    for (int j = 5; j >= 0; --j)
        p.spawn_pictures[static_cast<std::size_t>(j)] =
            cut_sprite(skin, 224 - 28 * j, 56, TankSize, TankSize);
    p.bonus_picture = cut_sprite(skin, 56, 56, TankSize, TankSize);
    for (const auto& t : TilePlaces)
        p.tiles[static_cast<std::size_t>(t.code - 1)] =
            cut_sprite(skin, t.x, 0, TileSize, TileSize);
    // Shots: (power grade - 1) * 4 + (direction - 1), two columns at the right edge.
    p.impact_picture = cut_sprite(skin, 412, 0, ShotSize, ShotSize);
    for (int k = 0; k < 16; ++k) {
        const int x = k < 8 ? 392 : 402;
        const int y = 10 * (k < 8 ? k : k - 8);
        p.shot_pictures[static_cast<std::size_t>(k)] = cut_sprite(skin, x, y, ShotSize, ShotSize);
    }
    p.back_colour = skin.pixel(421, 83);
    return p;
}

}  // namespace game
