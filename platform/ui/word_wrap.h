#pragma once
#include <string>
#include <vector>

#include "platform/core/text.h"

namespace platform::ui {

// What happens to a word wider than the line.
enum class LongWords {
    Overflow,  // it stands alone on its line, wider than the width
    Break,     // it is broken where the line is full (a long path has no spaces)
};

// One paragraph (no line ends) broken into lines no wider than `width_px`, as a label breaks
// its caption and the screens break their messages. A paragraph that fits stands as it is,
// spaces and all. Else it is broken at spaces, whole words to a line, the space at each break
// dropped and the others kept. A word wider than the line stands on a line of its own, or,
// with LongWords::Break, the line is filled character by character and broken at its last
// space, or between two characters where it is full when it has none. Always at least one
// line: the empty paragraph gives one empty line.
std::vector<std::string> wrap_words(TextRenderer& fonts, const std::string& paragraph,
                                    const FontSpec& font, int width_px,
                                    LongWords long_words = LongWords::Overflow);

}  // namespace platform::ui
