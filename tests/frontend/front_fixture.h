#pragma once
// A program folder and start-up run headless on a fake clock, with stand-ins for the game
// screen and the map screens that record what the front end asks of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "context/game_context.h"
#include "context/screen.h"
#include "context/screens.h"
#include "context/settings.h"
#include "engine/battle.h"
#include "frontend/startup.h"
#include "platform/core/clock.h"
#include "platform/core/random.h"
#include "platform/core/sound.h"
#include "platform/sdl/headless_backend.h"
#include "platform/ui/app.h"
#include "tests/engine/tank_setup.h"
#include "tests/support/temp_dir.h"

namespace fronttest {

using enginetest::world_of;
using platform::ui::App;
using platform::ui::Form;

struct LevelCall {
    bool new_game;
    int level;
    std::string map_file;
    bool operator==(const LevelCall&) const = default;
};

// The game screen as far as the front end sees it: a real battle for the values the front
// end hands over, and a record of the levels and skins it is asked to load.
class FakeGame : public context::GameScreenPort {
  public:
    FakeGame(App& app, const context::Screens& screens)
        : form_(app, "game screen"), screens_(screens), battle_(app.clock(), random_, quiet_) {
        form_.add_picture(context::Screen::BackgroundName, platform::ui::tw(0, 0, 6000, 4500));
        field_ = &form_.add_surface("field", platform::ui::px(0, 5, 702, 590), true);
        tick_ = &form_.add_timer("tick", 50);
        form_.on_load = [this] { ++loads; };
        // As the game screen's own load sets them, before start-up hands over the settings.
        battle_.set_sound_on(true);
        battle_.set_quota(10);
    }
    Form& form() override { return form_; }
    engine::Battle& battle() override { return battle_; }
    bool load_level(bool new_game, int level, const std::string& map_file) override {
        levels.push_back({new_game, level, map_file});
        // The battle starts the level as it does in the game: a new map for every record.
        battle_.load_level(new_game, level, engine::LevelRecord::new_map(), map_file);
        // The level is built while the intro shows and before its timer can run.
        intro_visible_at_load.push_back(screens_.level_intro != nullptr &&
                                        screens_.level_intro->form().visible());
        return true;
    }
    bool load_skin(const std::string& path) override {
        skins.push_back(path);
        return skin_loads;
    }
    platform::ui::Timer& tick_timer() override { return *tick_; }
    platform::ui::Control& field() override { return *field_; }
    // Plays a replay that `replay_problem` does not refuse: the screen shows, as the real one
    // does.
    bool play_replay(const std::string& path, std::string* error) override {
        replays.push_back(path);
        if (!replay_problem.empty()) {
            *error = replay_problem;
            return false;
        }
        form_.show();
        return true;
    }
    std::string take_note_for_menu() override { return std::exchange(note_for_menu, {}); }

    int loads = 0;
    std::vector<std::string> replays;  // the files asked to be played
    std::string replay_problem;        // why the next replay is refused; empty: played
    std::string note_for_menu;
    bool skin_loads = true;
    std::vector<LevelCall> levels;
    std::vector<bool> intro_visible_at_load;
    std::vector<std::string> skins;

  private:
    Form form_;
    const context::Screens& screens_;
    platform::Pcg32Random random_;
    engine::SilentScreen quiet_;
    engine::Battle battle_;
    platform::ui::Surface* field_ = nullptr;
    platform::ui::Timer* tick_ = nullptr;
};

class FakeEditor : public context::MapEditorPort {
  public:
    explicit FakeEditor(App& app) : form_(app, "map editor") {
        form_.add_picture(context::Screen::BackgroundName, platform::ui::tw(0, 0, 6000, 4500));
    }
    Form& form() override { return form_; }
    void start_new_map() override { inits.push_back(form_.visible()); }
    std::vector<bool> inits;  // whether the editor was visible at each new map

