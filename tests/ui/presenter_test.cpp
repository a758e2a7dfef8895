// Presenting without a 3D engine: the frame's changed rectangles copied into a window's
// pixels, letterboxed and scaled, by the nearest pixel (sharp) or blended where two frame
// pixels meet (smooth); and the real window surface on SDL's off-screen driver, with no
// OpenGL library loaded.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/sdl/window_backend.h"
#include "platform/sdl/window_pixels.h"
#include "platform/ui/app.h"
#include "tests/ui/gradient_window.h"

namespace {

using namespace platform::ui;
using platform::Image;
using platform::rgb;
using platform::sdl::BlendSample;
using platform::sdl::ChannelOrder;
using platform::sdl::WindowPixels;

constexpr std::uint32_t Untouched = 0x12345678u;

using testsupport::gradient;

std::uint32_t as_window_pixel(std::uint32_t frame_pixel, ChannelOrder order) {
    const std::uint32_t r = frame_pixel & 0xFF, g = frame_pixel >> 8 & 0xFF,
                        b = frame_pixel >> 16 & 0xFF;
    return 0xFF000000u |
           (order == ChannelOrder::Xrgb ? r << 16 | g << 8 | b : b << 16 | g << 8 | r);
}

struct WindowCase {
    int w, h;
    ChannelOrder order;
};

class WindowPixelsCopy : public testing::TestWithParam<WindowCase> {};

// Every window pixel the copy writes shows the frame pixel the pointer maps it to, every one
// it leaves holds what it held, and it writes exactly those whose frame pixel changed.
TEST_P(WindowPixelsCopy, WritesTheNearestFramePixelOfExactlyTheChangedWindowPixels) {
    const WindowCase c = GetParam();
    const Image frame = gradient();
    const Letterbox box = letterbox(c.w, c.h);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(c.w + 3) * c.h, Untouched);
    const WindowPixels out{pixels.data(), c.w + 3, c.w, c.h,
                           c.order};  // a row longer than the window
    for (const PixelRect changed : {PixelRect{0, 0, 1, 1}, PixelRect{337, 561, 28, 28},
                                    PixelRect{790, 590, 30, 30}, PixelRect{-5, 100, 10, 3}}) {
        std::fill(pixels.begin(), pixels.end(), Untouched);
        const PixelRect written = platform::sdl::copy_to_window(frame, changed, box, out);
        EXPECT_EQ(written, platform::sdl::window_rect_of(box, changed));
        for (int wy = 0; wy < c.h; ++wy) {
            for (int wx = 0; wx < c.w; ++wx) {
                int lx = 0, ly = 0;
                box.to_logical(wx, wy, lx, ly);
                const bool in_frame = box.dest.contains(wx, wy);
                const bool shows_change = in_frame && changed.contains(lx, ly);
                ASSERT_EQ(written.contains(wx, wy), shows_change)
                    << c.w << "x" << c.h << " at " << wx << "," << wy;
                const std::uint32_t got = pixels[static_cast<std::size_t>(wy) * (c.w + 3) + wx];
                ASSERT_EQ(got,
                          shows_change ? as_window_pixel(frame.raw(lx, ly), c.order) : Untouched)
                    << c.w << "x" << c.h << " at " << wx << "," << wy;
            }
        }
    }
}

TEST_P(WindowPixelsCopy, TheBarsAroundTheFrameAreBlack) {
    const WindowCase c = GetParam();
    const Letterbox box = letterbox(c.w, c.h);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(c.w) * c.h, Untouched);
    platform::sdl::fill_bars(box, {pixels.data(), c.w, c.w, c.h, c.order});
    for (int wy = 0; wy < c.h; ++wy)
        for (int wx = 0; wx < c.w; ++wx)
            ASSERT_EQ(pixels[static_cast<std::size_t>(wy) * c.w + wx],
                      box.dest.contains(wx, wy) ? Untouched : 0xFF000000u)
                << wx << "," << wy;
}

