#pragma once
// Text from a file, made safe to put in a message for the terminal or the screen.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// How long a piece of a file's text a message quotes, in characters.
inline constexpr std::size_t QuotedChars = 80;

// `text` as a message can quote it: what is not a printable character of well-formed UTF-8
// (a control byte such as ESC, DEL, a C1 control, a byte outside any character) shown as
// "\xNN", each such byte four characters. Of a longer text the first `max_chars` characters
// are kept, the last three of them "...", and the cut never splits a character or an "\xNN".
std::string printable(std::string_view text, std::size_t max_chars = QuotedChars);

}  // namespace platform
