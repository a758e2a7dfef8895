#include "platform/ui/word_wrap.h"

namespace platform::ui {

std::vector<std::string> wrap_words(TextRenderer& fonts, const std::string& paragraph,
                                    const FontSpec& font, int width_px) {
    if (fonts.text_width(paragraph, font) <= width_px) return {paragraph};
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

}  // namespace platform::ui
