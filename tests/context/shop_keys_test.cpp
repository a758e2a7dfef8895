#include "context/shop_keys.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/core/files.h"
#include "platform/core/keycodes.h"
#include "tests/support/temp_dir.h"

namespace {

using context::ShopAction;
using context::ShopKeys;

class ShopKeysFile : public testsupport::TempDirTest {
  protected:
    std::string file() const { return path("ShopKeys.ini"); }
};

TEST_F(ShopKeysFile, TheDefaultsStayClearOfTheShippedMovementFireAndPauseKeys) {
    namespace vk = platform::vk;
    const ShopKeys keys = context::default_shop_keys();
    EXPECT_EQ(keys[0], (std::array<int, 3>{vk::Comma, vk::Period, vk::Slash}));
    EXPECT_EQ(keys[1], (std::array<int, 3>{'1', '2', '3'}));
    const int taken[] = {vk::Left,        vk::Right,       vk::Up,          vk::Down,
                         vk::Space,       vk::Shift,       vk::letter('A'), vk::letter('D'),
                         vk::letter('W'), vk::letter('S'), vk::letter('P')};
    for (const auto& player : keys)
        for (int k : player)
            for (int t : taken) EXPECT_NE(k, t);
}

TEST_F(ShopKeysFile, WrittenKeysReadBackAsTheyWereInTwelveBytes) {
    ShopKeys keys = context::default_shop_keys();
    keys[1][static_cast<int>(ShopAction::Buy)] = 'B';
    keys[0][static_cast<int>(ShopAction::Previous)] = 200;
    ASSERT_TRUE(context::write_shop_keys(file(), keys));
    EXPECT_EQ(bytes_of("ShopKeys.ini").size(), 12u);
    EXPECT_EQ(platform::files::get_i16(bytes_of("ShopKeys.ini"), 10), 'B');
    const auto back = context::read_shop_keys(file());
    EXPECT_EQ(back.keys, keys);
    EXPECT_TRUE(back.warnings.empty());
}

TEST_F(ShopKeysFile, OfAHugeFileOnlyTheKeysAreRead) {
    ShopKeys keys = context::default_shop_keys();
    keys[1][static_cast<int>(ShopAction::Next)] = 'N';
    ASSERT_TRUE(context::write_shop_keys(file(), keys));
    // 200 MB, all but the keys a hole in the file that takes no room on the disk.
    std::filesystem::resize_file(file(), std::uintmax_t{200} << 20);
    const auto got = context::read_shop_keys(file());
    EXPECT_EQ(got.keys, keys);
    EXPECT_TRUE(got.warnings.empty()) << got.warnings.front();
}

TEST_F(ShopKeysFile, WhatIsMissingOrUnusableGetsItsDefaultAndIsNamed) {
    const ShopKeys defaults = context::default_shop_keys();
    struct Case {
        const char* what;
        platform::Bytes bytes;
        bool exists;
        std::size_t warnings;
        const char* names;  // a word the first warning holds
        int player1_previous;
    };
    const Case cases[] = {
        {"no file", {}, false, 1, "ShopKeys.ini", defaults[0][0]},
        {"two keys only", {65, 0, 66, 0}, true, 1, "4 of 12 bytes", 65},
        {"a code of 0",
         {0, 0, 66, 0, 67, 0, 68, 0, 69, 0, 70, 0},
         true,
         1,
         "player 1 previous item",
         defaults[0][0]},
        {"a code above 254",
         {0xFF, 0x7F, 66, 0, 67, 0, 68, 0, 69, 0, 70, 0},
         true,
         1,
         "player 1 previous item",
         defaults[0][0]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(file());
        if (c.exists) put("ShopKeys.ini", c.bytes);
        const auto got = context::read_shop_keys(file());
        ASSERT_EQ(got.warnings.size(), c.warnings);
        EXPECT_NE(got.warnings[0].find(c.names), std::string::npos) << got.warnings[0];
        EXPECT_EQ(got.keys[0][0], c.player1_previous);
        EXPECT_EQ(got.keys[1][2], c.bytes.size() >= 12 ? 70 : defaults[1][2]);
    }
}

}  // namespace
