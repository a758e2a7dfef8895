// A developer's window onto the battle: one level of the built level set, driven by the real
// engine with the default skin and sounds, for trying the game's speed and look. Player 1
// drives with the arrows and Space, player 2 (with --two) with A/D/W/S and Shift; P pauses,
// Escape quits. The settings file of the runnable folder gives the tick, quota and difficulty.
//
//   bulwark_preview RUNTIME_DIR [LEVEL] [--two] [--tick MS] [--shot FILE.png --after SECONDS]
//
// With --shot the window saves what it shows after that many seconds and closes: handy for
// looking at a level in play from a script.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "engine/battle.h"
#include "frontend/settings.h"
#include "game/skin.h"
#include "platform/core/clock.h"
#include "platform/core/files.h"
#include "platform/core/keycodes.h"
#include "platform/core/random.h"
#include "platform/sdl/image_io.h"
#include "platform/ui/app.h"

namespace {

// The little the battle asks of a game screen: a few labels, and a bonus that can be taken.
class PreviewScreen : public engine::BattleScreen {
  public:
    PreviewScreen(platform::ui::Label& status, platform::ui::Timer& tick)
        : status_(status), tick_(tick) {}
    engine::Battle* battle = nullptr;
    platform::Random* random = nullptr;

    void SetCaption(Label label, const std::string& text) override {
        if (label == Label::Destroyed) destroyed_ = text;
        if (label == Label::Lives1) lives_ = text;
        status_.set_caption("Lives " + lives_ + "   Destroyed " + destroyed_ + "   Cash " +
                            std::to_string(battle->Tnk(0).Cash));
    }
    bool NextEnabled() const override { return next_; }
    void EnableNext() override {
        next_ = true;
        status_.set_caption("Level won: quota destroyed");
    }
    void StopTimer() override { tick_.set_enabled(false); }
    void CheckBonus() override {
        auto& b = *battle;
        if (!b.BonusOn) return;
        for (int s = b.NTnk(); s <= 0; ++s) {
            const auto& t = b.Tnk(s);
            const bool on_x =
                static_cast<int>(t.X) == b.BonusX || -static_cast<int>(-t.X) == b.BonusX;
            const bool on_y =
                static_cast<int>(t.Y) == b.BonusY || -static_cast<int>(-t.Y) == b.BonusY;
            if (t.Alive && on_x && on_y) {
                b.BonusOn = false;
                b.Tnk(s).Cash += 10;
                b.surface()->fill_box(b.BonusX, b.BonusY, b.BonusX + 0.98f, b.BonusY + 0.98f,
                                      b.Pics.BackColour);
                return;
            }
        }
        b.surface()->draw_picture(b.Pics.BonusPic, b.BonusX, b.BonusY);
    }
    void PlaceBonus() override {
        auto& b = *battle;
        b.surface()->fill_box(b.BonusX, b.BonusY, b.BonusX + 0.98f, b.BonusY + 0.98f,
                              b.Pics.BackColour);
        for (int tries = 0; tries < 10000; ++tries) {
            const int x = static_cast<int>(random->next() * engine::GridW);
            const int y = static_cast<int>(random->next() * engine::GridH);
            if (b.Grid(x, y) == engine::Empty) {
                b.BonusX = x;
                b.BonusY = y;
                b.BonusOn = true;
                return;
            }
        }
    }
    void SetBaseWalls(int) override {}

