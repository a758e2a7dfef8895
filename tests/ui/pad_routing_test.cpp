// Game pads in the toolkit, on the headless backend: where a pad's buttons go, what they
// stand for on a form that leaves pads to its keys, what an unplugged pad lets go of, and
// the notice line over the frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/keycodes.h"
#include "platform/sdl/headless_backend.h"
#include "platform/ui/app.h"

namespace {

using namespace platform::ui;
namespace vk = platform::vk;
using platform::Image;
using platform::rgb;
using Lines = std::vector<std::string>;

// A menu that writes down the keys it gets, with a box over it that can be shown modally.
class PadRouting : public testing::Test {
  protected:
    PadRouting() {
        menu.set_back_colour(rgb(64, 64, 64));
        top_item = &menu.add_label("top_item", px(300, 10, 200, 30), "Top");
        top_item->on_click = [this] { log.push_back("top click"); };
        log_keys(menu, "menu");
        log_keys(box, "box");
        menu.show();
    }
    void log_keys(Form& f, const std::string& who) {
        f.on_key_down = [this, who](const KeyEvent& e) {
            log.push_back(who + " down " + std::to_string(e.key_code));
        };
        f.on_key_up = [this, who](const KeyEvent& e) {
            log.push_back(who + " up " + std::to_string(e.key_code));
        };
    }
    void handle_pads(Form& f) {
        f.on_pad = [this](const PadEvent& e) {
            log.push_back("pad " + std::to_string(e.pad) + " " + pad_button_name(e.button) +
                          (e.down ? " down" : " up"));
        };
    }
    Lines take() { return std::exchange(log, {}); }

