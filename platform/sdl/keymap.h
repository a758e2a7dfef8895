#pragma once

namespace platform::sdl {

// The Windows virtual-key code (platform/core/keycodes.h) of an SDL scancode, or 0 for a key
// the game has no code for. Keys are taken by their place on the keyboard, so every layout
// gives the same codes (the key left of S is always A = 65).
int vk_from_scancode(int sdl_scancode);

// The toolkit's shift state (platform::ui::ShiftMask, CtrlMask, AltMask) of SDL key
// modifiers (SDL_Keymod).
int shift_from_keymod(int sdl_keymod);

}  // namespace platform::sdl
