// Contact sheets for looking the data over: every skin enlarged, and every level of a level
// set drawn with a skin's tiles and its start and spawn markers.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/level_record.h"
#include "platform/core/image.h"
#include "platform/sdl/image_io.h"
#include "tools/skin.h"

namespace {

using platform::Image;

// A 3 x 5 pixel font for level numbers.
const char* const Digits[10] = {
    "111101101101111", "010110010010111", "111001111100111", "111001111001111", "101101111001001",
    "111100111001111", "111100111101111", "111001001001001", "111101111101111", "111101111001111"};

void draw_number(Image& img, int n, int x, int y, int scale, platform::Colour c) {
    const std::string s = std::to_string(n);
    for (char ch : s) {
        const char* g = Digits[ch - '0'];
        for (int r = 0; r < 5; ++r)
            for (int k = 0; k < 3; ++k)
                if (g[r * 3 + k] == '1')
                    img.fill_rect(x + k * scale, y + r * scale, scale, scale, c);
        x += 4 * scale;
    }
}

Image enlarge(const Image& src, int factor) {
    Image out(src.width() * factor, src.height() * factor);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) out.set_raw(x, y, src.raw(x / factor, y / factor));
    return out;
}

// One level as the game's first frame shows it, with the editor's markers on the start and
// spawn cells.
Image draw_level(const engine::LevelRecord& level, const Image& skin) {
    namespace L = tools::skin_layout;
    const platform::Colour field = skin.pixel(L::field_pixel().x, L::field_pixel().y);
    Image img(700, 588, field);
    auto tile_x = [](int code) {
        for (const auto& t : L::Tiles)
            if (t.code == code) return t.x;
        return -1;
    };
    auto draw_tile = [&](int code, int cx, int cy) {
        const int x = tile_x(code);
        if (x >= 0) img.blit(skin, x, 0, L::Tile, L::Tile, cx * 28, cy * 28);
    };
    for (int x = 0; x < engine::FieldW; ++x)
        for (int y = 0; y < engine::FieldH; ++y)
            if (level.grid(x, y) != 0) draw_tile(level.grid(x, y), x, y);
    draw_tile(11, level.start[0].x, level.start[0].y);
    draw_tile(12, level.start[1].x, level.start[1].y);
    for (int k = 0; k < 3; ++k) draw_tile(13 + k, level.spawn[k].x, level.spawn[k].y);
    return img;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(
            stderr,
            "usage: bulwark_contact OUT_FOLDER LEVELS.dat DEFAULT_SKIN.bmp [SKIN.bmp...]\n");
        return 2;
    }
    const std::string out = argv[1];
    std::string error;
    std::vector<Image> skins;
    for (int i = 3; i < argc; ++i) {
        const auto skin = platform::load_bmp(argv[i], &error);
        if (!skin) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        std::string name = argv[i];
        name = name.substr(name.find_last_of('/') + 1);
        name = name.substr(0, name.size() - 4);
        if (!platform::save_png(enlarge(*skin, 3), out + "/skin-" + name + ".png", &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        skins.push_back(*skin);
    }

    // Six levels a sheet, three across, each under its number.
    const int count = engine::level_count(argv[2]);
    constexpr int PerSheet = 6, Across = 3, Gap = 40;
    for (int first = 1; first <= count; first += PerSheet) {
        Image sheet(Across * (700 + 10) + 10, 2 * (588 + Gap) + 10, platform::rgb(90, 90, 90));
        for (int n = first; n < first + PerSheet && n <= count; ++n) {
            const auto level = engine::read_level(argv[2], n, &error);
            if (!level) {
                std::fprintf(stderr, "%s\n", error.c_str());
                return 1;
            }
            const int i = n - first;
            const int x = 10 + (i % Across) * 710, y = (i / Across) * (588 + Gap) + Gap;
            draw_number(sheet, n, x, y - 30, 4, platform::colours::White);
            sheet.blit(draw_level(*level, skins.front()), x, y);
        }
        char name[64];
        std::snprintf(name, sizeof name, "/levels-%02d.png", first);
        if (!platform::save_png(sheet, out + name, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
