#pragma once
// The game of a runnable folder on SDL's window backend, made and started up as the game's
// main() does, for the programs that drive the real game (pad_play, clean_quit).
#include <iostream>
#include <string>

#include "context/game_context.h"
#include "frontend/startup.h"
#include "platform/core/clock.h"
#include "platform/sdl/window_backend.h"
#include "platform/ui/app.h"

namespace fronttest {

struct RunnableGame {
    // `dir`: the runnable folder (its files are read and written there).
    explicit RunnableGame(const std::string& dir)
        : ctx(context::make_context(dir)),
          app(clock, platform::sdl::window_backend()),
          screens(app, ctx) {
        frontend::add_game_screens(screens);
        frontend::start_up(screens, std::cerr);
    }

    context::GameContext ctx;
    platform::SystemClock clock;
    platform::ui::App app;
    frontend::FrontEnd screens;
};

}  // namespace fronttest
