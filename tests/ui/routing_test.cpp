#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/keycodes.h"
#include "platform/sdl/headless_backend.h"
#include "platform/ui/app.h"

namespace {

using namespace platform::ui;

// A full-size form with a background picture, a label item, a disabled label and a hidden
// label over the picture, and a bordered field surface scaled to 25 x 21 cells. Every event
// is written to one log.
class Routing : public testing::Test {
  protected:
    Routing() {
        image = &form.add_picture("background", tw(0, 0, 12000, 9000));
        lab = &form.add_label("start_item", px(100, 100, 100, 20), "Start");
        off = &form.add_label("load_item", px(300, 100, 100, 20), "Load");
        off->set_enabled(false);
        hidden = &form.add_label("hidden_item", px(500, 100, 100, 20), "Gone");
        hidden->set_visible(false);
        field = &form.add_surface("field", px(0, 200, 702, 394), true);
        field->canvas().set_scale(0, 0, 25, 14);
        watch(*image);
        watch(*lab);
        watch(*off);
        watch(*hidden);
        watch(*field);
        form.on_mouse_move = [this](const MouseEvent& e) { log_event("Form", "move", e); };
        form.show();
        app.advance_time(10);
    }

    void watch(Control& c) {
        const std::string n = c.name();
        c.on_mouse_down = [this, n](const MouseEvent& e) { log_event(n, "down", e); };
        c.on_mouse_move = [this, n](const MouseEvent& e) { log_event(n, "move", e); };
        c.on_mouse_up = [this, n](const MouseEvent& e) { log_event(n, "up", e); };
        c.on_click = [this, n] { log.push_back(n + " click"); };
        c.on_dbl_click = [this, n] { log.push_back(n + " dblclick"); };
    }
    void log_event(const std::string& who, const char* what, const MouseEvent& e) {
        log.push_back(who + " " + what + " b" + std::to_string(e.button) + " " +
                      std::to_string(static_cast<int>(e.x)) + "," +
                      std::to_string(static_cast<int>(e.y)));
    }
    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(log);
        return out;
    }