INSTANTIATE_TEST_SUITE_P(
    Windows, WindowPixelsCopy,
    testing::Values(WindowCase{800, 600, ChannelOrder::Xrgb},    // one to one
                    WindowCase{800, 600, ChannelOrder::Xbgr},    // the frame's own order
                    WindowCase{1600, 1200, ChannelOrder::Xrgb},  // twice: 2 x 2 squares
                    WindowCase{1000, 700, ChannelOrder::Xrgb},   // once, bars all round
                    WindowCase{1024, 768, ChannelOrder::Xbgr},   // full screen, once
                    WindowCase{1850, 1250, ChannelOrder::Xbgr},  // twice, bars all round
                    WindowCase{700, 500, ChannelOrder::Xrgb},    // smaller: 0.83
                    WindowCase{400, 300, ChannelOrder::Xrgb}));  // half: every other pixel

TEST(WindowPixelsCopy, AtAWholeNumberScaleEachFramePixelIsASquare) {
    const Letterbox box = letterbox(2400, 1900);  // three times, bars above and below
    EXPECT_EQ(box.dest, (PixelRect{0, 50, 2400, 1800}));
    EXPECT_EQ(platform::sdl::window_rect_of(box, {10, 20, 5, 1}), (PixelRect{30, 110, 15, 3}));
}

// ---- smooth

// What a blend sample should be, worked out in floating point from its definition.
struct ExactSample {
    int first, next;
    double weight;  // of `next`, 0..1
};
ExactSample exact_sample(int w, int size, int logical) {
    const double at = (w + 0.5) * logical / size - 0.5;
    const double first = std::floor(at);
    const double fraction = at - first;
    const double weight =
        size > logical ? std::clamp((fraction - 0.5) * size / logical + 0.5, 0.0, 1.0) : fraction;
    auto in_frame = [&](double v) { return static_cast<int>(std::clamp(v, 0.0, logical - 1.0)); };
    return {in_frame(first), in_frame(first + 1), weight};
}

// The frame pixels a sample takes from, each once.
std::vector<int> distinct(const ExactSample& s) {
    if (s.first == s.next) return {s.first};
    return {s.first, s.next};
}

// How much frame pixel `v` weighs in a sample.
double share_of(const ExactSample& s, int v) {
    return (s.first == v ? 1 - s.weight : 0) + (s.next == v ? s.weight : 0);
}

struct SmoothCase {
    int w, h;
    ChannelOrder order;
};

class SmoothCopy : public testing::TestWithParam<SmoothCase> {
  protected:
    Letterbox box() const { return letterbox(GetParam().w, GetParam().h, ScaleMode::Smooth); }
};

