#pragma once
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/image.h"

namespace tools {

// A picture drawn in characters: one character per pixel, each naming a colour of a palette
// group. In a sprite file a sprite reads
//
//     sprite NAME [GROUP]
//     ...rows of equal width...
//     end
//
// GROUP is the palette group its characters are looked up in (NAME when left out). Lines
// starting with "//" are comments. A later sprite of the same name replaces an earlier one,
// so a skin can redraw a few sprites over the shared set.
struct SpriteArt {
    std::string name;
    std::string group;
    std::vector<std::string> rows;
    std::string where;  // file and line of its "sprite" line, for messages
    int width() const { return rows.empty() ? 0 : static_cast<int>(rows.front().size()); }
    int height() const { return static_cast<int>(rows.size()); }
};

using SpriteSet = std::map<std::string, SpriteArt>;

// Adds the sprites of `text` to `set`; `source` names the file in messages.
bool parse_sprites(const std::string& text, const std::string& source, SpriteSet& set,
                   std::string* error = nullptr);
bool read_sprites(const std::string& path, SpriteSet& set, std::string* error = nullptr);

// A palette: colours for characters, in groups.
//
//     field = 1c2018          the field colour (empty cells and sprite backgrounds)
//     player1 = fff800        each player's body colour, from which the skin builder paints
//     player2 = 00e000          the players' tanks (tools/skin.h); both before any group
//     . = field               characters before any group apply to every group
//     [tank1]
//     k = 101010
//     [tank2 : tank1]         a group may start from another and change a few colours
//
// A colour is six hex digits RRGGBB, or "field".
struct Palette {
    platform::Colour field = platform::colours::Black;
    // Unset: the builder's own colours for the players.
    std::array<std::optional<platform::Colour>, 2> players;
    std::map<std::string, std::map<char, platform::Colour>> groups;  // "" holds the shared ones
    std::map<std::string, std::string> parents;
};

std::optional<Palette> parse_palette(const std::string& text, const std::string& source,
                                     std::string* error = nullptr);
std::optional<Palette> read_palette(const std::string& path, std::string* error = nullptr);

// A palette with the sprite files drawn in it (later files redraw sprites of earlier ones),
// as the skin and picture tools take them from their command line.
struct Art {
    Palette palette;
    SpriteSet sprites;
};
std::optional<Art> read_art(const std::string& palette_path,
                            const std::vector<std::string>& sprite_paths,
                            std::string* error = nullptr);
// The art named on a tool's command line: the palette in argv[2], the sprite files after it.
// When it cannot be read the reason is printed to stderr and the result is empty.
std::optional<Art> read_art_arguments(int argc, char** argv);

// The colour of a character in a group (searching the group, its parents, then the shared
// characters); nullopt when none of them has it.
std::optional<platform::Colour> palette_colour(const Palette& palette, const std::string& group,
                                               char ch);

// Paints a sprite with the palette. `group` overrides the sprite's own group when not empty.
std::optional<platform::Image> render_sprite(const SpriteArt& art, const Palette& palette,
                                             const std::string& group = "",
                                             std::string* error = nullptr);

// Quarter turns of a picture drawn facing up.
platform::Image turn_clockwise(const platform::Image& image);
platform::Image turn_half(const platform::Image& image);
platform::Image turn_anticlockwise(const platform::Image& image);

}  // namespace tools
