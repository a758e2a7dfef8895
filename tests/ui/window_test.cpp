// The real window on SDL's off-screen driver: events from SDL, placement, the loop.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/sdl/window_backend.h"
#include "platform/ui/app.h"

namespace {

using namespace platform::ui;

class Window : public testing::Test {
  protected:
    Window() {
        lab = &form.add_label("exit_item", px(336, 560, 40, 20), "Exit");
        lab->on_mouse_down = [this](const MouseEvent& e) {
            downs.push_back(std::to_string(e.button) + " " + std::to_string(int(e.x)) + "," +
                            std::to_string(int(e.y)));
        };
        form.show();
    }
    platform::SystemClock clock;
    App app{clock, platform::sdl::window_backend({.audio = false})};
    Form form{app, "menu"};
    Label* lab;
    std::vector<std::string> downs;
};

TEST_F(Window, MouseEventsFromTheWindowAreMappedThroughTheLetterbox) {
    // In a window of 1000 x 1200, pixel (338, 561) of the frame, two pixels right of and one
    // below the label's corner.
    struct Case {
        ScaleMode mode;
        int wx, wy;
    };
    for (const Case c : {
             Case{ScaleMode::Sharp, 100 + 338, 300 + 561},  // once, at (100, 300)
             Case{ScaleMode::Smooth, 423, 927},             // 1.25 times, at (0, 225)
         }) {
        app.set_scale_mode(c.mode);
        app.set_window_size(1000, 1200);
        downs.clear();
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_RIGHT;
        e.button.x = c.wx;
        e.button.y = c.wy;
        SDL_PushEvent(&e);
        app.do_events();
        ASSERT_EQ(downs.size(), 1u);
        EXPECT_EQ(downs[0], "2 30,15") << static_cast<int>(c.mode);
    }
}

TEST_F(Window, ButtonsHeldWhenTheWindowLosesFocusAreLetGoWhereThePointerWasLast) {
    std::vector<std::string> ups;
    lab->on_mouse_up = [&](const MouseEvent& e) {
        ups.push_back(std::to_string(e.button) + " " + std::to_string(int(e.x)) + "," +
                      std::to_string(int(e.y)));
    };
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 340;  // the window is 800 x 600: one window pixel a pixel
    press.button.y = 565;
    SDL_PushEvent(&press);
    SDL_Event drag{};
    drag.type = SDL_MOUSEMOTION;
    drag.motion.x = 346;
    drag.motion.y = 570;
    SDL_PushEvent(&drag);
    SDL_Event away{};
    away.type = SDL_WINDOWEVENT;
    away.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&away);
    app.do_events();
    EXPECT_EQ(downs, (std::vector<std::string>{"1 60,75"}));
    EXPECT_EQ(ups, (std::vector<std::string>{"1 150,150"}));
    EXPECT_EQ(app.buttons_held(), 0);
}

TEST_F(Window, AFullSizeScreenPlacesTheWindowWhereItStands) {
    form.move(1500, 750);
    int x, y, w, h;
    app.window_geometry(x, y, w, h);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);
    // A hidden screen moving does not take the window with it.
    Form other(app, "editor");
    other.move(3000, 3000);
    app.window_geometry(x, y, w, h);
    EXPECT_EQ(x, 100);
    other.show();
    app.window_geometry(x, y, w, h);
    EXPECT_EQ(x, 200);
}

TEST_F(Window, FullScreenKeepsThePlaceAndSizeTheWindowComesBackTo) {
    app.set_window_size(1000, 700);
    form.move(1500, 750);
    EXPECT_EQ(app.windowed_rect(), (PixelRect{100, 50, 1000, 700}));
    app.set_full_screen(true);
    EXPECT_TRUE(app.fullscreen());
    EXPECT_EQ(app.windowed_rect(), (PixelRect{100, 50, 1000, 700}));
    // The screen moved while full screen: the window will come back where it now stands.
    form.move(3000, 1500);
    EXPECT_EQ(app.windowed_rect(), (PixelRect{200, 100, 1000, 700}));
    app.set_full_screen(true);  // already: nothing changes
    EXPECT_EQ(app.windowed_rect(), (PixelRect{200, 100, 1000, 700}));
    app.set_full_screen(false);
    EXPECT_FALSE(app.fullscreen());
    int x, y, w, h;
    app.window_geometry(x, y, w, h);
    EXPECT_EQ((PixelRect{x, y, w, h}), (PixelRect{200, 100, 1000, 700}));
}

TEST(WindowOpening, OpensAtTheSizeAskedNoLargerThanTheScreen) {
    struct Case {
        int width, height;
        int want_w, want_h;
    };
    for (const Case c : {Case{0, 0, 800, 600}, Case{1000, 700, 1000, 700}, Case{50, 40, 200, 150},
                         Case{5000, 4000, 0, 0}}) {
        platform::SystemClock clock;
        App app{clock, platform::sdl::window_backend(
                           {.audio = false, .width = c.width, .height = c.height})};
        int x, y, w, h;
        app.window_geometry(x, y, w, h);
        const ScreenSize screen{app.screen_width_twips() / TwipsPerPixel,
                                app.screen_height_twips() / TwipsPerPixel};
        if (c.want_w == 0) {  // larger than any screen
            EXPECT_LE(w, screen.width);
            EXPECT_LE(h, screen.height);
            EXPECT_GE(w, 800);
        } else {
            EXPECT_EQ(w, c.want_w) << c.width << " x " << c.height;
            EXPECT_EQ(h, c.want_h) << c.width << " x " << c.height;
        }
    }
}

TEST_F(Window, TheLoopComposesFramesOnlyWhenSomethingChanged) {
    Timer& idle = form.add_timer("Idle", 5, true);
    int ticks = 0;
    idle.on_timer = [&] {
        if (++ticks == 10) app.quit();
    };
    app.run();
    const auto idle_frames = app.frames_composed();
    EXPECT_EQ(ticks, 10);

    Timer& busy = form.add_timer("Busy", 5, true);
    idle.set_enabled(false);
    int n = 0;
    busy.on_timer = [&] {
        lab->set_caption(std::to_string(++n));
        if (n == 10) app.quit();
    };
    app.run();
    EXPECT_LE(idle_frames, 2u);  // the first frame, and nothing while idle
    EXPECT_GE(app.frames_composed() - idle_frames, 9u);
}

TEST_F(Window, TheLoopEndsWhenTheLastScreenIsUnloaded) {
    Form about(app, "about", 3630, 3270);
    about.show();
    Timer& quit = form.add_timer("Quit", 5, true);
    quit.on_timer = [&] {
        about.unload();
        form.unload();
    };
    app.run();  // returns: nothing is loaded any more
    EXPECT_FALSE(form.loaded());
    EXPECT_FALSE(about.loaded());
    EXPECT_FALSE(app.quit_requested());
}

}  // namespace
