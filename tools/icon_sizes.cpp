// Makes the desktop's icons from the game's own: the icon at each size asked for, in the
// folders of an icon theme (SIZExSIZE/apps/NAME.png). Smaller sizes average the pixels each
// icon pixel covers, opacity weighing in; larger ones repeat each pixel a whole number of
// times (the nearest pixel otherwise), so the pixel-art tank keeps its hard edges.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/image.h"
#include "platform/sdl/image_io.h"

namespace {

using platform::Image;

// How much of source pixel j each of the `to` pixels covers when `from` pixels are shrunk
// onto them: weights[i] lists (j, share) with the shares of one pixel adding up to 1.
std::vector<std::vector<std::pair<int, double>>> coverage(int from, int to) {
    std::vector<std::vector<std::pair<int, double>>> weights(static_cast<std::size_t>(to));
    const double step = static_cast<double>(from) / to;
    for (int i = 0; i < to; ++i) {
        const double left = i * step, right = (i + 1) * step;
        for (int j = static_cast<int>(std::floor(left)); j < from && j < right; ++j) {
            const double share = std::min<double>(j + 1, right) - std::max<double>(j, left);
            if (share > 0) weights[static_cast<std::size_t>(i)].emplace_back(j, share / step);
        }
    }
    return weights;
}

std::uint32_t channel(std::uint32_t p, int n) {
    return p >> (8 * n) & 0xFF;
}

Image shrunk(const Image& src, int size) {
    const auto cols = coverage(src.width(), size);
    const auto rows = coverage(src.height(), size);
    Image out(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double sum[4] = {0, 0, 0, 0};  // red, green and blue times opacity; opacity
            for (const auto& [sy, wy] : rows[static_cast<std::size_t>(y)])
                for (const auto& [sx, wx] : cols[static_cast<std::size_t>(x)]) {
                    const std::uint32_t p = src.raw(sx, sy);
                    const double a = channel(p, 3) * wx * wy;
                    for (int c = 0; c < 3; ++c) sum[c] += channel(p, c) * a;
                    sum[3] += a;
                }
            std::uint32_t v = 0;
            if (sum[3] > 0) {
                for (int c = 0; c < 3; ++c)
                    v |= static_cast<std::uint32_t>(
                             std::lround(std::clamp(sum[c] / sum[3], 0.0, 255.0)))
                         << (8 * c);
                v |= static_cast<std::uint32_t>(std::lround(std::min(sum[3], 255.0))) << 24;
            }
            out.set_raw(x, y, v);
        }
    return out;
}

Image at_size(const Image& src, int size) {
    if (size < src.width()) return shrunk(src, size);
    return src.stretched(size, size);  // the nearest pixel: whole squares at whole numbers
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: bulwark_icons ICON.png FOLDER NAME SIZE...\n");
        return 2;
    }
    std::string error;
    const auto icon = platform::load_picture(argv[1], &error);
    if (!icon) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    if (icon->width() != icon->height()) {
        std::fprintf(stderr, "%s is not square\n", argv[1]);
        return 1;
    }
    for (int i = 4; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size <= 0) {
            std::fprintf(stderr, "%s is not an icon size\n", argv[i]);
            return 2;
        }
        const std::string side = std::to_string(size);
        const std::filesystem::path dir =
            std::filesystem::path(argv[2]) / (side + "x" + side) / "apps";
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        const std::string file = (dir / (std::string(argv[3]) + ".png")).string();
        if (ec || !platform::save_png(at_size(*icon, size), file, &error)) {
            std::fprintf(stderr, "%s\n", ec ? ec.message().c_str() : error.c_str());
            return 1;
        }
    }
    return 0;
}
