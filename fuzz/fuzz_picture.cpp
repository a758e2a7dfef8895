// Any bytes as a picture file of one format (BULWARK_FUZZ_FORMAT), then cut as a skin. A
// picture is refused or decoded to exactly the size its header claims, within the limit;
// every piece of the skin comes out at its size.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/skin.h"
#include "platform/sdl/image_io.h"

namespace {

// Smaller than the game's limit so that each run stays quick; the checks are the same.
constexpr platform::PictureLimit Limit{512, 512};

bool sized(const platform::Image& img, int w, int h) {
    return img.width() == w && img.height() == h;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr auto format = platform::PictureFormat::BULWARK_FUZZ_FORMAT;
    std::string error;
    const auto img = platform::decode_picture(data, size, format, "fuzz", &error, Limit);
    if (!img) {
        if (error.find("fuzz") == std::string::npos) std::abort();
        return 0;
    }
    const auto claimed = platform::picture_size(data, size, format);
    if (!claimed || claimed->width != img->width() || claimed->height != img->height())
        std::abort();
    if (img->width() < 1 || img->height() < 1 || img->width() > Limit.max_width ||
        img->height() > Limit.max_height)
        std::abort();

    const engine::FieldPictures p = game::cut_skin(*img);
    for (std::size_t code = 1; code <= p.tiles.size(); ++code) {
        // The border wall (code 7) has no tile.
        const auto& tile = p.tiles[code - 1];
        if (code == 7 ? !tile.empty() : !sized(tile, 28, 28)) std::abort();
    }
    for (const auto& t : p.tank_pictures)
        if (!sized(t, 27, 27)) std::abort();
    for (const auto& t : p.spawn_pictures)
        if (!sized(t, 27, 27)) std::abort();
    for (const auto& t : p.explosion_pictures)
        if (!sized(t, 27, 27)) std::abort();
    for (const auto& t : p.shot_pictures)
        if (!sized(t, 10, 10)) std::abort();
    if (!sized(p.impact_picture, 10, 10) || !sized(p.bonus_picture, 27, 27)) std::abort();
    if (p.back_colour != img->pixel(421, 83)) std::abort();
    return 0;
}
