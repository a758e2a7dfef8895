#include "platform/sdl/fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <cmath>
#include <cstring>

namespace platform::sdl {

std::vector<FontAlias> default_font_aliases() {
    return {
        {"Arial", "Liberation Sans", "fonts-liberation2", false},
        // The system's default small font of the shop labels.
        {"MS Sans Serif", "Liberation Sans", "fonts-liberation2", false},
        {"Comic Sans MS", "Comic Neue", "fonts-comic-neue", false},
        {"Wingdings 3", "DejaVu Sans", "fonts-dejavu-core", true},
        {"Webdings", "DejaVu Sans", "fonts-dejavu-core", true},
    };
}

std::string translate_symbols(const std::string& family, const std::string& utf8) {
    const bool wingdings3 = strcasecmp(family.c_str(), "Wingdings 3") == 0;
    const bool webdings = strcasecmp(family.c_str(), "Webdings") == 0;
    if (!wingdings3 && !webdings) return utf8;
    std::string out;
    for (char c : utf8) {
        if (wingdings3 && c == 'p')
            out += "\u25B2";  // up triangle
        else if (wingdings3 && c == 'q')
            out += "\u25BC";  // down triangle
        else if (wingdings3 && c == 't')
            out += "\u25C0";  // left triangle
        else if (wingdings3 && c == 'u')
            out += "\u25B6";  // right triangle
        else if (webdings && c == 'a')
            out += "\u2713";  // check mark
        else
            out += c;
    }
    return out;
}

int font_pixel_size(float size_pt) {
    return std::max(1, static_cast<int>(std::lround(size_pt * 96.0 / 72.0)));
}

namespace {

// Asks fontconfig for `family` in the wanted style. Empty when the best match is another
// family (fontconfig always answers with something).
bool match_face(const std::string& family, bool bold, bool italic, std::string& file,
                bool& real_bold, bool& real_italic) {
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* m = FcFontMatch(nullptr, pat, &result);
    FcPatternDestroy(pat);
    if (m == nullptr) return false;
    bool same_family = false;
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(m, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (strcasecmp(reinterpret_cast<const char*>(name), family.c_str()) == 0) {
            same_family = true;
            break;
        }
    }
    FcChar8* path = nullptr;
    if (same_family && FcPatternGetString(m, FC_FILE, 0, &path) == FcResultMatch) {
        file = reinterpret_cast<const char*>(path);
        int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
        FcPatternGetInteger(m, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(m, FC_SLANT, 0, &slant);
        real_bold = weight >= FC_WEIGHT_DEMIBOLD;
        real_italic = slant != FC_SLANT_ROMAN;
    } else {
        same_family = false;
    }
    FcPatternDestroy(m);
    return same_family;
}

}  // namespace

TtfFonts::TtfFonts(std::vector<FontAlias> aliases) : aliases_(std::move(aliases)) {
    if (TTF_Init() != 0)
        throw FontError(std::string("cannot start the font renderer: ") + TTF_GetError());
    FcInit();
}

TtfFonts::~TtfFonts() {
    for (auto& [key, f] : fonts_) TTF_CloseFont(f.font);
    TTF_Quit();
}

const FontAlias& TtfFonts::alias_for(const std::string& family) const {
    for (const FontAlias& a : aliases_)
        if (strcasecmp(a.family.c_str(), family.c_str()) == 0) return a;
    // A family the screens do not name: the plain sans face.
    return aliases_.front();
}

const TtfFonts::Face& TtfFonts::face(const FontAlias& alias, bool bold, bool italic) {
    const std::string key = alias.installed + (bold ? "|b" : "|") + (italic ? "i" : "");
    auto it = faces_.find(key);
    if (it != faces_.end()) return it->second;
    Face f;
    if (!match_face(alias.installed, bold, italic, f.file, f.real_bold, f.real_italic)) {
        throw FontError("font \"" + alias.family + "\" needs the face \"" + alias.installed +
                        "\" (Debian package " + alias.package + "), which is not installed");
    }
    return faces_.emplace(key, f).first->second;
}

void TtfFonts::check_required() {
    for (const FontAlias& a : aliases_) face(a, false, false);
}

std::string TtfFonts::face_file(const FontSpec& font) {
    return face(alias_for(font.family), font.bold, font.italic).file;
}

TTF_Font* TtfFonts::open(const FontSpec& font) {
    const int px = font_pixel_size(font.size_pt);
    const Face& f = face(alias_for(font.family), font.bold, font.italic);
    // What the file lacks is drawn by SDL_ttf: a bold or slanted copy of the regular face.
    int style = TTF_STYLE_NORMAL;
    if (font.bold && !f.real_bold) style |= TTF_STYLE_BOLD;
    if (font.italic && !f.real_italic) style |= TTF_STYLE_ITALIC;
    const std::string key = f.file + "|" + std::to_string(style);
    auto it = fonts_.find(key);
    if (it == fonts_.end()) {
        TTF_Font* ttf = TTF_OpenFont(f.file.c_str(), px);
        if (ttf == nullptr)
            throw FontError("cannot open the font file " + f.file + ": " + TTF_GetError());
        TTF_SetFontStyle(ttf, style);
        return fonts_.emplace(key, OpenFace{ttf, px}).first->second.font;
    }
    OpenFace& open = it->second;
    if (open.pixel_size != px) {
        if (TTF_SetFontSize(open.font, px) != 0)
            throw FontError("cannot size the font " + f.file + ": " + TTF_GetError());
        open.pixel_size = px;
    }
    return open.font;
}

Image TtfFonts::render(const std::string& utf8, const FontSpec& font, Colour colour) {
    const std::string text = translate_symbols(font.family, utf8);
    if (text.empty()) return {};
    TTF_Font* f = open(font);
    const SDL_Color c{static_cast<Uint8>(red_of(colour)), static_cast<Uint8>(green_of(colour)),
                      static_cast<Uint8>(blue_of(colour)), 255};
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), c);
    if (s == nullptr) return {};
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(s);
    if (conv == nullptr) return {};
    Image out(conv->w, conv->h);
    SDL_LockSurface(conv);
    for (int y = 0; y < conv->h; ++y) {
        std::memcpy(out.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(conv->w),
                    static_cast<const Uint8*>(conv->pixels) + y * conv->pitch,
                    static_cast<std::size_t>(conv->w) * 4);
    }
    SDL_UnlockSurface(conv);
    SDL_FreeSurface(conv);
    return out;
}

