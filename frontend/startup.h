#pragma once
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "frontend/form3.h"
#include "frontend/form4.h"
#include "frontend/form5.h"
#include "frontend/form6.h"
#include "frontend/links.h"
#include "platform/ui/app.h"

namespace frontend {

// Every screen of a run, made by start-up; they live until the program ends.
struct FrontEnd {
    std::unique_ptr<GameScreen> game;
    std::unique_ptr<MapEditor> editor;
    std::unique_ptr<Form4> intro;
    std::unique_ptr<Form5> options;
    std::unique_ptr<MapDialog> dialog;
    std::unique_ptr<Form3> menu;
    // The loading screen's status line, each text as start-up wrote it.
    std::vector<std::string> status;

    FrontEnd() = default;
    FrontEnd(const FrontEnd&) = delete;
    FrontEnd& operator=(const FrontEnd&) = delete;
    ~FrontEnd();
};

// Start-up: shows the loading screen, reads the settings (warnings go to `log`), makes and
// loads the screens, hands the settings to the game screen, counts the levels, sizes and
// centres the full-size screens, shows the main menu and closes the loading screen.
std::unique_ptr<FrontEnd> Main(platform::ui::App& app, const ScreenMakers& makers,
                               std::ostream& log);

}  // namespace frontend
