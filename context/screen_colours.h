#pragma once
#include "platform/core/colour.h"

// The colours the screens share: their items, frames, values and backs.
namespace context::screen_colours {

using platform::rgb;

constexpr platform::Colour ItemBlue = rgb(128, 128, 255);   // the clickable items
constexpr platform::Colour Navy = rgb(0, 0, 128);           // the arrows and small items
constexpr platform::Colour DarkNavy = rgb(0, 0, 64);        // frames and their fill
constexpr platform::Colour Lavender = rgb(192, 192, 255);   // light frames, the map list
constexpr platform::Colour ValuePink = rgb(255, 192, 255);  // the values beside the items
constexpr platform::Colour LightYellow = rgb(255, 255, 192);
constexpr platform::Colour TitleGrey = rgb(224, 224, 224);  // the big titles
constexpr platform::Colour ScreenGrey = rgb(64, 64, 64);    // a full-size screen's own back
constexpr platform::Colour MidGrey = rgb(128, 128, 128);    // the editor's ground, the About box
// The face of a raised button, as the system draws one.
constexpr platform::Colour ButtonFace = rgb(192, 192, 192);

}  // namespace context::screen_colours
