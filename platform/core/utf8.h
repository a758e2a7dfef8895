#pragma once
// Stepping through UTF-8 text by whole characters, and cutting it without splitting one.
// Bytes are taken as they come: a stray continuation byte counts with the character before.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform::utf8 {

// A byte that carries on a character begun before it.
inline bool continues(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The start of the character before byte offset `i` (0 at the start).
inline std::size_t prev(std::string_view s, std::size_t i) {
    if (i == 0) return 0;
    i = i > s.size() ? s.size() - 1 : i - 1;
    while (i > 0 && continues(s[i])) --i;
    return i;
}

// The start of the character after the one at byte offset `i` (the size at the end).
inline std::size_t next(std::string_view s, std::size_t i) {
    if (i >= s.size()) return s.size();
    ++i;
    while (i < s.size() && continues(s[i])) ++i;
    return i;
}

// The length in bytes (1 to 4) of the character of well-formed UTF-8 at byte offset `i`, or 0
// when the bytes there begin none: a stray continuation byte, a byte no character starts
// with, a character cut short, a longer form than needed, a surrogate or a code point beyond
// Unicode.
inline std::size_t well_formed_length(std::string_view s, std::size_t i) {
    if (i >= s.size()) return 0;
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
    const unsigned char b0 = byte(0);
    if (b0 < 0x80) return 1;
    const std::size_t len = b0 >= 0xC2 && b0 <= 0xDF   ? 2
                            : b0 >= 0xE0 && b0 <= 0xEF ? 3
                            : b0 >= 0xF0 && b0 <= 0xF4 ? 4
                                                       : 0;
    if (len == 0 || s.size() - i < len) return 0;
    for (std::size_t k = 1; k < len; ++k)
        if (!continues(s[i + k])) return 0;
    // The second byte's range rules out the longer forms, the surrogates and beyond U+10FFFF.
    const unsigned char b1 = byte(1);
    if ((b0 == 0xE0 && b1 < 0xA0) || (b0 == 0xED && b1 > 0x9F) || (b0 == 0xF0 && b1 < 0x90) ||
        (b0 == 0xF4 && b1 > 0x8F))
        return 0;
    return len;
}

// The longest start of `s` that holds at most `max_bytes` and ends between characters.
inline std::string prefix(std::string_view s, std::size_t max_bytes) {
    if (s.size() <= max_bytes) return std::string(s);
    std::size_t end = max_bytes;
    while (end > 0 && continues(s[end])) --end;
    return std::string(s.substr(0, end));
}

}  // namespace platform::utf8