// Every window pixel written is the frame blended from its samples' pixels; every pixel a
// changed frame pixel weighs in is written, and none that it does not.
TEST_P(SmoothCopy, BlendsTheFrameIntoExactlyTheWindowPixelsTheChangeReaches) {
    const SmoothCase c = GetParam();
    const Image frame = gradient();
    const Letterbox b = box();
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(c.w) * c.h, Untouched);
    const WindowPixels out{pixels.data(), c.w, c.w, c.h, c.order};
    std::vector<ExactSample> columns, rows;
    for (int wx = 0; wx < b.dest.w; ++wx) columns.push_back(exact_sample(wx, b.dest.w, 800));
    for (int wy = 0; wy < b.dest.h; ++wy) rows.push_back(exact_sample(wy, b.dest.h, 600));
    for (const PixelRect changed : {PixelRect{0, 0, 1, 1}, PixelRect{337, 561, 28, 28},
                                    PixelRect{790, 590, 30, 30}, PixelRect{400, 0, 1, 600}}) {
        std::fill(pixels.begin(), pixels.end(), Untouched);
        const PixelRect written = platform::sdl::copy_to_window(frame, changed, b, out);
        EXPECT_EQ(written, platform::sdl::window_rect_of(b, changed));
        for (int wy = 0; wy < c.h; ++wy) {
            for (int wx = 0; wx < c.w; ++wx) {
                const std::uint32_t got = pixels[static_cast<std::size_t>(wy) * c.w + wx];
                if (!b.dest.contains(wx, wy)) {
                    ASSERT_EQ(got, Untouched) << wx << "," << wy;
                    continue;
                }
                const ExactSample& col = columns[static_cast<std::size_t>(wx - b.dest.x)];
                const ExactSample& row = rows[static_cast<std::size_t>(wy - b.dest.y)];
                double reach = 0;  // what the changed pixels weigh in this window pixel
                for (int fy : distinct(row))
                    for (int fx : distinct(col))
                        if (changed.contains(fx, fy))
                            reach += share_of(col, fx) * share_of(row, fy);
                if (reach > 1.0 / 128) {
                    ASSERT_TRUE(written.contains(wx, wy)) << wx << "," << wy;
                }
                if (reach == 0) {
                    ASSERT_FALSE(written.contains(wx, wy)) << wx << "," << wy;
                }
                if (!written.contains(wx, wy)) {
                    ASSERT_EQ(got, Untouched) << wx << "," << wy;
                    continue;
                }
                for (int channel = 0; channel < 3; ++channel) {  // red, green, blue
                    double want = 0;
                    for (int fy : distinct(row))
                        for (int fx : distinct(col))
                            want += share_of(col, fx) * share_of(row, fy) *
                                    (frame.raw(fx, fy) >> (8 * channel) & 0xFF);
                    const int shift =
                        c.order == ChannelOrder::Xbgr ? 8 * channel : 16 - 8 * channel;
                    ASSERT_NEAR(static_cast<int>(got >> shift & 0xFF), want, 1.5)
                        << wx << "," << wy << " channel " << channel;
                }
            }
        }
    }
}

// Drawn rectangle by rectangle as the frame changes, the window ends as it would drawn whole.
TEST_P(SmoothCopy, PartialCopiesEndAsTheWholeCopy) {
    const SmoothCase c = GetParam();
    const Letterbox b = box();
    Image frame = gradient();
    std::vector<std::uint32_t> partial(static_cast<std::size_t>(c.w) * c.h, 0);
    std::vector<std::uint32_t> whole(partial.size(), 0);
    const WindowPixels to_partial{partial.data(), c.w, c.w, c.h, c.order};
    const WindowPixels to_whole{whole.data(), c.w, c.w, c.h, c.order};
    platform::sdl::copy_to_window(frame, {0, 0, 800, 600}, b, to_partial);
    for (const PixelRect changed : {PixelRect{0, 0, 1, 1}, PixelRect{100, 200, 3, 40},
                                    PixelRect{797, 300, 3, 300}, PixelRect{401, 299, 1, 1}}) {
        frame.fill_rect(changed.x, changed.y, changed.w, changed.h, rgb(250, 10, 200));
        platform::sdl::copy_to_window(frame, changed, b, to_partial);
    }
    platform::sdl::copy_to_window(frame, {0, 0, 800, 600}, b, to_whole);
    for (std::size_t i = 0; i < whole.size(); ++i)
        ASSERT_EQ(partial[i], whole[i]) << i % c.w << "," << i / c.w;
}

INSTANTIATE_TEST_SUITE_P(Windows, SmoothCopy,
                         testing::Values(SmoothCase{1920, 1080, ChannelOrder::Xrgb},  // 1.8
                                         SmoothCase{1280, 1024, ChannelOrder::Xbgr},  // 1.6
                                         SmoothCase{1000, 700, ChannelOrder::Xrgb},   // 1.17
                                         SmoothCase{1600, 1200, ChannelOrder::Xrgb},  // twice
                                         SmoothCase{700, 500, ChannelOrder::Xbgr}));  // 0.83

TEST(SmoothCopy, OnlyTheWindowPixelWhereTwoFramePixelsMeetIsBlended) {
    for (const int size : {960, 1000, 1280, 1440, 1920, 2000}) {
        std::vector<int> blended(800, 0);  // blended window pixels between frame pixels x, x + 1
        for (int w = 0; w < size; ++w) {
            const BlendSample s = platform::sdl::blend_sample(w, size, 800);
            const ExactSample e = exact_sample(w, size, 800);
            EXPECT_EQ(s.first, e.first) << size << " at " << w;
            EXPECT_EQ(s.next, e.next) << size << " at " << w;
            EXPECT_NEAR(s.weight, e.weight * 256, 1.0) << size << " at " << w;
            if (s.weight != 0 && s.weight != 256) ++blended[static_cast<std::size_t>(s.first)];
        }
        EXPECT_LE(*std::max_element(blended.begin(), blended.end()), 1) << size;
    }
}

