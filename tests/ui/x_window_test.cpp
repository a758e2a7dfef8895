// The game's window on a real X server (Xvfb, started by the test's command): the frame and
// its changes reach the window pixel for pixel, sent by the window itself rather than
// through SDL's window surface, letterboxed and scaled in a larger window in both modes.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/sdl/window_backend.h"
#include "platform/sdl/window_pixels.h"
#include "platform/ui/app.h"
#include "tests/ui/gradient_window.h"
#include "tests/ui/x_readback.h"

namespace {

using namespace platform::ui;
using platform::Image;
using platform::rgb;

class XWindowTest : public testing::Test, protected testsupport::GradientWindow {
  protected:
    XWindowTest() {
        backend->move_window(0, 0);
        settle(800, 600);
    }

    // Lets the window take its new size and show the frame at it.
    void settle(int w, int h) {
        for (int i = 0; i < 200; ++i) {
            app->do_events();
            int now_w = 0, now_h = 0;
            SDL_GetWindowSize(backend->sdl_window(), &now_w, &now_h);
            if (now_w == w && now_h == h && i > 2) break;
            SDL_Delay(10);
        }
        app->do_events();
    }

    // What the window shows, as 0xRRGGBB, row by row.
    std::vector<std::uint32_t> shown(int w, int h) const {
        std::string error;
        auto pixels = testsupport::x_window_pixels(backend->sdl_window(), w, h, error);
        if (pixels.empty()) ADD_FAILURE() << error;
        return pixels;
    }

    // What a window of w x h should show of the frame: the copy the presenter's tests check,
    // made whole, with its bars.
    std::vector<std::uint32_t> expected(int w, int h, ScaleMode mode) {
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h, 0x123456);
        const platform::sdl::WindowPixels out{pixels.data(), w, w, h,
                                              platform::sdl::ChannelOrder::Xrgb};
        const Letterbox box = letterbox(w, h, mode);
        platform::sdl::fill_bars(box, out);
        platform::sdl::copy_to_window(app->compose(), {0, 0, 800, 600}, box, out);
        for (std::uint32_t& p : pixels) p &= 0xFFFFFF;
        return pixels;
    }

    void expect_shown_as(int w, int h, ScaleMode mode) {
        const std::vector<std::uint32_t> want = expected(w, h, mode), got = shown(w, h);
        ASSERT_EQ(got.size(), want.size());
        int wrong = 0, first = -1;
        for (std::size_t i = 0; i < got.size(); ++i)
            if (got[i] != want[i] && wrong++ == 0) first = static_cast<int>(i);
        EXPECT_EQ(wrong, 0) << w << "x" << h << ", the first at " << first % w << "," << first / w
                            << ": " << std::hex << got[static_cast<std::size_t>(first)] << " for "
                            << want[static_cast<std::size_t>(first)];
    }
};

TEST_F(XWindowTest, TheWindowSendsTheFrameItselfAndItsChangesFollow) {
    ASSERT_TRUE(backend->presents_on_x()) << "the frame went through SDL's window surface";
    expect_shown_as(800, 600, ScaleMode::Sharp);
    label->set_caption("12");
    label->set_back_colour(rgb(200, 0, 0)).set_opaque(true);
    app->do_events();
    expect_shown_as(800, 600, ScaleMode::Sharp);
}

TEST_F(XWindowTest, ALargerWindowShowsTheFrameScaledInBothModesWithBlackBars) {
    const struct {
        int w, h;
        ScaleMode mode;
    } windows[] = {{1600, 1300, ScaleMode::Sharp},   // twice, bars above and below
                   {1920, 1080, ScaleMode::Smooth},  // 1.8 times, blended, bars at the sides
                   {1850, 1250, ScaleMode::Smooth},  // 2.08 times
                   {700, 500, ScaleMode::Sharp}};    // smaller
    for (const auto& c : windows) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        app->set_scale_mode(c.mode);
        app->set_window_size(c.w, c.h);
        settle(c.w, c.h);
        expect_shown_as(c.w, c.h, c.mode);
        // A change after the resize lands scaled too.
        label->set_back_colour(rgb(0, 40 + c.w % 200, 0)).set_opaque(true);
        app->do_events();
        expect_shown_as(c.w, c.h, c.mode);
    }
}

// Input that is only counted.
struct CountedInput final : platform::ui::InputSink {
    void mouse_down(int, int, int, int) override { ++events; }
    void mouse_move(int, int, int) override { ++events; }
    void mouse_up(int, int, int, int) override { ++events; }
    void key_down(int, int) override { ++events; }
    void key_up(int, int) override { ++events; }
    void text_input(const std::string&) override { ++events; }
    void pad_button(int, PadButton, bool) override { ++events; }
    void pad_connected(int, const std::string&, bool) override { ++events; }
    int buttons_held() const override { return 0; }
    bool closing() const override { return false; }
    void close_requested() override {}
    void exposed() override { ++events; }
    int events = 0;
};

// Left alone, with nothing due, the window wakes once a second (SDL reads the display and
// the pads are looked for at the same wake), not once for each of the two.
TEST_F(XWindowTest, AWindowLeftAloneWakesOnceASecond) {
    CountedInput input;
    while (backend->wait_events(input, 0.2)) {
    }
    int wakes = 0;
    const std::uint64_t start = SDL_GetTicks64();
    while (SDL_GetTicks64() - start < 4000) {
        backend->wait_events(input, -1);
        ++wakes;
    }
    EXPECT_LE(wakes, 5);
    EXPECT_GE(wakes, 3);
}

// The window writes its pictures to the display's connection past Xlib. What the server sent
// before them (here a part of the window uncovered by another program) wakes the next short
// wait at once, whether Xlib has read it meanwhile, while sending requests of its own as SDL
// does now and then, or it still waits on the connection; and Xlib's count of the requests
// stays right, so that its next round trip gets the window's pixels.
TEST_F(XWindowTest, WhatCameBeforeTheWindowsOwnPicturesIsTakenInAtOnce) {
    const struct {
        const char* after;
        int frames_before, xlib_requests;
        bool sent;  // Xlib's requests sent at once, or by the frames after them
        int frames_after;
    } cases[] = {{"frames", 0, 0, true, 40},
                 {"Xlib's requests", 0, 2, true, 0},
                 {"frames, Xlib's requests", 40, 1, true, 0},
                 {"Xlib's requests, frames", 0, 1, true, 40},
                 {"Xlib's requests sent with the frames", 0, 1, false, 40}};
    CountedInput input;
    while (backend->wait_events(input, 0.2)) {
    }
    int colour = 0;
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            label->set_back_colour(rgb(0, 0, ++colour % 256)).set_opaque(true);
            const PixelRect changed[] = {{300, 300, 60, 20}};
            backend->present(app->compose(), changed);
        }
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.after);
        ASSERT_TRUE(testsupport::x_uncover_from_elsewhere(backend->sdl_window()));
        frames(c.frames_before);
        testsupport::x_requests_of_xlib(backend->sdl_window(), c.xlib_requests, c.sent);
        frames(c.frames_after);
        // Shorter than SDL's own beat of reading the display: a wake at the timeout would miss.
        input.events = 0;
        EXPECT_TRUE(backend->wait_events(input, 0.3));
        EXPECT_GT(input.events, 0);
        expect_shown_as(800, 600, ScaleMode::Sharp);
    }
}

}  // namespace
