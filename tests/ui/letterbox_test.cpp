#include <gtest/gtest.h>

#include "platform/ui/geometry.h"

namespace {

using platform::ui::Letterbox;
using platform::ui::letterbox;
using platform::ui::PixelRect;

struct BoxCase {
    int window_w, window_h;
    PixelRect dest;
};

class LetterboxFit : public testing::TestWithParam<BoxCase> {};

TEST_P(LetterboxFit, ScalesToTheLargestFitAndCentres) {
    const BoxCase c = GetParam();
    EXPECT_EQ(letterbox(c.window_w, c.window_h).dest, c.dest) << c.window_w << " x " << c.window_h;
}

INSTANTIATE_TEST_SUITE_P(
    Windows, LetterboxFit,
    testing::Values(BoxCase{800, 600, {0, 0, 800, 600}}, BoxCase{1600, 1200, {0, 0, 1600, 1200}},
                    BoxCase{1000, 600, {100, 0, 800, 600}}, BoxCase{800, 1000, {0, 200, 800, 600}},
                    BoxCase{1920, 1080, {240, 0, 1440, 1080}}, BoxCase{400, 300, {0, 0, 400, 300}},
                    BoxCase{0, 0, {0, 0, 800, 600}}));

struct MapCase {
    int window_w, window_h;
    double wx, wy;
    int lx, ly;
};

class LetterboxMap : public testing::TestWithParam<MapCase> {};

TEST_P(LetterboxMap, WindowPixelsToLogicalPixels) {
    const MapCase c = GetParam();
    int lx = 0, ly = 0;
    letterbox(c.window_w, c.window_h).to_logical(c.wx, c.wy, lx, ly);
    EXPECT_EQ(lx, c.lx) << c.window_w << "x" << c.window_h << " at " << c.wx << "," << c.wy;
    EXPECT_EQ(ly, c.ly);
}

INSTANTIATE_TEST_SUITE_P(
    Points, LetterboxMap,
    testing::Values(MapCase{800, 600, 0, 0, 0, 0}, MapCase{800, 600, 799, 599, 799, 599},
                    // Bars on the left and right: the bar is outside the frame.
                    MapCase{1000, 600, 100, 0, 0, 0}, MapCase{1000, 600, 99, 0, -1, 0},
                    MapCase{1000, 600, 900, 10, 800, 10},
                    // Twice the size: two window pixels per logical pixel.
                    MapCase{1600, 1200, 1599, 1199, 799, 599}, MapCase{1600, 1200, 3, 5, 1, 2},
                    MapCase{1920, 1080, 240 + 1.8 * 336, 1.8 * 560, 336, 560},
                    // Half the size.
                    MapCase{400, 300, 200, 150, 400, 300}));

TEST(Twips, LayoutNumbersConvertAtFifteenToThePixel) {
    EXPECT_EQ(platform::ui::to_pixels(platform::ui::tw(240, 120, 2385, 2385)),
              (PixelRect{16, 8, 159, 159}));
    EXPECT_EQ(platform::ui::px(272, 272, 289, 81), platform::ui::tw(4080, 4080, 4335, 1215));
    EXPECT_EQ(platform::ui::px_from_twips(-1200), -80);
}

}  // namespace
