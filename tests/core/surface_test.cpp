#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/core/surface.h"

using platform::Colour;
using platform::DrawSurface;
using platform::Image;
using platform::PixelRect;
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

namespace {

// A picture with a different colour in every pixel, so that any stray write shows.
Image gradient(int w, int h) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.set_pixel(x, y, rgb(x * 9, y * 7, (x + y) * 5));
    return img;
}

}  // namespace

TEST(Image, ClippedDrawingChangesOnlyThePixelsInsideTheClip) {
    Image stamp(5, 4, rgb(200, 10, 10));
    stamp.set_raw(1, 1, (stamp.raw(1, 1) & 0x00FFFFFFu) | 0x60000000u);  // partly transparent
    struct Case {
        const char* what;
        void (*draw)(Image&, const Image&);
    };
    const Case cases[] = {
        {"fill", [](Image& i, const Image&) { i.fill(rgb(1, 2, 3)); }},
        {"fill_rect", [](Image& i, const Image&) { i.fill_rect(-2, 1, 9, 20, rgb(4, 5, 6)); }},
        {"outline_rect",
         [](Image& i, const Image&) { i.outline_rect(1, 1, 8, 8, rgb(7, 8, 9), 2); }},
        {"draw_line", [](Image& i, const Image&) { i.draw_line(0, 9, 9, 0, rgb(10, 11, 12)); }},
        {"set_pixel",
         [](Image& i, const Image&) {
             for (int k = 0; k < 10; ++k) i.set_pixel(k, k, rgb(13, 14, 15));
         }},
        {"blit", [](Image& i, const Image& s) { i.blit(s, 1, 2); }},
        {"blit part", [](Image& i, const Image& s) { i.blit(s, 1, 1, 4, 3, 4, 4); }},
        {"blend", [](Image& i, const Image& s) { i.blend(s, 3, 3, 200); }},
        {"blend off the edge", [](Image& i, const Image& s) { i.blend(s, -2, 7); }},
    };
    const PixelRect clip{2, 3, 4, 4};
    for (const Case& c : cases) {
        const Image before = gradient(10, 10);
        Image whole = before, clipped = before;
        c.draw(whole, stamp);
        clipped.set_clip(clip);
        c.draw(clipped, stamp);
        clipped.clear_clip();
        EXPECT_NE(whole, before) << c.what;  // the drawing does reach the picture
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                EXPECT_EQ(clipped.raw(x, y),
                          clip.contains(x, y) ? whole.raw(x, y) : before.raw(x, y))
                    << c.what << " at " << x << "," << y;
    }
}

TEST(Image, AClipIsKeptInsideThePictureAndLeftOutOfComparisons) {
    Image a(6, 4, rgb(1, 1, 1));
    a.set_clip({-3, 2, 20, 20});
    EXPECT_EQ(a.clip(), (PixelRect{0, 2, 6, 2}));
    const Image b(6, 4, rgb(1, 1, 1));
    EXPECT_EQ(a, b);
    a.clear_clip();
    EXPECT_EQ(a.clip(), a.bounds());
}

TEST(PixelRects, IntersectionAndBoundingBox) {
    struct Case {
        PixelRect a, b, meet, both;
    };
    for (const Case& c : {
             Case{{0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}, {0, 0, 15, 15}},
             Case{{0, 0, 4, 4}, {4, 0, 4, 4}, {}, {0, 0, 8, 4}},  // side by side
             Case{{2, 2, 3, 3}, {}, {}, {2, 2, 3, 3}},            // nothing added
             Case{{0, 0, 10, 10}, {3, 3, 2, 2}, {3, 3, 2, 2}, {0, 0, 10, 10}},
         }) {
        EXPECT_EQ(platform::intersection(c.a, c.b), c.meet);
        EXPECT_EQ(platform::bounding(c.a, c.b), c.both);
        EXPECT_EQ(c.a.intersects(c.b), !c.meet.empty());
    }
}

