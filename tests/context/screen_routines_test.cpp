#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "context/game_context.h"
#include "context/screen_routines.h"
#include "context/screens.h"
#include "platform/core/clock.h"
#include "platform/sdl/headless_backend.h"
#include "platform/ui/app.h"

namespace {

using namespace context;
using platform::ui::App;
using platform::ui::Form;
using platform::ui::Label;

TEST(StripExtension, DropsTheLastFourCharacters) {
    struct Case {
        const char* name;
        const char* stripped;
    };
    for (const Case c :
         {Case{"desert.bmp", "desert"}, Case{"my level.map", "my level"}, Case{"a.b.map", "a.b"},
          Case{"x.ab", ""}, Case{".map", ""}, Case{"abc", ""}, Case{"", ""}}) {
        EXPECT_EQ(strip_extension(c.name), c.stripped) << '"' << c.name << '"';
    }
}

// Five full-size screens in the table as start-up puts them, and the shared position.
class ScreenRoutines : public testing::Test {
  protected:
    // A full-size form standing in for a screen the table reaches through a port.
    struct GameStandIn : GameScreenPort {
        explicit GameStandIn(App& app) : f(app, "game") {}
        Form& form() override { return f; }
        engine::Battle& battle() override { throw std::logic_error("not used"); }
        bool load_level(bool, int, const std::string&) override { return false; }
        bool load_skin(const std::string&) override { return false; }
        platform::ui::Timer& tick_timer() override { throw std::logic_error("not used"); }
        platform::ui::Control& field() override { throw std::logic_error("not used"); }
        Form f;
    };
    struct EditorStandIn : MapEditorPort {
        explicit EditorStandIn(App& app) : f(app, "editor") {}
        Form& form() override { return f; }
        void start_new_map() override {}
        Form f;
    };
    struct IntroStandIn : LevelIntroPort {
        explicit IntroStandIn(App& app) : f(app, "intro") {}
        Form& form() override { return f; }
        void show_level(int) override {}
        Form f;
    };

    ScreenRoutines() {
        table.game = &game;
        table.editor = &editor;
        table.menu = &menu;
        table.level_intro = &intro;
        table.options = &options;
        screens = {&game.f, &editor.f, &menu, &intro.f, &options};
        ctx.screen_position = {1680, 1260};
    }

