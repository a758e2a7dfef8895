#pragma once
#include <optional>
#include <string>

#include "platform/sdl/fonts.h"
#include "platform/ui/backend.h"

namespace platform::sdl {

// What the window and the headless backend share, so that a frame composed on either has
// the same pixels: SDL_ttf fonts, whose faces are checked when the backend is made (a
// missing face stops the program before a window opens), and picture files through
// image_io.
class MediaBackend : public ui::Backend {
  public:
    ui::FontLibrary& fonts() override { return fonts_; }
    std::optional<Image> load_picture(const std::string& path, std::string* error) override;
    bool probe_picture(const std::string& path, std::string* error) override;

  protected:
    MediaBackend();

  private:
    TtfFonts fonts_;
};

}  // namespace platform::sdl
