#pragma once
// A program folder and start-up run headless on a fake clock, with stand-ins for the game
// screen and the map screens that record what the front end asks of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/links.h"
#include "frontend/module1.h"
#include "frontend/settings.h"
#include "frontend/startup.h"
#include "platform/core/clock.h"
#include "platform/sdl/headless_backend.h"
#include "platform/ui/app.h"
#include "tests/support/temp_dir.h"

namespace fronttest {

using platform::ui::App;
using platform::ui::Form;

struct LevelCall {
    bool NGame;
    int Level;
    std::string FileName;
    bool operator==(const LevelCall&) const = default;
};

// The game screen as far as the front end sees it.
class FakeGame : public frontend::GameScreen {
  public:
    explicit FakeGame(App& app) : form_(app, "Form1") {
        Image1 = &form_.add_picture("Image1", platform::ui::tw(0, 0, 6000, 4500));
        Pic1_ = &form_.add_surface("Pic1", platform::ui::px(0, 5, 702, 590), true);
        Timer1_ = &form_.add_timer("Timer1", 50);
        form_.on_load = [this] { ++loads; };
    }
    Form& form() override { return form_; }
    bool Sound() const override { return sound; }
    void SetSound(bool on) override { sound = on; }
    int CLev() const override { return clev; }
    void SetCLev(int level) override { clev = level; }
    int NTnk() const override { return ntnk; }
    void SetNTnk(int v) override { ntnk = v; }
    int Lev() const override { return lev; }
    void SetLev(int level) override { lev = level; }
    int N() const override { return n; }
    void SetN(int v) override { n = v; }
    int MaxTank() const override { return max_tank; }
    void SetMaxTank(int v) override { max_tank = v; }
    int Difc() const override { return difc; }
    void SetDifc(int v) override { difc = v; }
    bool LoadLevel(bool NGame, int Level, const std::string& FileName) override {
        levels.push_back({NGame, Level, FileName});
        // The level is built while the intro shows and before its timer can run.
        intro_visible_at_load.push_back(frontend::Forms().Form4 != nullptr &&
                                        frontend::Forms().Form4->visible());
        return true;
    }
    bool LoadSkin(const std::string& FileName) override {
        skins.push_back(FileName);
        return skin_loads;
    }
    platform::ui::Timer& Timer1() override { return *Timer1_; }
    platform::ui::Control& Pic1() override { return *Pic1_; }

    // As the game screen's own load sets them, before start-up hands over the settings.
    bool sound = true;
    int clev = 0, ntnk = 0, lev = 1, n = 4, max_tank = 10, difc = 1;
    int loads = 0;
    bool skin_loads = true;
    std::vector<LevelCall> levels;
    std::vector<bool> intro_visible_at_load;
    std::vector<std::string> skins;
    platform::ui::Picture* Image1 = nullptr;

  private:
    Form form_;
    platform::ui::Surface* Pic1_ = nullptr;
    platform::ui::Timer* Timer1_ = nullptr;
};

class FakeEditor : public frontend::MapEditor {
  public:
    explicit FakeEditor(App& app) : form_(app, "Form2") {
        form_.add_picture("Image1", platform::ui::tw(0, 0, 6000, 4500));
    }
    Form& form() override { return form_; }
    void Init() override { inits.push_back(form_.visible()); }
    std::vector<bool> inits;  // whether the editor was visible at each Init

  private:
    Form form_;
};

// The map file dialog: a small form the test closes with the result it wants.
class FakeDialog : public frontend::MapDialog {
  public:
    explicit FakeDialog(App& app) : form_(app, "Form7", 3735, 5310) {}
    Form& form() override { return form_; }
    void SetTitle(const std::string& caption) override { title = caption; }
    void SetIsSave(bool save) override { is_save = save; }
    std::string FileName() const override { return result; }
    // What the user picks; the dialog hides itself as OK or Cancel would.
    void close_with(const std::string& path) {
        result = path;
        form_.hide();
        form_.app().do_events();  // the caller's continuation
    }
    std::string title;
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
        frontend::init_paths(dir_.string() + "/");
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
        frontend::Forms() = frontend::FormRegistry{};
        frontend::SkinName.clear();
        frontend::FN.clear();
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
        platform::Bytes b = frontend::encode_record(settings);
        const platform::Bytes k = frontend::encode_record(keys);
        b.insert(b.end(), k.begin(), k.end());
        return b;
    }
    std::int16_t stored(std::size_t offset) const {
        return platform::files::get_i16(bytes_of("data/Settings.ini"), offset);
    }

    // Runs start-up with the stand-ins; each notes the loading screen's status when made.
    void start(App& with) {
        write_files();
        frontend::ScreenMakers m;
        m.game = [this](App& a) {
            made_at.push_back(status_now());
            auto g = std::make_unique<FakeGame>(a);
            game = g.get();
            return g;
        };
        m.editor = [this](App& a) {
            made_at.push_back(status_now());
            auto e = std::make_unique<FakeEditor>(a);
            editor = e.get();
            return e;
        };
        m.dialog = [this](App& a) {
            made_at.push_back(status_now());
            auto d = std::make_unique<FakeDialog>(a);
            dialog = d.get();
            return d;
        };
        fe = frontend::Main(with, m, log);
    }
    void start() { start(app); }
    static std::string status_now() {
        auto* f = frontend::Forms().Form6;
        return f != nullptr ? static_cast<frontend::Form6*>(f)->LabL->caption() : "(none)";
    }

    frontend::Form3& menu() { return *fe->menu; }
    frontend::Form4& intro() { return *fe->intro; }
    frontend::Form5& options() { return *fe->options; }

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

    frontend::Record settings{};
    frontend::Record keys{};
    int levels = 5;  // -1: no level file
    int extra_level_bytes = 0;
    platform::FakeClock clock;
    App app{clock, platform::sdl::headless_backend()};
    std::ostringstream log;
    std::unique_ptr<frontend::FrontEnd> fe;
    FakeGame* game = nullptr;
    FakeEditor* editor = nullptr;
    FakeDialog* dialog = nullptr;
    std::vector<std::string> made_at;
};

}  // namespace fronttest
