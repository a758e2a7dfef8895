#include "platform/sdl/keymap.h"

#include <SDL.h>

#include <array>

#include "platform/core/keycodes.h"
#include "platform/ui/controls.h"

namespace platform::sdl {

namespace {

struct Entry {
    SDL_Scancode sc;
    int vk;
};

// Everything that is not a letter, digit, F-key or keypad digit (those are ranges below).
constexpr Entry kTable[] = {
    {SDL_SCANCODE_BACKSPACE, vk::Backspace},
    {SDL_SCANCODE_TAB, vk::Tab},
    {SDL_SCANCODE_CLEAR, vk::Clear},
    {SDL_SCANCODE_RETURN, vk::Return},
    {SDL_SCANCODE_KP_ENTER, vk::Return},
    {SDL_SCANCODE_LSHIFT, vk::Shift},
    {SDL_SCANCODE_RSHIFT, vk::Shift},
    {SDL_SCANCODE_LCTRL, vk::Control},
    {SDL_SCANCODE_RCTRL, vk::Control},
    {SDL_SCANCODE_LALT, vk::Alt},
    {SDL_SCANCODE_RALT, vk::Alt},
    {SDL_SCANCODE_PAUSE, vk::Pause},
    {SDL_SCANCODE_CAPSLOCK, vk::CapsLock},
    {SDL_SCANCODE_ESCAPE, vk::Escape},
    {SDL_SCANCODE_SPACE, vk::Space},
    {SDL_SCANCODE_PAGEUP, vk::PageUp},
    {SDL_SCANCODE_PAGEDOWN, vk::PageDown},
    {SDL_SCANCODE_END, vk::End},
    {SDL_SCANCODE_HOME, vk::Home},
    {SDL_SCANCODE_LEFT, vk::Left},
    {SDL_SCANCODE_UP, vk::Up},
    {SDL_SCANCODE_RIGHT, vk::Right},
    {SDL_SCANCODE_DOWN, vk::Down},
    {SDL_SCANCODE_PRINTSCREEN, vk::PrintScreen},
    {SDL_SCANCODE_INSERT, vk::Insert},
    {SDL_SCANCODE_DELETE, vk::Delete},
    {SDL_SCANCODE_LGUI, vk::LeftWin},
    {SDL_SCANCODE_RGUI, vk::RightWin},
    {SDL_SCANCODE_APPLICATION, vk::Menu},
    {SDL_SCANCODE_KP_MULTIPLY, vk::Multiply},
    {SDL_SCANCODE_KP_PLUS, vk::Add},
    {SDL_SCANCODE_KP_MINUS, vk::Subtract},
    {SDL_SCANCODE_KP_PERIOD, vk::Decimal},
    {SDL_SCANCODE_KP_DIVIDE, vk::Divide},
    {SDL_SCANCODE_NUMLOCKCLEAR, vk::NumLock},
    {SDL_SCANCODE_SCROLLLOCK, vk::ScrollLock},
    {SDL_SCANCODE_SEMICOLON, vk::Semicolon},
    {SDL_SCANCODE_EQUALS, vk::Equals},
    {SDL_SCANCODE_COMMA, vk::Comma},
    {SDL_SCANCODE_MINUS, vk::Minus},
    {SDL_SCANCODE_PERIOD, vk::Period},
    {SDL_SCANCODE_SLASH, vk::Slash},
    {SDL_SCANCODE_GRAVE, vk::Backquote},
    {SDL_SCANCODE_LEFTBRACKET, vk::LeftBracket},
    {SDL_SCANCODE_BACKSLASH, vk::Backslash},
    {SDL_SCANCODE_NONUSBACKSLASH, vk::Backslash},
    {SDL_SCANCODE_RIGHTBRACKET, vk::RightBracket},
    {SDL_SCANCODE_APOSTROPHE, vk::Quote},
};

// The whole table, built once: one slot per scancode.
const std::array<int, SDL_NUM_SCANCODES>& table() {
    static const std::array<int, SDL_NUM_SCANCODES> t = [] {
        std::array<int, SDL_NUM_SCANCODES> a{};
        for (int i = 0; i < 26; ++i) a[SDL_SCANCODE_A + i] = vk::A + i;
        // SDL numbers the digit row 1..9 then 0.
        for (int i = 0; i < 9; ++i) a[SDL_SCANCODE_1 + i] = vk::digit(i + 1);
        a[SDL_SCANCODE_0] = vk::digit(0);
        for (int i = 0; i < 9; ++i) a[SDL_SCANCODE_KP_1 + i] = vk::Numpad0 + i + 1;
        a[SDL_SCANCODE_KP_0] = vk::Numpad0;
        for (int i = 0; i < 12; ++i) a[SDL_SCANCODE_F1 + i] = vk::F1 + i;
        for (const Entry& e : kTable) a[e.sc] = e.vk;
        return a;
    }();
    return t;
}

}  // namespace

int vk_from_scancode(int sdl_scancode) {
    if (sdl_scancode < 0 || sdl_scancode >= SDL_NUM_SCANCODES) return 0;
    return table()[static_cast<std::size_t>(sdl_scancode)];
}

int shift_from_keymod(int mod) {
    int s = 0;
    if (mod & KMOD_SHIFT) s |= ui::ShiftMask;
    if (mod & KMOD_CTRL) s |= ui::CtrlMask;
    if (mod & KMOD_ALT) s |= ui::AltMask;
    return s;
}

}  // namespace platform::sdl