  private:
    platform::ui::Label& status_;
    platform::ui::Timer& tick_;
    std::string lives_ = "2", destroyed_ = "0";
    bool next_ = false;
};

int fail(const std::string& why) {
    std::fprintf(stderr, "bulwark_preview: %s\n", why.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: bulwark_preview RUNTIME_DIR [LEVEL] [--two] [--tick MS] "
                     "[--shot FILE.png --after SECONDS]\n");
        return 2;
    }
    int level = 1, tick_ms = 0;
    bool two = false;
    std::string shot;
    double after = 5;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--two")
            two = true;
        else if (a == "--tick" && i + 1 < argc)
            tick_ms = std::atoi(argv[++i]);
        else if (a == "--shot" && i + 1 < argc)
            shot = argv[++i];
        else if (a == "--after" && i + 1 < argc)
            after = std::atof(argv[++i]);
        else
            level = std::atoi(a.c_str());
    }
    platform::set_app_dir(argv[1]);
    const std::string dir = platform::app_dir();
    const auto settings = frontend::read_settings(dir + "data/Settings.ini");
    for (const auto& w : settings.warnings) std::fprintf(stderr, "%s\n", w.c_str());
    const auto& s = settings.data.settings;
    if (tick_ms <= 0) tick_ms = s[frontend::setting::TickMs];

    std::string error;
    const auto skin = platform::load_bmp(dir + "data/main.bmp", &error);
    if (!skin) return fail(error);

    try {
        platform::SystemClock clock;
        platform::Pcg32Random random(static_cast<std::uint64_t>(std::time(nullptr)));
        platform::ui::App app(clock);
        platform::ui::Form form(app, "Form1");
        form.set_caption("Bulwark preview");
        auto& back = form.add_picture("Image1", platform::ui::tw(0, 0, 12000, 9000));
        if (auto pic = platform::load_jpeg(dir + "data/back1.jpg")) back.set_picture(*pic);
        auto& pic1 = form.add_surface("Pic1", platform::ui::px(0, 5, 702, 590), true);
        pic1.set_inner_size(700, 588);
        auto& status = form.add_label("Status", platform::ui::px(708, 12, 88, 120));
        status.set_fore_colour(platform::rgb(255, 255, 192)).set_font(platform::ui::arial(9));
        auto& tick = form.add_timer("Timer1", tick_ms);

        PreviewScreen screen(status, tick);
        engine::Battle b(clock, random, screen, &pic1.canvas(), &app.sound());
        screen.battle = &b;
        screen.random = &random;
        b.SizeField();
        b.Pics = game::CutSkin(*skin);
        b.Snd = {dir + "sound/bomb.wav", dir + "sound/tnkdes.wav", dir + "sound/bonus.wav"};
        b.Sound = s[frontend::setting::SoundOn] != 0;
        b.SetN(s[frontend::setting::EnemySlots]);
        b.MaxTank = s[frontend::setting::EnemiesPerLevel];
        b.Difc = s[frontend::setting::Difficulty];
        b.SetNTnk(two ? -1 : 0);
        auto& canvas = pic1.canvas();
        canvas.set_scale(0, 0, engine::GridW, engine::GridH);
        canvas.set_back_colour(b.Pics.BackColour);
        canvas.set_fore_colour(platform::colours::White);
        canvas.set_font(platform::ui::arial(72));
        if (!b.LoadLevel(true, level, "", &error)) return fail(error);
        b.DrawTanks(0);

        engine::KeyTable keys{};
        for (int k = 0; k < 10; ++k)
            keys[static_cast<std::size_t>(k)] = settings.data.keys[static_cast<std::size_t>(k)];
        tick.on_timer = [&] { b.Timer1_Timer(); };
        form.on_key_down = [&](const platform::ui::KeyEvent& e) {
            if (e.key_code == platform::vk::Escape) app.quit();
            if (b.Form_KeyDown(keys, e.key_code) == engine::KeyAction::Pause && !b.GameOver)
                tick.set_enabled(!tick.enabled());
        };
        form.on_key_up = [&](const platform::ui::KeyEvent& e) { b.Form_KeyUp(keys, e.key_code); };
        platform::ui::Timer* shot_timer = nullptr;
        if (!shot.empty()) {
            shot_timer = &form.add_timer("Shot", static_cast<int>(after * 1000), true);
            shot_timer->on_timer = [&] {
                std::string why;
                if (!platform::save_png(app.compose(), shot, &why))
                    std::fprintf(stderr, "%s\n", why.c_str());
                app.quit();
            };
        }
        form.show();
        pic1.set_focus();
        tick.set_enabled(true);
        app.run();
        return 0;
    } catch (const std::exception& e) {
        return fail(e.what());
    }
}
