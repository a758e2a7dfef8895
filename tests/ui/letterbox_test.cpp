#include <gtest/gtest.h>

#include "platform/ui/geometry.h"

namespace {

using platform::ui::Letterbox;
using platform::ui::letterbox;
using platform::ui::PixelRect;
using platform::ui::ScaleMode;

constexpr ScaleMode Sharp = ScaleMode::Sharp;
constexpr ScaleMode Smooth = ScaleMode::Smooth;

struct BoxCase {
    ScaleMode mode;
    int window_w, window_h;
    PixelRect dest;
};

class LetterboxFit : public testing::TestWithParam<BoxCase> {};

TEST_P(LetterboxFit, ScalesToTheLargestFitForTheModeAndCentres) {
    const BoxCase c = GetParam();
    const Letterbox box = letterbox(c.window_w, c.window_h, c.mode);
    EXPECT_EQ(box.dest, c.dest) << c.window_w << " x " << c.window_h;
    EXPECT_EQ(box.mode, c.mode);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, LetterboxFit,
    testing::Values(
        // Sharp: the largest whole number that fits, bars all round when the window is wider
        // or taller than that.
        BoxCase{Sharp, 800, 600, {0, 0, 800, 600}}, BoxCase{Sharp, 1600, 1200, {0, 0, 1600, 1200}},
        BoxCase{Sharp, 1000, 600, {100, 0, 800, 600}},
        BoxCase{Sharp, 800, 1000, {0, 200, 800, 600}},
        BoxCase{Sharp, 1599, 1199, {399, 299, 800, 600}},
        BoxCase{Sharp, 1920, 1080, {560, 240, 800, 600}},    // 1.8 fits: once
        BoxCase{Sharp, 1280, 1024, {240, 212, 800, 600}},    // 1.6 fits: once
        BoxCase{Sharp, 1920, 1200, {160, 0, 1600, 1200}},    // twice
        BoxCase{Sharp, 2560, 1440, {480, 120, 1600, 1200}},  // 2.4 fits: twice
        BoxCase{Sharp, 2400, 1900, {0, 50, 2400, 1800}},     // three times
        // Smaller than the frame: no whole number fits, so the largest size that does.
        BoxCase{Sharp, 400, 300, {0, 0, 400, 300}}, BoxCase{Sharp, 700, 600, {0, 37, 700, 525}},
        BoxCase{Sharp, 0, 0, {0, 0, 800, 600}},
        // Smooth: the largest size that fits.
        BoxCase{Smooth, 800, 600, {0, 0, 800, 600}}, BoxCase{Smooth, 1000, 600, {100, 0, 800, 600}},
        BoxCase{Smooth, 1920, 1080, {240, 0, 1440, 1080}},
        BoxCase{Smooth, 1280, 1024, {0, 32, 1280, 960}},
        BoxCase{Smooth, 1000, 1200, {0, 225, 1000, 750}},
        BoxCase{Smooth, 400, 300, {0, 0, 400, 300}}));

struct MapCase {
    ScaleMode mode;
    int window_w, window_h;
    double wx, wy;
    int lx, ly;
};

class LetterboxMap : public testing::TestWithParam<MapCase> {};

TEST_P(LetterboxMap, WindowPixelsToLogicalPixels) {
    const MapCase c = GetParam();
    int lx = 0, ly = 0;
    letterbox(c.window_w, c.window_h, c.mode).to_logical(c.wx, c.wy, lx, ly);
    EXPECT_EQ(lx, c.lx) << c.window_w << "x" << c.window_h << " at " << c.wx << "," << c.wy;
    EXPECT_EQ(ly, c.ly);
}

INSTANTIATE_TEST_SUITE_P(
    Points, LetterboxMap,
    testing::Values(
        MapCase{Sharp, 800, 600, 0, 0, 0, 0}, MapCase{Sharp, 800, 600, 799, 599, 799, 599},
        // Bars on the left and right: the bar is outside the frame.
        MapCase{Sharp, 1000, 600, 100, 0, 0, 0}, MapCase{Sharp, 1000, 600, 99, 0, -1, 0},
        MapCase{Sharp, 1000, 600, 900, 10, 800, 10},
        // Twice the size: two window pixels per logical pixel.
        MapCase{Sharp, 1600, 1200, 1599, 1199, 799, 599}, MapCase{Sharp, 1600, 1200, 3, 5, 1, 2},
        // Once, in the middle of a wide screen; bars all round.
        MapCase{Sharp, 1920, 1080, 560 + 336, 240 + 560, 336, 560},
        MapCase{Sharp, 1920, 1080, 559, 240, -1, 0},
        MapCase{Smooth, 1920, 1080, 240 + 1.8 * 336, 1.8 * 560, 336, 560},
        // Half the size.
        MapCase{Sharp, 400, 300, 200, 150, 400, 300}));

TEST(Twips, LayoutNumbersConvertAtFifteenToThePixel) {
    EXPECT_EQ(platform::ui::to_pixels(platform::ui::tw(240, 120, 2385, 2385)),
              (PixelRect{16, 8, 159, 159}));
    EXPECT_EQ(platform::ui::px(272, 272, 289, 81), platform::ui::tw(4080, 4080, 4335, 1215));
    EXPECT_EQ(platform::ui::px_from_twips(-1200), -80);
}

}  // namespace
