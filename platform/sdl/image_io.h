#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/image.h"

struct SDL_Surface;

namespace platform {

struct SurfaceFree {
    void operator()(SDL_Surface* s) const;
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

// An SDL surface on the image's own pixels, nothing copied: it is valid while the image
// lives unchanged in size. Null when SDL cannot make one.
SurfacePtr surface_of(const Image& image);

enum class PictureFormat { Bmp, Jpeg, Png };

// The format a file's ending names (.bmp, .jpg/.jpeg, .png, in any letter case).
std::optional<PictureFormat> picture_format_of(const std::string& path);

// The largest picture that is decoded. The game shows nothing larger than its 800 x 600
// screen (a skin is 422 x 84), so a picture claiming more is a damaged or a wrong file, and
// decoding it could take gigabytes.
struct PictureLimit {
    static constexpr int Side = 4096;
    int max_width = Side;
    int max_height = Side;
};

struct PictureSize {
    int width = 0;
    int height = 0;
    bool operator==(const PictureSize&) const = default;
};

// The width and height that a picture's header claims, read without decoding it; nullopt
// with `why` (the reason alone) when there is no header of `format` to read them from.
std::optional<PictureSize> picture_size(const std::uint8_t* data, std::size_t size,
                                        PictureFormat format, std::string* why = nullptr);

// Picture files. Each loader reaches only the decoder meant for its format. The size in the
// header is read first: a picture wider or taller than `limit`, or with no pixels, is
// refused before anything is decoded. A named pipe or device is refused without waiting on
// it. Failures give nullopt or false with `error` set to one sentence naming the file.
std::optional<Image> load_bmp(const std::string& path, std::string* error = nullptr,
                              PictureLimit limit = {});
std::optional<Image> load_jpeg(const std::string& path, std::string* error = nullptr,
                               PictureLimit limit = {});
// Chooses the decoder by the file's ending (.bmp, .jpg/.jpeg, .png).
std::optional<Image> load_picture(const std::string& path, std::string* error = nullptr,
                                  PictureLimit limit = {});
// Whether the file holds a picture load_picture would take, judged from its header alone
// (format by the ending, a regular file, a size with pixels within `limit`); nothing is
// decoded. False with `error` as load_picture would say it.
bool probe_picture(const std::string& path, std::string* error = nullptr, PictureLimit limit = {});
// The same from bytes in memory; `name` stands for the file in messages.
std::optional<Image> decode_picture(const std::uint8_t* data, std::size_t size,
                                    PictureFormat format, const std::string& name,
                                    std::string* error = nullptr, PictureLimit limit = {});

// Writers encode in memory and write the file with files::write_atomic: a failed write
// leaves the old file as it was and no half file.
bool save_png(const Image& image, const std::string& path, std::string* error = nullptr);
bool save_jpeg(const Image& image, const std::string& path, int quality = 90,
               std::string* error = nullptr);
// 24-bit uncompressed BMP (the skin format).
bool save_bmp(const Image& image, const std::string& path, std::string* error = nullptr);

}  // namespace platform
