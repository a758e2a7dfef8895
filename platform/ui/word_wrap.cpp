#include "platform/ui/word_wrap.h"

#include "platform/core/utf8.h"

namespace platform::ui {

namespace {

// Whole words to a line; a word wider than the line stands alone.
std::vector<std::string> at_spaces(TextRenderer& fonts, const std::string& paragraph,
                                   const FontSpec& font, int width_px) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t i = 0;
    while (i < paragraph.size()) {
        std::size_t j = paragraph.find(' ', i);
        if (j == std::string::npos) j = paragraph.size();
        const std::string word = paragraph.substr(i, j - i);
        const std::string candidate = line.empty() ? word : line + " " + word;
        if (!line.empty() && fonts.text_width(candidate, font) > width_px) {
            lines.push_back(line);
            line = word;
        } else {
            line = candidate;
        }
        i = j + 1;
    }
    lines.push_back(line);
    return lines;
}

// Character by character; a full line goes back to its last space when it has one.
std::vector<std::string> anywhere(TextRenderer& fonts, const std::string& paragraph,
                                  const FontSpec& font, int width_px) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < paragraph.size();) {
        const std::size_t next = utf8::next(paragraph, i);
        const std::string ch = paragraph.substr(i, next - i);
        i = next;
        if (!line.empty() && fonts.text_width(line + ch, font) > width_px) {
            const std::size_t sp = line.rfind(' ');
            std::string rest;
            if (sp != std::string::npos && sp > 0) {
                rest = line.substr(sp + 1);
                line.resize(sp);
            }
            lines.push_back(line);
            line = rest;
            if (ch == " " && line.empty()) continue;
        }
        line += ch;
    }
    if (!line.empty() || lines.empty()) lines.push_back(line);
    return lines;
}

}  // namespace

std::vector<std::string> wrap_words(TextRenderer& fonts, const std::string& paragraph,
                                    const FontSpec& font, int width_px, LongWords long_words) {
    if (fonts.text_width(paragraph, font) <= width_px) return {paragraph};
    return long_words == LongWords::Break ? anywhere(fonts, paragraph, font, width_px)
                                          : at_spaces(fonts, paragraph, font, width_px);
}

}  // namespace platform::ui
