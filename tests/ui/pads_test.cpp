// The game pads of the real window, on SDL's dummy video driver with virtual pads: what the
// window backend reports of their buttons, sticks and triggers, and of pads plugged in and
// out.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/game_pads.h"
#include "platform/sdl/window_backend.h"
#include "tests/ui/virtual_pad.h"

namespace {

using platform::ui::InputSink;
using platform::ui::PadButton;
using testsupport::VirtualPad;

// Writes down what the backend reports of the pads, and nothing else.
class PadLog final : public InputSink {
  public:
    void mouse_down(int, int, int, int) override {}
    void mouse_move(int, int, int) override {}
    void mouse_up(int, int, int, int) override {}
    void key_down(int, int) override {}
    void key_up(int, int) override {}
    void text_input(const std::string&) override {}
    int buttons_held() const override { return 0; }
    bool closing() const override { return false; }
    void close_requested() override {}
    void exposed() override {}
    void pad_button(int pad, PadButton button, bool down) override {
        lines.push_back(std::to_string(pad) + " " + pad_button_name(button) +
                        (down ? " down" : " up"));
    }
    void pad_connected(int pad, const std::string& name, bool connected) override {
        lines.push_back(std::to_string(pad) + (connected ? " connected " + name : " unplugged"));
    }
    // What came since the last look.
    std::vector<std::string> take() { return std::exchange(lines, {}); }

    std::vector<std::string> lines;
};

using Lines = std::vector<std::string>;

class Pads : public testing::Test {
  protected:
    void SetUp() override {
        // SDL drops a pad's presses while it has windows and none has the keyboard; the
        // dummy driver's window never gets it.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        ASSERT_TRUE(window.open_window("pads"));
    }
    void TearDown() override {
        pads.clear();
        settle();
        window.close_window();
    }
    // Plugs in a new virtual pad.
    VirtualPad& plug(const std::string& name) {
        pads.push_back(std::make_unique<VirtualPad>(name));
        EXPECT_EQ(pads.back()->error(), "");
        return *pads.back();
    }
    // Lets the window read the pads and hand over what they did.
    Lines settle() {
        while (window.wait_events(log, 0.05)) {
        }
        return log.take();
    }

