#include "platform/sdl/image_io.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>

#include "platform/core/files.h"

namespace platform {

namespace {

void set_error(std::string* error, const std::string& text) {
    if (error != nullptr) *error = text;
}

void init_image_lib() {
    static const bool done = [] {
        IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG);
        return true;
    }();
    (void)done;
}

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

std::optional<Image> to_image(SDL_Surface* loaded) {
    SurfacePtr src(loaded);
    SurfacePtr conv(SDL_ConvertSurfaceFormat(src.get(), SDL_PIXELFORMAT_ABGR8888, 0));
    if (!conv) return std::nullopt;
    Image img(conv->w, conv->h);
    SDL_LockSurface(conv.get());
    for (int y = 0; y < conv->h; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(conv->pixels) +
                                                   static_cast<std::ptrdiff_t>(y) * conv->pitch);
        std::copy(row, row + conv->w, img.data() + static_cast<std::ptrdiff_t>(y) * conv->w);
    }
    SDL_UnlockSurface(conv.get());
    return img;
}

using Decoder = SDL_Surface* (*)(SDL_RWops*);

std::optional<Image> load_with(Decoder decode, const char* kind, const std::string& path,
                               std::string* error) {
    init_image_lib();
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (rw == nullptr) {
        set_error(error,
                  "cannot open picture " + path + (files::exists(path) ? "" : ": no such file"));
        return std::nullopt;
    }
    SDL_Surface* s = decode(rw);
    SDL_RWclose(rw);
    if (s == nullptr) {
        set_error(error, path + " is not a readable " + kind + " picture: " + SDL_GetError());
        return std::nullopt;
    }
    auto img = to_image(s);
    if (!img) set_error(error, "cannot convert picture " + path);
    return img;
}

// A surface that shares the image's pixels (no copy).
SurfacePtr wrap(const Image& image) {
    return SurfacePtr(SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(image.data()), image.width(), image.height(), 32,
        image.width() * 4, SDL_PIXELFORMAT_ABGR8888));
}

std::string temp_beside(const std::string& path) {
    return path + ".tmp";
}

bool finish_temp(bool ok, const std::string& tmp, const std::string& path, std::string* error,
                 const char* what) {
    if (ok && std::rename(tmp.c_str(), path.c_str()) == 0) return true;
    std::remove(tmp.c_str());
    set_error(error, std::string("cannot write ") + what + " " + path +
                         (ok ? "" : std::string(": ") + SDL_GetError()));
    return false;
}

std::string lower_ending(const std::string& path) {
    const auto dot = path.find_last_of('.');
    std::string ext = dot == std::string::npos ? "" : path.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

}  // namespace

std::optional<Image> load_bmp(const std::string& path, std::string* error) {
    return load_with(IMG_LoadBMP_RW, "BMP", path, error);
}

std::optional<Image> load_jpeg(const std::string& path, std::string* error) {
    return load_with(IMG_LoadJPG_RW, "JPEG", path, error);
}

std::optional<Image> load_picture(const std::string& path, std::string* error) {
    const std::string ext = lower_ending(path);
    if (ext == "bmp") return load_bmp(path, error);
    if (ext == "jpg" || ext == "jpeg") return load_jpeg(path, error);
    if (ext == "png") return load_with(IMG_LoadPNG_RW, "PNG", path, error);
    set_error(error, "unknown picture format: " + path);
    return std::nullopt;
}

bool save_png(const Image& image, const std::string& path, std::string* error) {
    init_image_lib();
    SurfacePtr s = wrap(image);
    const std::string tmp = temp_beside(path);
    const bool ok = s && IMG_SavePNG(s.get(), tmp.c_str()) == 0;
    return finish_temp(ok, tmp, path, error, "PNG picture");
}

bool save_jpeg(const Image& image, const std::string& path, int quality, std::string* error) {
    init_image_lib();
    SurfacePtr s = wrap(image);
    SurfacePtr rgb(s ? SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_RGB24, 0) : nullptr);
    const std::string tmp = temp_beside(path);
    const bool ok = rgb && IMG_SaveJPG(rgb.get(), tmp.c_str(), quality) == 0;
    return finish_temp(ok, tmp, path, error, "JPEG picture");
}

bool save_bmp(const Image& image, const std::string& path, std::string* error) {
    // Written by hand: a bottom-up, uncompressed 24-bit BMP with 4-byte aligned rows.
    const int w = image.width(), h = image.height();
    const int row = (w * 3 + 3) & ~3;
    const std::uint32_t data_size = static_cast<std::uint32_t>(row) * static_cast<std::uint32_t>(h);
    Bytes out(54 + data_size, 0);
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    auto put16 = [&](std::size_t at, std::uint16_t v) {
        out[at] = static_cast<std::uint8_t>(v);
        out[at + 1] = static_cast<std::uint8_t>(v >> 8);
    };
    out[0] = 'B';
    out[1] = 'M';
    put32(2, 54 + data_size);
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(w));
    put32(22, static_cast<std::uint32_t>(h));
    put16(26, 1);
    put16(28, 24);
    put32(34, data_size);
    put32(38, 2835);  // 72 dpi
    put32(42, 2835);
    for (int y = 0; y < h; ++y) {
        std::size_t at = 54 + static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(row);
        for (int x = 0; x < w; ++x) {
            const Colour c = image.pixel(x, y);
            out[at++] = static_cast<std::uint8_t>(blue_of(c));
            out[at++] = static_cast<std::uint8_t>(green_of(c));
            out[at++] = static_cast<std::uint8_t>(red_of(c));
        }
    }
    return files::write_atomic(path, out, error);
}

}  // namespace platform
