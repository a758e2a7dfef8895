#pragma once
// A real window of the SDL backend (no sound) showing a test frame: a gradient over the whole
// logical frame, so that every pixel differs from its neighbours, and a white label on it to
// change. The presenter's tests and the X window's tests read it back.
#include <memory>

#include "platform/core/clock.h"
#include "platform/core/image.h"
#include "platform/sdl/window_backend.h"
#include "platform/ui/app.h"

namespace testsupport {

inline platform::Image gradient() {
    using platform::ui::LogicalHeight;
    using platform::ui::LogicalWidth;
    platform::Image img(LogicalWidth, LogicalHeight);
    for (int y = 0; y < LogicalHeight; ++y)
        for (int x = 0; x < LogicalWidth; ++x)
            img.set_pixel(x, y, platform::rgb(x % 256, y % 256, (x + 3 * y) % 256));
    return img;
}

struct GradientWindow {
    GradientWindow() {
        using platform::ui::px;
        auto owned = std::make_unique<platform::sdl::WindowBackend>(
            platform::sdl::WindowOptions{.audio = false});
        backend = owned.get();
        app = std::make_unique<platform::ui::App>(clock, std::move(owned));
        form = std::make_unique<platform::ui::Form>(*app, "menu");
        form->add_picture("background", px(0, 0, 800, 600)).set_picture(gradient());
        label = &form->add_label("level", px(300, 300, 60, 20), "1");
        label->set_fore_colour(platform::rgb(255, 255, 255)).set_font(platform::ui::arial(12));
        form->show();
    }

    platform::SystemClock clock;
    platform::sdl::WindowBackend* backend = nullptr;
    std::unique_ptr<platform::ui::App> app;
    std::unique_ptr<platform::ui::Form> form;
    platform::ui::Label* label = nullptr;
};

}  // namespace testsupport