std::size_t TtfFonts::FontHash::operator()(const FontSpec& f) const {
    std::size_t h = std::hash<std::string>{}(f.family);
    h = h * 31 + std::hash<float>{}(f.size_pt);
    return h * 4 + (f.bold ? 2 : 0) + (f.italic ? 1 : 0);
}

std::size_t TtfFonts::MeasuredHash::operator()(const Measured& m) const {
    return FontHash{}(m.font) * 131 + std::hash<std::string>{}(m.text);
}

int TtfFonts::text_width(const std::string& utf8, const FontSpec& font) {
    if (utf8.empty()) return 0;
    Measured key{font, utf8};
    if (auto it = widths_.find(key); it != widths_.end()) return it->second;
    const std::string text = translate_symbols(font.family, utf8);
    int w = 0, h = 0;
    if (text.empty() || TTF_SizeUTF8(open(font), text.c_str(), &w, &h) != 0) w = 0;
    if (widths_.size() >= MaxKeptWidths) widths_.clear();
    widths_.emplace(std::move(key), w);
    return w;
}

int TtfFonts::line_height(const FontSpec& font) {
    if (auto it = heights_.find(font); it != heights_.end()) return it->second;
    const int h = TTF_FontHeight(open(font));
    heights_.emplace(font, h);
    return h;
}

}  // namespace platform::sdl
