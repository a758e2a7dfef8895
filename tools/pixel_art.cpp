#include "tools/pixel_art.h"

#include <cstdio>
#include <sstream>

#include "platform/core/files.h"

namespace tools {
namespace {

bool fail(std::string* error, const std::string& message) {
    if (error) *error = message;
    return false;
}

std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

std::optional<std::string> read_text(const std::string& path, std::string* error) {
    auto bytes = platform::files::read_all(path, error);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

}  // namespace

bool parse_sprites(const std::string& text, const std::string& source, SpriteSet& set,
                   std::string* error) {
    std::istringstream in(text);
    std::string line;
    int line_no = 0;
    SpriteArt current;
    int start_line = 0;
    bool inside = false;
    auto where = [&](int n) { return source + ", line " + std::to_string(n) + ": "; };
    while (std::getline(in, line)) {
        ++line_no;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!inside) {
            const auto t = trim(line);
            if (t.empty() || t.rfind("//", 0) == 0) continue;
            std::istringstream words(t);
            std::string keyword;
            words >> keyword >> current.name >> current.group;
            if (keyword != "sprite" || current.name.empty())
                return fail(error, where(line_no) + "expected \"sprite NAME [GROUP]\"");
            if (current.group.empty()) current.group = current.name;
            current.rows.clear();
            start_line = line_no;
            current.where = source + ", line " + std::to_string(line_no);
            inside = true;
            continue;
        }
        if (trim(line) == "end") {
            if (current.rows.empty())
                return fail(error, where(start_line) + "sprite " + current.name + " has no rows");
            set[current.name] = current;
            current = SpriteArt{};
            inside = false;
            continue;
        }
        if (!current.rows.empty() && line.size() != current.rows.front().size())
            return fail(error, where(line_no) + "sprite " + current.name + ": row is " +
                                   std::to_string(line.size()) + " wide, the first row " +
                                   std::to_string(current.rows.front().size()));
        current.rows.push_back(line);
    }
    if (inside)
        return fail(error, where(start_line) + "sprite " + current.name + " has no \"end\"");
    return true;
}

bool read_sprites(const std::string& path, SpriteSet& set, std::string* error) {
    const auto text = read_text(path, error);
    return text && parse_sprites(*text, path, set, error);
}

std::optional<Palette> parse_palette(const std::string& text, const std::string& source,
                                     std::string* error) {
    Palette p;
    p.groups[""];
    std::string group;
    bool field_set = false;
    std::istringstream in(text);
    std::string line;
    int line_no = 0;
    // Characters may be set to "field" before the field line: resolve them at the end.
    std::vector<std::pair<std::string, char>> field_refs;
    while (std::getline(in, line)) {
        ++line_no;
        const auto where = source + ", line " + std::to_string(line_no) + ": ";
        const auto t = trim(line);
        if (t.empty() || t.rfind("//", 0) == 0) continue;
        if (t.front() == '[') {
            if (t.back() != ']') {
                fail(error, where + "a group line reads [NAME] or [NAME : PARENT]");
                return std::nullopt;
            }
            auto inner = t.substr(1, t.size() - 2);
            std::string parent;
            if (const auto colon = inner.find(':'); colon != std::string::npos) {
                parent = trim(inner.substr(colon + 1));
                inner = inner.substr(0, colon);
            }
            group = trim(inner);
            if (group.empty()) {
                fail(error, where + "a group needs a name");
                return std::nullopt;
            }
            p.groups[group];
            if (!parent.empty()) {
                if (!p.groups.count(parent)) {
                    fail(error, where + "group " + group + " starts from " + parent +
                                    ", which is not defined above it");
                    return std::nullopt;
                }
                p.parents[group] = parent;
            }
            continue;
        }
        const auto eq = t.find('=');
        if (eq == std::string::npos) {
            fail(error, where + "expected CHARACTER = RRGGBB");
            return std::nullopt;
        }
        const auto key = trim(t.substr(0, eq));
        const auto value = trim(t.substr(eq + 1));
        platform::Colour colour = 0;
        bool is_field = value == "field";
        if (!is_field) {
            if (value.size() != 6 ||
                value.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
                fail(error, where + "colour \"" + value + "\" is not six hex digits RRGGBB");
                return std::nullopt;
            }
            const auto v = std::stoul(value, nullptr, 16);
            colour = platform::rgb(static_cast<int>(v >> 16), static_cast<int>((v >> 8) & 0xFF),
                                   static_cast<int>(v & 0xFF));
        }
        if (key == "field") {
            if (is_field || !group.empty()) {
                fail(error, where + "the field colour is a colour, set before any group");
                return std::nullopt;
            }
            p.field = colour;
            field_set = true;
            continue;
        }
        if (key == "player1" || key == "player2") {
            if (is_field || !group.empty()) {
                fail(error, where + "a player's colour is a colour, set before any group");
                return std::nullopt;
            }
            p.players[key == "player1" ? 0 : 1] = colour;
            continue;
        }
        if (key.size() != 1) {
            fail(error, where + "\"" + key + "\" is not a single character");
            return std::nullopt;
        }
        p.groups[group][key[0]] = colour;
        if (is_field) field_refs.emplace_back(group, key[0]);
    }
    if (!field_set) {
        fail(error, source + ": no \"field = RRGGBB\" line");
        return std::nullopt;
    }
    for (const auto& [g, ch] : field_refs) p.groups[g][ch] = p.field;
    return p;
}

std::optional<Palette> read_palette(const std::string& path, std::string* error) {
    const auto text = read_text(path, error);
    if (!text) return std::nullopt;
    return parse_palette(*text, path, error);
}

std::optional<Art> read_art(const std::string& palette_path,
                            const std::vector<std::string>& sprite_paths, std::string* error) {
    auto palette = read_palette(palette_path, error);
    if (!palette) return std::nullopt;
    Art art{std::move(*palette), {}};
    for (const auto& path : sprite_paths)
        if (!read_sprites(path, art.sprites, error)) return std::nullopt;
    return art;
}

std::optional<Art> read_art_arguments(int argc, char** argv) {
    std::string error;
    auto art = read_art(argv[2], std::vector<std::string>(argv + 3, argv + argc), &error);
    if (!art) std::fprintf(stderr, "%s\n", error.c_str());
    return art;
}

std::optional<platform::Colour> palette_colour(const Palette& palette, const std::string& group,
                                               char ch) {
    std::string g = group;
    for (int depth = 0; depth < 32; ++depth) {
        if (const auto it = palette.groups.find(g); it != palette.groups.end()) {
            if (const auto c = it->second.find(ch); c != it->second.end()) return c->second;
        }
        const auto parent = palette.parents.find(g);
        if (parent == palette.parents.end()) break;
        g = parent->second;
    }
    const auto& shared = palette.groups.at("");
    if (const auto c = shared.find(ch); c != shared.end()) return c->second;
    return std::nullopt;
}

std::optional<platform::Image> render_sprite(const SpriteArt& art, const Palette& palette,
                                             const std::string& group, std::string* error) {
    const std::string g = group.empty() ? art.group : group;
    platform::Image image(art.width(), art.height(), palette.field);
    for (int y = 0; y < art.height(); ++y) {
        for (int x = 0; x < art.width(); ++x) {
            const char ch = art.rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            const auto colour = palette_colour(palette, g, ch);
            if (!colour) {
                fail(error, art.where + ": sprite " + art.name + ": character '" +
                                std::string(1, ch) + "' has no colour in palette group " + g);
                return std::nullopt;
            }
            image.set_pixel(x, y, *colour);
        }
    }
    return image;
}

platform::Image turn_clockwise(const platform::Image& image) {
    platform::Image out(image.height(), image.width());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            out.set_raw(image.height() - 1 - y, x, image.raw(x, y));
    return out;
}

platform::Image turn_half(const platform::Image& image) {
    return turn_clockwise(turn_clockwise(image));
}

platform::Image turn_anticlockwise(const platform::Image& image) {
    return turn_clockwise(turn_half(image));
}

}  // namespace tools