TEST(ChangedRects, KeepsAShortListThatCoversEveryChange) {
    struct Case {
        const char* what;
        std::vector<PixelRect> added;
        std::vector<PixelRect> kept;
    };
    const Case cases[] = {
        {"one", {{3, 4, 5, 6}}, {{3, 4, 5, 6}}},
        {"empty ones are dropped", {{3, 4, 0, 6}, {1, 1, 2, -1}}, {}},
        {"inside one already there", {{0, 0, 28, 28}, {3, 3, 10, 10}}, {{0, 0, 28, 28}}},
        {"holding one already there", {{3, 3, 10, 10}, {0, 0, 28, 28}}, {{0, 0, 28, 28}}},
        {"a tank's step: nearly the same box", {{0, 0, 28, 28}, {3, 0, 28, 28}}, {{0, 0, 31, 28}}},
        {"side by side", {{0, 0, 28, 28}, {28, 0, 28, 28}}, {{0, 0, 56, 28}}},
        {"far apart", {{0, 0, 10, 10}, {100, 100, 10, 10}}, {{0, 0, 10, 10}, {100, 100, 10, 10}}},
        {"corner to corner",
         {{0, 0, 10, 10}, {10, 10, 10, 10}},
         {{0, 0, 10, 10}, {10, 10, 10, 10}}},
        {"overlapping at a corner: the box round them would add a sixth",
         {{0, 0, 28, 28}, {10, 10, 28, 28}},
         {{0, 0, 28, 28}, {10, 10, 28, 28}}},
        {"overlapping nearly whole: one box", {{0, 0, 28, 28}, {2, 2, 28, 28}}, {{0, 0, 30, 30}}},
        {"a thin strip along a box: one box", {{0, 0, 28, 28}, {0, 28, 28, 3}}, {{0, 0, 28, 31}}},
        {"a merge that then holds another",
         {{0, 0, 10, 10}, {20, 0, 10, 10}, {5, 0, 20, 10}},
         {{0, 0, 30, 10}}},
    };
    for (const Case& c : cases) {
        platform::ChangedRects rects;
        for (const PixelRect& r : c.added) rects.add(r);
        EXPECT_EQ(std::vector<PixelRect>(rects.rects().begin(), rects.rects().end()), c.kept)
            << c.what;
    }
}

TEST(ChangedRects, PastItsLimitANewRectangleJoinsTheNearestOne) {
    platform::ChangedRects rects(3);
    for (int i = 0; i < 3; ++i) rects.add({i * 100, 0, 10, 10});
    rects.add({205, 20, 10, 10});  // nearest to the third
    ASSERT_EQ(rects.rects().size(), 3u);
    EXPECT_EQ(rects.rects().back(), (PixelRect{200, 0, 15, 30}));
    EXPECT_EQ(rects.area(), 100 + 100 + 15 * 30);
    rects.clear();
    EXPECT_TRUE(rects.empty());
}

namespace {

// The surface as it was first written: both pictures always in memory and the whole visible
// picture copied back before persistent drawing. The real one must show the same pixels.
struct PlainSurface {
    Image persistent, visible;
    bool overlay = false;
    PlainSurface(int w, int h, Colour back) : persistent(w, h, back), visible(w, h, back) {}
    template <class F>
    void draw(bool visible_only, F&& f) {
        if (!visible_only && overlay) {
            visible = persistent;
            overlay = false;
        }
        if (visible_only) overlay = true;
        f(visible);
        if (!visible_only) f(persistent);
    }
};

// Every pixel that differs between two pictures lies in one of the rectangles.
bool covered(const Image& a, const Image& b, const platform::ChangedRects& rects) {
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (a.raw(x, y) == b.raw(x, y)) continue;
            bool in = false;
            for (const PixelRect& r : rects.rects()) in = in || r.contains(x, y);
            if (!in) return false;
        }
    return true;
}

}  // namespace

