#pragma once
#include <array>
#include <optional>
#include <string>

#include "platform/core/image.h"
#include "tools/pixel_art.h"

namespace tools {

// Where the game cuts each picture from a skin bitmap.
namespace skin_layout {
inline constexpr int Width = 422;
inline constexpr int Height = 84;
inline constexpr int Tile = 28;    // terrain tiles and editor markers
inline constexpr int Sprite = 27;  // tanks, bonus, animation frames
inline constexpr int Shot = 10;    // shots and the impact

struct TilePlace {
    int code;
    int x;
};
// Tiles along the top band, by x (not in code order).
inline constexpr std::array<TilePlace, 14> Tiles{{{1, 0},
                                                  {2, 28},
                                                  {4, 56},
                                                  {3, 84},
                                                  {5, 112},
                                                  {6, 140},
                                                  {10, 168},
                                                  {8, 196},
                                                  {9, 224},
                                                  {13, 252},
                                                  {14, 280},
                                                  {15, 308},
                                                  {11, 336},
                                                  {12, 364}}};

struct Point {
    int x, y;
};
// Tank picture k = (armour - 1) * 4 + (direction - 1).
constexpr Point tank(int k) {
    return k < 14 ? Point{28 * k, 28} : Point{28 * (k - 14), 56};
}
constexpr Point bonus() {
    return {56, 56};
}
// Appearance frame j (the game shows 5 first, 0 last) and explosion frame j (4 first).
constexpr Point appear(int j) {
    return {224 - 28 * j, 56};
}
constexpr Point explosion(int j) {
    return {364 - 28 * j, 56};
}
// Shot picture k = (power grade - 1) * 4 + (direction - 1).
constexpr Point shot(int k) {
    return k < 8 ? Point{392, 10 * k} : Point{402, 10 * (k - 8)};
}
constexpr Point impact() {
    return {412, 0};
}
constexpr Point field_pixel() {
    return {421, 83};
}
}  // namespace skin_layout

// The sprite names a skin is built from.
//   tiles:   cover deep armour brick1 brick2 brick3 brick4 base ruin
//            mark_p1 mark_p2 mark_s1 mark_s2 mark_s3
//   tank     drawn facing up, painted with palette groups tank1..tank4 (armour 1 to 4)
//   shot1..shot4 (power grades, facing up), impact, bonus
//   appear1..appear6 and boom1..boom5, in the order they are shown
std::string tile_sprite_name(int code);

// Assembles the skin bitmap: every piece painted with the palette and put at its place, the
// rest of the bitmap (and so its bottom-right pixel) in the field colour.
std::optional<platform::Image> build_skin(const SpriteSet& sprites, const Palette& palette,
                                          std::string* error = nullptr);

// A sprite painted in its own (or the given) palette group, checked to be w x h.
std::optional<platform::Image> sprite_picture(const SpriteSet& sprites, const Palette& palette,
                                              const std::string& name, int w, int h,
                                              const std::string& group = "",
                                              std::string* error = nullptr);

// The picture for a tank of an armour grade (1..4) facing a direction (1 left .. 4 down).
platform::Image face(const platform::Image& up, int direction);

}  // namespace tools
