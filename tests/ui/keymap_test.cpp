#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/core/clock.h"
#include "platform/core/keycodes.h"
#include "platform/sdl/keymap.h"
#include "platform/sdl/window_backend.h"
#include "platform/ui/app.h"

namespace {

using platform::sdl::vk_from_scancode;

struct KeyCase {
    SDL_Scancode scancode;
    int vk;
};

class KeyTable : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyTable, GivesTheVirtualKeyCode) {
    EXPECT_EQ(vk_from_scancode(GetParam().scancode), GetParam().vk)
        << SDL_GetScancodeName(GetParam().scancode);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyTable,
    testing::Values(KeyCase{SDL_SCANCODE_A, 65}, KeyCase{SDL_SCANCODE_P, 80},
                    KeyCase{SDL_SCANCODE_Z, 90}, KeyCase{SDL_SCANCODE_1, 49},
                    KeyCase{SDL_SCANCODE_9, 57}, KeyCase{SDL_SCANCODE_0, 48},
                    KeyCase{SDL_SCANCODE_LEFT, 37}, KeyCase{SDL_SCANCODE_UP, 38},
                    KeyCase{SDL_SCANCODE_RIGHT, 39}, KeyCase{SDL_SCANCODE_DOWN, 40},
                    KeyCase{SDL_SCANCODE_SPACE, 32}, KeyCase{SDL_SCANCODE_RETURN, 13},
                    KeyCase{SDL_SCANCODE_KP_ENTER, 13}, KeyCase{SDL_SCANCODE_LSHIFT, 16},
                    KeyCase{SDL_SCANCODE_RSHIFT, 16}, KeyCase{SDL_SCANCODE_LCTRL, 17},
                    KeyCase{SDL_SCANCODE_RCTRL, 17}, KeyCase{SDL_SCANCODE_LALT, 18},
                    KeyCase{SDL_SCANCODE_RALT, 18}, KeyCase{SDL_SCANCODE_ESCAPE, 27},
                    KeyCase{SDL_SCANCODE_TAB, 9}, KeyCase{SDL_SCANCODE_BACKSPACE, 8},
                    KeyCase{SDL_SCANCODE_F1, 112}, KeyCase{SDL_SCANCODE_F10, 121},
                    KeyCase{SDL_SCANCODE_F12, 123}, KeyCase{SDL_SCANCODE_KP_0, 96},
                    KeyCase{SDL_SCANCODE_KP_5, 101}, KeyCase{SDL_SCANCODE_KP_9, 105},
                    KeyCase{SDL_SCANCODE_KP_MULTIPLY, 106}, KeyCase{SDL_SCANCODE_KP_PLUS, 107},
                    KeyCase{SDL_SCANCODE_KP_MINUS, 109}, KeyCase{SDL_SCANCODE_KP_PERIOD, 110},
                    KeyCase{SDL_SCANCODE_KP_DIVIDE, 111}, KeyCase{SDL_SCANCODE_INSERT, 45},
                    KeyCase{SDL_SCANCODE_DELETE, 46}, KeyCase{SDL_SCANCODE_HOME, 36},
                    KeyCase{SDL_SCANCODE_END, 35}, KeyCase{SDL_SCANCODE_PAGEUP, 33},
                    KeyCase{SDL_SCANCODE_PAGEDOWN, 34}, KeyCase{SDL_SCANCODE_SEMICOLON, 186},
                    KeyCase{SDL_SCANCODE_EQUALS, 187}, KeyCase{SDL_SCANCODE_COMMA, 188},
                    KeyCase{SDL_SCANCODE_MINUS, 189}, KeyCase{SDL_SCANCODE_PERIOD, 190},
                    KeyCase{SDL_SCANCODE_SLASH, 191}, KeyCase{SDL_SCANCODE_GRAVE, 192},
                    KeyCase{SDL_SCANCODE_LEFTBRACKET, 219}, KeyCase{SDL_SCANCODE_BACKSLASH, 220},
                    KeyCase{SDL_SCANCODE_RIGHTBRACKET, 221}, KeyCase{SDL_SCANCODE_APOSTROPHE, 222},
                    // Keys the game has no code for.
                    KeyCase{SDL_SCANCODE_AUDIOPLAY, 0}, KeyCase{SDL_SCANCODE_UNKNOWN, 0}));

TEST(KeyTableRanges, LettersDigitsAndFunctionKeysRunInOrder) {
    for (int i = 0; i < 26; ++i)
        EXPECT_EQ(vk_from_scancode(SDL_SCANCODE_A + i), platform::vk::A + i);
    for (int i = 1; i <= 12; ++i)
        EXPECT_EQ(vk_from_scancode(SDL_SCANCODE_F1 + i - 1), platform::vk::function_key(i));
    EXPECT_EQ(vk_from_scancode(-1), 0);
    EXPECT_EQ(vk_from_scancode(SDL_NUM_SCANCODES), 0);
}

// A key event from the window reaches the form as the code of the key's place, whatever
// character the keyboard layout puts there (the French layout gives 'q' on the A key).
TEST(KeyEvents, WindowKeysArriveByPlaceNotByCharacter) {
    platform::FakeClock clock;
    platform::ui::App app(clock, platform::sdl::window_backend({.audio = false}));
    platform::ui::Form form(app, "menu");
    std::vector<std::pair<int, int>> seen;
    form.on_key_down = [&](const platform::ui::KeyEvent& e) {
        seen.push_back({e.key_code, e.shift});
    };
    form.show();

    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_A;
    e.key.keysym.sym = SDLK_q;
    e.key.keysym.mod = KMOD_LSHIFT;
    SDL_PushEvent(&e);
    e.key.keysym.scancode = SDL_SCANCODE_LEFT;
    e.key.keysym.sym = SDLK_LEFT;
    e.key.keysym.mod = KMOD_NONE;
    SDL_PushEvent(&e);
    app.do_events();

    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(65, platform::ui::ShiftMask));
    EXPECT_EQ(seen[1], std::make_pair(37, 0));
}

}  // namespace
