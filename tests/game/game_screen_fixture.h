#pragma once
// The game screen on a headless app and a fake clock, over a folder of its own: five levels,
// a skin whose every pixel tells where it came from, the shipped shop prices and settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "context/game_context.h"
#include "context/high_scores.h"
#include "context/screens.h"
#include "context/settings.h"
#include "engine/level_record.h"
#include "game/game_screen.h"
#include "platform/core/clock.h"
#include "platform/core/random.h"
#include "platform/sdl/headless_backend.h"
#include "platform/sdl/image_io.h"
#include "platform/ui/app.h"
#include "tests/engine/tank_setup.h"
#include "tests/support/temp_dir.h"
#include "tests/support/upgrade_files.h"

namespace gamescreentest {

using enginetest::world_of;
using platform::Colour;
using platform::Image;
using platform::rgb;

// Numbers from a script first, then from a seeded generator.
class MixedRandom : public platform::Random {
  public:
    float next() override {
        if (script.empty()) return pcg.next();
        const float v = script.front();
        script.pop_front();
        return v;
    }
    void reseed(double) override {}
    std::deque<float> script;
    platform::Pcg32Random pcg{7};
};

// A skin in which every pixel tells where it came from: red = x, green = y, blue = 77.
inline Colour skin_at(int x, int y) {
    return rgb(x & 0xFF, y, 77 + (x >> 8));
}
inline Image coordinate_skin() {
    Image img(422, 84);
    for (int y = 0; y < 84; ++y)
        for (int x = 0; x < 422; ++x) img.set_pixel(x, y, skin_at(x, y));
    return img;
}
inline const Colour FieldColour = skin_at(421, 83);

// Level n of the fixture's level set: the editor's new map with a brick at (n, 10).
inline engine::LevelRecord fixture_level(int n) {
    auto r = engine::LevelRecord::new_map();
    r.grid(n, 10) = engine::Brick;
    return r;
}

using testsupport::shipped_upgrades;

// Ends the game by lives: player 1 is out and its explosion is over.
inline void out_of_lives(engine::Battle& b) {
    world_of(b).tanks(0).lives = 0;
    world_of(b).tanks(0).alive = false;
    world_of(b).tanks(0).explosion_stage = 0;
    world_of(b).tanks(-1).lives = 0;
}

// What stands over the field as a player reads it: the message's title and line, the
// results, the question, and "Game Over" where the battle printed it: on the fixture's dark
// field it is the only white, and its rectangle the box round the white pixels. Each with
// its rectangle on the form.
struct FieldText {
    std::string what;
    platform::ui::PixelRect rect;
};
inline std::vector<FieldText> texts_over_the_field(game::GameScreen& form) {
    std::vector<FieldText> shown;
    const platform::ui::Control* controls[] = {&form.message_title(), &form.message_line(),
                                               &form.results_frame(), &form.confirm_box()};
    for (const platform::ui::Control* c : controls)
        if (c->shown()) shown.push_back({c->name(), c->form_rect()});
    const platform::Image& field = form.field().canvas().persistent();
    int left = field.width(), top = field.height(), right = -1, bottom = -1;
    for (int y = 0; y < field.height(); ++y)
        for (int x = 0; x < field.width(); ++x)
            if (field.pixel(x, y) == platform::colours::White) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right >= 0)
        shown.push_back({"Game Over", {1 + left, 6 + top, right - left + 1, bottom - top + 1}});
    return shown;
}
// Every two of them lie apart, and each inside the field.
inline void expect_apart(const std::vector<FieldText>& shown) {
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const auto& a = shown[i].rect;
        EXPECT_TRUE(a.x >= 1 && a.y >= 6 && a.x + a.w <= 701 && a.y + a.h <= 594)
            << shown[i].what << " leaves the field";
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            const auto& b = shown[j].rect;
            const bool apart =
                a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
            EXPECT_TRUE(apart) << shown[i].what << " (" << a.x << ", " << a.y << ", " << a.w
                               << " x " << a.h << ") and " << shown[j].what << " (" << b.x << ", "
                               << b.y << ", " << b.w << " x " << b.h << ")";
        }
    }
}

// The high scores as the game screen sees them: each game handed over after Game Over.
class ScoresStandIn : public context::HighScoresPort {
  public:
    void after_game(const context::GameScore& game, std::function<void()> done) override {
        games.push_back(game);
        if (done) done();
    }
    void show_tables(int, std::function<void()> closed) override {
        if (closed) closed();
    }
    platform::ui::Form* shown() const override { return nullptr; }
    std::vector<context::GameScore> games;
};

// A level intro that notes the levels it is asked to show.
class IntroStandIn : public context::LevelIntroPort {
  public:
    explicit IntroStandIn(platform::ui::App& app) : form_(app, "level intro") {}
    platform::ui::Form& form() override { return form_; }
    void show_level(int level) override {
        if (on_show) on_show(level);
    }
    std::function<void(int)> on_show;

