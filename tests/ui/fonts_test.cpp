#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl/fonts.h"
#include "platform/ui/controls.h"

namespace {

using namespace platform::sdl;
using platform::ui::arial;
using platform::ui::font;

std::string file_name(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

struct FaceCase {
    platform::FontSpec font;
    const char* file;
};

class FontFaces : public testing::TestWithParam<FaceCase> {
  protected:
    static TtfFonts& fonts() {
        static TtfFonts lib;
        return lib;
    }
};

TEST_P(FontFaces, FamiliesResolveToTheFreeFaces) {
    EXPECT_EQ(file_name(fonts().face_file(GetParam().font)), GetParam().file);
}

INSTANTIATE_TEST_SUITE_P(
    Families, FontFaces,
    testing::Values(FaceCase{arial(12), "LiberationSans-Regular.ttf"},
                    FaceCase{arial(12, true), "LiberationSans-Bold.ttf"},
                    FaceCase{arial(8.25f, false, true), "LiberationSans-Italic.ttf"},
                    FaceCase{arial(72, true, true), "LiberationSans-BoldItalic.ttf"},
                    FaceCase{font("Comic Sans MS", 72), "ComicNeue-Regular.otf"},
                    FaceCase{font("Wingdings 3", 14.25f), "DejaVuSans.ttf"},
                    FaceCase{font("Webdings", 15.75f), "DejaVuSans.ttf"},
                    FaceCase{font("MS Sans Serif", 8.25f), "LiberationSans-Regular.ttf"}));

TEST(Fonts, EveryFaceTheScreensNameIsInstalled) {
    TtfFonts lib;
    EXPECT_NO_THROW(lib.check_required());
}

TEST(Fonts, AMissingFaceIsAClearErrorNamingFamilyFaceAndPackage) {
    TtfFonts lib({{"Arial", "Liberation Sans", "fonts-liberation2", false},
                  {"Comic Sans MS", "No Such Face Neue", "fonts-no-such", false}});
    try {
        lib.check_required();
        FAIL() << "a missing face went unnoticed";
    } catch (const FontError& e) {
        const std::string m = e.what();
        EXPECT_NE(m.find("Comic Sans MS"), std::string::npos) << m;
        EXPECT_NE(m.find("No Such Face Neue"), std::string::npos) << m;
        EXPECT_NE(m.find("fonts-no-such"), std::string::npos) << m;
    }
    // Drawing in the missing face fails the same way rather than giving blank text.
    EXPECT_THROW(lib.render("Bulwark", font("Comic Sans MS", 12), 0), FontError);
}

TEST(Fonts, SymbolFontsDrawTheirGlyphs) {
    struct Case {
        const char* family;
        const char* text;
        const char* glyphs;
    };
    for (const Case c : {Case{"Wingdings 3", "p", "\u25B2"}, Case{"Wingdings 3", "q", "\u25BC"},
                         Case{"Wingdings 3", "t", "\u25C0"}, Case{"Wingdings 3", "u", "\u25B6"},
                         Case{"Webdings", "a", "\u2713"}, Case{"Arial", "p", "p"}}) {
        EXPECT_EQ(translate_symbols(c.family, c.text), c.glyphs) << c.family << " " << c.text;
    }
    auto aliases = default_font_aliases();
    aliases.push_back({"DejaVu Sans", "DejaVu Sans", "fonts-dejavu-core", false});
    TtfFonts lib(aliases);
    const platform::Image up =
        lib.render("p", font("Wingdings 3", 14.25f), platform::rgb(0, 0, 128));
    const platform::Image direct =
        lib.render("\u25B2", font("DejaVu Sans", 14.25f), platform::rgb(0, 0, 128));
    ASSERT_FALSE(up.empty());
    EXPECT_TRUE(up == direct);
    const platform::Image letter = lib.render("p", arial(14.25f), platform::rgb(0, 0, 128));
    EXPECT_FALSE(up == letter);
}

TEST(Fonts, SizesFollowNinetySixDotsPerInch) {
    EXPECT_EQ(font_pixel_size(72), 96);
    EXPECT_EQ(font_pixel_size(12), 16);
    EXPECT_EQ(font_pixel_size(8.25f), 11);
    TtfFonts lib;
    // The map file dialog's list: 3135 twips (209 pixels) hold nine rows of 14.25 pt text.
    EXPECT_EQ(209 / lib.line_height(arial(14.25f)), 9);
    const platform::Image t = lib.render("T", arial(72), platform::colours::White);
    EXPECT_EQ(t.height(), lib.line_height(arial(72)));
    EXPECT_EQ(t.width(), lib.text_width("T", arial(72)));
}

}  // namespace

namespace {

TEST(Fonts, OneFaceServesEverySizeAndDrawsAsIfOpenedAtThatSize) {
    TtfFonts shared;
    // A title tried at many sizes, as the screens shrink one until it fits.
    for (float pt = 72; pt > 8; pt -= 0.75f) shared.text_width("Bulwark", arial(pt));
    EXPECT_EQ(shared.open_faces(), 1u);
    const platform::Colour ink = platform::rgb(20, 40, 200);
    for (const platform::FontSpec& f : {arial(20.25f), arial(8.25f), arial(72), arial(12)}) {
        TtfFonts fresh;
        EXPECT_TRUE(shared.render("Level 12", f, ink) == fresh.render("Level 12", f, ink))
            << f.size_pt;
        EXPECT_EQ(shared.text_width("Level 12", f), fresh.text_width("Level 12", f));
        EXPECT_EQ(shared.line_height(f), fresh.line_height(f));
    }
    shared.render("Game Over", arial(72, true), ink);  // another file: a face of its own
    EXPECT_EQ(shared.open_faces(), 2u);
}

}  // namespace

namespace {

TEST(Fonts, AKeptWidthIsTheWidthOfThatVeryFontAndText) {
    // Fonts that differ in one part each, and texts that differ in one letter: a width kept
    // under too short a key would be given for the wrong one.
    const std::vector<platform::FontSpec> fonts = {arial(12),
                                                   arial(12.75f),
                                                   arial(12, true),
                                                   arial(12, false, true),
                                                   font("Comic Sans MS", 12),
                                                   font("Wingdings 3", 12)};
    const std::vector<std::string> texts = {"Destroyed", "Destroyer", "0/20", "p", "W W"};
    TtfFonts kept;
    for (int pass = 0; pass < 2; ++pass)  // the second pass answers from what was kept
        for (const platform::FontSpec& f : fonts)
            for (const std::string& t : texts) {
                TtfFonts fresh;
                EXPECT_EQ(kept.text_width(t, f), fresh.text_width(t, f))
                    << f.family << " " << f.size_pt << " " << f.bold << f.italic << " " << t;
                EXPECT_EQ(kept.line_height(f), fresh.line_height(f)) << f.family << f.size_pt;
            }
    EXPECT_EQ(kept.kept_widths(), fonts.size() * texts.size());
    // Texts typed one after another do not keep memory without end.
    for (std::size_t i = 0; i <= TtfFonts::MaxKeptWidths; ++i)
        kept.text_width("name " + std::to_string(i), arial(12));
    EXPECT_LE(kept.kept_widths(), TtfFonts::MaxKeptWidths);
    EXPECT_EQ(kept.text_width("Destroyed", arial(12, true)),
              TtfFonts().text_width("Destroyed", arial(12, true)));
}

}  // namespace
