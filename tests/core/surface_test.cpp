#include <gtest/gtest.h>

#include "platform/core/surface.h"

using platform::Colour;
using platform::DrawSurface;
using platform::Image;
using platform::rgb;

namespace {
// The play field: 25 x 21 cells of 28 pixels.
DrawSurface field() {
    DrawSurface s(700, 588, rgb(0, 0, 0));
    s.set_scale(0, 0, 25, 21);
    return s;
}

int count_colour(const Image& img, Colour c) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) == c;
    return n;
}
}  // namespace

TEST(DrawSurface, CellUnitsMapToTwentyEightPixels) {
    const DrawSurface s = field();
    EXPECT_EQ(s.to_px_x(12), 336);
    EXPECT_EQ(s.to_px_y(20), 560);
    EXPECT_EQ(s.to_px_x(0), 0);
    EXPECT_EQ(s.to_px_x(25), 700);
    EXPECT_EQ(s.to_px_x(3.1f), 87);  // 86.8 rounds to the nearest pixel
}

TEST(DrawSurface, ACellBoxCoversExactlyItsCell) {
    const Colour c = rgb(10, 200, 30);
    for (auto [x, y] : {std::pair{12, 20}, {0, 0}, {24, 20}, {7, 13}}) {
        DrawSurface s = field();
        s.fill_box(x, y, x + 0.98f, y + 0.98f, c);
        EXPECT_EQ(count_colour(s.visible(), c), 28 * 28) << x << "," << y;
        EXPECT_EQ(s.visible().pixel(28 * x, 28 * y), c);
        EXPECT_EQ(s.visible().pixel(28 * x + 27, 28 * y + 27), c);
        EXPECT_NE(s.visible().pixel(28 * x + 28, 28 * y), c);
        EXPECT_NE(s.visible().pixel(28 * x, 28 * y + 28), c);
        EXPECT_EQ(s.read_pixel(x + 0.5f, y + 0.5f), c);
    }
}

TEST(DrawSurface, OutlineLeavesTheInsideAlone) {
    DrawSurface s = field();
    s.fill_box(3, 3, 3.98f, 3.98f, rgb(1, 2, 3));
    s.outline_box(3, 3, 3.98f, 3.98f, rgb(255, 0, 0));
    EXPECT_EQ(s.visible().pixel(84, 84), rgb(255, 0, 0));
    EXPECT_EQ(s.visible().pixel(84 + 27, 84 + 27), rgb(255, 0, 0));
    EXPECT_EQ(s.visible().pixel(90, 90), rgb(1, 2, 3));
    EXPECT_EQ(count_colour(s.visible(), rgb(255, 0, 0)), 4 * 27);
}

TEST(DrawSurface, PicturesKeepTheirNaturalSize) {
    DrawSurface s = field();
    const Image pic(27, 27, rgb(9, 9, 9));
    s.draw_picture(pic, 2, 1);
    EXPECT_EQ(count_colour(s.visible(), rgb(9, 9, 9)), 27 * 27);
    EXPECT_EQ(s.visible().pixel(56, 28), rgb(9, 9, 9));
    EXPECT_EQ(s.visible().pixel(56 + 27, 28), rgb(0, 0, 0));  // the one-pixel strip stays
}

TEST(DrawSurface, VisibleOnlyDrawingLastsUntilTheNextPersistentDrawing) {
    DrawSurface s = field();
    const Colour shot = rgb(255, 255, 0), tile = rgb(0, 0, 200);
    s.set_layer(DrawSurface::Layer::VisibleOnly);
    s.fill_box(5, 5, 5.3f, 5.3f, shot);
    s.set_layer(DrawSurface::Layer::Persistent);
    EXPECT_EQ(s.read_pixel(5.1f, 5.1f), shot);                              // seen this frame
    EXPECT_EQ(s.persistent().pixel(5 * 28 + 2, 5 * 28 + 2), rgb(0, 0, 0));  // not kept

    s.fill_box(10, 10, 10.98f, 10.98f, tile);           // the next frame's drawing
    EXPECT_EQ(s.read_pixel(5.1f, 5.1f), rgb(0, 0, 0));  // the shot is gone
    EXPECT_EQ(s.read_pixel(10.5f, 10.5f), tile);
    EXPECT_EQ(s.persistent().pixel(10 * 28 + 3, 10 * 28 + 3), tile);
}

