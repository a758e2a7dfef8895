#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/files.h"
#include "tests/support/temp_dir.h"

using platform::ListInput;

namespace {
std::vector<std::string> fields_of(const std::string& text) {
    ListInput in(text);
    std::vector<std::string> out;
    std::string f;
    while (in.next_field(f)) out.push_back(f);
    return out;
}
}  // namespace

TEST(ListInput, SplitsFieldsLikeTheGameFilesExpect) {
    struct Case {
        const char* text;
        std::vector<std::string> fields;
    };
    const Case cases[] = {
        {"Armour,20\n", {"Armour", "20"}},
        {"Armour, 20\r\nGun,30\r\n", {"Armour", "20", "Gun", "30"}},
        {"\"Big, bad gun\",40\n", {"Big, bad gun", "40"}},
        {"  spaced out  ,  7  \n", {"spaced out", "7"}},
        {"\"  kept  \",1", {"  kept  ", "1"}},
        {"a\n\nb\n", {"a", "", "b"}},  // a blank line is an empty entry
        {"a,,b", {"a", "", "b"}},      // so is an empty field between commas
        {"a,\nb", {"a", "", "b"}},     // a comma at a line end leaves an empty field
        {"last line without end", {"last line without end"}},
        {"\"\"\n", {""}},  // quoted empty field
        {"\"unclosed, quote", {"unclosed, quote"}},
        {"\"q\" junk,x", {"q", "x"}},  // text after the closing quote is dropped
        {"", {}},
        {"\n", {""}},
        {"a\rb", {"a", "b"}},  // a lone carriage return ends a line too
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fields_of(c.text), c.fields) << "text: " << c.text;
    }
}

TEST(ListInput, ReadsDecimalIntegersAndRefusesOthers) {
    ListInput in("12, -7,+3,abc,4x,,99999999999\n");
    int v = 0;
    EXPECT_TRUE(in.next_int(v));
    EXPECT_EQ(v, 12);
    EXPECT_TRUE(in.next_int(v));
    EXPECT_EQ(v, -7);
    EXPECT_TRUE(in.next_int(v));
    EXPECT_EQ(v, 3);
    EXPECT_FALSE(in.next_int(v));  // abc
    EXPECT_FALSE(in.next_int(v));  // 4x
    EXPECT_FALSE(in.next_int(v));  // empty
    EXPECT_FALSE(in.next_int(v));  // out of range
    EXPECT_TRUE(in.at_end());
    EXPECT_FALSE(in.next_int(v));
}

namespace {
using ListFile = testsupport::TempDirTest;
}

TEST_F(ListFile, OfALongFileOnlyTheWholeLinesInItsStartAreRead) {
    // Lines of ten bytes, nine characters and a line end each.
    std::string text;
    for (char c = 'a'; c <= 'j'; ++c) text += std::string(4, c) + ",1234\n";
    put("names.dat", text);
    struct Case {
        std::size_t max;
        std::size_t fields;
        bool cut;
    };
    for (const Case c : {Case{100, 20, false}, Case{1000, 20, false}, Case{99, 18, true},
                         Case{35, 6, true}, Case{9, 0, true}, Case{10, 2, true}}) {
        SCOPED_TRACE(c.max);
        auto in = ListInput::open(path("names.dat"), nullptr, c.max);
        ASSERT_TRUE(in);
        EXPECT_EQ(in->cut(), c.cut);
        std::vector<std::string> fields;
        std::string f;
        while (in->next_field(f)) fields.push_back(f);
        ASSERT_EQ(fields.size(), c.fields);
        for (std::size_t i = 0; i < fields.size(); ++i)
            EXPECT_EQ(fields[i],
                      i % 2 == 0 ? std::string(4, static_cast<char>('a' + i / 2)) : "1234");
    }
    EXPECT_FALSE(ListInput("a,b").cut());

    // Unless told otherwise, a list is read as far as its first 64 KB.
    std::string long_list;
    while (long_list.size() <= (std::size_t{64} << 10)) long_list += "name,1234\n";
    put("names.dat", long_list);
    auto in = ListInput::open(path("names.dat"));
    ASSERT_TRUE(in);
    EXPECT_TRUE(in->cut());
}
