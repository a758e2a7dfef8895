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
    app.set_window_size(1000, 1200);  // frame 1000 x 750 at y = 225, 1.25 window px a pixel
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = static_cast<Sint32>(1.25 * 338 + 1);
    e.button.y = static_cast<Sint32>(225 + 1.25 * 561 + 1);
    SDL_PushEvent(&e);
    app.do_events();
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0], "2 30,15");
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
