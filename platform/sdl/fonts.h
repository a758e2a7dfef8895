#pragma once
#include <cstddef>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/text.h"

struct _TTF_Font;

namespace platform::sdl {

// A face the screens name, resolved to an installed free face. Symbol families map a few
// letters to the glyphs those fonts draw there (triangles, a check mark).
struct FontAlias {
    std::string family;     // as the screens name it: "Arial"
    std::string installed;  // the face looked up through fontconfig: "Liberation Sans"
    std::string package;    // the Debian package that ships it, for the error message
    bool symbol = false;    // "Wingdings 3" / "Webdings": letters stand for symbols
};

// The aliases the game uses.
std::vector<FontAlias> default_font_aliases();

// A face that cannot be found: the message names the family, the face and the package.
class FontError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The text of a symbol-font caption in the glyphs it stands for: in "Wingdings 3" p, q, t, u
// are the up, down, left and right triangles; in "Webdings" a is a check mark. Other
// families are returned unchanged.
std::string translate_symbols(const std::string& family, const std::string& utf8);

// Point size to pixel height at the 96 dots per inch the layouts were made for.
int font_pixel_size(float size_pt);

// The backends' fonts: renders text with SDL2_ttf from faces found through fontconfig. Each
// face file is opened once and set to the size asked for, so that a screen trying many sizes
// for its title keeps one face in memory, not one for each size. Widths are kept by font and
// text, and line heights by font: the screens measure the same captions over and over (to
// fit, wrap and align them), and shaping a text anew each time costs more than drawing it.
class TtfFonts : public TextRenderer {
  public:
    explicit TtfFonts(std::vector<FontAlias> aliases = default_font_aliases());
    ~TtfFonts() override;
    TtfFonts(const TtfFonts&) = delete;
    TtfFonts& operator=(const TtfFonts&) = delete;

    // Resolves the regular face of every alias; throws FontError for the first that is
    // missing. Run at start so that a missing face is an error, not blank text.
    void check_required();

    // The font file used for a FontSpec (throws FontError when the face is missing).
    std::string face_file(const FontSpec& font);

    Image render(const std::string& utf8, const FontSpec& font, Colour colour) override;
    int text_width(const std::string& utf8, const FontSpec& font) override;
    int line_height(const FontSpec& font) override;

    // Face files open at the moment (tests count them).
    std::size_t open_faces() const { return fonts_.size(); }
    // Widths kept; once there are MaxKeptWidths the next one starts the list afresh.
    static constexpr std::size_t MaxKeptWidths = 4096;
    std::size_t kept_widths() const { return widths_.size(); }

  private:
    struct Face {
        std::string file;
        bool real_bold = false;
        bool real_italic = false;
    };
    const FontAlias& alias_for(const std::string& family) const;
    const Face& face(const FontAlias& alias, bool bold, bool italic);
    // The face of `font`, set to its size.
    _TTF_Font* open(const FontSpec& font);

    struct OpenFace {
        _TTF_Font* font = nullptr;
        int pixel_size = 0;
    };
    struct Measured {
        FontSpec font;
        std::string text;
        bool operator==(const Measured&) const = default;
    };
    struct FontHash {
        std::size_t operator()(const FontSpec& f) const;
    };
    struct MeasuredHash {
        std::size_t operator()(const Measured& m) const;
    };
    std::vector<FontAlias> aliases_;
    std::map<std::string, Face> faces_;
    std::map<std::string, OpenFace> fonts_;  // by file and the style drawn on it
    std::unordered_map<Measured, int, MeasuredHash> widths_;
    std::unordered_map<FontSpec, int, FontHash> heights_;
};

}  // namespace platform::sdl
