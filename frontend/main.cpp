// Bulwark: runs start-up and then the window until the last screen is unloaded.
#include <exception>
#include <iostream>

#include "frontend/links.h"
#include "frontend/module1.h"
#include "frontend/startup.h"
#include "platform/core/clock.h"
#include "platform/sdl/image_io.h"
#include "platform/sdl/window_backend.h"
#include "platform/ui/app.h"

int main() {
    using namespace frontend;
    try {
        init_paths();
        platform::SystemClock clock;
        platform::ui::App app(clock, platform::sdl::window_backend());
        if (auto icon = platform::load_picture(AppDir + "data/icon.png")) app.set_icon(*icon);
        const auto screens = Main(app, real_screens(), std::cerr);
        app.run();
        return 0;
    } catch (const platform::ui::DisplayError& e) {
        std::cerr << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "Bulwark cannot start: " << e.what() << "\n";
        return 1;
    }
}