  private:
    Form form_;
};

// The map file dialog: a small form the test closes with the result it wants.
class FakeDialog : public context::MapFileDialogPort {
  public:
    explicit FakeDialog(App& app) : form_(app, "map file dialog", 3735, 5310) {}
    Form& form() override { return form_; }
    void choose(context::MapDialogMode mode,
                std::function<void(const std::string& path)> done) override {
        this->mode = mode;
        is_save = mode == context::MapDialogMode::Save;
        title = mode == context::MapDialogMode::OpenReplay ? "Replays"
                : is_save                                  ? "Save Map"
                                                           : "Open Map";
        form_.show_modal([this, done = std::move(done)] {
            if (done) done(result);
        });
    }
    // What the user picks; the dialog hides itself as OK or Cancel would.
    void close_with(const std::string& path) {
        result = path;
        form_.hide();
        form_.app().do_events();  // the caller's continuation
    }
    std::string title;
    context::MapDialogMode mode = context::MapDialogMode::Save;
    bool is_save = true;
    std::string result;

  private:
    Form form_;
};

// A program folder: settings, levels, key names and two skins; start-up runs on demand.
class FrontEndTest : public testsupport::TempDirTest {
  protected:
    void SetUp() override {
        TempDirTest::SetUp();
        for (const char* d : {"data", "skins", "maps", "sound"})
            std::filesystem::create_directories(dir_ / d);
        ctx = context::make_context(dir_.string());
        settings = {-1, 30, 3, 0, 4, 20, 1500, 2, 0, 777};
        keys = {37, 39, 38, 40, 32, 65, 68, 87, 83, 16};
        levels = 5;
        put("data/buttons.dat", key_names());
        put("skins/a.bmp", std::string("BM"));
        put("skins/b.bmp", std::string("BM"));
        put("skins/skin.ini", std::string("\n"));
    }
    void TearDown() override {
        fe.reset();
        TempDirTest::TearDown();
    }

    // 200 key names: the arrows, Space, Shift, letters and digits; the rest empty.
    static std::string key_names() {
        std::vector<std::string> names(201);
        names[16] = "Shift";
        names[32] = "Space";
        names[37] = "Left";
        names[38] = "Up";
        names[39] = "Right";
        names[40] = "Down";
        for (char c = 'A'; c <= 'Z'; ++c) names[static_cast<std::size_t>(c)] = std::string(1, c);
        for (char c = '0'; c <= '9'; ++c) names[static_cast<std::size_t>(c)] = std::string(1, c);
        std::string out;
        for (int k = 1; k <= 200; ++k) out += names[static_cast<std::size_t>(k)] + "\n";
        return out;
    }

    void write_files() {
        put("data/Settings.ini", settings_bytes());
        if (levels >= 0)
            put("data/levels.dat",
                std::string(static_cast<std::size_t>(levels) * 633 + extra_level_bytes, '\0'));
    }
    platform::Bytes settings_bytes() const {
        return context::encode_settings_file({settings, keys});
    }
    std::int16_t stored(std::size_t offset) const {
        return platform::files::get_i16(bytes_of("data/Settings.ini"), offset);
    }

    // Runs start-up with the stand-ins; each notes the loading screen's status when it is
    // loaded.
    void start(App& with) {
        write_files();
        fe = std::make_unique<frontend::FrontEnd>(with, ctx);
        auto g = std::make_unique<FakeGame>(with, fe->screens);
        auto e = std::make_unique<FakeEditor>(with);
        auto d = std::make_unique<FakeDialog>(with);
        game = g.get();
        editor = e.get();
        dialog = d.get();
        for (Form* f : {&g->form(), &e->form(), &d->form()}) {
            auto counted = f->on_load;
            f->on_load = [this, counted] {
                loaded_at.push_back(status_now());
                if (counted) counted();
            };
        }
        fe->game = std::move(g);
        fe->editor = std::move(e);
        fe->map_dialog = std::move(d);
        frontend::start_up(*fe, log, place);
    }
    void start() { start(app); }
    // Where start-up is told the player last had the window; none: the middle.
    std::optional<context::ScreenPosition> place;
    std::string status_now() const { return fe->status.empty() ? "(none)" : fe->status.back(); }

