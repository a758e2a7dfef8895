// Quoting a file's text in a message: nothing a terminal would obey gets through, and a long
// text is cut between whole characters.
#include "platform/core/printable.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/random.h"
#include "platform/core/utf8.h"

namespace {

using platform::printable;

TEST(Printable, ShowsWhatIsNotAPrintableCharacterAsItsBytes) {
    struct Case {
        const char* what;
        std::string text;
        std::string shown;
    };
    const Case cases[] = {
        {"plain text", "scale = sharp", "scale = sharp"},
        {"an escape sequence", "\x1B[2J\x1B]0;owned\x07", "\\x1B[2J\\x1B]0;owned\\x07"},
        {"tab, line ends, NUL and DEL", std::string("a\tb\r\nc\0d\x7F", 9),
         "a\\x09b\\x0D\\x0Ac\\x00d\\x7F"},
        {"letters of other scripts", "\xC3\xA4 \xD0\x96 \xE2\x82\xAC \xF0\x9F\x98\x80",
         "\xC3\xA4 \xD0\x96 \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {"a C1 control (CSI)",
         "\xC2\x9B"
         "31m",
         "\\xC2\\x9B"
         "31m"},
        {"the first character after the C1 controls", "\xC2\xA0", "\xC2\xA0"},
        {"a stray continuation byte", "a\x80z", "a\\x80z"},
        {"a too long form of '/'", "\xC0\xAF", "\\xC0\\xAF"},
        {"a surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
        {"beyond Unicode", "\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
        {"a character cut off at the end", "ab\xE2\x82", "ab\\xE2\\x82"},
        {"a lead byte no character has", "\xFF", "\\xFF"},
    };
    for (const Case& c : cases) EXPECT_EQ(printable(c.text), c.shown) << c.what;
}

TEST(Printable, ALongTextIsCutToEightyCharactersBetweenWholeOnes) {
    const std::string a76(76, 'a'), a77(77, 'a');
    struct Case {
        const char* what;
        std::string text;
        std::string shown;
    };
    const Case cases[] = {
        {"80 characters", std::string(80, 'a'), std::string(80, 'a')},
        {"81 characters", std::string(81, 'a'), a77 + "..."},
        {"80 with an escape", a76 + "\x1B", a76 + "\\x1B"},
        {"an escape that would pass the cut", a76 + "\x1B" + "b", a76 + "..."},
        {"a two-byte letter at the cut", a76 + "\xC3\xA4\xC3\xA4xyz", a76 + "\xC3\xA4..."},
    };
    for (const Case& c : cases) EXPECT_EQ(printable(c.text), c.shown) << c.what;
    EXPECT_EQ(printable("abcdef", 5), "ab...");
    EXPECT_EQ(printable("abcdef", 2), "..");
}

// Random bytes, as a damaged file holds them: what comes out is well-formed UTF-8 of at most
// 80 characters with no control byte in it.
TEST(Printable, RandomBytesComeOutHarmless) {
    platform::Pcg32Random random(7);
    for (int n = 0; n < 200; ++n) {
        std::string text(64 + random.next_u32() % 512, '\0');
        for (char& c : text) c = static_cast<char>(random.next_u32());
        const std::string shown = printable(text);
        std::size_t chars = 0;
        for (std::size_t i = 0; i < shown.size(); i = platform::utf8::next(shown, i)) ++chars;
        EXPECT_LE(chars, 80u) << n;
        for (const char c : shown) {
            const auto b = static_cast<unsigned char>(c);
            EXPECT_TRUE(b >= 0x20 && b != 0x7F) << n << ": byte " << int(b);
        }
        // Every character is whole and none is a C1 control.
        EXPECT_EQ(printable(shown, shown.size()), shown) << n;
    }
}

}  // namespace