    platform::FakeClock clock;
    App app{clock, platform::sdl::headless_backend()};
    GameStandIn game{app};
    EditorStandIn editor{app};
    Form menu{app, "menu"};
    IntroStandIn intro{app};
    Form options{app, "options"};
    Screens table;
    GameContext ctx;
    std::vector<Form*> screens;
};

TEST_F(ScreenRoutines, FullSizeScreensComeInTheirOrderAndMissingOnesAreLeftOut) {
    EXPECT_EQ(table.full_size(), screens);
    Screens partial;
    partial.menu = &menu;
    partial.options = &options;
    EXPECT_EQ(partial.full_size(), (std::vector<Form*>{&menu, &options}));
}

TEST_F(ScreenRoutines, MoveAllScreensMovesEveryFullSizeScreenVisibleOrNot) {
    screens[2]->show();
    table.move_all({-1200, -900});
    for (const auto& s : screens) {
        EXPECT_EQ(s->left(), -1200) << s->name();
        EXPECT_EQ(s->top(), -900) << s->name();
    }
}

TEST_F(ScreenRoutines, DragWithTheLeftButtonAloneMovesAllScreensByThePointerOffset) {
    ScreenDrag drag(ctx, table);
    drag.mouse_down(1500, 600);
    // A move with the right button, or with both, does not drag.
    EXPECT_FALSE(drag.drag_all(platform::ui::RightButton, 1900, 600));
    EXPECT_FALSE(drag.drag_all(3, 1900, 600));
    EXPECT_EQ(ctx.screen_position.left, 1680);
    // 300 twips to the right; the origin stays, as the screen moves under the pointer.
    EXPECT_TRUE(drag.drag_all(platform::ui::LeftButton, 1800, 630));
    EXPECT_EQ(ctx.screen_position.left, 1980);
    EXPECT_EQ(ctx.screen_position.top, 1290);
    EXPECT_EQ(drag.origin_x(), 1500);
    for (const auto& s : screens) EXPECT_EQ(s->left(), 1980) << s->name();
}

TEST_F(ScreenRoutines, DialogDragMovesOnlyTheDialog) {
    Form dialog(app, "map dialog", 3735, 5310);
    const float l = dialog.left(), t = dialog.top();
    ScreenDrag drag(ctx, table);
    drag.mouse_down(100, 100);
    EXPECT_TRUE(drag.drag_form(dialog, 1, 250, 40));
    EXPECT_EQ(dialog.left(), l + 150);
    EXPECT_EQ(dialog.top(), t - 60);
    EXPECT_EQ(ctx.screen_position.left, 1680);
    EXPECT_EQ(screens[0]->left(), 0);
}

TEST_F(ScreenRoutines, ItemColoursHoverPressAndReset) {
    std::vector<Label*> items;
    for (int i = 0; i < 3; ++i) {
        items.push_back(
            &menu.add_label("item", platform::ui::tw(3480, 3600 + 720 * i, 2175, 495), "Item"));
        items.back()->index = i;
    }
    items[2]->set_fore_colour(platform::rgb(0, 0, 128));
    items[0]->set_fore_colour(platform::rgb(128, 128, 255));
    items[1]->set_fore_colour(platform::rgb(128, 128, 255));
    ItemColours colours;
    colours.capture(items);
    EXPECT_EQ(colours.normal_colour(2), platform::rgb(0, 0, 128));
    EXPECT_EQ(colours.hover_colour(0), 65280u);

    colours.hover(0);
    colours.press(1);
    colours.hover(2);
    EXPECT_EQ(items[0]->fore_colour(), 65280u);
    EXPECT_EQ(items[1]->fore_colour(), platform::rgb(150, 0, 0));
    // Over the background: hovered items go back, the pressed one keeps its dark red.
    colours.reset_hovered();
    EXPECT_EQ(items[0]->fore_colour(), platform::rgb(128, 128, 255));
    EXPECT_EQ(items[1]->fore_colour(), platform::rgb(150, 0, 0));
    EXPECT_EQ(items[2]->fore_colour(), platform::rgb(0, 0, 128));
    // The options screen's reset: every changed item but the one waiting for a key.
    colours.press(0, platform::colours::Red);
    colours.reset_changed(0);
    EXPECT_EQ(items[0]->fore_colour(), platform::colours::Red);
    EXPECT_EQ(items[1]->fore_colour(), platform::rgb(128, 128, 255));
    colours.restore(0);
    EXPECT_EQ(items[0]->fore_colour(), platform::rgb(128, 128, 255));
}

TEST(Paths, EveryFileLiesInTheGameFolder) {
    const Paths p = make_context("/opt/bulwark").paths;
    EXPECT_EQ(p.app_dir, "/opt/bulwark/");
    EXPECT_EQ(p.default_skin(), "/opt/bulwark/data/main.bmp");
    EXPECT_EQ(p.settings_file(), "/opt/bulwark/data/Settings.ini");
    EXPECT_EQ(p.background(3), "/opt/bulwark/data/back3.jpg");
    EXPECT_EQ(p.skin("desert"), "/opt/bulwark/skins/desert.bmp");
    EXPECT_EQ(p.skin_choice_file(), "/opt/bulwark/skins/skin.ini");
    EXPECT_EQ(p.maps_dir(), "/opt/bulwark/maps");
    EXPECT_EQ(p.sound("bomb.wav"), "/opt/bulwark/sound/bomb.wav");
    EXPECT_EQ(make_context("/opt/bulwark/").paths.app_dir, "/opt/bulwark/");
}

}  // namespace
