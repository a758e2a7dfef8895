#include "tools/skin.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace tools {

std::string tile_sprite_name(int code) {
    switch (code) {
        case 1:
            return "cover";
        case 2:
            return "deep";
        case 3:
            return "armour";
        case 4:
            return "brick1";
        case 5:
            return "brick2";
        case 6:
            return "brick3";
        case 10:
            return "brick4";
        case 8:
            return "base";
        case 9:
            return "ruin";
        case 11:
            return "mark_p1";
        case 12:
            return "mark_p2";
        case 13:
            return "mark_s1";
        case 14:
            return "mark_s2";
        case 15:
            return "mark_s3";
        default:
            return "";
    }
}

std::optional<platform::Image> sprite_picture(const SpriteSet& sprites, const Palette& palette,
                                              const std::string& name, int w, int h,
                                              const std::string& group, std::string* error) {
    const auto it = sprites.find(name);
    if (it == sprites.end()) {
        if (error) *error = "the sprite files draw no sprite named " + name;
        return std::nullopt;
    }
    if (it->second.width() != w || it->second.height() != h) {
        if (error)
            *error = it->second.where + ": sprite " + name + " is " +
                     std::to_string(it->second.width()) + " x " +
                     std::to_string(it->second.height()) + "; it must be " + std::to_string(w) +
                     " x " + std::to_string(h);
        return std::nullopt;
    }
    return render_sprite(it->second, palette, group, error);
}

platform::Image face(const platform::Image& up, int direction) {
    switch (direction) {
        case 1:
            return turn_anticlockwise(up);
        case 3:
            return turn_clockwise(up);
        case 4:
            return turn_half(up);
        default:
            return up;
    }
}

namespace {

double linear_light(int channel) {
    const double s = channel / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
}

int srgb_channel(double light) {
    light = std::clamp(light, 0.0, 1.0);
    const double s = light <= 0.0031308 ? light * 12.92 : 1.055 * std::pow(light, 1 / 2.4) - 0.055;
    return static_cast<int>(std::lround(s * 255));
}

// The colour with its light scaled by `factor` in every primary (each held to full light).
platform::Colour scaled(platform::Colour c, double factor) {
    return platform::rgb(srgb_channel(linear_light(platform::red_of(c)) * factor),
                         srgb_channel(linear_light(platform::green_of(c)) * factor),
                         srgb_channel(linear_light(platform::blue_of(c)) * factor));
}

// How light each body character is, against the player's colour for the mid tones.
double body_tone(char ch) {
    switch (ch) {
        case 'H':
        case 'U':
        case 'B':
            return 1.2;
        case 'd':
        case 'v':
            return 0.8;
        default:
            return 1.0;
    }
}

constexpr std::string_view Details = "pqr";

// Every player's tank, at every grade, against the field and every enemy grade.
bool players_stand_out(const SpriteSet& sprites, const Palette& palette, std::string* error) {
    const auto tank = sprites.find("tank");
    if (tank == sprites.end()) return true;  // sprite_picture has said so
    std::array<platform::Colour, 4> enemies{};
    for (int grade = 1; grade <= 4; ++grade) {
        const auto pic = render_sprite(tank->second, palette, "tank" + std::to_string(grade));
        if (!pic) return true;
        enemies[static_cast<std::size_t>(grade - 1)] =
            average_colour(*pic, tank->second, BodyCharacters);
    }
    for (int player = 0; player < 2; ++player)
        for (int grade = 1; grade <= 4; ++grade) {
            const auto pic =
                render_sprite(tank->second, palette, player_tank_group(player, grade), error);
            if (!pic) return false;
            const platform::Colour body = average_colour(*pic, tank->second, BodyCharacters);
            auto short_of = [&](platform::Colour other, const std::string& what) {
                const double c = channel_contrast(body, other);
                if (c >= MinPlayerContrast) return false;
                if (error) {
                    char ratio[16];
                    std::snprintf(ratio, sizeof ratio, "%.2f", c);
                    *error = "player " + std::to_string(player + 1) + "'s tank of armour " +
                             std::to_string(grade) + " stands only " + ratio + ":1 from " + what +
                             "; choose a player" + std::to_string(player + 1) +
                             " colour further from it";
                }
                return true;
            };
            if (short_of(palette.field, "the field")) return false;
            for (int e = 1; e <= 4; ++e)
                if (short_of(enemies[static_cast<std::size_t>(e - 1)],
                             "the enemy of armour " + std::to_string(e)))
                    return false;
        }
    return true;
}

}  // namespace

std::string player_tank_group(int player, int grade) {
    return "player" + std::to_string(player + 1) + " tank" + std::to_string(grade);
}

