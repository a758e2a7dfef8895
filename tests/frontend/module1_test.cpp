#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "frontend/module1.h"
#include "platform/core/clock.h"
#include "platform/sdl/headless_backend.h"
#include "platform/ui/app.h"

namespace {

using namespace frontend;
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
        EXPECT_EQ(StripExtension(c.name), c.stripped) << '"' << c.name << '"';
    }
}

// Five full-size screens registered as start-up does, and the shared position.
class ScreenRoutines : public testing::Test {
  protected:
    ScreenRoutines() {
        for (int i = 0; i < 5; ++i)
            screens.push_back(std::make_unique<Form>(app, "Form" + std::to_string(i + 1)));
        Forms().Form1 = screens[0].get();
        Forms().Form2 = screens[1].get();
        Forms().Form3 = screens[2].get();
        Forms().Form4 = screens[3].get();
        Forms().Form5 = screens[4].get();
        ScreenLeft = 1680;
        ScreenTop = 1260;
    }
    ~ScreenRoutines() override { Forms() = FormRegistry{}; }

    platform::FakeClock clock;
    App app{clock, platform::sdl::headless_backend()};
    std::vector<std::unique_ptr<Form>> screens;
};

TEST_F(ScreenRoutines, MoveAllScreensMovesEveryFullSizeScreenVisibleOrNot) {
    screens[2]->show();
    float left = -1200, top = -900;
    MoveAllScreens(left, top);
    for (const auto& s : screens) {
        EXPECT_EQ(s->left(), -1200) << s->name();
        EXPECT_EQ(s->top(), -900) << s->name();
    }
}

TEST_F(ScreenRoutines, DragWithTheLeftButtonAloneMovesAllScreensByThePointerOffset) {
    ScreenDrag drag;
    drag.mouse_down(1500, 600);
    // A move with the right button, or with both, does not drag.
    EXPECT_FALSE(drag.drag_all(platform::ui::RightButton, 1900, 600));
    EXPECT_FALSE(drag.drag_all(3, 1900, 600));
    EXPECT_EQ(ScreenLeft, 1680);
    // 300 twips to the right; the origin stays, as the screen moves under the pointer.
    EXPECT_TRUE(drag.drag_all(platform::ui::LeftButton, 1800, 630));
    EXPECT_EQ(ScreenLeft, 1980);
    EXPECT_EQ(ScreenTop, 1290);
    EXPECT_EQ(drag.origin_x(), 1500);
    for (const auto& s : screens) EXPECT_EQ(s->left(), 1980) << s->name();
}

TEST_F(ScreenRoutines, DialogDragMovesOnlyTheDialog) {
    Form dialog(app, "Form7", 3735, 5310);
    const float l = dialog.left(), t = dialog.top();
    ScreenDrag drag;
    drag.mouse_down(100, 100);
    EXPECT_TRUE(drag.drag_form(dialog, 1, 250, 40));
    EXPECT_EQ(dialog.left(), l + 150);
    EXPECT_EQ(dialog.top(), t - 60);
    EXPECT_EQ(ScreenLeft, 1680);
    EXPECT_EQ(screens[0]->left(), 0);
}

TEST_F(ScreenRoutines, ItemColoursHoverPressAndReset) {
    Form& menu = *screens[2];
    std::vector<Label*> items;
    for (int i = 0; i < 3; ++i) {
        items.push_back(
            &menu.add_label("Lab", platform::ui::tw(3480, 3600 + 720 * i, 2175, 495), "Item"));
        items.back()->index = i;
    }
    items[2]->set_fore_colour(platform::rgb(0, 0, 128));
    items[0]->set_fore_colour(platform::rgb(128, 128, 255));
    items[1]->set_fore_colour(platform::rgb(128, 128, 255));
    ItemColours colours;
    colours.capture(items);
    EXPECT_EQ(colours.NormalColor[2], platform::rgb(0, 0, 128));
    EXPECT_EQ(colours.HoverColor[0], 65280u);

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

TEST(Paths, AppDirIsTheGivenFolderAndTheDefaultSkinLiesInItsDataFolder) {
    init_paths("/opt/bulwark/");
    EXPECT_EQ(AppDir, "/opt/bulwark/");
    EXPECT_EQ(DefaultSkinPath, "/opt/bulwark/data/main.bmp");
}

}  // namespace
