#pragma once
#include <cstdint>

namespace platform {

// A colour as the game's data stores it: 0x00BBGGRR (blue * 65536 + green * 256 + red).
using Colour = std::uint32_t;

constexpr Colour rgb(int r, int g, int b) {
    return static_cast<Colour>(r & 0xFF) | static_cast<Colour>(g & 0xFF) << 8 |
           static_cast<Colour>(b & 0xFF) << 16;
}
constexpr int red_of(Colour c) {
    return static_cast<int>(c & 0xFF);
}
constexpr int green_of(Colour c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int blue_of(Colour c) {
    return static_cast<int>((c >> 16) & 0xFF);
}

// How light a colour looks, 0 (black) to 255 (white), with the eye's weights of red, green
// and blue: what decides dark text on a light ground or light text on a dark one.
constexpr int brightness(Colour c) {
    return (299 * red_of(c) + 587 * green_of(c) + 114 * blue_of(c)) / 1000;
}

namespace colours {
constexpr Colour Black = rgb(0, 0, 0);
constexpr Colour White = rgb(255, 255, 255);
constexpr Colour Red = rgb(255, 0, 0);
constexpr Colour Green = rgb(0, 255, 0);  // 65280, the hover colour of every item
constexpr Colour Blue = rgb(0, 0, 255);
constexpr Colour Yellow = rgb(255, 255, 0);
constexpr Colour Pressed = rgb(150, 0, 0);  // an item while a button is held on it
}  // namespace colours

}  // namespace platform
