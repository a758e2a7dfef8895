#include "tools/skin.h"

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

std::optional<platform::Image> build_skin(const SpriteSet& sprites, const Palette& palette,
                                          std::string* error) {
    namespace L = skin_layout;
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
