// Generates the screen backgrounds, the loading screen's logo and the program icon. The logo
// and icon show the game's own tank, painted from the default skin's sprites.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/colour.h"
#include "platform/core/image.h"
#include "platform/sdl/image_io.h"
#include "tools/skin.h"

namespace {

using platform::Colour;
using platform::Image;
using platform::rgb;

// Smooth value noise on a lattice, with a fixed seed so every build makes the same pictures.
class ValueNoise {
  public:
    explicit ValueNoise(std::uint32_t seed) : seed_(seed) {}
    // Noise in [0, 1) at (x, y) in lattice units.
    float at(float x, float y) const {
        const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
        const float fx = smooth(x - static_cast<float>(x0)),
                    fy = smooth(y - static_cast<float>(y0));
        const float a = lattice(x0, y0), b = lattice(x0 + 1, y0);
        const float c = lattice(x0, y0 + 1), d = lattice(x0 + 1, y0 + 1);
        return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
    }
    // Several octaves, in [0, 1).
    float fractal(float x, float y, int octaves) const {
        float sum = 0, scale = 1, total = 0;
        for (int o = 0; o < octaves; ++o) {
            sum += at(x * scale + static_cast<float>(o) * 17.3f, y * scale) / scale;
            total += 1 / scale;
            scale *= 2;
        }
        return sum / total;
    }

  private:
    static float smooth(float t) { return t * t * (3 - 2 * t); }
    float lattice(int x, int y) const {
        std::uint32_t h = seed_ ^ (static_cast<std::uint32_t>(x) * 374761393u) ^
                          (static_cast<std::uint32_t>(y) * 668265263u);
        h = (h ^ (h >> 13)) * 1274126177u;
        h ^= h >> 16;
        return static_cast<float>(h & 0xFFFF) / 65536.0f;
    }
    std::uint32_t seed_;
};

Colour mix(Colour a, Colour b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    auto m = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    return rgb(m(platform::red_of(a), platform::red_of(b)),
               m(platform::green_of(a), platform::green_of(b)),
               m(platform::blue_of(a), platform::blue_of(b)));
}

Colour shade(Colour c, float f) {
    auto s = [f](int v) {
        return std::clamp(static_cast<int>(std::lround(static_cast<float>(v) * f)), 0, 255);
    };
    return rgb(s(platform::red_of(c)), s(platform::green_of(c)), s(platform::blue_of(c)));
}

struct Rivet {
    int x, y;
};

// Where the rivets go: a little inside each corner of every plate, except on the right-hand
// strip that the game screen's panel covers (from x = 702). There they sit at its right edge
// in the gaps between the panel's rows and frames, so that none shows through a caption, a
// value or the frame of an item.
std::vector<Rivet> rivet_places() {
    constexpr int PanelLeft = 702;
    std::vector<Rivet> rivets;
    for (int x0 = 0; x0 < 800; x0 += 200)
        for (int y0 = 0; y0 < 600; y0 += 150)
            for (int cx : {12, 188})
                for (int cy : {12, 138})
                    if (x0 + cx < PanelLeft) rivets.push_back({x0 + cx, y0 + cy});
    // Beside the player names and lives, on the separators above and below the counters,
    // and between the Pause frame and the level.
    for (int y : {12, 138, 162, 272, 330, 464}) rivets.push_back({788, y});
    return rivets;
}

// The game screen and the editor: dark riveted armour plate.
Image armour_plate() {
    Image img(800, 600);
    ValueNoise grain(11), stains(12);
    const Colour base = rgb(30, 34, 38);
    const std::vector<Rivet> rivets = rivet_places();
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            const float fx = static_cast<float>(x), fy = static_cast<float>(y);
            float f = 0.85f + 0.25f * stains.fractal(fx / 160, fy / 160, 3) +
                      0.10f * grain.at(fx / 1.5f, fy / 40);  // brushed streaks
            // Plates of 200 x 150 with a dark seam and a lit edge below it.
            const int px = x % 200, py = y % 150;
            if (px < 2 || py < 2)
                f *= 0.45f;
            else if (px < 4 || py < 4)
                f *= 1.25f;
            // A domed head lit from the top left, in a dark ring.
            for (const Rivet& r : rivets) {
                if (std::abs(x - r.x) > 6 || std::abs(y - r.y) > 6) continue;
                const float d =
                    std::hypot(static_cast<float>(x - r.x), static_cast<float>(y - r.y));
                if (d < 4.5f)
                    f *= 1.15f + 0.3f * static_cast<float>(r.y - y + r.x - x) / 9.0f;
                else if (d < 6.0f)
                    f *= 0.6f;
            }
            img.set_pixel(x, y, shade(base, f));
        }
    }
    return img;
}

