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

}  // namespace
