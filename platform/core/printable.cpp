#include "platform/core/printable.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/core/utf8.h"

namespace platform {

namespace {

// The length of the well-formed UTF-8 character of a printable code point at the start of
// `s`, or 0 when the first byte is to be shown as "\xNN".
std::size_t printable_char(std::string_view s) {
    const std::size_t len = utf8::well_formed_length(s, 0);
    const auto b0 = static_cast<std::uint8_t>(s[0]);
    if (len == 1) return b0 >= 0x20 && b0 != 0x7F ? 1 : 0;
    // A C1 control (U+0080 to U+009F), which some terminals obey as they obey ESC.
    if (len == 2 && b0 == 0xC2 && static_cast<std::uint8_t>(s[1]) <= 0x9F) return 0;
    return len;
}

}  // namespace

std::string printable(std::string_view text, std::size_t max_chars) {
    // Each piece shown: a character as it is, or one byte as "\xNN".
    struct Piece {
        std::size_t from, length;
        bool escaped;
    };
    static const char digits[] = "0123456789ABCDEF";
    std::vector<Piece> pieces;
    std::size_t shown_chars = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t len = printable_char(text.substr(i));
        pieces.push_back({i, len == 0 ? 1 : len, len == 0});
        shown_chars += len == 0 ? 4 : 1;
        i += len == 0 ? 1 : len;
        // Far enough to know whether it is cut.
        if (shown_chars > max_chars) break;
    }
    const bool cut = shown_chars > max_chars;
    const std::size_t room = cut ? (max_chars >= 3 ? max_chars - 3 : 0) : max_chars;
    std::string out;
    std::size_t chars = 0;
    for (const Piece& p : pieces) {
        const std::size_t width = p.escaped ? 4 : 1;
        if (chars + width > room) break;
        chars += width;
        if (!p.escaped) {
            out.append(text.substr(p.from, p.length));
            continue;
        }
        const auto b = static_cast<std::uint8_t>(text[p.from]);
        out += "\\x";
        out += digits[b >> 4];
        out += digits[b & 0xF];
    }
    if (cut) out.append(std::min<std::size_t>(max_chars, 3), '.');
    return out;
}

}  // namespace platform
