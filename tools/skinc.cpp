// The skin builder: sprite text and a palette to a skin bitmap.
#include <cstdio>
#include <string>

#include "platform/sdl/image_io.h"
#include "tools/skin.h"

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr,
                     "usage: bulwark_skinc OUT.bmp PALETTE SPRITES.txt...\n"
                     "  later sprite files redraw sprites of earlier ones\n");
        return 2;
    }
    const auto art = tools::read_art_arguments(argc, argv);
    if (!art) return 1;
    std::string error;
    const auto skin = tools::build_skin(art->sprites, art->palette, &error);
    if (!skin) {
        std::fprintf(stderr, "%s not built with palette %s: %s\n", argv[1], argv[2], error.c_str());
        return 1;
    }
    if (!platform::save_bmp(*skin, argv[1], &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}