// The menu and options: a night sky over dark hills, with a searchlight beam.
Image night_field() {
    Image img(800, 600);
    ValueNoise hills(21), stars(22), haze(23);
    const Colour sky_top = rgb(6, 8, 20), sky_low = rgb(26, 24, 36);
    for (int x = 0; x < 800; ++x) {
        const float fx = static_cast<float>(x);
        const int far = 400 + static_cast<int>(70 * hills.fractal(fx / 220, 0.5f, 3));
        const int near = 470 + static_cast<int>(80 * hills.fractal(fx / 140, 7.5f, 4));
        for (int y = 0; y < 600; ++y) {
            const float fy = static_cast<float>(y);
            Colour c = mix(sky_top, sky_low, fy / 480);
            // A beam from the lower left sweeping up to the right.
            const float beam = std::fabs((fy - 560) + (fx - 60) * 0.9f) / (40 + (560 - fy) * 0.25f);
            if (fy < 560 && beam < 1) c = mix(c, rgb(70, 74, 90), 0.35f * (1 - beam) * (1 - beam));
            c = mix(c, rgb(40, 36, 50), 0.3f * haze.fractal(fx / 90, fy / 40, 3) * (fy / 600));
            if (y > far)
                c = mix(rgb(18, 20, 26), rgb(12, 14, 18), (fy - static_cast<float>(far)) / 200);
            if (y > near)
                c = mix(rgb(10, 12, 12), rgb(4, 5, 5), (fy - static_cast<float>(near)) / 130);
            if (y < far - 20 && stars.at(fx * 0.9f, fy * 0.9f) > 0.985f)
                c = mix(c, rgb(200, 205, 220), 0.5f + 0.5f * stars.at(fx, fy));
            img.set_pixel(x, y, c);
        }
    }
    return img;
}

// The file dialog: dark camouflage.
Image camouflage() {
    Image img(800, 600);
    ValueNoise a(31), b(32), grain(33);
    const Colour tones[] = {rgb(22, 26, 20), rgb(30, 34, 24), rgb(17, 19, 16), rgb(34, 30, 22)};
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            const float fx = static_cast<float>(x), fy = static_cast<float>(y);
            const float u = a.fractal(fx / 110, fy / 110, 4), v = b.fractal(fx / 80, fy / 80, 4);
            const int k = (u > 0.5f ? 1 : 0) + (v > 0.52f ? 2 : 0);
            img.set_pixel(x, y, shade(tones[k], 0.9f + 0.2f * grain.at(fx / 2, fy / 2)));
        }
    }
    return img;
}

// Draws a sprite enlarged, leaving its field-coloured background out.
void stamp(Image& dst, const Image& sprite, Colour background, int factor, int dx, int dy) {
    for (int y = 0; y < sprite.height() * factor; ++y)
        for (int x = 0; x < sprite.width() * factor; ++x) {
            const Colour c = sprite.pixel(x / factor, y / factor);
            if (c != background) dst.set_pixel(dx + x, dy + y, c);
        }
}

// The loading screen's emblem: the tank inside a bronze ring on a dark round shield.
Image logo(const Image& tank, Colour background) {
    Image img(159, 159, rgb(12, 12, 14));
    const float c = 79.0f;
    for (int y = 0; y < 159; ++y)
        for (int x = 0; x < 159; ++x) {
            const float d = std::hypot(static_cast<float>(x) - c, static_cast<float>(y) - c);
            const float light = 1.0f - 0.35f * (static_cast<float>(x + y) / 318.0f);
            if (d < 64)
                img.set_pixel(x, y, shade(rgb(36, 44, 34), light * (1.1f - d / 200)));
            else if (d < 72)
                img.set_pixel(x, y,
                              shade(rgb(176, 132, 64), light * (1.2f - std::fabs(d - 68) / 8)));
            else if (d < 76)
                img.set_pixel(x, y, shade(rgb(60, 44, 24), light));
        }
    // Four crenels on the ring, like a fort wall.
    for (int k = 0; k < 4; ++k) {
        const double a = 3.14159265 / 4 + k * 3.14159265 / 2;
        const int cx = static_cast<int>(c + 70 * std::cos(a)),
                  cy = static_cast<int>(c + 70 * std::sin(a));
        img.fill_rect(cx - 6, cy - 6, 12, 12, rgb(150, 110, 50));
        img.outline_rect(cx - 6, cy - 6, 12, 12, rgb(60, 44, 24));
    }
    stamp(img, tank, background, 4, 79 - 54, 79 - 54);
    return img;
}

Image icon(const Image& tank, Colour background) {
    Image img(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) img.set_raw(x, y, 0);  // transparent
    for (int y = 2; y < 62; ++y)
        for (int x = 2; x < 62; ++x) {
            const bool corner = (std::min(x - 2, 61 - x) < 8 && std::min(y - 2, 61 - y) < 8) &&
                                std::hypot(static_cast<float>(std::min(x - 2, 61 - x) - 8),
                                           static_cast<float>(std::min(y - 2, 61 - y) - 8)) > 8;
            if (!corner)
                img.set_pixel(x, y,
                              mix(rgb(46, 54, 44), rgb(22, 26, 22), static_cast<float>(y) / 64));
        }
    stamp(img, tank, background, 2, 5, 5);
    return img;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: bulwark_picgen DATA_FOLDER PALETTE SPRITES.txt...\n");
        return 2;
    }
    const std::string dir = argv[1];
    const auto art = tools::read_art_arguments(argc, argv);
    if (!art) return 1;
    std::string error;
    const auto& palette = art->palette;
    const auto& sprites = art->sprites;
    const auto tank = tools::sprite_picture(sprites, palette, "tank", 27, 27, "tank3", &error);
    if (!tank) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const bool ok =
        platform::save_jpeg(armour_plate(), dir + "/back1.jpg", 90, &error) &&
        platform::save_jpeg(night_field(), dir + "/back2.jpg", 90, &error) &&
        platform::save_jpeg(camouflage(), dir + "/back3.jpg", 90, &error) &&
        platform::save_jpeg(logo(*tank, palette.field), dir + "/logo.jpg", 92, &error) &&
        platform::save_png(icon(*tank, palette.field), dir + "/icon.png", &error);
    if (!ok) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}
