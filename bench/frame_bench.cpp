// Composing and presenting one 800 x 600 frame of a screen laid out like the game screen:
// background picture, bordered field surface, a panel of labels and decorations.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/core/clock.h"
#include "platform/sdl/headless_backend.h"
#include "platform/sdl/window_backend.h"
#include "platform/ui/app.h"

namespace {

using namespace platform::ui;
using platform::rgb;

struct GameLikeScreen {
    explicit GameLikeScreen(App& app) : form(app, "game") {
        platform::Image back(800, 600);
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                back.set_pixel(x, y, rgb(x % 256, y % 256, (x ^ y) % 256));
        form.add_picture("background", tw(0, 0, 12000, 9000)).set_picture(back);
        field = &form.add_surface("field", px(0, 5, 702, 590), true);
        field->canvas().set_scale(0, 0, 25, 21);
        field->canvas().set_back_colour(rgb(20, 40, 20));
        field->canvas().clear();
        for (int x = 0; x < 25; ++x)
            for (int y = 0; y < 21; ++y)
                if ((x + y) % 3 == 0)
                    field->canvas().fill_box(x, y, x + 0.98f, y + 0.98f, rgb(120, 60, 30));
        const char* captions[] = {
            "Player1",   "Life:",  "2", "Cash:", "0",       "Buy", "<<",    ">>",
            "Player2",   "Life:",  "2", "Cash:", "0",       "Buy", "<<",    ">>",
            "Destroyed", "Tanks:", "0", "Time:", "Stop:",   "0",   "Base:", "0",
            "Pause",     "Level:", "1", "Next",  "Restart", "Exit"};
        int y = 0;
        for (const char* c : captions) {
            form.add_label("panel_label", px(712, y), c)
                .set_fore_colour(rgb(255, 255, 128))
                .set_font(arial(12));
            y += 19;
        }
        for (int i = 0; i < 4; ++i)
            form.add_shape("button_frame", px(708, 430 + 32 * i, 84, 26))
                .set_border(rgb(255, 128, 128));
        form.show();
    }
    Form form;
    Surface* field;
};

void BM_ComposeFrame(benchmark::State& state) {
    platform::FakeClock clock;
    App app(clock, platform::sdl::headless_backend());
    GameLikeScreen screen(app);
    float x = 0;
    for (auto _ : state) {
        screen.field->canvas().set_point(x, 3, rgb(255, 255, 0));  // one change per frame
        x = x > 24 ? 0 : x + 0.1f;
        benchmark::DoNotOptimize(app.compose().data());
    }
}
BENCHMARK(BM_ComposeFrame)->Unit(benchmark::kMicrosecond);

void BM_ComposeAndPresentFrame(benchmark::State& state) {
    platform::SystemClock clock;
    App app(clock, platform::sdl::window_backend({.audio = false}));
    GameLikeScreen screen(app);
    float x = 0;
    for (auto _ : state) {
        screen.field->canvas().set_point(x, 3, rgb(255, 255, 0));
        x = x > 24 ? 0 : x + 0.1f;
        app.paint_now();
    }
}
BENCHMARK(BM_ComposeAndPresentFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Without a display the window goes to SDL's off-screen driver.
    if (std::getenv("DISPLAY") == nullptr) setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