TEST(DrawSurface, ShowsWhatTheFullCopySurfaceShowsAndReportsEveryChangedPixel) {
    std::mt19937 rng(20240611);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const Colour back = rgb(20, 40, 20);
    DrawSurface s(70, 56, back);
    s.set_scale(0, 0, 25, 20);  // 2.8 pixels a unit
    PlainSurface plain(70, 56, back);
    const Image tile = gradient(7, 5);
    Image seen = s.visible();
    for (int step = 0; step < 2000; ++step) {
        const bool visible_only = pick(0, 2) == 0;
        s.set_layer(visible_only ? DrawSurface::Layer::VisibleOnly
                                 : DrawSurface::Layer::Persistent);
        const float x = static_cast<float>(pick(-20, 260)) / 10,
                    y = static_cast<float>(pick(-20, 210)) / 10;
        const float w = static_cast<float>(pick(0, 40)) / 10,
                    h = static_cast<float>(pick(0, 40)) / 10;
        const Colour c = rgb(pick(0, 255), pick(0, 255), pick(0, 255));
        switch (pick(0, 3)) {
            case 0:
                s.fill_box(x, y, x + w, y + h, c);
                plain.draw(visible_only, [&](Image& i) {
                    i.fill_rect(s.to_px_x(x), s.to_px_y(y), s.to_px_x(x + w) - s.to_px_x(x) + 1,
                                s.to_px_y(y + h) - s.to_px_y(y) + 1, c);
                });
                break;
            case 1:
                s.outline_box(x, y, x + w, y + h, c);
                plain.draw(visible_only, [&](Image& i) {
                    i.outline_rect(s.to_px_x(x), s.to_px_y(y), s.to_px_x(x + w) - s.to_px_x(x) + 1,
                                   s.to_px_y(y + h) - s.to_px_y(y) + 1, c);
                });
                break;
            case 2:
                s.draw_picture(tile, x, y);
                plain.draw(visible_only,
                           [&](Image& i) { i.blit(tile, s.to_px_x(x), s.to_px_y(y)); });
                break;
            default:
                s.set_point(x, y, c);
                plain.draw(visible_only,
                           [&](Image& i) { i.set_pixel(s.to_px_x(x), s.to_px_y(y), c); });
                break;
        }
        if (pick(0, 150) == 0) {
            s.clear();
            plain = PlainSurface(70, 56, back);
        }
        ASSERT_EQ(s.visible(), plain.visible) << "step " << step;
        ASSERT_EQ(s.persistent(), plain.persistent) << "step " << step;
        // What the window is told covers every pixel that changed since it last looked.
        if (pick(0, 3) == 0) {
            ASSERT_TRUE(covered(seen, s.visible(), s.changes())) << "step " << step;
            seen = s.visible();
            s.clear_changes();
        }
    }
}

TEST(DrawSurface, RestoresAndReportsOnlyTheBoxesDrawnOnTheVisibleLayer) {
    DrawSurface s = field();
    s.fill_box(0, 0, 0.98f, 0.98f, rgb(1, 1, 1));
    s.clear_changes();
    s.set_layer(DrawSurface::Layer::VisibleOnly);
    s.draw_picture(Image(10, 10, rgb(250, 250, 0)), 5, 5);   // a shot at (140, 140)
    s.draw_picture(Image(10, 10, rgb(250, 250, 0)), 20, 2);  // and one at (560, 56)
    s.set_layer(DrawSurface::Layer::Persistent);
    EXPECT_EQ(std::vector<PixelRect>(s.changes().rects().begin(), s.changes().rects().end()),
              (std::vector<PixelRect>{{140, 140, 10, 10}, {560, 56, 10, 10}}));
    s.clear_changes();
    s.fill_box(10, 10, 10.98f, 10.98f, rgb(0, 0, 200));  // the next frame's drawing
    // The two shots are taken away and the new cell is drawn: three boxes, nothing else.
    EXPECT_EQ(std::vector<PixelRect>(s.changes().rects().begin(), s.changes().rects().end()),
              (std::vector<PixelRect>{{140, 140, 10, 10}, {560, 56, 10, 10}, {280, 280, 28, 28}}));
    EXPECT_EQ(s.visible(), s.persistent());
}

