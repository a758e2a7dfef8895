#include "platform/sdl/media_backend.h"

#include "platform/sdl/image_io.h"

namespace platform::sdl {

MediaBackend::MediaBackend() {
    fonts_.check_required();
}

std::optional<Image> MediaBackend::load_picture(const std::string& path, std::string* error) {
    return platform::load_picture(path, error);
}

bool MediaBackend::probe_picture(const std::string& path, std::string* error) {
    return platform::probe_picture(path, error);
}

}  // namespace platform::sdl
