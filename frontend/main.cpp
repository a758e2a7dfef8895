// Bulwark: finds its data and the player's files, opens the window as the player left it,
// runs start-up and then the window until the last screen is unloaded, and remembers the
// window for the next run.
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "context/display_settings.h"
#include "context/game_context.h"
#include "context/user_files.h"
#include "frontend/command_line.h"
#include "frontend/startup.h"
#include "frontend/window_icon.h"
#include "platform/core/clock.h"
#include "platform/core/files.h"
#include "platform/sdl/window_backend.h"
#include "platform/ui/app.h"

// Where an install keeps the game's data, seen from the folder of the executable; the build
// sets it from the install folders.
#ifndef BULWARK_DATA_FROM_BIN
#define BULWARK_DATA_FROM_BIN "../share/bulwark"
#endif

namespace {

context::DisplaySettings read_display(const context::Paths& paths) {
    const std::string file = paths.display_settings_file();
    if (file.empty()) return {};
    const context::DisplaySettingsLoad load = context::read_display_settings(file);
    for (const std::string& w : load.warnings) std::cerr << w << "\n";
    return load.settings;
}

// What the window is like now, to open it so next time.
void save_display(const platform::ui::App& app, const context::Paths& paths,
                  context::DisplaySettings display) {
    const std::string file = paths.display_settings_file();
    if (file.empty() || app.headless()) return;
    display.scale = app.scale_mode();
    display.full_screen = app.fullscreen();
    const platform::ui::PixelRect r = app.windowed_rect();
    if (!r.empty()) {
        display.width = r.w;
        display.height = r.h;
        display.placed = true;
        display.x = r.x;
        display.y = r.y;
    }
    std::string error;
    if (!context::write_display_settings(file, display, &error))
        std::cerr << "The window's size and place were not saved: " << error << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    const frontend::CommandLine line =
        frontend::read_command_line(std::vector<std::string>(argv + 1, argv + argc));
    if (!line.error.empty()) {
        std::cerr << "bulwark: " << line.error << "\n" << frontend::Usage << "\n";
        return 2;
    }
    if (line.help) {
        std::cout << frontend::Usage << "\n";
        return 0;
    }
    try {
        context::GameContext ctx = context::make_context(context::game_paths(
            platform::executable_dir(), BULWARK_DATA_FROM_BIN, context::process_environment()));
        context::set_up_user_files(ctx.paths, std::cerr);
        const context::DisplaySettings display = read_display(ctx.paths);

        platform::SystemClock clock;
        platform::ui::App app(
            clock, platform::sdl::window_backend(
                       {.width = display.width, .height = display.height, .scale = display.scale}));
        app.set_scale_mode(display.scale);
        const context::DisplaySettings fitted =
            context::fit_to_screen(display, app.screen_width_twips() / platform::ui::TwipsPerPixel,
                                   app.screen_height_twips() / platform::ui::TwipsPerPixel);
        if (display.full_screen) app.set_full_screen(true);
        frontend::set_window_icon(app, ctx.paths, std::cerr);

        frontend::FrontEnd screens(app, ctx);
        frontend::add_game_screens(screens);
        // Where the player had the window, when it is still on the screen; else the middle.
        std::optional<context::ScreenPosition> place;
        if (fitted.placed)
            place = context::ScreenPosition{
                static_cast<float>(platform::ui::twips_from_px(fitted.x)),
                static_cast<float>(platform::ui::twips_from_px(fitted.y)),
            };
        frontend::start_up(screens, std::cerr, place);
        // A replay asked for on the command line plays in place of the menu; one that cannot
        // be played leaves the menu saying why (and the terminal).
        if (line.replay) screens.menu->play_replay(*line.replay);
        app.run();
        save_display(app, ctx.paths, display);
        return 0;
    } catch (const platform::ui::DisplayError& e) {
        std::cerr << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "Bulwark cannot start: " << e.what() << "\n";
        return 1;
    }
}
