#include "frontend/startup.h"

#include <ostream>

#include "context/battle_settings.h"
#include "context/screen.h"
#include "context/settings.h"
#include "context/sound_settings.h"
#include "engine/level_record.h"
#include "frontend/first_game_box.h"
#include "frontend/loading_screen.h"
#include "game/game_screen.h"
#include "maps/map_editor.h"
#include "maps/map_file_dialog.h"
#include "platform/core/files.h"

namespace frontend {

FrontEnd::~FrontEnd() {
    // The menu and the options screen reach the others through the table: they go first.
    menu.reset();
    high_scores.reset();
    name_entry.reset();
    dialogs.clear();
    more_screens.clear();
    options.reset();
    intro.reset();
    screens = context::Screens{};
    map_dialog.reset();
    editor.reset();
    game.reset();
}

void add_game_screens(FrontEnd& fe) {
    fe.game = std::make_unique<game::GameScreen>(fe.app, fe.ctx, fe.screens);
    fe.editor = std::make_unique<maps::MapEditor>(fe.app, fe.ctx, fe.screens);
    fe.map_dialog = std::make_unique<maps::MapFileDialog>(fe.app, fe.ctx, fe.screens);
}

void start_up(FrontEnd& fe, std::ostream& log, std::optional<context::ScreenPosition> place) {
    using platform::ui::FullHeightTwips;
    using platform::ui::FullWidthTwips;
    namespace setting = context::setting;
    platform::ui::App& app = fe.app;
    context::GameContext& ctx = fe.ctx;
    context::Screens& screens = fe.screens;

    auto loading = std::make_unique<LoadingScreen>(app, ctx, screens);
    if (!loading->logo_error().empty()) log << loading->logo_error() << "\n";
    loading->show();
    app.do_events();

    auto status = [&](const std::string& text) {
        loading->status().set_caption(text);
        loading->status().refresh();
        fe.status.push_back(text);
    };

    // A run killed in the middle of a save leaves its temporary file behind.
    for (const std::string& dir : ctx.paths.written_folders())
        for (const std::string& n : platform::files::remove_stale_temporaries(dir))
            log << dir << "/" << n << " was left by a save that did not finish; removed.\n";

    const context::SettingsLoad s = context::read_settings(ctx.paths.settings_file());
    for (const std::string& w : s.warnings) log << w << "\n";
    ctx.settings = s.data.settings;
    ctx.keys = s.data.keys;
    const context::ShopKeysLoad shop = context::read_shop_keys(ctx.paths.shop_keys_file());
    for (const std::string& w : shop.warnings) log << w << "\n";
    ctx.shop_keys = shop.keys;
    context::apply_sound_settings(app.sound(), context::sound_settings_file(ctx.paths), log);

    status("Game screen");
    screens.game = fe.game.get();
    if (fe.game) fe.game->form().load();

    status("Map editor");
    screens.editor = fe.editor.get();
    if (fe.editor) fe.editor->form().load();

    status("Level intro");
    fe.intro = std::make_unique<LevelIntro>(app, ctx, screens);
    screens.level_intro = fe.intro.get();
    fe.intro->load();

    status("Options");
    fe.options = std::make_unique<OptionsScreen>(app, ctx, screens);
    screens.options = fe.options.get();
    fe.options->load();

    status("Map dialog");
    screens.map_dialog = fe.map_dialog.get();
    if (fe.map_dialog) fe.map_dialog->form().load();

    if (fe.game) {
        context::apply_settings(ctx.settings, fe.game->battle());
        fe.game->tick_timer().set_interval(ctx.settings[setting::TickMs]);
    }
    fe.intro->intro_timer().set_interval(ctx.settings[setting::IntroMs]);

    const std::string levels = ctx.paths.levels_file();
    ctx.level_count = engine::level_count(levels);
    if (ctx.level_count == 0)
        log << levels << " is missing or holds no whole level; only map files can be played.\n";
    // A highest level beyond the level set (a smaller set than the one it was reached in)
    // would offer levels that do not exist.
    if (ctx.settings[setting::HighestLevel] > ctx.level_count) {
        ctx.settings[setting::HighestLevel] = static_cast<std::int16_t>(ctx.level_count);
        if (fe.game) fe.game->battle().set_highest_level(ctx.level_count);
    }

    add_dialog<AboutBox>(fe);
    add_dialog<FirstGameBox>(fe);
    add_dialog<NetGameBox>(fe);
    fe.name_entry = std::make_unique<NameEntry>(app, ctx, screens);
    screens.name_entry = fe.name_entry.get();
    fe.high_scores = std::make_unique<HighScores>(app, ctx, screens, log);
    screens.high_scores = fe.high_scores.get();

    status("Main menu");
    fe.menu = std::make_unique<MainMenu>(app, ctx, screens);
    screens.menu = fe.menu.get();
    fe.menu->load();

    status("Resizing forms");
    if (place) {
        ctx.screen_position = *place;
    } else {
        ctx.screen_position.left =
            static_cast<float>(app.screen_width_twips() - FullWidthTwips) / 2;
        ctx.screen_position.top =
            static_cast<float>(app.screen_height_twips() - FullHeightTwips) / 2;
    }
    const std::vector<platform::ui::Form*> full = screens.full_size();
    for (platform::ui::Form* f : full) f->set_size(FullWidthTwips, FullHeightTwips);
    for (platform::ui::Form* f : full)
        if (platform::ui::Control* background = f->find(context::Screen::BackgroundName))
            background->set_size(FullWidthTwips, FullHeightTwips);

    fe.menu->show();
    loading->unload();
    loading.reset();
}

}  // namespace frontend