Palette with_player_tanks(const Palette& palette) {
    Palette out = palette;
    for (int player = 0; player < 2; ++player) {
        const platform::Colour colour = palette.players[static_cast<std::size_t>(player)].value_or(
            DefaultPlayerColours[player]);
        for (int grade = 1; grade <= 4; ++grade) {
            const std::string enemy = "tank" + std::to_string(grade);
            auto& group = out.groups[player_tank_group(player, grade)];
            std::map<platform::Colour, char> body_of;
            for (const char ch : std::string_view(BodyCharacters)) {
                group[ch] = scaled(colour, body_tone(ch));
                if (const auto c = palette_colour(palette, enemy, ch)) body_of.emplace(*c, ch);
            }
            for (const char ch : Details) {
                const auto c = palette_colour(palette, enemy, ch);
                if (!c) continue;
                const auto same = body_of.find(*c);
                group[ch] = same != body_of.end() ? group[same->second] : *c;
            }
            out.parents[player_tank_group(player, grade)] = enemy;
        }
    }
    return out;
}

double channel_contrast(platform::Colour a, platform::Colour b) {
    double most = 1;
    for (auto channel : {platform::red_of, platform::green_of, platform::blue_of}) {
        const double la = linear_light(channel(a)), lb = linear_light(channel(b));
        most = std::max(most, (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05));
    }
    return most;
}

platform::Colour average_colour(const platform::Image& picture, const SpriteArt& art,
                                std::string_view characters) {
    double sum[3] = {0, 0, 0};
    int n = 0;
    for (int y = 0; y < std::min(art.height(), picture.height()); ++y)
        for (int x = 0; x < std::min(art.width(), picture.width()); ++x) {
            const char ch = art.rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            if (characters.find(ch) == std::string_view::npos) continue;
            const platform::Colour c = picture.pixel(x, y);
            sum[0] += linear_light(platform::red_of(c));
            sum[1] += linear_light(platform::green_of(c));
            sum[2] += linear_light(platform::blue_of(c));
            ++n;
        }
    if (n == 0) return platform::colours::Black;
    return platform::rgb(srgb_channel(sum[0] / n), srgb_channel(sum[1] / n),
                         srgb_channel(sum[2] / n));
}

std::optional<platform::Image> build_skin(const SpriteSet& sprites, const Palette& given,
                                          std::string* error) {
    namespace L = skin_layout;
    const Palette palette = with_player_tanks(given);
    platform::Image skin(L::Width, L::Height, palette.field);
    auto put = [&](const std::string& name, int size, L::Point at,
                   const std::string& group = "") -> bool {
        const auto pic = sprite_picture(sprites, palette, name, size, size, group, error);
        if (!pic) return false;
        skin.blit(*pic, at.x, at.y);
        return true;
    };

    for (const auto& t : L::Tiles)
        if (!put(tile_sprite_name(t.code), L::Tile, {t.x, 0})) return std::nullopt;

    for (int grade = 1; grade <= 4; ++grade) {
        const auto up = sprite_picture(sprites, palette, "tank", L::Sprite, L::Sprite,
                                       "tank" + std::to_string(grade), error);
        if (!up) return std::nullopt;
        for (int dir = 1; dir <= 4; ++dir) {
            const auto at = L::tank((grade - 1) * 4 + dir - 1);
            skin.blit(face(*up, dir), at.x, at.y);
        }
    }
    for (int player = 0; player < 2; ++player)
        for (int grade = 1; grade <= 4; ++grade) {
            const auto up = sprite_picture(sprites, palette, "tank", L::Sprite, L::Sprite,
                                           player_tank_group(player, grade), error);
            if (!up) return std::nullopt;
            for (int dir = 1; dir <= 4; ++dir) {
                const auto at = L::player_tank(player, (grade - 1) * 4 + dir - 1);
                skin.blit(face(*up, dir), at.x, at.y);
            }
        }
    if (!players_stand_out(sprites, palette, error)) return std::nullopt;
    if (!put("bonus", L::Sprite, L::bonus())) return std::nullopt;
    // appear1 is shown first, and the game shows element 5 first.
    for (int j = 0; j < 6; ++j)
        if (!put("appear" + std::to_string(6 - j), L::Sprite, L::appear(j))) return std::nullopt;
    for (int j = 0; j < 5; ++j)
        if (!put("boom" + std::to_string(5 - j), L::Sprite, L::explosion(j))) return std::nullopt;

    for (int grade = 1; grade <= 4; ++grade) {
        const auto up = sprite_picture(sprites, palette, "shot" + std::to_string(grade), L::Shot,
                                       L::Shot, "", error);
        if (!up) return std::nullopt;
        for (int dir = 1; dir <= 4; ++dir) {
            const auto at = L::shot((grade - 1) * 4 + dir - 1);
            skin.blit(face(*up, dir), at.x, at.y);
        }
    }
    if (!put("impact", L::Shot, L::impact())) return std::nullopt;
    skin.set_pixel(L::field_pixel().x, L::field_pixel().y, palette.field);
    return skin;
}

}  // namespace tools
