#include <gtest/gtest.h>

#include "game/skin.h"

using platform::Colour;
using platform::Image;
using platform::rgb;

namespace {
// A skin in which every pixel tells where it came from: red = x, green = y, blue = 77.
Image coordinate_skin(int w = 422, int h = 84) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.set_pixel(x, y, rgb(x & 0xFF, y, 77 + (x >> 8)));
    return img;
}
Colour at(int x, int y) {
    return rgb(x & 0xFF, y, 77 + (x >> 8));
}

// The piece was cut from (x, y) with the given size.
void expect_cut_from(const Image& piece, int x, int y, int size, const std::string& what) {
    ASSERT_EQ(piece.width(), size) << what;
    ASSERT_EQ(piece.height(), size) << what;
    EXPECT_EQ(piece.pixel(0, 0), at(x, y)) << what;
    EXPECT_EQ(piece.pixel(size - 1, size - 1), at(x + size - 1, y + size - 1)) << what;
}
}  // namespace

TEST(SkinCutting, EveryPieceComesFromItsRectangle) {
    const auto p = game::cut_skin(coordinate_skin());
    struct Case {
        const Image& piece;
        int x, y, size;
        const char* what;
    };
    const Case cases[] = {
        {p.tiles[0], 0, 0, 28, "cover, code 1"},
        {p.tiles[1], 28, 0, 28, "deep, code 2"},
        {p.tiles[2], 84, 0, 28, "armoured, code 3 (not in code order)"},
        {p.tiles[3], 56, 0, 28, "brick, code 4"},
        {p.tiles[9], 168, 0, 28, "worn brick, code 10"},
        {p.tiles[7], 196, 0, 28, "base, code 8"},
        {p.tiles[10], 336, 0, 28, "player 1 marker, code 11"},
        {p.tiles[14], 308, 0, 28, "spawn 3 marker, code 15"},
        {p.tank_pictures[0], 0, 28, 27, "armour 1 facing left"},
        {p.tank_pictures[7], 196, 28, 27, "armour 2 facing down"},
        {p.tank_pictures[13], 364, 28, 27, "armour 4 facing up, element 13"},
        {p.tank_pictures[14], 0, 56, 27, "element 14"},
        {p.tank_pictures[15], 28, 56, 27, "element 15"},
        {p.bonus_picture, 56, 56, 27, "bonus"},
        {p.spawn_pictures[5], 84, 56, 27, "first appearance frame"},
        {p.spawn_pictures[0], 224, 56, 27, "last appearance frame"},
        {p.explosion_pictures[4], 252, 56, 27, "first explosion frame"},
        {p.explosion_pictures[0], 364, 56, 27, "last explosion frame"},
        {p.shot_pictures[0], 392, 0, 10, "shot 0"},
        {p.shot_pictures[7], 392, 70, 10, "shot 7"},
        {p.shot_pictures[8], 402, 0, 10, "shot 8"},
        {p.shot_pictures[15], 402, 70, 10, "shot 15"},
        {p.impact_picture, 412, 0, 10, "impact"},
    };
    for (const auto& c : cases) expect_cut_from(c.piece, c.x, c.y, c.size, c.what);
    EXPECT_TRUE(p.tiles[6].empty()) << "code 7 has no picture";
    EXPECT_EQ(p.back_colour, at(421, 83));
}

TEST(SkinCutting, EachPlayersTanksComeFromItsBlockBelowTheClassicLayout) {
    const auto p = game::cut_skin(coordinate_skin(422, 196));
    const struct {
        int player, k, x, y;
        const char* what;
    } cases[] = {
        {0, 0, 0, 84, "player 1, armour 1 facing left"},
        {0, 7, 84, 112, "player 1, armour 2 facing down"},
        {0, 15, 84, 168, "player 1, armour 4 facing down"},
        {1, 0, 112, 84, "player 2, armour 1 facing left"},
        {1, 9, 140, 140, "player 2, armour 3 facing up"},
        {1, 15, 196, 168, "player 2, armour 4 facing down"},
    };
    for (const auto& c : cases)
        expect_cut_from(p.player_tank_pictures[static_cast<std::size_t>(c.player)]
                                              [static_cast<std::size_t>(c.k)],
                        c.x, c.y, 27, c.what);
    // The classic layout is where it always was, and so is the field colour.
    expect_cut_from(p.tank_pictures[7], 196, 28, 27, "enemy armour 2 facing down");
    EXPECT_EQ(p.back_colour, at(421, 83));
}

TEST(SkinCutting, AClassicSkinGivesThePlayersNoTanksOfTheirOwn) {
    // Every skin made before the players had their own tanks is 84 rows tall: it loads as it
    // did, and the players drive the enemies' tanks.
    for (int height : {84, 195}) {
        const auto p = game::cut_skin(coordinate_skin(422, height));
        for (const auto& player : p.player_tank_pictures)
            for (const auto& picture : player) EXPECT_TRUE(picture.empty()) << height;
        expect_cut_from(p.tank_pictures[15], 28, 56, 27, "enemy armour 4 facing down");
    }
}

TEST(SkinCutting, ASmallSkinGivesBlackWhereItHasNoPixels) {
    const auto p = game::cut_skin(coordinate_skin(200, 40));
    EXPECT_EQ(p.back_colour, rgb(0, 0, 0));
    EXPECT_EQ(p.impact_picture.pixel(0, 0), rgb(0, 0, 0));
    ASSERT_EQ(p.tank_pictures[7].width(), 27);
    EXPECT_EQ(p.tank_pictures[7].pixel(0, 0), at(196, 28));    // inside the bitmap
    EXPECT_EQ(p.tank_pictures[7].pixel(0, 20), rgb(0, 0, 0));  // below it
}

TEST(SkinCutting, APureBlackCornerGivesABlackField) {
    Image skin = coordinate_skin();
    skin.set_pixel(421, 83, rgb(0, 0, 0));
    EXPECT_EQ(game::cut_skin(skin).back_colour, rgb(0, 0, 0));
}