TEST(DrawSurface, ClearUsesTheBackColourAndBumpsTheVersion) {
    DrawSurface s = field();
    s.set_back_colour(rgb(40, 50, 60));
    const auto before = s.version();
    s.clear();
    EXPECT_GT(s.version(), before);
    EXPECT_EQ(count_colour(s.visible(), rgb(40, 50, 60)), 700 * 588);
    EXPECT_EQ(count_colour(s.persistent(), rgb(40, 50, 60)), 700 * 588);
}

TEST(Image, SubImageIsTheExactRectangleAndPadsOutside) {
    Image src(10, 10, rgb(0, 0, 0));
    src.set_pixel(3, 4, rgb(1, 1, 1));
    src.set_pixel(9, 9, rgb(2, 2, 2));
    const Image piece = src.sub_image(3, 4, 7, 7, rgb(5, 5, 5));
    EXPECT_EQ(piece.pixel(0, 0), rgb(1, 1, 1));
    EXPECT_EQ(piece.pixel(6, 5), rgb(2, 2, 2));
    EXPECT_EQ(piece.pixel(6, 6), rgb(5, 5, 5));  // outside the source
    EXPECT_EQ(piece.width(), 7);
}

TEST(Image, BlendUsesAlpha) {
    Image dst(2, 1, rgb(0, 0, 0));
    Image src(2, 1, rgb(200, 100, 0));
    src.set_raw(1, 0, (src.raw(1, 0) & 0x00FFFFFFu) | 0x80000000u);  // half transparent
    dst.blend(src, 0, 0);
    EXPECT_EQ(dst.pixel(0, 0), rgb(200, 100, 0));
    EXPECT_EQ(dst.pixel(1, 0), rgb(100, 50, 0));
}

TEST(Image, StretchingKeepsAlphaAndPicksTheNearestPixel) {
    Image src(2, 1, rgb(10, 0, 0));
    src.set_raw(1, 0, 0x00000000u);  // a transparent right half
    const Image big = src.stretched(4, 2);
    ASSERT_EQ(big.width(), 4);
    ASSERT_EQ(big.height(), 2);
    EXPECT_EQ(big.raw(0, 1), src.raw(0, 0));
    EXPECT_EQ(big.raw(1, 0), src.raw(0, 0));
    EXPECT_EQ(big.raw(2, 0) >> 24, 0u);
    EXPECT_EQ(big.raw(3, 1) >> 24, 0u);
    EXPECT_EQ(src.stretched(1, 1).raw(0, 0), src.raw(0, 0));
}

TEST(Image, BlendingOntoTransparencyKeepsCoverageAndColour) {
    Image layer(1, 1);
    layer.set_raw(0, 0, 0x00000000u);  // empty
    Image glyph(1, 1, rgb(0, 0, 128));
    glyph.set_raw(0, 0, (glyph.raw(0, 0) & 0x00FFFFFFu) | 0x80000000u);  // half coverage
    layer.blend(glyph, 0, 0);
    EXPECT_EQ(layer.raw(0, 0) >> 24, 0x80u);       // still half covered
    EXPECT_EQ(layer.pixel(0, 0), rgb(0, 0, 128));  // not darkened by the empty pixel
    // Laid on a white picture it gives the same result as the glyph laid there directly.
    Image white(1, 1, rgb(255, 255, 255)), direct(1, 1, rgb(255, 255, 255));
    white.blend(layer, 0, 0);
    direct.blend(glyph, 0, 0);
    EXPECT_EQ(white.pixel(0, 0), direct.pixel(0, 0));
}
