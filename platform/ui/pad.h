#pragma once
// Game pads as the toolkit sees them: two pads at most, numbered in the order they
// connected, and their buttons named by where they sit rather than by what a maker prints
// on them.
#include <cstdint>

#include "platform/core/keycodes.h"

namespace platform::ui {

// The pads followed at once: the first to connect is pad 0, the second pad 1.
inline constexpr int MaxPads = 2;

// The four directions come from the d-pad and from the left stick pushed past its
// threshold, as one button each; the face buttons are named by compass (South is A on an
// Xbox pad and Cross on a PlayStation one); the right trigger counts as pressed once pulled
// past its threshold.
enum class PadButton : std::uint8_t {
    Up,
    Down,
    Left,
    Right,
    South,
    East,
    West,
    North,
    Start,
    LeftShoulder,
    RightShoulder,
    RightTrigger,
};
inline constexpr int PadButtonCount = 12;

// The button's name as written here ("South", "RightTrigger").
constexpr const char* pad_button_name(PadButton b) {
    constexpr const char* Names[PadButtonCount] = {
        "Up",   "Down",  "Left",  "Right",        "South",         "East",
        "West", "North", "Start", "LeftShoulder", "RightShoulder", "RightTrigger",
    };
    return Names[static_cast<int>(b)];
}

// A set of buttons, one bit each.
using PadButtons = std::uint32_t;
constexpr PadButtons pad_bit(PadButton b) {
    return PadButtons{1} << static_cast<unsigned>(b);
}

// The key of the keyboard's navigation a pad's button stands for where a screen is driven
// like a menu (the d-pad as the arrows, South as Enter, East as Esc); 0 for any other button.
constexpr int navigation_key(PadButton b) {
    switch (b) {
        case PadButton::Up:
            return vk::Up;
        case PadButton::Down:
            return vk::Down;
        case PadButton::Left:
            return vk::Left;
        case PadButton::Right:
            return vk::Right;
        case PadButton::South:
            return vk::Return;
        case PadButton::East:
            return vk::Escape;
        default:
            return 0;
    }
}

struct PadEvent {
    int pad = 0;  // 0 or 1
    PadButton button = PadButton::South;
    bool down = false;
};

}  // namespace platform::ui
