#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/utf8.h"

namespace {

namespace utf8 = platform::utf8;

// "a", "é" (2 bytes), "€" (3 bytes), "😀" (4 bytes), "b": characters start at 0, 1, 3, 6, 10
// and the text ends at 11.
const std::string Mixed =
    "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"
    "b";

TEST(Utf8, StepsByWholeCharactersBothWays) {
    struct Case {
        std::size_t at;
        std::size_t prev;
        std::size_t next;
    };
    for (const Case c :
         {Case{0, 0, 1}, Case{1, 0, 3}, Case{2, 1, 3}, Case{3, 1, 6}, Case{4, 3, 6}, Case{6, 3, 10},
          Case{8, 6, 10}, Case{10, 6, 11}, Case{11, 10, 11}, Case{20, 10, 11}}) {
        SCOPED_TRACE(c.at);
        EXPECT_EQ(utf8::prev(Mixed, c.at), c.prev);
        EXPECT_EQ(utf8::next(Mixed, c.at), c.next);
    }
    EXPECT_EQ(utf8::prev("", 0), 0u);
    EXPECT_EQ(utf8::next("", 0), 0u);
}

TEST(Utf8, APrefixNeverCutsACharacter) {
    struct Case {
        std::size_t max_bytes;
        std::size_t kept;
    };
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 1}, Case{3, 3}, Case{4, 3}, Case{5, 3},
                         Case{6, 6}, Case{9, 6}, Case{10, 10}, Case{11, 11}, Case{50, 11}}) {
        SCOPED_TRACE(c.max_bytes);
        EXPECT_EQ(utf8::prefix(Mixed, c.max_bytes), Mixed.substr(0, c.kept));
    }
    // Plain ASCII is cut at the very byte.
    EXPECT_EQ(utf8::prefix("Game Pad", 4), "Game");
    EXPECT_EQ(utf8::prefix("", 3), "");
}

TEST(Utf8, AWellFormedCharacterIsMeasuredAndAnyOtherBytesAreNone) {
    struct Case {
        std::string bytes;
        std::size_t at;
        std::size_t length;
    };
    const Case cases[] = {
        {Mixed, 0, 1},
        {Mixed, 1, 2},
        {Mixed, 3, 3},
        {Mixed, 6, 4},
        {Mixed, 11, 0},                  // past the end
        {Mixed, 2, 0},                   // a continuation byte
        {"\xC3", 0, 0},                  // cut short
        {"\xE2\x82", 0, 0},              // cut short
        {"\xC3x", 0, 0},                 // not carried on
        {"\xC0\xAF", 0, 0},              // a longer form than needed
        {"\xE0\x9F\xBF", 0, 0},          // the same, three bytes
        {"\xE0\xA0\x80", 0, 3},          // the first three-byte character
        {"\xF0\x8F\xBF\xBF", 0, 0},      // the same, four bytes
        {"\xED\x9F\xBF", 0, 3},          // the last before the surrogates
        {"\xED\xA0\x80", 0, 0},          // a surrogate
        {"\xF4\x8F\xBF\xBF", 0, 4},      // U+10FFFF, the last of Unicode
        {"\xF4\x90\x80\x80", 0, 0},      // beyond it
        {"\xF8\x88\x80\x80\x80", 0, 0},  // no character starts so
        {"\xFF", 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(utf8::well_formed_length(c.bytes, c.at), c.length)
            << testing::PrintToString(c.bytes) << " at " << c.at;
}

}  // namespace