    frontend::MainMenu& menu() { return *fe->menu; }
    frontend::LevelIntro& intro() { return *fe->intro; }
    frontend::OptionsScreen& options() { return *fe->options; }

    // Holds the left button down on a control, and lets it go.
    void press(const platform::ui::Control& c) {
        int x = 0, y = 0;
        App::centre_of(c, x, y);
        app.mouse_down(x, y, platform::ui::LeftButton);
    }
    void release(const platform::ui::Control& c) {
        int x = 0, y = 0;
        App::centre_of(c, x, y);
        app.mouse_up(x, y, platform::ui::LeftButton);
    }
    void hover(const platform::ui::Control& c) {
        int x = 0, y = 0;
        App::centre_of(c, x, y);
        app.mouse_move(x, y);
    }
    void click(const platform::ui::Control& c) { app.click(c); }
    // How many presses of Down take the menu's highlight from Start Game to `to`, over the
    // items that are on now, as the menu's table orders them.
    int downs_to(frontend::MenuItem to) {
        int n = 0;
        for (const frontend::MenuItem i : frontend::menu_key_order()) {
            if (i == to) return n;
            if (menu().item(i).enabled()) ++n;
        }
        ADD_FAILURE() << "not in the keys' order";
        return 0;
    }
    // The item `steps` presses of Down (of Up when negative) take the highlight to from
    // `from`, over the items that are on now, as the menu's table orders them.
    frontend::MenuItem menu_item_after(frontend::MenuItem from, int steps) {
        const std::vector<frontend::MenuItem> order = frontend::menu_key_order();
        const int n = static_cast<int>(order.size());
        int at = static_cast<int>(std::find(order.begin(), order.end(), from) - order.begin());
        for (int left = std::abs(steps); left > 0;) {
            at = (at + (steps > 0 ? 1 : n - 1)) % n;
            if (menu().item(order[static_cast<std::size_t>(at)]).enabled()) --left;
        }
        return order[static_cast<std::size_t>(at)];
    }
    // Presses `key` until the menu's highlight is on `to`, at most once round the menu.
    void press_until(frontend::MenuItem to, int key) {
        for (std::size_t k = 0; k <= frontend::menu_key_order().size(); ++k) {
            if (menu().highlighted() == to) return;
            app.press_key(key);
        }
        ADD_FAILURE() << frontend::menu_row(to).caption << " never lit";
    }

    context::Record settings{};
    context::Record keys{};
    int levels = 5;  // -1: no level file
    int extra_level_bytes = 0;
    platform::FakeClock clock;
    context::GameContext ctx;
    App app{clock, platform::sdl::headless_backend()};
    std::ostringstream log;
    std::unique_ptr<frontend::FrontEnd> fe;
    FakeGame* game = nullptr;
    FakeEditor* editor = nullptr;
    FakeDialog* dialog = nullptr;
    std::vector<std::string> loaded_at;
};

// The same program folder holding the game's own data from the runnable folder: its levels,
// pictures, sounds and skins.
class GameDataTest : public FrontEndTest {
  protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        const std::filesystem::path run(BULWARK_RUNTIME_DIR);
        if (!std::filesystem::exists(run / "data" / "levels.dat"))
            GTEST_SKIP() << "the game data is not built";
        for (const char* d : {"data", "sound", "skins"})
            std::filesystem::copy(run / d, dir_ / d,
                                  std::filesystem::copy_options::overwrite_existing |
                                      std::filesystem::copy_options::recursive);
        std::filesystem::remove(dir_ / "skins" / "a.bmp");
        std::filesystem::remove(dir_ / "skins" / "b.bmp");
        put("skins/skin.ini", std::string("\n"));
        levels = -1;  // the game's own level set
    }
};

}  // namespace fronttest
