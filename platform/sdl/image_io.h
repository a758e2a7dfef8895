#pragma once
#include <optional>
#include <string>

#include "platform/core/image.h"

namespace platform {

// Picture files. Each loader reaches only the decoder meant for its format. Failures give
// nullopt or false with `error` set to one sentence naming the file.
std::optional<Image> load_bmp(const std::string& path, std::string* error = nullptr);
std::optional<Image> load_jpeg(const std::string& path, std::string* error = nullptr);
// Chooses the decoder by the file's ending (.bmp, .jpg/.jpeg, .png).
std::optional<Image> load_picture(const std::string& path, std::string* error = nullptr);

// Writers go through a temporary file and a rename, so a failed write leaves no half file.
bool save_png(const Image& image, const std::string& path, std::string* error = nullptr);
bool save_jpeg(const Image& image, const std::string& path, int quality = 90,
               std::string* error = nullptr);
// 24-bit uncompressed BMP (the skin format).
bool save_bmp(const Image& image, const std::string& path, std::string* error = nullptr);

}  // namespace platform