    platform::FakeClock clock;
    App app{clock, platform::sdl::headless_backend()};
    Form form{app, "menu"};
    Picture* image;
    Label* lab;
    Label* off;
    Label* hidden;
    Surface* field;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(Routing, HoverPressReleaseAndClickCarryButtonsAndTwips) {
    app.mouse_move(110, 105);
    app.mouse_down(110, 105, LeftButton);
    app.mouse_up(111, 106, LeftButton);
    EXPECT_EQ(take(), (Log{"start_item move b0 150,75", "start_item down b1 150,75",
                           "start_item up b1 165,90", "start_item click"}));
}

TEST_F(Routing, OnlyTheLeftButtonClicks) {
    app.mouse_down(110, 105, RightButton);
    app.mouse_up(110, 105, RightButton);
    app.advance_time(1);
    app.mouse_down(110, 105, MiddleButton);
    app.mouse_up(110, 105, MiddleButton);
    EXPECT_EQ(take(), (Log{"start_item down b2 150,75", "start_item up b2 150,75",
                           "start_item down b4 150,75", "start_item up b4 150,75"}));
}

TEST_F(Routing, SecondPressWithinTheDoubleClickTimeIsADoubleClickNotAClick) {
    app.mouse_down(110, 105, LeftButton);
    app.mouse_up(110, 105, LeftButton);
    app.advance_time(0.3);
    app.mouse_down(111, 105, LeftButton);
    app.mouse_up(111, 105, LeftButton);
    EXPECT_EQ(take(), (Log{"start_item down b1 150,75", "start_item up b1 150,75",
                           "start_item click", "start_item dblclick", "start_item up b1 165,75"}));
    // A third press starts afresh.
    app.advance_time(0.1);
    app.mouse_down(110, 105, LeftButton);
    app.mouse_up(110, 105, LeftButton);
    EXPECT_EQ(take(),
              (Log{"start_item down b1 150,75", "start_item up b1 150,75", "start_item click"}));
}

TEST_F(Routing, SlowOrDistantSecondPressIsTwoClicks) {
    struct Case {
        double wait;
        int dx;
    };
    for (const Case c : {Case{0.6, 0}, Case{0.1, 10}}) {
        app.advance_time(5);
        app.mouse_down(110, 105, LeftButton);
        app.mouse_up(110, 105, LeftButton);
        app.advance_time(c.wait);
        app.mouse_down(110 + c.dx, 105, LeftButton);
        app.mouse_up(110 + c.dx, 105, LeftButton);
        const Log got = take();
        ASSERT_EQ(got.size(), 6u);
        EXPECT_EQ(got[5], "start_item click") << "wait " << c.wait << " dx " << c.dx;
    }
}

TEST_F(Routing, DoubleClickNeedsTheSameControl) {
    app.mouse_down(110, 105, LeftButton);
    app.mouse_up(110, 105, LeftButton);
    app.mouse_down(110, 125, LeftButton);  // the picture just below the label
    app.mouse_up(110, 125, LeftButton);
    const Log got = take();
    EXPECT_EQ(got.back(), "background click");
}

TEST_F(Routing, DisabledAndHiddenLabelsLetTheMouseThroughToThePicture) {
    app.mouse_move(310, 105);
    app.click(510, 105);
    EXPECT_EQ(take(), (Log{"background move b0 4650,1575", "background move b0 7650,1575",
                           "background down b1 7650,1575", "background up b1 7650,1575",
                           "background click"}));
    off->set_enabled(true);
    app.mouse_move(310, 105);
    EXPECT_EQ(take(), (Log{"load_item move b0 150,75"}));
}

TEST_F(Routing, PressedControlKeepsTheMouseUntilRelease) {
    app.mouse_down(110, 105, LeftButton);
    app.mouse_move(250, 150);
    app.mouse_up(250, 150, LeftButton);
    app.mouse_move(250, 150);
    EXPECT_EQ(take(), (Log{"start_item down b1 150,75", "start_item move b1 2250,750",
                           "start_item up b1 2250,750", "background move b0 3750,2250"}));
}

TEST_F(Routing, MoveCarriesEveryButtonHeld) {
    app.mouse_down(110, 105, LeftButton);
    app.mouse_down(110, 105, RightButton);
    app.mouse_move(112, 105);
    app.mouse_up(112, 105, LeftButton);
    app.mouse_move(113, 105);
    const Log got = take();
    ASSERT_EQ(got.size(), 6u);
    EXPECT_EQ(got[2], "start_item move b3 180,75");
    EXPECT_EQ(got[5], "start_item move b2 195,75");
}

TEST_F(Routing, SurfacePositionsAreInItsUserScale) {
    // Inner area starts one pixel inside the border at form pixel (1, 201); 28 pixels a cell.
    app.mouse_down(1 + 12 * 28, 201 + 5 * 28, LeftButton);
    app.mouse_up(1 + 12 * 28 + 14, 201 + 5 * 28 + 27, LeftButton);
    const Log got = take();
    ASSERT_GE(got.size(), 2u);
    EXPECT_EQ(got[0], "field down b1 12,5");
    EXPECT_EQ(got[1], "field up b1 12,5");
    EXPECT_TRUE(field->has_focus());
}

TEST_F(Routing, WithNoControlTheFormGetsTheEvent) {
    image->set_visible(false);
    app.mouse_move(20, 30);
    EXPECT_EQ(take(), (Log{"Form move b0 300,450"}));
}

TEST_F(Routing, ChildControlsSitInsideTheirContainer) {
    Surface& box = form.add_surface("confirm_box", px(272, 272, 289, 81));
    Label& yes = form.add_label("Yes", px(48, 40, 40, 20), "Yes", &box);
    watch(yes);
    app.mouse_move(272 + 50, 272 + 45);
    EXPECT_EQ(take(), (Log{"Yes move b0 30,75"}));
    box.set_visible(false);
    EXPECT_FALSE(yes.shown());
    app.mouse_move(272 + 50, 272 + 45);
    EXPECT_EQ(take(), (Log{"field move b0 11,4"}));
}

TEST_F(Routing, KeysGoToTheActiveFormAndThenTheFocusedControl) {
    Log keys;
    form.on_key_down = [&](const KeyEvent& e) {
        keys.push_back("form " + std::to_string(e.key_code));
    };
    field->on_key_down = [&](const KeyEvent& e) {
        keys.push_back("field " + std::to_string(e.key_code));
    };
    app.key_down(37);
    field->set_focus();
    app.key_down(38);
    EXPECT_EQ(keys, (Log{"form 37", "form 38", "field 38"}));
}

TEST_F(Routing, TextBoxTakesTypingAndReportsEveryChange) {
    TextBox& box = form.add_text_box("name_box", tw(120, 720, 3015, 450));
    box.set_font(arial(14.25f));
    Log changes;
    box.on_change = [&] { changes.push_back(box.text()); };
    app.click(box);
    app.type_text("a");
    app.type_text("b");
    app.press_key(platform::vk::Left);
    app.type_text("c");
    app.press_key(platform::vk::Backspace);
    app.press_key(platform::vk::Backspace);
    app.press_key(platform::vk::End);
    app.type_text(" d");
    box.set_text("set");
    EXPECT_EQ(changes, (Log{"a", "ab", "acb", "ab", "b", "b d", "set"}));
    box.set_text("set");  // no change, no event
    EXPECT_EQ(changes.size(), 7u);
}

TEST_F(Routing, TextBoxSelectsAllPlacesTheCaretWhereClickedAndReplacesTheSelection) {
    TextBox& box = form.add_text_box("name_box", tw(120, 720, 3015, 450));
    box.set_font(arial(14.25f));
    app.click(box);
    box.set_text("castle");
    const PixelRect r = box.form_rect();
    const int text_left = r.x + 4;
    FontLibrary& fonts = app.fonts();

    // Ctrl+A selects the whole name and typing replaces it.
    app.press_key(platform::vk::letter('A'), CtrlMask);
    EXPECT_EQ(box.selected_text(), "castle");
    app.type_text("fort");
    EXPECT_EQ(box.text(), "fort");
    EXPECT_EQ(box.selected_text(), "");

    // A click between two letters puts the caret there, and a press after the end at the end.
    box.set_text("castle");
    const int between = text_left + fonts.text_width("cas", box.font());
    app.click(between, r.y + r.h / 2);
    EXPECT_EQ(box.caret(), 3u);
    app.type_text("X");
    EXPECT_EQ(box.text(), "casXtle");
    app.click(r.x + r.w - 3, r.y + r.h / 2);
    EXPECT_EQ(box.caret(), box.text().size());

    // Shift+Home selects back to the start; Backspace takes the selection; Home and End move.
    app.press_key(platform::vk::Left);
    app.press_key(platform::vk::Home, ShiftMask);
    EXPECT_EQ(box.selected_text(), "casXtl");
    app.press_key(platform::vk::Backspace);
    EXPECT_EQ(box.text(), "e");
    app.press_key(platform::vk::Home);
    EXPECT_EQ(box.caret(), 0u);

    // A double click selects all.
    box.set_text("two words");
    app.double_click(between, r.y + r.h / 2);
    EXPECT_EQ(box.selected_text(), "two words");
    app.press_key(platform::vk::Delete);
    EXPECT_EQ(box.text(), "");
}

TEST_F(Routing, TheSelectionIsDrawnInTheHighlightColours) {
    TextBox& box = form.add_text_box("name_box", tw(120, 720, 3015, 450));
    box.set_font(arial(14.25f));
    box.set_text("castle");
    const platform::Image plain = app.compose();
    box.select_all();
    const platform::Image picked = app.compose();
    const PixelRect r = box.form_rect();
    int highlight = 0, light_text = 0;
    for (int y = r.y + 2; y < r.y + r.h - 2; ++y)
        for (int x = r.x + 4; x < r.x + r.w - 4; ++x) {
            if (plain.pixel(x, y) != picked.pixel(x, y) &&
                picked.pixel(x, y) == system_colours::Highlight)
                ++highlight;
            if (picked.pixel(x, y) == system_colours::HighlightText) ++light_text;
        }
    EXPECT_GT(highlight, 100);
    EXPECT_GT(light_text, 10);
}

}  // namespace