TEST(DrawSurface, ItsPicturesAreMadeWhenFirstLookedAt) {
    DrawSurface s(700, 588, rgb(5, 6, 7));
    EXPECT_FALSE(s.made());
    s.set_back_colour(rgb(8, 9, 10));
    s.clear();
    s.set_point(4, 4, rgb(1, 2, 3));
    EXPECT_FALSE(s.made());                     // cleared and drawn on: still nothing in memory
    EXPECT_EQ(s.changes().rects().size(), 1u);  // but the whole surface changed
    EXPECT_EQ(s.read_pixel(3, 3), rgb(8, 9, 10));
    EXPECT_TRUE(s.made());  // looked at
    EXPECT_EQ(s.persistent().pixel(4, 4), rgb(1, 2, 3));
    EXPECT_EQ(s.width_px(), 700);
    EXPECT_EQ(s.height_px(), 588);
    // One picture of the surface is held, whatever is drawn on the visible-only layer: a shot
    // is kept with its own few pixels, not with a second picture of the whole surface.
    const std::size_t one_picture = 700u * 588u * 4u;
    EXPECT_EQ(s.bytes_held(), one_picture);
    s.set_layer(DrawSurface::Layer::VisibleOnly);
    s.set_point(6, 6, rgb(9, 9, 9));
    s.draw_picture(Image(10, 10, rgb(250, 250, 0)), 20, 20);
    EXPECT_EQ(s.bytes_held(), one_picture + 10u * 10u * 4u);
    EXPECT_EQ(s.read_pixel(6, 6), rgb(9, 9, 9));
    EXPECT_EQ(s.persistent().pixel(6, 6), rgb(8, 9, 10));
    s.set_layer(DrawSurface::Layer::Persistent);
    s.set_point(1, 1, rgb(1, 1, 1));  // takes the visible-only drawing away
    EXPECT_EQ(s.bytes_held(), one_picture);
    EXPECT_EQ(s.read_pixel(6, 6), rgb(8, 9, 10));
    // Visible-only drawing on a surface not yet made leaves it so until it is looked at.
    DrawSurface t(10, 10, rgb(5, 5, 5));
    t.set_layer(DrawSurface::Layer::VisibleOnly);
    t.set_point(1, 1, rgb(1, 1, 1));
    EXPECT_FALSE(t.made());
    EXPECT_EQ(t.read_pixel(1, 1), rgb(1, 1, 1));
    EXPECT_EQ(t.read_pixel(2, 2), rgb(5, 5, 5));
    EXPECT_TRUE(t.made());
}

TEST(DrawSurface, DrawingKeptUntilThePicturesAreMadeGivesTheSamePixelsAndChanges) {
    // A map drawn before its screen is first shown, and the same map drawn on a surface
    // already in memory; the pictures drawn are changed afterwards, as a screen may.
    Image tile = gradient(28, 28);
    Image marker = gradient(20, 12);
    auto draw_map = [&](DrawSurface& s) {
        s.set_scale(0, 0, 25, 21);
        s.clear();
        for (int x = 0; x < 25; ++x)
            for (int y = 0; y < 21; ++y) {
                if ((x * y) % 3 == 0)
                    s.draw_picture(tile, static_cast<float>(x), static_cast<float>(y));
                else
                    s.fill_box(x, y, x + 0.98f, y + 0.98f, rgb(x * 10, y * 10, 50));
            }
        s.outline_box(3, 3, 5.98f, 5.98f, rgb(255, 0, 0));
        s.draw_picture(marker, 12.5f, 20.5f);  // partly off the surface
        s.set_point(24.9f, 0, rgb(1, 2, 3));
    };
    DrawSurface kept(700, 588, rgb(90, 90, 90)), direct(700, 588, rgb(90, 90, 90));
    direct.visible();  // made before drawing
    draw_map(kept);
    draw_map(direct);
    EXPECT_FALSE(kept.made());
    tile.fill(rgb(0, 0, 0));
    marker.fill(rgb(0, 0, 0));
    EXPECT_EQ(kept.persistent(), direct.persistent());
    EXPECT_EQ(kept.visible(), direct.visible());
    EXPECT_EQ(
        std::vector<PixelRect>(kept.changes().rects().begin(), kept.changes().rects().end()),
        std::vector<PixelRect>(direct.changes().rects().begin(), direct.changes().rects().end()));
    // Past what it keeps, the surface is made and drawn on at once.
    DrawSurface busy(700, 588);
    for (int i = 0; i < 10000; ++i) busy.set_point(static_cast<float>(i % 700), 1, rgb(1, 1, 1));
    EXPECT_TRUE(busy.made());
    EXPECT_EQ(busy.persistent().pixel(699, 1), rgb(1, 1, 1));
}
