// The desktop's icons made from the game's own: each size a picture of the icon, larger ones
// each pixel a square, smaller ones the pixels they cover averaged with their opacity, the
// transparent corners staying transparent.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/core/image.h"
#include "platform/sdl/image_io.h"

namespace {

using platform::Image;

Image load(const std::string& path) {
    std::string error;
    auto img = platform::load_picture(path, &error);
    if (!img) ADD_FAILURE() << error;
    return img.value_or(Image());
}

Image icon_of_size(int size) {
    const std::string side = std::to_string(size);
    return load(std::string(BULWARK_ICONS_DIR) + "/" + side + "x" + side + "/apps/" +
                BULWARK_APP_ID + ".png");
}

int channel(std::uint32_t p, int n) {
    return static_cast<int>(p >> (8 * n) & 0xFF);
}

class DesktopIcons : public testing::Test {
  protected:
    Image source = load(std::string(BULWARK_RUNTIME_DIR) + "/data/icon.png");
};

TEST_F(DesktopIcons, LargerSizesRepeatEachPixelAsASquare) {
    ASSERT_EQ(source.width(), 64);
    for (const int size : {64, 128, 256}) {
        const Image icon = icon_of_size(size);
        ASSERT_EQ(icon.width(), size);
        ASSERT_EQ(icon.height(), size);
        const int k = size / 64;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                ASSERT_EQ(icon.raw(x, y), source.raw(x / k, y / k))
                    << size << " at " << x << "," << y;
    }
}

// Each icon pixel against the opacity-weighed mean of the block of source pixels under it
// (at 24 and 48 an icon pixel covers parts of some: those sizes are checked below).
TEST_F(DesktopIcons, SmallerSizesAverageThePixelsTheyCover) {
    for (const int size : {16, 32}) {
        const Image icon = icon_of_size(size);
        ASSERT_EQ(icon.width(), size);
        const int k = 64 / size;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                double sum[4] = {0, 0, 0, 0};
                for (int sy = y * k; sy < (y + 1) * k; ++sy)
                    for (int sx = x * k; sx < (x + 1) * k; ++sx) {
                        const std::uint32_t p = source.raw(sx, sy);
                        const int a = channel(p, 3);
                        for (int c = 0; c < 3; ++c) sum[c] += channel(p, c) * a;
                        sum[3] += a;
                    }
                const std::uint32_t got = icon.raw(x, y);
                EXPECT_NEAR(channel(got, 3), sum[3] / (k * k), 1.0)
                    << size << " at " << x << "," << y;
                if (sum[3] > 0 && channel(got, 3) > 0) {
                    for (int c = 0; c < 3; ++c)
                        EXPECT_NEAR(channel(got, c), sum[c] / sum[3], 1.0)
                            << size << " at " << x << "," << y << " channel " << c;
                }
            }
    }
}

TEST_F(DesktopIcons, EverySizeKeepsTheCornersClearAndTheMiddleOpaque) {
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        const Image icon = icon_of_size(size);
        ASSERT_EQ(icon.width(), size);
        ASSERT_EQ(icon.height(), size);
        EXPECT_EQ(channel(icon.raw(0, 0), 3), 0) << size;
        EXPECT_EQ(channel(icon.raw(size - 1, size - 1), 3), 0) << size;
        EXPECT_EQ(channel(icon.raw(size / 2, size / 2), 3), 255) << size;
    }
}

}  // namespace
