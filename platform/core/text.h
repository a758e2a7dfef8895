#pragma once
#include <string>

#include "platform/core/colour.h"
#include "platform/core/image.h"

namespace platform {

// A font as the screens name it: family ("Arial", "Comic Sans MS", "Wingdings 3",
// "Webdings"), size in points, bold and italic. The platform maps the family to an
// installed face.
struct FontSpec {
    std::string family = "Arial";
    float size_pt = 8.25f;
    bool bold = false;
    bool italic = false;
    bool operator==(const FontSpec&) const = default;
};

// Turns text into pictures. The SDL backend renders with real fonts; code that draws text
// without a backend (unit tests of the engine) gets no text, never a crash.
class TextRenderer {
  public:
    virtual ~TextRenderer() = default;
    // The text in `colour` on a transparent background (alpha carries the glyph coverage).
    virtual Image render(const std::string& utf8, const FontSpec& font, Colour colour) = 0;
    // Width and height in pixels that `render` would produce.
    virtual int text_width(const std::string& utf8, const FontSpec& font) = 0;
    virtual int line_height(const FontSpec& font) = 0;
};

}  // namespace platform
