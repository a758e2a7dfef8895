// The game with a virtual pad of SDL's, for trying pads by hand under Xvfb and for measuring
// what an open pad costs: runs the game from a runnable folder (its files are written
// there) and carries out the steps given, each at its time after start-up.
//
//   pad_play RUNTIME_DIR [SECONDS:STEP ...]
//
// A step is `plug` (a pad named "Virtual Pad"), `unplug`, `press:BUTTON`,
// `release:BUTTON` or `axis:AXIS:VALUE`, with SDL's names for buttons and axes ("a",
// "dpleft", "leftx", "righttrigger"); for example `1:plug 3:press:a 3.2:release:a`. The game
// ends as usual, when its window is closed. SDL drops a pad's presses while the window does
// not have the keyboard: give it the focus (xdotool windowfocus) or set
// SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS=1.
#include <SDL.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "tests/frontend/runnable_game.h"
#include "tests/ui/virtual_pad.h"

namespace {

struct Step {
    double at = 0;
    std::string what;
};

std::vector<std::string> split(const std::string& s, char by) {
    std::vector<std::string> out(1);
    for (char c : s) {
        if (c == by)
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

// Carries out one step on the pad; false for a step it cannot read.
bool carry_out(const std::string& what, std::unique_ptr<testsupport::VirtualPad>& pad) {
    const std::vector<std::string> part = split(what, ':');
    if (part[0] == "plug") {
        pad = std::make_unique<testsupport::VirtualPad>("Virtual Pad");
        if (!pad->error().empty()) std::cerr << pad->error() << "\n";
        return true;
    }
    if (pad == nullptr) return false;
    if (part[0] == "unplug") {
        pad.reset();
        return true;
    }
    if ((part[0] == "press" || part[0] == "release") && part.size() == 2) {
        const SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(part[1].c_str());
        if (b == SDL_CONTROLLER_BUTTON_INVALID) return false;
        pad->press(b, part[0] == "press");
        return true;
    }
    if (part[0] == "axis" && part.size() == 3) {
        const SDL_GameControllerAxis a = SDL_GameControllerGetAxisFromString(part[1].c_str());
        if (a == SDL_CONTROLLER_AXIS_INVALID) return false;
        pad->axis(a, static_cast<Sint16>(std::atoi(part[2].c_str())));
        return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: pad_play RUNTIME_DIR [SECONDS:STEP ...]\n";
        return 2;
    }
    std::vector<Step> steps;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto colon = arg.find(':');
        if (colon == std::string::npos) {
            std::cerr << "a step is SECONDS:STEP, not " << arg << "\n";
            return 2;
        }
        steps.push_back({std::atof(arg.substr(0, colon).c_str()), arg.substr(colon + 1)});
    }
    try {
        fronttest::RunnableGame game(argv[1]);
        platform::ui::App& app = game.app;
        platform::SystemClock& clock = game.clock;

        // The steps run from a form of their own that is never shown; its timer is set to
        // the next step, so that between steps it wakes nothing.
        platform::ui::Form stepper(app, "pad steps", 15, 15);
        platform::ui::Timer& next = stepper.add_timer("next step", 1000);
        std::unique_ptr<testsupport::VirtualPad> pad;
        std::size_t done = 0;
        const double start = clock.now();
        const auto schedule = [&] {
            if (done == steps.size()) return next.set_enabled(false);
            const double wait = std::max(0.001, start + steps[done].at - clock.now());
            next.set_interval(static_cast<int>(wait * 1000) + 1);
            next.set_enabled(true);
        };
        next.on_timer = [&] {
            while (done < steps.size() && clock.now() >= start + steps[done].at) {
                if (!carry_out(steps[done].what, pad))
                    std::cerr << "cannot carry out the step " << steps[done].what << "\n";
                ++done;
            }
            schedule();
        };
        schedule();
        app.run();
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "pad_play: " << e.what() << "\n";
        return 1;
    }
}
