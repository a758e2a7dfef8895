#pragma once
#include <string>
#include <vector>

#include "platform/core/text.h"

namespace platform::ui {

// One paragraph (no line ends) broken into lines no wider than `width_px`, as a label breaks
// its caption. A paragraph that fits stands as it is, spaces and all. Else it is broken at
// spaces, whole words to a line; a word wider than the line stands on a line of its own.
// Always at least one line: the empty paragraph gives one empty line.
std::vector<std::string> wrap_words(TextRenderer& fonts, const std::string& paragraph,
                                    const FontSpec& font, int width_px);

}  // namespace platform::ui