  private:
    platform::ui::Form form_;
};

// The game screen on the game's own data, read only, with two players (the tests
// that use it are given BULWARK_RUNTIME_DIR).
struct ShippedGame {
    ShippedGame() {
        ctx.keys = context::default_settings().keys;
        ctx.level_count = 5;
        form.load();
        form.battle().set_lowest_player_slot(-1);
    }
    context::GameContext ctx = context::make_context(BULWARK_RUNTIME_DIR);
    context::Screens screens;
    platform::FakeClock clock;
    MixedRandom rnd;
    platform::ui::App app{clock, platform::sdl::headless_backend()};
    game::GameScreen form{app, ctx, screens, rnd};
};

class GameScreenTest : public testsupport::TempDirTest {
  protected:
    void SetUp() override {
        TempDirTest::SetUp();
        for (const char* d : {"data", "sound", "skins", "maps"})
            std::filesystem::create_directories(dir_ / d);
        put("data/upgrades.dat", shipped_upgrades());
        platform::Bytes levels;
        for (int n = 1; n <= 5; ++n) {
            const auto rec = fixture_level(n).to_bytes();
            levels.insert(levels.end(), rec.begin(), rec.end());
        }
        put("data/levels.dat", levels);
        ASSERT_TRUE(platform::save_bmp(coordinate_skin(), path("data/main.bmp")));
        ASSERT_TRUE(platform::save_jpeg(Image(800, 600, rgb(40, 40, 60)), path("data/back1.jpg")));
        put("skins/skin.ini", std::string("\n"));
        const auto defaults = context::default_settings();
        put("data/Settings.ini", context::encode_settings_file(defaults));

        ctx = context::make_context(dir_.string());
        ctx.settings = defaults.settings;
        ctx.keys = defaults.keys;
        ctx.level_count = 5;
        screens = {};
    }
    void TearDown() override {
        form.reset();
        menu.reset();
        intro.reset();
        app.reset();
        TempDirTest::TearDown();
    }

    // Makes and loads the screen, as start-up does.
    void start() {
        app = std::make_unique<platform::ui::App>(clock, platform::sdl::headless_backend());
        form = std::make_unique<game::GameScreen>(*app, ctx, screens, rnd);
        screens.game = form.get();
        form->load();
    }
    // A stand-in level intro that notes in `intros` each level it is asked to show.
    void add_intro(std::vector<int>& intros) {
        intro = std::make_unique<IntroStandIn>(*app);
        intro->on_show = [&intros](int level) { intros.push_back(level); };
        screens.level_intro = intro.get();
    }
    // A stand-in main menu, for the items that leave to it.
    void add_menu() {
        menu = std::make_unique<platform::ui::Form>(*app, "main menu");
        screens.menu = menu.get();
    }
    // Starts a level as the menu does (no enemies unless a test asks), shows the screen and
    // runs the tick.
    void play(int level = 1, int players = 1) {
        if (!form) start();
        b().set_lowest_player_slot(1 - players);
        w().level = level;
        b().set_quota(0);
        ASSERT_TRUE(form->load_level(true, level, ""));
        form->show();
        form->tick_timer().set_enabled(true);
    }
    // A player standing on a whole cell, ready to move.
    void place_player(int slot, float x, float y) {
        auto& t = w().tanks(slot);
        t.alive = true;
        t.lives = 3;
        t.spawn_delay = 0;
        t.x = t.old_x = x;
        t.y = t.old_y = y;
        t.dir = engine::DirUp;
        t.armour = 1;
        t.speed = 0.1f;
        t.max_shots = 1;
    }
    void ticks(int n) {
        for (int i = 0; i < n; ++i)
            app->advance_time(form->tick_timer().interval() / 1000.0 + 1e-6);
    }
    void click(const platform::ui::Control& c) { app->click(c); }

    engine::Battle& b() { return form->battle(); }
    // The battle's world, to set up by hand.
    engine::World& w() { return world_of(b()); }
    platform::ui::Label& item(game::GameScreen::Item which) { return form->item(which); }
    // The field as the player sees it: the inner area of the field surface.
    Image field_image() {
        const auto r = form->field().form_rect();
        return app->compose().sub_image(r.x + 1, r.y + 1, 700, 588);
    }
    // Pixel of the field at the top-left corner of a cell.
    Colour cell_corner(int x, int y) { return field_image().pixel(28 * x, 28 * y); }

    platform::FakeClock clock{1000.0};
    MixedRandom rnd;
    context::GameContext ctx;
    context::Screens screens;
    std::unique_ptr<platform::ui::App> app;
    std::unique_ptr<game::GameScreen> form;
    std::unique_ptr<platform::ui::Form> menu;
    std::unique_ptr<IntroStandIn> intro;
};

}  // namespace gamescreentest
