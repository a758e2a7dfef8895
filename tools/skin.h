#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/image.h"
#include "tools/pixel_art.h"

namespace tools {

// Where the game cuts each picture from a skin bitmap.
namespace skin_layout {
inline constexpr int Width = 422;
// The players' own tanks below the classic 422 x 84 layout make a skin this tall; the game
// still takes a skin of 84 rows (the players then drive the enemies' tanks).
inline constexpr int Height = 196;
inline constexpr int ClassicHeight = 84;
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
// Player `player`'s (0 for player 1, 1 for player 2) own tank k, numbered as tank(k): a block
// of 4 x 4 for each player, player 1's at x = 0 and player 2's at x = 112, a row for each
// armour grade from y = 84 and a column for each direction.
constexpr Point player_tank(int player, int k) {
    return {112 * player + 28 * (k % 4), 84 + 28 * (k / 4)};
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
//   tank     drawn facing up, painted with palette groups tank1..tank4 (armour 1 to 4) for
//            the enemies, and for each player in that player's body colour (see below)
//   shot1..shot4 (power grades, facing up), impact, bonus
//   appear1..appear6 and boom1..boom5, in the order they are shown
std::string tile_sprite_name(int code);

// The players' tanks. The enemies' tank of each armour grade is repainted with its body (the
// hull, turret and gun: the characters of BodyCharacters) in shades of the player's colour:
// the mid tones are the colour itself, the light and dark ones its light scaled up and down,
// so that the hue stays and a primary the colour lacks stays dark. A grade's details (track
// guards, plates, stripe: p, q, r) that share a colour of its body take that body's shade;
// those with colours of their own keep them, so that the armour grades still show.
inline constexpr char BodyCharacters[] = "hHduUvbB";
// The players' colours where a palette names none: a light gold and a green, the lightest
// and purest that stand apart from every ground and enemy of the game's skins.
inline constexpr platform::Colour DefaultPlayerColours[2] = {platform::rgb(255, 248, 0),
                                                             platform::rgb(0, 224, 0)};
// The palette group painting player `player`'s (0 or 1) tank of armour `grade` (1 to 4).
std::string player_tank_group(int player, int grade);
// The palette with the players' tank groups added, painted as above.
Palette with_player_tanks(const Palette& palette);

// How far apart two colours stand: WCAG's contrast ratio, (lighter + 0.05) / (darker + 0.05),
// taken in each primary's linear light, and the largest of the three kept. WCAG takes it of
// luminance alone, which cannot tell a gold tank from a bronze one of the same lightness; in
// one primary at least, two colours a player tells apart at a glance differ 3:1.
double channel_contrast(platform::Colour a, platform::Colour b);
// The average colour, in linear light, of the pixels of `picture` (the sprite `art` painted,
// unturned) that the sprite draws with one of `characters`.
platform::Colour average_colour(const platform::Image& picture, const SpriteArt& art,
                                std::string_view characters);
// Each player's tank at each grade stands at least this far from the field and from every
// enemy grade, by the average colour of its body; the builder refuses a palette that falls
// short.
inline constexpr double MinPlayerContrast = 3.0;

// Assembles the skin bitmap: every piece painted with the palette and put at its place, the
// rest of the bitmap (and so its bottom-right pixel) in the field colour. Refuses a palette
// whose players' tanks stand less than MinPlayerContrast from the field or an enemy grade.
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