TEST(SmoothCopy, AtAWholeNumberScaleIsTheSharpCopy) {
    const Image frame = gradient();
    std::vector<std::uint32_t> smooth(1600 * 1200, 0), sharp(smooth.size(), 1);
    platform::sdl::copy_to_window(frame, {0, 0, 800, 600}, letterbox(1600, 1200, ScaleMode::Smooth),
                                  {smooth.data(), 1600, 1600, 1200, ChannelOrder::Xrgb});
    platform::sdl::copy_to_window(frame, {0, 0, 800, 600}, letterbox(1600, 1200, ScaleMode::Sharp),
                                  {sharp.data(), 1600, 1600, 1200, ChannelOrder::Xrgb});
    EXPECT_TRUE(smooth == sharp);
}

// A band of rows of the window, held in a buffer of its own (as the X window sends a large
// rectangle), gets exactly the pixels the whole window gets there, and nothing is written
// outside the band.
TEST(WindowPixelsCopy, ABandOfTheWindowHoldsWhatTheWholeWindowHoldsThere) {
    const Image frame = gradient();
    const struct {
        int w, h;
        ScaleMode mode;
    } windows[] = {{800, 600, ScaleMode::Sharp},
                   {1850, 1250, ScaleMode::Sharp},
                   {1920, 1080, ScaleMode::Smooth},
                   {700, 500, ScaleMode::Smooth}};
    for (const auto& c : windows) {
        const Letterbox box = letterbox(c.w, c.h, c.mode);
        std::vector<std::uint32_t> whole(static_cast<std::size_t>(c.w) * c.h, 0);
        platform::sdl::copy_to_window(frame, {0, 0, 800, 600}, box,
                                      {whole.data(), c.w, c.w, c.h, ChannelOrder::Xrgb});
        for (const PixelRect changed :
             {PixelRect{0, 0, 800, 600}, PixelRect{337, 561, 28, 28}, PixelRect{399, 7, 2, 300}}) {
            const PixelRect w = platform::sdl::window_rect_of(box, changed);
            constexpr int Rows = 7, Guard = 16;
            std::vector<std::uint32_t> band(static_cast<std::size_t>(w.w) * Rows + Guard);
            for (int y = w.y; y < w.bottom(); y += Rows) {
                const int h = std::min(Rows, w.bottom() - y);
                std::fill(band.begin(), band.end(), Untouched);
                const PixelRect written = platform::sdl::copy_to_window(
                    frame, changed, box, {band.data(), w.w, w.w, h, ChannelOrder::Xrgb, w.x, y});
                ASSERT_EQ(written, intersection(w, {w.x, y, w.w, h})) << c.w << "x" << c.h;
                for (int by = 0; by < h; ++by)
                    for (int bx = 0; bx < w.w; ++bx)
                        ASSERT_EQ(band[static_cast<std::size_t>(by) * w.w + bx],
                                  whole[static_cast<std::size_t>(y + by) * c.w + w.x + bx])
                            << c.w << "x" << c.h << " at " << w.x + bx << "," << y + by;
                for (int g = 0; g < Guard; ++g)
                    ASSERT_EQ(band[static_cast<std::size_t>(w.w) * h + g], Untouched);
            }
        }
    }
}

// The real window on the off-screen driver: what SDL's window surface holds after presenting.
class WindowSurface : public testing::Test, protected testsupport::GradientWindow {
  protected:
    WindowSurface() { app->do_events(); }

