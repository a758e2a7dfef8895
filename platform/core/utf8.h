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

// The longest start of `s` that holds at most `max_bytes` and ends between characters.
inline std::string prefix(std::string_view s, std::size_t max_bytes) {
    if (s.size() <= max_bytes) return std::string(s);
    std::size_t end = max_bytes;
    while (end > 0 && continues(s[end])) --end;
    return std::string(s.substr(0, end));
}

}  // namespace platform::utf8
