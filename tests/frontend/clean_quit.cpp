// The game run from a runnable folder on SDL's dummy drivers and closed as a player closes its
// window once the menu is up: it must end with status 0. In the sanitizer build that status is
// the sanitizers' verdict on a whole run, start-up to exit: a leak or undefined behaviour
// anywhere makes it non-zero.
//
//   clean_quit RUNTIME_DIR
#include <SDL.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "tests/frontend/runnable_game.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: clean_quit RUNTIME_DIR\n";
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // A display named, as on a desktop, so that the libraries SDL brings in start as they do
    // there (D-Bus looks for its session through it); the dummy driver opens none.
    setenv("DISPLAY", ":65000", 1);
    try {
        fronttest::RunnableGame game(argv[1]);
        platform::ui::App& app = game.app;
        const context::Screens& screens = game.screens.screens;

        // Half a second of the menu, then the window is closed.
        platform::ui::Form closer(app, "closer", 15, 15);
        platform::ui::Timer& close = closer.add_timer("close", 500);
        bool menu_was_up = false;
        close.on_timer = [&] {
            close.set_enabled(false);
            menu_was_up = screens.menu != nullptr && screens.menu->visible();
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        };
        close.set_enabled(true);
        app.run();
        if (!menu_was_up) {
            std::cerr << "clean_quit: the menu was not showing when the window was closed\n";
            return 1;
        }
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "clean_quit: " << e.what() << "\n";
        return 1;
    }
}
