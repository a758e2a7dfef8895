#pragma once

namespace platform::ui {

// Shift state of key and mouse events: 1 Shift, 2 Control, 4 Alt, or'ed together.
inline constexpr int ShiftMask = 1;
inline constexpr int CtrlMask = 2;
inline constexpr int AltMask = 4;

// The Windows virtual-key code (platform/core/keycodes.h) of an SDL scancode, or 0 for a key
// the game has no code for. Keys are taken by their place on the keyboard, so every layout
// gives the same codes (the key left of S is always A = 65).
int vk_from_scancode(int sdl_scancode);

// The shift state of SDL key modifiers (SDL_Keymod).
int shift_from_keymod(int sdl_keymod);

}  // namespace platform::ui
