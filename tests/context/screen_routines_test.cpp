#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "context/game_context.h"
#include "context/message_box.h"
#include "context/screen.h"
#include "context/screen_routines.h"
#include "context/screens.h"
#include "platform/core/clock.h"
#include "platform/sdl/headless_backend.h"
#include "platform/sdl/image_io.h"
#include "platform/ui/app.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace context;
using platform::ui::App;
using platform::ui::Form;
using platform::ui::Label;

// Five full-size screens in the table as start-up puts them, and the shared position.
class ScreenRoutinesTest : public testing::Test {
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
        bool play_replay(const std::string&, std::string*) override { return false; }
        std::string take_note_for_menu() override { return {}; }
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

    ScreenRoutinesTest() {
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

TEST_F(ScreenRoutinesTest, FullSizeScreensComeInTheirOrderAndMissingOnesAreLeftOut) {
    EXPECT_EQ(table.full_size(), screens);
    Screens partial;
    partial.menu = &menu;
    partial.options = &options;
    EXPECT_EQ(partial.full_size(), (std::vector<Form*>{&menu, &options}));
}

TEST_F(ScreenRoutinesTest, MoveAllScreensMovesEveryFullSizeScreenVisibleOrNot) {
    screens[2]->show();
    table.move_all({-1200, -900});
    for (const auto& s : screens) {
        EXPECT_EQ(s->left(), -1200) << s->name();
        EXPECT_EQ(s->top(), -900) << s->name();
    }
}

TEST_F(ScreenRoutinesTest, UnloadAllUnloadsEveryScreenOfTheTableTheMenuLast) {
    struct DialogStandIn : MapFileDialogPort {
        explicit DialogStandIn(App& app) : f(app, "map dialog", 3735, 5310) {}
        Form& form() override { return f; }
        void choose(MapDialogMode, std::function<void(const std::string&)>) override {}
        Form f;
    } dialog(app);
    table.map_dialog = &dialog;
    std::vector<std::string> order;
    std::vector<Form*> all = screens;
    all.push_back(&dialog.f);
    for (Form* f : all) {
        f->show();
        f->on_unload = [&order, f] { order.push_back(f->name()); };
    }
    table.unload_all();
    for (Form* f : all) EXPECT_FALSE(f->loaded()) << f->name();
    EXPECT_EQ(order, (std::vector<std::string>{"game", "editor", "intro", "map dialog", "options",
                                               "menu"}));
    // A table with screens missing unloads those it has.
    Screens partial;
    partial.options = &options;
    options.show();
    partial.unload_all();
    EXPECT_FALSE(options.loaded());
}

TEST_F(ScreenRoutinesTest, DragWithTheLeftButtonAloneMovesAllScreensByThePointerOffset) {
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

TEST_F(ScreenRoutinesTest, DialogDragMovesOnlyTheDialog) {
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

// However far the pointer goes, a dragged dialog keeps a strip as wide as GrabPx and its top
// edge inside the 800 x 600 window, so it can be taken hold of again.
TEST_F(ScreenRoutinesTest, ADraggedDialogKeepsAGrabOfItselfInsideTheWindow) {
    using platform::ui::twips_from_px;
    const int grab = twips_from_px(GrabPx);
    struct Case {
        const char* where;
        float dx, dy;  // pointer offset from the press, twips
        float left, top;
    };
    Form dialog(app, "map dialog", 3735, 5310);
    const float l = dialog.left(), t = dialog.top();
    for (const Case c :
         {Case{"a little", 150, -60, l + 150, t - 60},
          Case{"far right", 40000, 0, 12000.0f - grab, t},
          Case{"far left", -40000, 0, grab - 3735.0f, t},
          Case{"far down", 0, 40000, l, 9000.0f - grab}, Case{"far up", 0, -40000, l, 0},
          Case{"off a corner", 40000, -40000, 12000.0f - grab, 0}}) {
        dialog.move(l, t);
        ScreenDrag drag(ctx, table);
        drag.mouse_down(100, 100);
        EXPECT_TRUE(drag.drag_form(dialog, 1, 100 + c.dx, 100 + c.dy)) << c.where;
        EXPECT_EQ(dialog.left(), c.left) << c.where;
        EXPECT_EQ(dialog.top(), c.top) << c.where;
        const platform::ui::PixelRect r = app.form_screen_rect(dialog);
        EXPECT_GE(std::min(r.x + r.w, 800) - std::max(r.x, 0), GrabPx) << c.where;
        EXPECT_GE(std::min(r.y + r.h, 600) - std::max(r.y, 0), GrabPx) << c.where;
    }
}

TEST_F(ScreenRoutinesTest, ADialogOffTheWindowIsBroughtBackIn) {
    using platform::ui::twips_from_px;
    const int grab = twips_from_px(GrabPx);
    Form dialog(app, "about box", 3630, 3270);
    const struct {
        float left, top, want_left, want_top;
    } cases[] = {{-20000, -20000, grab - 3630.0f, 0},
                 {30000, 30000, 12000.0f - grab, 9000.0f - grab},
                 {1000, 2000, 1000, 2000}};
    for (const auto& c : cases) {
        dialog.move(c.left, c.top);
        keep_in_window(dialog);
        EXPECT_EQ(dialog.left(), c.want_left) << c.left << ", " << c.top;
        EXPECT_EQ(dialog.top(), c.want_top) << c.left << ", " << c.top;
    }
}

// The full-size screens move the window over the desktop: a grab of it stays on the
// desktop (1024 x 768 for the headless app).
TEST_F(ScreenRoutinesTest, DraggedScreensKeepAGrabOfTheWindowOnTheDesktop) {
    using platform::ui::twips_from_px;
    const int grab = twips_from_px(GrabPx);
    const float desk_w = static_cast<float>(app.screen_width_twips());
    const float desk_h = static_cast<float>(app.screen_height_twips());
    struct Case {
        const char* where;
        float dx, dy;
        float left, top;
    };
    for (const Case c :
         {Case{"a little", 300, 30, 1980, 1290},
          Case{"far right and down", 90000, 90000, desk_w - grab, desk_h - grab},
          Case{"far left and up", -90000, -90000, grab - 12000.0f, grab - 9000.0f}}) {
        ctx.screen_position = {1680, 1260};
        ScreenDrag drag(ctx, table);
        drag.mouse_down(1500, 600);
        EXPECT_TRUE(drag.drag_all(platform::ui::LeftButton, 1500 + c.dx, 600 + c.dy)) << c.where;
        EXPECT_EQ(ctx.screen_position.left, c.left) << c.where;
        EXPECT_EQ(ctx.screen_position.top, c.top) << c.where;
        for (const auto& s : screens) EXPECT_EQ(s->left(), c.left) << s->name();
    }
}

TEST(ContrastRatio, RunsFromOneForTheSameColourToTwentyOneForBlackOnWhite) {
    using platform::rgb;
    const struct {
        platform::Colour a, b;
        double ratio;
    } cases[] = {
        {platform::colours::Black, platform::colours::White, 21.0},
        {platform::colours::White, platform::colours::Black, 21.0},
        {rgb(128, 128, 128), rgb(128, 128, 128), 1.0},
        {rgb(128, 128, 128), platform::colours::White, 3.95},
        {rgb(255, 0, 0), platform::colours::White, 4.0},
        {screen_colours::ItemBlue, screen_colours::MidGrey, 1.21},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(contrast_ratio(c.a, c.b), c.ratio, 0.01) << std::hex << c.a << " on " << c.b;
}

TEST_F(ScreenRoutinesTest, ItemColoursHoverPressAndReset) {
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

    // A screen names its items by an enum of their numbers.
    enum class Item { First = 0, Second = 1, Third = 2 };
    EXPECT_EQ(colours.normal_colour(Item::Third), platform::rgb(0, 0, 128));
    colours.hover(Item::Second);
    EXPECT_EQ(items[1]->fore_colour(), 65280u);
    colours.press(Item::Third);
    EXPECT_EQ(items[2]->fore_colour(), platform::rgb(150, 0, 0));
    colours.reset_changed(Item::Third);
    EXPECT_EQ(items[1]->fore_colour(), platform::rgb(128, 128, 255));
    EXPECT_EQ(items[2]->fore_colour(), platform::rgb(150, 0, 0));
    colours.restore(Item::Third);
    EXPECT_EQ(items[2]->fore_colour(), platform::rgb(0, 0, 128));
    EXPECT_EQ(slot(Item::Third), 2u);
}

TEST_F(ScreenRoutinesTest, TheHighlightLeavesAHoveredItemAndKeepsAPressedOne) {
    std::vector<Label*> items;
    for (int i = 0; i < 3; ++i)
        items.push_back(
            &menu.add_label("item", platform::ui::tw(3480, 3600 + 720 * i, 2175, 495), "Item"));
    const platform::Colour normal = platform::rgb(128, 128, 255);
    for (Label* l : items) l->set_fore_colour(normal);
    ItemColours colours;
    colours.capture(items);
    enum class Item { First = 0, Second = 1, Third = 2 };
    using Highlight = std::optional<Item>;
    const platform::Colour hover = colours.hover_colour(0);

    colours.move_highlight(Highlight(), Item::First);
    EXPECT_EQ(items[0]->fore_colour(), hover);
    colours.move_highlight(Item::First, Item::Second);
    EXPECT_EQ(items[0]->fore_colour(), normal);
    EXPECT_EQ(items[1]->fore_colour(), hover);
    // Onto the item it is on: it stays lit.
    colours.move_highlight(Item::Second, Item::Second);
    EXPECT_EQ(items[1]->fore_colour(), hover);
    // An item pressed while highlighted keeps its pressed colour when the highlight leaves.
    colours.press(Item::Second);
    colours.move_highlight(Item::Second, Item::Third);
    EXPECT_EQ(items[1]->fore_colour(), platform::colours::Pressed);
    EXPECT_EQ(items[2]->fore_colour(), hover);
    colours.move_highlight(Item::Third, Highlight());
    EXPECT_EQ(items[2]->fore_colour(), normal);
}

TEST_F(ScreenRoutinesTest, AMessageStandsFramedInTheMiddleOfItsBoxUntilClickedOrTimedOut) {
    const platform::ui::TwipRect frame = platform::ui::tw(1170, 7830, 9660, 1080);
    const platform::ui::TwipRect text = platform::ui::tw(1230, 7860, 9540, 1020);
    MessageBox box(menu, frame, text, 8000);
    int hidden = 0;
    box.on_hide = [&] { ++hidden; };
    menu.show();
    EXPECT_FALSE(box.visible());
    EXPECT_FALSE(box.frame().visible());
    EXPECT_EQ(menu.find("message"), &box.label());
    EXPECT_EQ(menu.find("message frame"), &box.frame());

    box.show("The settings were not saved.");
    ASSERT_TRUE(box.visible());
    EXPECT_TRUE(box.frame().visible());
    EXPECT_EQ(box.label().fore_colour(), platform::rgb(128, 0, 0));
    EXPECT_EQ(box.label().font(), platform::ui::arial(12, true));
    // One line, in the middle of the box from top to bottom.
    ASSERT_EQ(box.label().lines().size(), 1u);
    const int middle = text.top + text.height / 2;
    EXPECT_NEAR(box.label().top() + box.label().height() / 2.0, middle, 1);
    EXPECT_LT(box.label().height(), text.height);

    // It goes when its time is up; shown again, the time starts afresh.
    app.advance_time(7);
    box.show("Again.");
    app.advance_time(7);
    EXPECT_TRUE(box.visible());
    app.advance_time(1.5);
    EXPECT_FALSE(box.visible());
    EXPECT_FALSE(box.frame().visible());
    EXPECT_EQ(hidden, 1);

    // A click on the words takes it away.
    box.show("Click me.");
    app.click(box.label());
    EXPECT_FALSE(box.visible());
    EXPECT_EQ(hidden, 2);

    // Words more than the box holds at its size: set smaller, filling it.
    box.show(std::string(2000, 'x'));
    EXPECT_LT(box.label().font().size_pt, 12);
    EXPECT_EQ(box.label().height(), text.height);
}

TEST(NextInRing, StepsRoundTheRingPassingOverWhatCannotBeUsed) {
    enum class Item { A, B, C, D };
    const Item ring[] = {Item::A, Item::B, Item::C, Item::D};
    using At = std::optional<Item>;
    struct Case {
        const char* what;
        At from;
        int step;
        bool c_usable;
        At to;
    };
    const Case cases[] = {
        {"forward", Item::A, 1, true, Item::B},
        {"back", Item::C, -1, true, Item::B},
        {"forward past the end", Item::D, 1, true, Item::A},
        {"back past the start", Item::A, -1, true, Item::D},
        {"forward from none", At(), 1, true, Item::A},
        {"back from none", At(), -1, true, Item::D},
        {"forward over an unusable item", Item::B, 1, false, Item::D},
        {"back over an unusable item", Item::D, -1, false, Item::B},
    };
    for (const Case& c : cases) {
        const auto usable = [&](Item i) { return i != Item::C || c.c_usable; };
        EXPECT_EQ(next_in_ring(ring, c.from, c.step, usable), c.to) << c.what;
    }
    // Every item taken without a test of use; a ring of items that may be none.
    EXPECT_EQ(next_in_ring(std::vector<Item>{Item::A, Item::B}, Item::B, 1), Item::A);
    const std::vector<At> with_none = {At(), Item::A, Item::B};
    EXPECT_EQ(next_in_ring(with_none, At(), 1), std::optional<At>(Item::A));
    EXPECT_EQ(next_in_ring(with_none, At(Item::B), 1), std::optional<At>(At()));
    // Nothing usable: nowhere to go; the only usable item leads back to itself.
    EXPECT_EQ(next_in_ring(ring, Item::A, 1, [](Item) { return false; }), std::nullopt);
    EXPECT_EQ(next_in_ring(ring, Item::B, 1, [](Item i) { return i == Item::B; }), Item::B);
}

// Text ten pixels a letter at 10 points, so that widths are known exactly.
class FixedWidthText : public platform::TextRenderer {
  public:
    platform::Image render(const std::string&, const platform::FontSpec&,
                           platform::Colour) override {
        return {};
    }
    int text_width(const std::string& utf8, const platform::FontSpec& font) override {
        return static_cast<int>(static_cast<float>(utf8.size()) * font.size_pt);
    }
    int line_height(const platform::FontSpec&) override { return 12; }
};

TEST(WrapText, BreaksAtSpacesToTheWidth) {
    FixedWidthText text;
    const platform::FontSpec ten = platform::ui::arial(10);
    struct Case {
        const char* text;
        int width;
        LongWords long_words;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", 100, LongWords::Overflow, {}},
        {"", 100, LongWords::Break, {}},
        {"short", 100, LongWords::Overflow, {"short"}},
        {"short", 100, LongWords::Break, {"short"}},
        // Ten letters to a line; the space at each break is dropped.
        {"one two three four", 100, LongWords::Overflow, {"one two", "three four"}},
        {"one two three four", 100, LongWords::Break, {"one two", "three four"}},
        {"the map was not saved", 80, LongWords::Overflow, {"the map", "was not", "saved"}},
        {"the map was not saved", 80, LongWords::Break, {"the map", "was not", "saved"}},
        // A word wider than the line: alone on its line, or broken where the line is full.
        {"cannot write /home/player/maps/x.map",
         100,
         LongWords::Overflow,
         {"cannot", "write", "/home/player/maps/x.map"}},
        {"cannot write /home/player/maps/x.map",
         100,
         LongWords::Break,
         {"cannot", "write", "/home/play", "er/maps/x.", "map"}},
        {"abcdefghijklmnopqrstuvwxy", 100, LongWords::Break, {"abcdefghij", "klmnopqrst", "uvwxy"}},
        // Spaces that are not at a break are kept.
        {"a  b", 100, LongWords::Overflow, {"a  b"}},
        {"a  b", 100, LongWords::Break, {"a  b"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wrap_text(text, c.text, ten, c.width, c.long_words), c.lines)
            << '"' << c.text << "\" at " << c.width
            << (c.long_words == LongWords::Break ? " breaking" : " overflowing");
        for (const std::string& line : wrap_text(text, c.text, ten, c.width, LongWords::Break))
            EXPECT_LE(text.text_width(line, ten), c.width) << line;
    }
}

// With ten points a byte, the ellipsis ("…", three bytes) is 30 pixels wide.
TEST(CutToWidth, KeepsWhatFitsAndCutsWholeCharactersBeforeAnEllipsis) {
    FixedWidthText text;
    const platform::FontSpec ten = platform::ui::arial(10);
    const std::string e = "\xE2\x80\xA6";
    const std::string a_umlaut = "\xC3\xA4";
    struct Case {
        std::string text;
        int width;
        std::string shown;
    } cases[] = {
        {"castle", 60, "castle"},
        {"castle", 59, "ca" + e},
        {"", 0, ""},
        // A cut a byte at a time would leave half of the "ä" before the ellipsis.
        {a_umlaut + "bcde", 45, e},
        {a_umlaut + "bcde", 50, a_umlaut + e},
        // Narrower than the ellipsis itself: the ellipsis alone.
        {"castle", 20, e},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cut_to_width(text, c.text, ten, c.width), c.shown) << c.text << " in " << c.width;
}

TEST(WrapText, JoinedLinesMakeOneCaption) {
    EXPECT_EQ(join_lines({}), "");
    EXPECT_EQ(join_lines({"one"}), "one");
    EXPECT_EQ(join_lines({"one", "two", "three"}), "one\ntwo\nthree");
}

// A screen on a headless app, with its protected routines in reach.
class ScreenTest : public testsupport::TempDirTest {
  protected:
    struct TestScreen : Screen {
        using Screen::add_background;
        using Screen::drag_;
        using Screen::load_background;
        using Screen::move_to_screen_position;
        using Screen::Screen;
    };
    void SetUp() override {
        TempDirTest::SetUp();
        std::filesystem::create_directories(dir_ / "data");
        ctx = make_context(dir_.string());
    }

    platform::FakeClock clock;
    App app{clock, platform::sdl::headless_backend()};
    GameContext ctx;
    Screens table;
};

TEST_F(ScreenTest, TheBackgroundIsTheFirstControlCoversTheScreenAndStartsADrag) {
    TestScreen screen(app, ctx, table, "screen");
    EXPECT_EQ(screen.background(), nullptr);
    platform::ui::Picture& background = screen.add_background();
    screen.add_label("title", platform::ui::tw(600, 600, 3000, 600), "Title");
    EXPECT_EQ(screen.background(), &background);
    EXPECT_EQ(screen.find(Screen::BackgroundName), &background);
    EXPECT_EQ(screen.controls().front().get(), &background);
    EXPECT_EQ(background.bounds(), platform::ui::tw(0, 0, 12000, 9000));

    screen.show();
    app.mouse_down(300, 500, platform::ui::LeftButton);
    EXPECT_EQ(screen.drag_.origin_x(), 300 * 15);
    EXPECT_EQ(screen.drag_.origin_y(), 500 * 15);
    app.mouse_up(300, 500, platform::ui::LeftButton);

    TestScreen dialog(app, ctx, table, "dialog", 3735, 5310);
    EXPECT_EQ(dialog.add_background(platform::ui::tw(0, 0, 3735, 5310)).bounds(),
              platform::ui::tw(0, 0, 3735, 5310));
}

TEST_F(ScreenTest, ABackgroundIsLoadedOrTheScreenSaysWhyNot) {
    ASSERT_TRUE(platform::save_jpeg(platform::Image(80, 60, platform::rgb(10, 20, 30)),
                                    path("data/back2.jpg")));
    TestScreen screen(app, ctx, table, "screen");
    screen.add_background();
    testing::internal::CaptureStderr();
    EXPECT_EQ(screen.load_background(2), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(screen.background()->picture().width(), 80);

    testing::internal::CaptureStderr();
    const std::string error = screen.load_background(1);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(error.find(ctx.paths.background(1)), std::string::npos) << error;
    EXPECT_EQ(said, error + "\n");
    EXPECT_TRUE(screen.background()->picture().empty());
}

TEST_F(ScreenTest, APictureThatCannotBeReadIsNamed) {
    TestScreen screen(app, ctx, table, "screen");
    platform::ui::Picture& logo = screen.add_picture("logo", platform::ui::tw(0, 0, 600, 600));
    put("data/logo.jpg", std::string("not a picture"));
    for (const char* name : {"data/logo.jpg", "data/missing.jpg"}) {
        const std::string error = load_picture(logo, path(name), "the logo ");
        EXPECT_NE(error.find(path(name)), std::string::npos) << error;
        EXPECT_TRUE(logo.picture().empty());
    }
    ASSERT_TRUE(platform::save_png(platform::Image(8, 8, platform::rgb(1, 2, 3)), path("a.png")));
    EXPECT_EQ(load_picture(logo, path("a.png")), "");
    EXPECT_EQ(logo.picture().pixel(4, 4), platform::rgb(1, 2, 3));
}

TEST_F(ScreenTest, AScreenMovesToTheSharedPosition) {
    TestScreen screen(app, ctx, table, "screen");
    ctx.screen_position = {-300, 150};
    screen.move_to_screen_position();
    EXPECT_EQ(screen.left(), -300);
    EXPECT_EQ(screen.top(), 150);
}

TEST_F(ScreenTest, ATitleShrinksUntilItFitsAndKeepsItsFace) {
    FixedWidthText text;
    struct Case {
        int width_twips;  // the label's width: 15 twips a pixel
        float size_pt;    // the size it ends with
    };
    // "Bulwark" is 7 letters of `size` pixels each.
    // The last step can go below 8 points, never further.
    for (const Case c : {Case{4500, 42.75f}, Case{7560, 72}, Case{15, 7.5f}, Case{7545, 71.25f}}) {
        TestScreen screen(app, ctx, table, "screen");
        Label& title =
            screen.add_label("title", platform::ui::tw(0, 0, c.width_twips, 1455), "Bulwark");
        title.set_font(platform::ui::font("Comic Sans MS", 72, true, true));
        shrink_to_fit(title, text);
        EXPECT_EQ(title.font(), platform::ui::font("Comic Sans MS", c.size_pt, true, true))
            << c.width_twips << " twips: " << title.font().size_pt;
    }
}

// A label of 100 x 24 pixels holds two lines of the fixed-width text: the text is set
// smaller until it does, long words broken by hand, and all of it is there to read.
TEST_F(ScreenTest, FittedTextIsReadInFullInsideTheLabel) {
    FixedWidthText text;
    TestScreen screen(app, ctx, table, "screen");
    Label& message = screen.add_label("message", platform::ui::px(0, 0, 100, 24));
    const platform::FontSpec design = platform::ui::arial(10, true);
    struct Case {
        const char* text;
        float size_pt;
        const char* caption;  // nullptr: the text as it stands
    };
    const Case cases[] = {
        {"short", 10, nullptr},
        {"one two three four", 10, nullptr},
        // Three lines at 10 points and at 9.25; two at 8.5.
        {"the map was not saved", 8.5f, nullptr},
        {"two\nlines", 10, nullptr},
        // The path is broken where the line is full.
        {"/home/player/x.map", 10, "/home/play\ner/x.map"},
        // More than fits: the smallest size above 8 points, every line inside the width.
        {"cannot write /home/player/maps/x.map", 8.5f, nullptr},
    };
    for (const Case& c : cases) {
        fit_text(message, text, c.text, design);
        EXPECT_EQ(message.font(), platform::ui::arial(c.size_pt, true)) << c.text;
        if (c.caption != nullptr) {
            EXPECT_EQ(message.caption(), c.caption) << c.text;
        }
        std::string read = message.caption(), whole = c.text;
        std::erase_if(read, [](char ch) { return ch == ' ' || ch == '\n'; });
        std::erase_if(whole, [](char ch) { return ch == ' ' || ch == '\n'; });
        EXPECT_EQ(read, whole) << c.text;
        std::istringstream caption(message.caption());
        for (std::string para; std::getline(caption, para);)
            for (const std::string& line :
                 wrap_text(text, para, message.font(), 100, LongWords::Overflow))
                EXPECT_LE(text.text_width(line, message.font()), 100) << c.text << ": " << line;
    }
}

TEST_F(ScreenTest, ALabelWidensToItsCaptionAndBackToItsLeastWidth) {
    FixedWidthText text;
    TestScreen screen(app, ctx, table, "screen");
    Label& number = screen.add_label("number", platform::ui::tw(7920, 3360, 1575, 1455), "1");
    number.set_font(platform::ui::arial(40));
    struct Case {
        const char* caption;
        int width;
    };
    // 40 pixels a digit and two to spare; never narrower than 1575 twips (105 pixels).
    for (const Case c : {Case{"1", 1575}, Case{"12", 1575}, Case{"123", 1830}, Case{"12345", 3030},
                         Case{"7", 1575}}) {
        number.set_caption(c.caption);
        widen_to_fit(number, text, 1575);
        EXPECT_EQ(number.width(), c.width) << c.caption;
        EXPECT_EQ(number.left(), 7920) << c.caption;
        EXPECT_EQ(number.height(), 1455) << c.caption;
    }
}

TEST(DrawEdge, SunkenAndRaisedRingsMeetInTheCorners) {
    using platform::rgb;
    const platform::Colour face = rgb(9, 9, 9);
    struct Pixel {
        int x, y;
        platform::Colour sunken, raised;
    };
    // A 6 x 5 box: the outer ring, the inner ring and the face inside them.
    const Pixel pixels[] = {
        {0, 0, rgb(128, 128, 128), rgb(255, 255, 255)},  // top-left corner
        {3, 0, rgb(128, 128, 128), rgb(255, 255, 255)},  // top edge
        {0, 2, rgb(128, 128, 128), rgb(255, 255, 255)},  // left edge
        {5, 0, rgb(255, 255, 255), rgb(64, 64, 64)},     // top-right: bottom-right ring on top
        {0, 4, rgb(255, 255, 255), rgb(64, 64, 64)},     // bottom-left likewise
        {5, 4, rgb(255, 255, 255), rgb(64, 64, 64)},     // bottom-right corner
        {1, 1, rgb(64, 64, 64), rgb(192, 192, 192)},     // inner top-left
        {3, 1, rgb(64, 64, 64), rgb(192, 192, 192)},     // inner top
        {4, 1, rgb(212, 208, 200), rgb(128, 128, 128)},  // inner top-right
        {1, 3, rgb(212, 208, 200), rgb(128, 128, 128)},  // inner bottom-left
        {4, 3, rgb(212, 208, 200), rgb(128, 128, 128)},  // inner bottom-right
        {2, 2, face, face},                              // the face
        {3, 2, face, face},
    };
    platform::Image sunken(6, 5, face), raised(6, 5, face);
    draw_edge(sunken, SunkenEdge);
    draw_edge(raised, RaisedEdge);
    for (const Pixel& p : pixels) {
        EXPECT_EQ(sunken.pixel(p.x, p.y), p.sunken) << "sunken " << p.x << "," << p.y;
        EXPECT_EQ(raised.pixel(p.x, p.y), p.raised) << "raised " << p.x << "," << p.y;
    }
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