    // The window surface's pixel, as 0xRRGGBB.
    std::uint32_t shown(int x, int y) const {
        SDL_Surface* s = SDL_GetWindowSurface(backend->sdl_window());
        Uint8 r = 0, g = 0, b = 0;
        const auto* p =
            static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
        Uint32 v = 0;
        std::memcpy(&v, p, s->format->BytesPerPixel);
        SDL_GetRGB(v, s->format, &r, &g, &b);
        return static_cast<std::uint32_t>(r) << 16 | g << 8 | b;
    }
    static std::uint32_t rgb_of(platform::Colour c) {
        return static_cast<std::uint32_t>(platform::red_of(c)) << 16 | platform::green_of(c) << 8 |
               platform::blue_of(c);
    }
};

TEST_F(WindowSurface, HoldsTheFrameAndFollowsItsChanges) {
    const Image& frame = app->compose();
    for (auto [x, y] : {std::pair{0, 0}, {799, 599}, {123, 456}, {305, 305}})
        EXPECT_EQ(shown(x, y), rgb_of(frame.pixel(x, y))) << x << "," << y;
    label->set_caption("12");
    label->set_back_colour(rgb(200, 0, 0)).set_opaque(true);
    app->do_events();
    EXPECT_EQ(shown(301, 318), 0xC80000u);
    EXPECT_EQ(shown(299, 318), rgb_of(frame.pixel(299, 318)));
}

TEST_F(WindowSurface, ALargerWindowShowsTheFrameScaledWithBlackBars) {
    app->set_window_size(1600, 1300);  // twice, bars of 50 above and below
    app->do_events();
    SDL_Surface* s = SDL_GetWindowSurface(backend->sdl_window());
    ASSERT_EQ(s->w, 1600);
    ASSERT_EQ(s->h, 1300);
    const Image& frame = app->compose();
    EXPECT_EQ(shown(5, 10), 0u);    // the bar above
    EXPECT_EQ(shown(5, 1295), 0u);  // and below
    for (auto [x, y] : {std::pair{0, 0}, {799, 599}, {123, 456}})
        for (int d = 0; d < 4; ++d)
            EXPECT_EQ(shown(2 * x + d % 2, 50 + 2 * y + d / 2), rgb_of(frame.pixel(x, y)))
                << x << "," << y;
    // A change after the resize lands scaled too.
    label->set_back_colour(rgb(0, 200, 0)).set_opaque(true);
    app->do_events();
    EXPECT_EQ(shown(2 * 301 + 1, 50 + 2 * 318 + 1), 0x00C800u);
}

TEST_F(WindowSurface, SharpShowsWholePixelsInBarsAndSmoothFillsTheWindow) {
    app->set_window_size(1920, 1080);
    app->do_events();
    const Image& frame = app->compose();
    // Sharp: once, in the middle, with bars all round.
    EXPECT_EQ(app->scale_mode(), ScaleMode::Sharp);
    EXPECT_EQ(shown(300, 540), 0u);
    EXPECT_EQ(shown(1000, 100), 0u);
    EXPECT_EQ(shown(560 + 123, 240 + 456), rgb_of(frame.pixel(123, 456)));
    // Smooth: 1.8 times, bars left and right only; away from a boundary between two frame
    // pixels a window pixel is the frame pixel under it.
    app->set_scale_mode(ScaleMode::Smooth);
    app->do_events();
    EXPECT_EQ(shown(100, 540), 0u);
    EXPECT_EQ(shown(1000, 99), rgb_of(frame.pixel(422, 55)));  // (760.5, 99.5) / 1.8
    EXPECT_EQ(shown(240 + 9, 9), rgb_of(frame.pixel(5, 5)));   // 9.5 / 1.8
    // And back.
    app->set_scale_mode(ScaleMode::Sharp);
    app->do_events();
    EXPECT_EQ(shown(300, 540), 0u);
}

TEST_F(WindowSurface, NoOpenGlLibraryIsLoaded) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    std::vector<std::string> gl;
    while (std::getline(maps, line))
        for (const char* lib : {"libGL", "libEGL", "libLLVM", "_dri.so", "libvulkan"})
            if (line.find(lib) != std::string::npos) gl.push_back(line);
    EXPECT_TRUE(gl.empty()) << gl.front();
}

}  // namespace
