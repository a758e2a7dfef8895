// Composing and presenting frames of a screen laid out like the game screen: background
// picture, bordered field surface, a panel of labels and decorations. The whole frame drawn
// afresh, a frame with one point changed, a typical playing frame (tanks and shots moving,
// a counter ticking) with only its changed rectangles, presenting those to the window, and
// the panel's captions set again as they stand.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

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
            counter = &form.add_label("panel_label", px(712, y), c);
            counter->set_fore_colour(rgb(255, 255, 128)).set_font(arial(12));
            y += 19;
        }
        destroyed = &form.add_label("destroyed", px(754, 304, 44, 20), "0/20");
        destroyed->set_fore_colour(rgb(255, 255, 128)).set_font(arial(12));
        for (int i = 0; i < 4; ++i)
            form.add_shape("button_frame", px(708, 430 + 32 * i, 84, 26))
                .set_border(rgb(255, 128, 128));
        form.show();
    }
    Form form;
    Surface* field;
    Label* counter = nullptr;    // the last label of the panel
    Label* destroyed = nullptr;  // a value of fixed size
};

// The whole frame drawn afresh, as when a screen is shown.
void BM_FullRedraw(benchmark::State& state) {
    platform::FakeClock clock;
    App app(clock, platform::sdl::headless_backend());
    GameLikeScreen screen(app);
    for (auto _ : state) {
        app.invalidate();
        benchmark::DoNotOptimize(app.compose().data());
    }
}
BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMicrosecond);

// One point of the field changed each frame.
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

// What a tick of play changes: six tanks a step further (the cell they left, the tank where
// it stands now), twenty shots on the visible-only layer taken away and drawn further on, and
// once a second a counter in the panel.
struct PlayingFrame {
    explicit PlayingFrame(GameLikeScreen& screen) : screen(screen) {}
    void step() {
        auto& c = screen.field->canvas();
        ++tick;
        for (int t = 0; t < 6; ++t) {
            const float x = static_cast<float>((t * 4 + tick / 10) % 24), y = 2.0f + 3 * t;
            const float dx = static_cast<float>(tick % 10) / 10;
            c.fill_box(x + dx - 0.1f, y, x + dx - 0.1f + 0.98f, y + 0.98f, rgb(20, 40, 20));
            c.draw_picture(tank, x + dx, y);
        }
        c.set_layer(platform::DrawSurface::Layer::VisibleOnly);
        for (int k = 0; k < 20; ++k)
            c.draw_picture(shot, static_cast<float>((k * 7 + tick) % 25), 1.0f + k);
        c.set_layer(platform::DrawSurface::Layer::Persistent);
        if (tick % 33 == 0) screen.counter->set_caption(std::to_string(tick / 33));
    }
    GameLikeScreen& screen;
    platform::Image tank{27, 27, rgb(0, 0, 200)};
    platform::Image shot{10, 10, rgb(250, 250, 0)};
    int tick = 0;
};

// "pixels": what is drawn again each frame; "sent": what of it changed and goes to the
// window.
void BM_ComposePlayingFrame(benchmark::State& state) {
    platform::FakeClock clock;
    App app(clock, platform::sdl::headless_backend());
    GameLikeScreen screen(app);
    PlayingFrame play(screen);
    long long pixels = 0, sent = 0;
    for (auto _ : state) {
        play.step();
        benchmark::DoNotOptimize(app.compose().data());
        for (const PixelRect& r : app.last_composed()) pixels += r.area();
        for (const PixelRect& r : app.last_changed()) sent += r.area();
    }
    state.counters["pixels"] =
        benchmark::Counter(static_cast<double>(pixels), benchmark::Counter::kAvgIterations);
    state.counters["sent"] =
        benchmark::Counter(static_cast<double>(sent), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ComposePlayingFrame)->Unit(benchmark::kMicrosecond);

// What a tick does to the panel's captions when nothing there changes: the battle sets the
// destroyed count again, and the screen sets the value's font to the table's size and shrinks
// it back to fit. Nothing is drawn or sent.
void BM_CaptionsSetAsTheyStand(benchmark::State& state) {
    platform::FakeClock clock;
    App app(clock, platform::sdl::headless_backend());
    GameLikeScreen screen(app);
    Label& value = *screen.destroyed;
    app.compose();
    long long pixels = 0;
    for (auto _ : state) {
        value.set_caption("0/20");
        value.set_font(arial(14)).set_font(arial(12));
        benchmark::DoNotOptimize(app.fonts().text_width(value.caption(), value.font()));
        benchmark::DoNotOptimize(app.compose().data());
        for (const PixelRect& r : app.last_changed()) pixels += r.area();
    }
    state.counters["pixels"] =
        benchmark::Counter(static_cast<double>(pixels), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CaptionsSetAsTheyStand)->Unit(benchmark::kMicrosecond);

// A caption measured again, as fitting and aligning it do.
void BM_MeasureCaption(benchmark::State& state) {
    platform::FakeClock clock;
    App app(clock, platform::sdl::headless_backend());
    for (auto _ : state) benchmark::DoNotOptimize(app.fonts().text_width("Destroyed", arial(12)));
}
BENCHMARK(BM_MeasureCaption)->Unit(benchmark::kMicrosecond);

// The playing frame composed and sent to the window (SDL's off-screen window without a
// display, the real one under X).
void BM_ComposeAndPresentPlayingFrame(benchmark::State& state) {
    platform::SystemClock clock;
    App app(clock, platform::sdl::window_backend({.audio = false}));
    GameLikeScreen screen(app);
    PlayingFrame play(screen);
    app.paint_now();
    for (auto _ : state) {
        play.step();
        app.paint_now();
    }
}
BENCHMARK(BM_ComposeAndPresentPlayingFrame)->Unit(benchmark::kMicrosecond);

// The whole frame sent to the window, as after it was uncovered.
void BM_PresentWholeFrame(benchmark::State& state) {
    platform::SystemClock clock;
    auto backend = platform::sdl::window_backend({.audio = false});
    Backend& window = *backend;
    App app(clock, std::move(backend));
    GameLikeScreen screen(app);
    const platform::Image& frame = app.compose();
    const PixelRect whole{0, 0, LogicalWidth, LogicalHeight};
    for (auto _ : state) window.present(frame, {&whole, 1});
}
BENCHMARK(BM_PresentWholeFrame)->Unit(benchmark::kMicrosecond);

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