    platform::FakeClock clock{100.0};
    App app{clock, platform::sdl::headless_backend()};
    Form menu{app, "menu"};
    Form box{app, "box", 3000, 2000};
    Label* top_item = nullptr;
    Lines log;
};

TEST_F(PadRouting, OnAFormWithoutAPadHandlerTheButtonsAreTheNavigationKeys) {
    struct Case {
        PadButton button;
        int key;  // 0: stands for no key
    };
    for (const Case c : {
             Case{PadButton::Up, vk::Up},
             Case{PadButton::Down, vk::Down},
             Case{PadButton::Left, vk::Left},
             Case{PadButton::Right, vk::Right},
             Case{PadButton::South, vk::Return},
             Case{PadButton::East, vk::Escape},
             Case{PadButton::West, 0},
             Case{PadButton::North, 0},
             Case{PadButton::Start, 0},
             Case{PadButton::LeftShoulder, 0},
             Case{PadButton::RightShoulder, 0},
             Case{PadButton::RightTrigger, 0},
         }) {
        for (int pad : {0, 1}) {
            app.press_pad(pad, c.button);
            const std::string k = std::to_string(c.key);
            const Lines keys = c.key != 0 ? Lines{"menu down " + k, "menu up " + k} : Lines{};
            EXPECT_EQ(take(), keys) << pad_button_name(c.button) << " of pad " << pad;
        }
    }
}

TEST_F(PadRouting, AFormWithAPadHandlerGetsTheButtonsAsTheyAre) {
    handle_pads(menu);
    app.press_pad(1, PadButton::South);
    app.press_pad(0, PadButton::Start);
    EXPECT_EQ(take(),
              (Lines{"pad 1 South down", "pad 1 South up", "pad 0 Start down", "pad 0 Start up"}));
}

TEST_F(PadRouting, AModalFormTakesThePadFromTheScreenUnderIt) {
    handle_pads(menu);
    box.show_modal();
    app.press_pad(0, PadButton::East);
    EXPECT_EQ(take(), (Lines{"box down 27", "box up 27"}));
    handle_pads(box);
    app.press_pad(0, PadButton::West);
    box.hide();
    app.press_pad(0, PadButton::West);
    EXPECT_EQ(take(),
              (Lines{"pad 0 West down", "pad 0 West up", "pad 0 West down", "pad 0 West up"}));
}

TEST_F(PadRouting, AButtonIsPressedOnceAndLetGoOnceAndOnlyTwoPadsAreHeard) {
    app.pad_button(0, PadButton::Down, true);
    app.pad_button(0, PadButton::Down, true);
    EXPECT_EQ(app.pad_buttons_held(0), pad_bit(PadButton::Down));
    app.pad_button(0, PadButton::Down, false);
    app.pad_button(0, PadButton::Down, false);
    app.pad_button(1, PadButton::Up, false);  // never pressed
    for (int pad : {-1, MaxPads}) {
        app.pad_button(pad, PadButton::South, true);
        EXPECT_EQ(app.pad_buttons_held(pad), 0u);
        app.pad_connected(pad, "Stray Pad", true);
    }
    EXPECT_EQ(take(), (Lines{"menu down 40", "menu up 40"}));
    EXPECT_EQ(app.pad_buttons_held(0), 0u);
    EXPECT_EQ(app.notice(), "");
}

TEST_F(PadRouting, AnUnpluggedPadLetsGoOfWhatItHeldAndTheOtherKeepsItsOwn) {
    handle_pads(menu);
    app.pad_button(0, PadButton::South, true);
    app.pad_button(0, PadButton::Left, true);
    app.pad_button(1, PadButton::RightTrigger, true);
    take();
    app.pad_connected(0, "Test Pad", false);
    EXPECT_EQ(take(), (Lines{"pad 0 Left up", "pad 0 South up"}));
    EXPECT_EQ(app.pad_buttons_held(0), 0u);
    EXPECT_EQ(app.pad_buttons_held(1), pad_bit(PadButton::RightTrigger));
    // A pad taking the slot starts with nothing held.
    app.pad_connected(0, "Other Pad", true);
    EXPECT_EQ(take(), Lines{});
}

// ---- the notice

TEST_F(PadRouting, APadConnectingOrUnpluggedIsToldInOneLine) {
    struct Case {
        int pad;
        std::string name;
        bool connected;
        std::string line;
    };
    const std::string long_name(60, 'x');
    for (const Case& c : {
             Case{0, "Test Pad", true, "Pad 1 connected: Test Pad"},
             Case{1, "Test Pad", true, "Pad 2 connected: Test Pad"},
             Case{1, "", true, "Pad 2 connected"},
             Case{0, "Test Pad", false, "Pad 1 unplugged"},
             Case{0, long_name, true, "Pad 1 connected: " + std::string(40, 'x') + "..."},
             // Never cut inside a character: the e-acute that would be halved goes whole.
             Case{0, "Pad " + std::string(35, 'e') + "\xc3\xa9 more", true,
                  "Pad 1 connected: Pad " + std::string(35, 'e') + "..."},
         }) {
        app.pad_connected(c.pad, c.name, c.connected);
        EXPECT_EQ(app.notice(), c.line);
        const PixelRect r = app.notice_rect();
        EXPECT_GT(r.w, 0);
        EXPECT_TRUE((PixelRect{0, 0, LogicalWidth, LogicalHeight}).contains(r)) << c.line;
        EXPECT_LT(r.bottom(), 40) << "a short line at the top";
        EXPECT_LE(std::abs(r.x + r.w / 2 - LogicalWidth / 2), 1) << "in the middle";
    }
}

TEST_F(PadRouting, TheNoticeIsDrawnOverTheFrameForAFewSecondsAndGoes) {
    app.set_frame_check(true);
    int ticks = 0;
    Timer& tick = menu.add_timer("tick", 50, true);
    tick.on_timer = [&ticks] { ++ticks; };
    const Image before = app.compose();

    app.pad_connected(0, "Test Pad", true);
    const PixelRect r = app.notice_rect();
    const Image shown = app.compose();
    // Framed, on its own ground, with light text, and nothing drawn outside it.
    EXPECT_EQ(shown.pixel(r.x, r.y), rgb(192, 192, 255));
    EXPECT_EQ(shown.pixel(r.x + 2, r.y + 2), rgb(0, 0, 64));
    int text = 0, outside = 0;
    for (int y = 0; y < LogicalHeight; ++y)
        for (int x = 0; x < LogicalWidth; ++x) {
            if (shown.pixel(x, y) == before.pixel(x, y)) continue;
            if (!r.contains(x, y)) ++outside;
            if (platform::red_of(shown.pixel(x, y)) > 200 &&
                platform::blue_of(shown.pixel(x, y)) < 200)
                ++text;
        }
    EXPECT_EQ(outside, 0);
    EXPECT_GT(text, 50);

    // It stops nothing and takes no input: the timer runs and a click goes to the item
    // under it.
    app.advance_time(App::NoticeSeconds - 0.1);
    EXPECT_EQ(app.notice(), "Pad 1 connected: Test Pad");
    EXPECT_GE(ticks, 55);
    int x = 0, y = 0;
    App::centre_of(*top_item, x, y);
    ASSERT_TRUE(r.contains(x, y));
    app.click(x, y);
    EXPECT_EQ(take(), (Lines{"top click"}));

    app.advance_time(0.2);
    EXPECT_EQ(app.notice(), "");
    EXPECT_TRUE(app.compose() == before);
    EXPECT_EQ(app.frame_check_mismatches(), 0u);
}

TEST_F(PadRouting, ALineTooLongForTheFrameStaysInsideItsBox) {
    app.set_frame_check(true);
    const Image before = app.compose();
    app.show_notice(std::string(200, 'W'));
    const PixelRect r = app.notice_rect();
    EXPECT_TRUE((PixelRect{0, 0, LogicalWidth, LogicalHeight}).contains(r));
    const Image shown = app.compose();
    int outside = 0;
    for (int y = 0; y < LogicalHeight; ++y)
        for (int x = 0; x < LogicalWidth; ++x)
            if (!r.contains(x, y) && shown.pixel(x, y) != before.pixel(x, y)) ++outside;
    EXPECT_EQ(outside, 0);
    app.advance_time(App::NoticeSeconds);
    EXPECT_TRUE(app.compose() == before);
    EXPECT_EQ(app.frame_check_mismatches(), 0u);
}

TEST_F(PadRouting, TheLoopWakesForTheNoticeToGoAndANewNoticeReplacesTheOld) {
    EXPECT_LT(app.next_timer_wait(), 0);  // nothing runs: the loop may wait for ever
    app.pad_connected(0, "Test Pad", true);
    EXPECT_NEAR(app.next_timer_wait(), App::NoticeSeconds, 1e-9);
    app.advance_time(2);
    app.pad_connected(1, "Other Pad", true);
    EXPECT_EQ(app.notice(), "Pad 2 connected: Other Pad");
    EXPECT_NEAR(app.next_timer_wait(), App::NoticeSeconds, 1e-9);
    app.advance_time(App::NoticeSeconds);
    EXPECT_EQ(app.notice(), "");
    EXPECT_LT(app.next_timer_wait(), 0);
}

}  // namespace
