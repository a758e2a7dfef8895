#include "frontend/startup.h"

#include <algorithm>
#include <ostream>

#include "engine/level_record.h"
#include "frontend/settings.h"

namespace frontend {

FrontEnd::~FrontEnd() {
    // The menu and options screen reach the others through the links: they go first.
    menu.reset();
    options.reset();
    intro.reset();
    Links = ScreenLinks{};
    Forms().Form1 = Forms().Form2 = Forms().Form7 = nullptr;
    dialog.reset();
    editor.reset();
    game.reset();
}

std::unique_ptr<FrontEnd> Main(platform::ui::App& app, const ScreenMakers& makers,
                               std::ostream& log) {
    using platform::ui::FullHeightTwips;
    using platform::ui::FullWidthTwips;
    auto fe = std::make_unique<FrontEnd>();

    init_paths();
    auto loading = std::make_unique<Form6>(app);
    if (!loading->logo_error().empty()) log << loading->logo_error() << "\n";
    loading->show();
    app.do_events();

    auto status = [&](const std::string& text) {
        loading->LabL->set_caption(text);
        loading->LabL->refresh();
        fe->status.push_back(text);
    };

    const SettingsLoad s = read_settings(AppDir + "data/Settings.ini");
    for (const std::string& w : s.warnings) log << w << "\n";
    Settings = s.data.settings;
    Keys = s.data.keys;
    GridW = engine::GridW;
    GridH = engine::GridH;

    status("Form1");
    fe->game = makers.game(app);
    Links.Game = fe->game.get();
    Forms().Form1 = &fe->game->form();
    fe->game->form().load();

    status("Form2");
    fe->editor = makers.editor(app);
    Links.Editor = fe->editor.get();
    Forms().Form2 = &fe->editor->form();
    fe->editor->form().load();

    status("Form4");
    fe->intro = std::make_unique<Form4>(app);
    fe->intro->load();

    status("Form5");
    fe->options = std::make_unique<Form5>(app);
    fe->options->load();

    status("Form7");
    fe->dialog = makers.dialog(app);
    Links.Dialog = fe->dialog.get();
    Forms().Form7 = &fe->dialog->form();
    fe->dialog->form().load();

    GameScreen& game = *fe->game;
    game.SetSound(Settings[setting::SoundOn] != 0);
    game.Timer1().set_interval(Settings[setting::TickMs]);
    game.SetCLev(Settings[setting::HighestLevel]);
    game.SetNTnk(-Settings[setting::TwoPlayers]);
    game.SetN(Settings[setting::EnemySlots]);
    game.SetMaxTank(Settings[setting::EnemiesPerLevel]);
    fe->intro->Timer1->set_interval(Settings[setting::IntroMs]);
    game.SetDifc(Settings[setting::Difficulty]);

    const std::string levels = AppDir + "data/levels.dat";
    LevelCount = static_cast<std::int16_t>(engine::level_count(levels));
    if (LevelCount == 0)
        log << levels << " is missing or holds no whole level; only map files can be played.\n";
    // A highest level beyond the level set (a smaller set than the one it was reached in)
    // would offer levels that do not exist.
    if (game.CLev() > LevelCount) game.SetCLev(LevelCount);

    status("Form3");
    fe->menu = std::make_unique<Form3>(app);
    fe->menu->load();

    status("Resizing forms");
    ScreenLeft = static_cast<float>(app.screen_width_twips() - FullWidthTwips) / 2;
    ScreenTop = static_cast<float>(app.screen_height_twips() - FullHeightTwips) / 2;
    platform::ui::Form* full[] = {&fe->game->form(), &fe->editor->form(), fe->menu.get(),
                                  fe->intro.get(), fe->options.get()};
    for (platform::ui::Form* f : full) f->set_size(FullWidthTwips, FullHeightTwips);
    for (platform::ui::Form* f : full)
        if (platform::ui::Control* image = f->find("Image1"))
            image->set_size(FullWidthTwips, FullHeightTwips);

    fe->menu->show();
    loading->unload();
    loading.reset();
    return fe;
}

}  // namespace frontend
