// Bulwark: runs start-up and then the window until the last screen is unloaded.
#include <exception>
#include <iostream>

#include "context/game_context.h"
#include "frontend/startup.h"
#include "platform/core/clock.h"
#include "platform/core/files.h"
#include "platform/sdl/window_backend.h"
#include "platform/ui/app.h"

int main() {
    try {
        context::GameContext ctx = context::make_context(platform::app_dir());
        platform::SystemClock clock;
        platform::ui::App app(clock, platform::sdl::window_backend());
        if (auto icon = app.load_picture(ctx.paths.icon())) app.set_icon(*icon);
        frontend::FrontEnd screens(app, ctx);
        frontend::add_game_screens(screens);
        frontend::start_up(screens, std::cerr);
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