    platform::sdl::WindowBackend window{{.audio = false}};
    PadLog log;
    std::vector<std::unique_ptr<VirtualPad>> pads;
};

TEST_F(Pads, EachButtonTheGameUsesIsReportedDownAndUpOnce) {
    VirtualPad& pad = plug("Test Pad");
    EXPECT_EQ(settle(), (Lines{"0 connected Test Pad"}));
    struct Case {
        SDL_GameControllerButton sdl;
        const char* reported;  // nullptr: a button the game has no use for
    };
    for (const Case c : {
             Case{SDL_CONTROLLER_BUTTON_A, "South"},
             Case{SDL_CONTROLLER_BUTTON_B, "East"},
             Case{SDL_CONTROLLER_BUTTON_X, "West"},
             Case{SDL_CONTROLLER_BUTTON_Y, "North"},
             Case{SDL_CONTROLLER_BUTTON_START, "Start"},
             Case{SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "LeftShoulder"},
             Case{SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "RightShoulder"},
             Case{SDL_CONTROLLER_BUTTON_DPAD_UP, "Up"},
             Case{SDL_CONTROLLER_BUTTON_DPAD_DOWN, "Down"},
             Case{SDL_CONTROLLER_BUTTON_DPAD_LEFT, "Left"},
             Case{SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "Right"},
             Case{SDL_CONTROLLER_BUTTON_BACK, nullptr},
             Case{SDL_CONTROLLER_BUTTON_GUIDE, nullptr},
             Case{SDL_CONTROLLER_BUTTON_LEFTSTICK, nullptr},
         }) {
        const std::string name = c.reported != nullptr ? c.reported : "";
        pad.press(c.sdl);
        EXPECT_EQ(settle(), c.reported != nullptr ? Lines{"0 " + name + " down"} : Lines{})
            << c.sdl;
        // Held: nothing more.
        EXPECT_EQ(settle(), Lines{}) << c.sdl;
        pad.release(c.sdl);
        EXPECT_EQ(settle(), c.reported != nullptr ? Lines{"0 " + name + " up"} : Lines{}) << c.sdl;
    }
}

TEST_F(Pads, TheLeftStickPressesTheDirectionsPastItsThresholdAndLetsGoWellShortOfIt) {
    VirtualPad& pad = plug("Test Pad");
    settle();
    using platform::sdl::GamePads;
    struct Case {
        SDL_GameControllerAxis axis;
        int value;
        Lines reported;
    };
    const int press = GamePads::StickPress, release = GamePads::StickRelease;
    const int between = (press + release) / 2;
    for (const Case& c : {
             Case{SDL_CONTROLLER_AXIS_LEFTX, 0, {}},         // at rest
             Case{SDL_CONTROLLER_AXIS_LEFTX, -between, {}},  // not far enough
             Case{SDL_CONTROLLER_AXIS_LEFTX, -press, {"0 Left down"}},
             Case{SDL_CONTROLLER_AXIS_LEFTX, -32768, {}},    // held further
             Case{SDL_CONTROLLER_AXIS_LEFTX, -between, {}},  // coming back, still held
             Case{SDL_CONTROLLER_AXIS_LEFTX, -release + 1, {"0 Left up"}},
             Case{SDL_CONTROLLER_AXIS_LEFTX, -between, {}},  // not pressed again
             Case{SDL_CONTROLLER_AXIS_LEFTX, 32767, {"0 Right down"}},
             // Swung across: the side let go before the other is pressed.
             Case{SDL_CONTROLLER_AXIS_LEFTX, -32768, {"0 Right up", "0 Left down"}},
             Case{SDL_CONTROLLER_AXIS_LEFTX, 0, {"0 Left up"}},
             Case{SDL_CONTROLLER_AXIS_LEFTY, -press, {"0 Up down"}},    // up is negative
             Case{SDL_CONTROLLER_AXIS_LEFTX, press, {"0 Right down"}},  // a diagonal holds two
             Case{SDL_CONTROLLER_AXIS_LEFTY, 32767, {"0 Up up", "0 Down down"}},
             Case{SDL_CONTROLLER_AXIS_LEFTY, 0, {"0 Down up"}},
             Case{SDL_CONTROLLER_AXIS_LEFTX, 0, {"0 Right up"}},
             // The right stick and the left trigger drive nothing.
             Case{SDL_CONTROLLER_AXIS_RIGHTX, -32768, {}},
             Case{SDL_CONTROLLER_AXIS_RIGHTY, 32767, {}},
             Case{SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, {}},
         }) {
        pad.axis(c.axis, static_cast<Sint16>(c.value));
        EXPECT_EQ(settle(), c.reported) << "axis " << c.axis << " at " << c.value;
    }
}

TEST_F(Pads, TheDpadAndTheStickAreOneSetOfDirections) {
    VirtualPad& pad = plug("Test Pad");
    settle();
    pad.press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    EXPECT_EQ(settle(), (Lines{"0 Left down"}));
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    EXPECT_EQ(settle(), Lines{});
    pad.release(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    EXPECT_EQ(settle(), Lines{});  // the stick still holds it
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    EXPECT_EQ(settle(), (Lines{"0 Left up"}));
}

TEST_F(Pads, TheRightTriggerIsAButtonPulledPastItsThreshold) {
    VirtualPad& pad = plug("Test Pad");
    settle();
    using platform::sdl::GamePads;
    // The controller reads the trigger's axis from 0 (at rest) to 32767.
    const auto pull = [&pad](int reading) {
        pad.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, static_cast<Sint16>(reading * 2 - 32768));
    };
    pull(GamePads::TriggerPress - 1000);
    EXPECT_EQ(settle(), Lines{});
    pull(32767);
    EXPECT_EQ(settle(), (Lines{"0 RightTrigger down"}));
    pull(GamePads::TriggerRelease + 1000);
    EXPECT_EQ(settle(), Lines{});
    pull(0);
    EXPECT_EQ(settle(), (Lines{"0 RightTrigger up"}));
}

TEST_F(Pads, PadsTakeTheFreeSlotsInTheOrderTheyConnect) {
    VirtualPad& first = plug("First Pad");
    VirtualPad& second = plug("Second Pad");
    EXPECT_EQ(settle(), (Lines{"0 connected First Pad", "1 connected Second Pad"}));
    VirtualPad& third = plug("Third Pad");
    EXPECT_EQ(settle(), Lines{});  // both slots are taken: it waits

    second.press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(settle(), (Lines{"1 South down"}));
    third.press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(settle(), Lines{});

    // Unplugged while held: its buttons are let go, its slot freed and taken by the pad
    // that waited, which starts with what it holds let go of.
    first.press(SDL_CONTROLLER_BUTTON_START);
    EXPECT_EQ(settle(), (Lines{"0 Start down"}));
    first.press(SDL_CONTROLLER_BUTTON_DPAD_UP);
    EXPECT_EQ(settle(), (Lines{"0 Up down"}));
    first.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    EXPECT_EQ(settle(), (Lines{"0 RightTrigger down"}));
    first.unplug();
    Lines unplugged = settle();
    ASSERT_EQ(unplugged.size(), 5u);
    std::sort(unplugged.begin(), unplugged.begin() + 3);  // let go of in SDL's order
    EXPECT_EQ(unplugged, (Lines{"0 RightTrigger up", "0 Start up", "0 Up up", "0 unplugged",
                                "0 connected Third Pad"}));
    third.release(SDL_CONTROLLER_BUTTON_A);
    third.press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(settle(), (Lines{"0 East down"}));

    second.unplug();
    EXPECT_EQ(settle(), (Lines{"1 South up", "1 unplugged"}));
    // Plugged in again, a pad takes the slot that is free.
    plug("Second Pad");
    EXPECT_EQ(settle(), (Lines{"1 connected Second Pad"}));
}

TEST_F(Pads, APadPluggedInBeforeTheWindowOpenedIsFound) {
    window.close_window();
    SDL_InitSubSystem(SDL_INIT_JOYSTICK);  // for the pad to be plugged into
    plug("Early Pad");
    ASSERT_TRUE(window.open_window("pads"));
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    EXPECT_EQ(settle(), (Lines{"0 connected Early Pad"}));
}

}  // namespace
