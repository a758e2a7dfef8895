#pragma once
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "context/game_context.h"
#include "context/screens.h"
#include "frontend/level_intro.h"
#include "frontend/main_menu.h"
#include "frontend/options_screen.h"
#include "platform/ui/app.h"

namespace frontend {

// Every screen of a run and the one table through which they reach each other; they live
// until the run ends. The game screen and the map screens are put in before start-up runs
// (the game's own by add_game_screens, or a test's stand-ins); start-up makes the front
// end's own and fills the table.
struct FrontEnd {
    FrontEnd(platform::ui::App& app, context::GameContext& ctx) : app(app), ctx(ctx) {}
    FrontEnd(const FrontEnd&) = delete;
    FrontEnd& operator=(const FrontEnd&) = delete;
    ~FrontEnd();

    platform::ui::App& app;
    context::GameContext& ctx;
    context::Screens screens;

    std::unique_ptr<context::GameScreenPort> game;
    std::unique_ptr<context::MapEditorPort> editor;
    std::unique_ptr<context::MapFileDialogPort> map_dialog;
    std::unique_ptr<LevelIntro> intro;
    std::unique_ptr<OptionsScreen> options;
    std::unique_ptr<MainMenu> menu;

    // The loading screen's status line, each text as start-up wrote it.
    std::vector<std::string> status;
};

// Puts the game's own game screen, map editor and map file dialog into `fe`.
void add_game_screens(FrontEnd& fe);

// Start-up: shows the loading screen, reads the settings (warnings go to `log`), loads the
// screens, hands the settings to the game screen, counts the levels, sizes the full-size
// screens and centres them, shows the main menu and closes the loading screen.
// `place`, when given, is where the player last had the window: the screens stand there
// instead of in the middle of the screen.
void start_up(FrontEnd& fe, std::ostream& log,
              std::optional<context::ScreenPosition> place = std::nullopt);

}  // namespace frontend
