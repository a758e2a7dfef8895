// The table of screens finds the screens and dialogs start-up adds by their type, moves and
// unloads those screens with the others, and opens each dialog afresh.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "context/game_context.h"
#include "context/screen.h"
#include "context/screens.h"
#include "platform/core/clock.h"
#include "platform/sdl/headless_backend.h"
#include "platform/ui/app.h"

namespace {

using namespace context;
using platform::ui::App;
using platform::ui::Form;

struct Credits : Screen {
    Credits(App& app, GameContext& ctx, Screens& screens) : Screen(app, ctx, screens, "credits") {}
};
struct Small : Screen {
    Small(App& app, GameContext& ctx, Screens& screens)
        : Screen(app, ctx, screens, "small", 3000, 2000) {
        ++made;
        on_key_down = [this](const platform::ui::KeyEvent&) { unload(); };
    }
    ~Small() override { ++gone; }
    static inline int made = 0;
    static inline int gone = 0;
};
struct Other : Screen {
    Other(App& app, GameContext& ctx, Screens& screens) : Screen(app, ctx, screens, "other") {}
};

class ScreensTest : public testing::Test {
  protected:
    platform::FakeClock clock;
    App app{clock, platform::sdl::headless_backend()};
    GameContext ctx;
    Screens table;
    Form menu{app, "menu"};
    Form options{app, "options"};
};

TEST_F(ScreensTest, MoreScreensAreFoundByTypeMovedAndUnloadedWithTheOthersTheMenuLast) {
    Credits credits(app, ctx, table);
    Small small(app, ctx, table);
    table.menu = &menu;
    table.options = &options;
    table.more_screens = {&credits, &small};
    EXPECT_EQ(table.find_screen<Credits>(), &credits);
    EXPECT_EQ(table.find_screen<Small>(), &small);
    EXPECT_EQ(table.find_screen<Other>(), nullptr);
    // Only the full-size ones move with the screens.
    EXPECT_EQ(table.full_size(), (std::vector<Form*>{&menu, &options, &credits}));
    table.move_all({-1200, -900});
    EXPECT_EQ(credits.left(), -1200);
    EXPECT_NE(small.left(), -1200);

    std::vector<std::string> order;
    for (Form* f : std::vector<Form*>{&menu, &options, &credits, &small}) {
        f->load();
        f->on_unload = [&order, f] { order.push_back(f->name()); };
    }
    table.unload_all();
    EXPECT_EQ(order, (std::vector<std::string>{"options", "credits", "small", "menu"}));
}

// A dialog is made as it opens and gone once it has closed, the opener's `closed` after it;
// a second open while it is up does nothing.
TEST_F(ScreensTest, ADialogIsMadeEachTimeItOpensAndGoneOnceClosed) {
    FreshDialog<Small> opener(app, ctx, table);
    table.dialogs = {&opener};
    EXPECT_EQ(table.find_dialog<Small>(), &opener);
    EXPECT_EQ(table.find_dialog<Credits>(), nullptr);
    const int made = Small::made, gone = Small::gone;
    int closed = 0;
    menu.show();
    opener.open([&closed] { ++closed; });
    ASSERT_NE(opener.dialog(), nullptr);
    EXPECT_EQ(opener.shown(), opener.dialog());
    EXPECT_TRUE(opener.dialog()->is_modal());
    opener.open([&closed] { closed += 10; });
    EXPECT_EQ(Small::made, made + 1);
    app.press_key('A');
    app.do_events();
    EXPECT_EQ(opener.dialog(), nullptr);
    EXPECT_EQ(Small::gone, gone + 1);
    EXPECT_EQ(closed, 1);
    opener.open({});
    EXPECT_EQ(Small::made, made + 2);
}

}  // namespace
