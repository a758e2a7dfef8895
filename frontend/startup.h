#pragma once
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "context/game_context.h"
#include "context/screen.h"
#include "context/screens.h"
#include "frontend/about_box.h"
#include "frontend/high_scores_box.h"
#include "frontend/level_intro.h"
#include "frontend/main_menu.h"
#include "frontend/name_entry.h"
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
    std::unique_ptr<NameEntry> name_entry;
    std::unique_ptr<HighScores> high_scores;
    // The screens others only show and the dialogs' openers (add_screen, add_dialog).
    std::vector<std::unique_ptr<platform::ui::Form>> more_screens;
    std::vector<std::unique_ptr<context::DialogPort>> dialogs;

    // The loading screen's status line, each text as start-up wrote it.
    std::vector<std::string> status;
};

// Makes a screen of type S (a context::Screen that others only show), loads it and puts it in
// the table, where screens find it by its type.
template <class S>
S& add_screen(FrontEnd& fe) {
    auto made = std::make_unique<S>(fe.app, fe.ctx, fe.screens);
    S& s = *made;
    fe.screens.more_screens.push_back(made.get());
    fe.more_screens.push_back(std::move(made));
    s.load();
    return s;
}
// Makes the opener of a dialog of type D, made afresh each time it opens, and puts it in the
// table, where screens find it by the dialog's type.
template <class D>
context::FreshDialog<D>& add_dialog(FrontEnd& fe) {
    auto made = std::make_unique<context::FreshDialog<D>>(fe.app, fe.ctx, fe.screens);
    context::FreshDialog<D>& d = *made;
    fe.screens.dialogs.push_back(made.get());
    fe.dialogs.push_back(std::move(made));
    return d;
}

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
