#include <gtest/gtest.h>

#include "platform/core/clock.h"
#include "platform/core/utf8.h"
#include "platform/sdl/headless_backend.h"
#include "platform/sdl/image_io.h"
#include "platform/ui/app.h"
#include "platform/ui/word_wrap.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace platform::ui;
using platform::Colour;
using platform::Image;
using platform::rgb;

// Counts the pixels of a colour inside a rectangle.
int count(const Image& img, PixelRect r, Colour c) {
    int n = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) n += img.pixel(x, y) == c;
    return n;
}

// Column range of the pixels that differ from `back` inside a rectangle.
std::pair<int, int> ink_columns(const Image& img, PixelRect r, Colour back) {
    int lo = 1 << 30, hi = -1;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x)
            if (img.pixel(x, y) != back) {
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
    return {lo, hi};
}

class Drawing : public testing::Test {
  protected:
    Drawing() {
        form.set_back_colour(back);
        form.show();
    }
    platform::FakeClock clock;
    App app{clock, platform::sdl::headless_backend()};
    Form form{app, "menu"};
    const Colour back = rgb(64, 64, 64);
};

TEST_F(Drawing, LabelsDrawTheirCaptionInTheirColourAndClipToTheirRectangle) {
    Label& l = form.add_label("start_item", tw(3480, 3600, 2175, 495), "Start Game");
    l.set_fore_colour(rgb(128, 128, 255)).set_font(arial(20.25f));
    const Image& f = app.compose();
    const PixelRect r = l.form_rect();
    EXPECT_GT(count(f, r, rgb(128, 128, 255)), 50);
    // Nothing outside the label.
    EXPECT_EQ(count(f, {0, 0, 800, r.y}, rgb(128, 128, 255)), 0);
}

TEST_F(Drawing, AHaloLightensTheEdgesOfADarkCaptionButKeepsItsColour) {
    Label& plain = form.add_label("plain_item", tw(600, 600, 2175, 495), "Difficulty");
    Label& glowing = form.add_label("glowing_item", tw(600, 1800, 2175, 495), "Difficulty");
    for (Label* l : {&plain, &glowing}) l->set_fore_colour(rgb(0, 0, 128)).set_font(arial(15.75f));
    glowing.set_halo(rgb(192, 192, 255));
    const Image& f = app.compose();
    auto light = [&](PixelRect r) {
        int n = 0;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x)
                n += platform::green_of(f.pixel(x, y)) > 100;  // back and navy are both below
        return n;
    };
    EXPECT_EQ(light(plain.form_rect()), 0);
    EXPECT_GT(light(glowing.form_rect()), 100);
    // The strokes themselves stay navy.
    auto navy = [&](PixelRect r) {
        int n = 0;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) {
                const Colour c = f.pixel(x, y);
                n += platform::red_of(c) <= 4 && platform::green_of(c) <= 4 &&
                     platform::blue_of(c) >= 124 && platform::blue_of(c) <= 132;
            }
        return n;
    };
    EXPECT_GT(navy(plain.form_rect()), 100);
    EXPECT_GE(navy(glowing.form_rect()) * 10, navy(plain.form_rect()) * 8);  // edges lighten
}

TEST_F(Drawing, DisabledLabelIsGreyedAndDimmerThanWhenEnabled) {
    for (const Colour fore : {rgb(128, 128, 255), rgb(0, 0, 128), rgb(255, 255, 192)}) {
        SCOPED_TRACE(fore);
        Label& l = form.add_label("item", tw(3480, 3600, 2175, 495), "Start Game");
        l.set_fore_colour(fore).set_font(arial(20.25f));
        l.set_enabled(false);
        const Image& f = app.compose();
        const Colour grey = disabled_colour(fore);
        EXPECT_EQ(platform::red_of(grey), platform::blue_of(grey));
        EXPECT_EQ(count(f, l.form_rect(), fore), 0);
        EXPECT_GT(count(f, l.form_rect(), grey), 50);
        // No light shadow, and nothing in the label brighter than the text when enabled.
        int brightest = 0;
        const PixelRect r = l.form_rect();
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x)
                brightest = std::max(brightest, platform::brightness(f.pixel(x, y)));
        EXPECT_LE(brightest, std::max(platform::brightness(fore), platform::brightness(back)));
        EXPECT_LT(platform::brightness(grey), std::max(60, platform::brightness(fore)));
        l.set_visible(false);
    }
}

TEST_F(Drawing, OpaqueLabelFillsItsBackTransparentOneDoesNot) {
    Label& notice = form.add_label("skin_notice", tw(3480, 4440, 4335, 375), "Loading Skin...");
    notice.set_fore_colour(rgb(0, 0, 255)).set_back_colour(rgb(192, 255, 255)).set_opaque(true);
    const PixelRect r = notice.form_rect();
    EXPECT_EQ(app.compose().pixel(r.x + r.w - 2, r.y + r.h - 2), rgb(192, 255, 255));
    notice.set_opaque(false);
    EXPECT_EQ(app.compose().pixel(r.x + r.w - 2, r.y + r.h - 2), back);
}

TEST_F(Drawing, AlignmentPlacesTheTextLeftCentreOrRight) {
    Label& l = form.add_label("level_number", tw(6000, 5115, 1095, 375), "1");
    l.set_fore_colour(platform::colours::White).set_font(arial(15.75f));
    const PixelRect r = l.form_rect();
    auto ink = [&] { return ink_columns(app.compose(), r, back); };
    const auto left = ink();
    l.set_alignment(Align::Centre);
    const auto centre = ink();
    l.set_alignment(Align::Right);
    const auto right = ink();
    EXPECT_LT(left.first, r.x + 5);
    EXPECT_NEAR((centre.first + centre.second) / 2.0, r.x + r.w / 2.0, 3);
    EXPECT_GT(right.second, r.x + r.w - 5);
}

TEST_F(Drawing, LongCaptionsWrapAtSpacesWithinTheLabel) {
    Label& l = form.add_label("credits", tw(480, 1800, 2895, 495),
                              "Programmed by one person and designed by another");
    l.set_font(arial(9.75f, true));
    const auto lines = l.lines();
    ASSERT_GE(lines.size(), 2u);
    for (const auto& line : lines)
        EXPECT_LE(app.fonts().text_width(line, l.font()), l.form_rect().w);
    Label& one = form.add_label("loading", tw(3120, 1680, 2295, 375), "L  o  a  d  i  n  g");
    one.set_font(arial(15.75f));
    EXPECT_EQ(one.lines().size(), 1u);
}

// Text ten pixels a byte wide, so that widths can be told from the letters.
class TenPixelsALetter final : public platform::TextRenderer {
  public:
    Image render(const std::string&, const platform::FontSpec&, Colour) override { return {}; }
    int text_width(const std::string& utf8, const platform::FontSpec&) override {
        return 10 * static_cast<int>(utf8.size());
    }
    int line_height(const platform::FontSpec&) override { return 10; }
};

TEST(WordWrap, BreaksAParagraphAtSpacesToTheWidth) {
    TenPixelsALetter fonts;
    using Lines = std::vector<std::string>;
    constexpr LongWords Overflow = LongWords::Overflow, Break = LongWords::Break;
    struct Case {
        const char* paragraph;
        int width;
        LongWords long_words;
        Lines lines;
    };
    for (const Case& c : {
             Case{"short one", 90, Overflow, {"short one"}},
             Case{"short", 100, Break, {"short"}},
             // A paragraph that fits stands as it is.
             Case{"  kept as it is ", 160, Overflow, {"  kept as it is "}},
             Case{"  kept as it is ", 160, Break, {"  kept as it is "}},
             Case{"", 0, Overflow, {""}},
             Case{"", 100, Break, {""}},
             // The space at each break is dropped; the others are kept.
             Case{"one two three", 70, Overflow, {"one two", "three"}},
             Case{"one two three", 50, Overflow, {"one", "two", "three"}},
             Case{"one two three four", 100, Overflow, {"one two", "three four"}},
             Case{"one two three four", 100, Break, {"one two", "three four"}},
             Case{"the map was not saved", 80, Overflow, {"the map", "was not", "saved"}},
             Case{"the map was not saved", 80, Break, {"the map", "was not", "saved"}},
             Case{"one two ", 50, Overflow, {"one", "two"}},
             Case{"a  b", 100, Break, {"a  b"}},
             // A word wider than the line: alone on its line, or broken where the line is full.
             Case{"a enormous b", 30, Overflow, {"a", "enormous", "b"}},
             Case{"cannot write /home/player/maps/x.map",
                  100,
                  Overflow,
                  {"cannot", "write", "/home/player/maps/x.map"}},
             Case{"cannot write /home/player/maps/x.map",
                  100,
                  Break,
                  {"cannot", "write", "/home/play", "er/maps/x.", "map"}},
             Case{"abcdefghijklmnopqrstuvwxy", 100, Break, {"abcdefghij", "klmnopqrst", "uvwxy"}},
         }) {
        SCOPED_TRACE(std::string(c.paragraph) + " at " + std::to_string(c.width) +
                     (c.long_words == Break ? " breaking" : " overflowing"));
        EXPECT_EQ(wrap_words(fonts, c.paragraph, arial(8), c.width, c.long_words), c.lines);
        if (c.width == 0) continue;
        for (const std::string& line : wrap_words(fonts, c.paragraph, arial(8), c.width, Break))
            EXPECT_LE(fonts.text_width(line, arial(8)), c.width) << line;
    }
}

TEST(WordWrap, ABrokenWordIsCutBetweenCharactersNeverInsideOne) {
    TenPixelsALetter fonts;  // ten pixels a byte: "ä" and "Ж" are two bytes each
    const std::string path = "/home/jörg/Карты/level.map";
    std::string joined;
    for (const std::string& line : wrap_words(fonts, path, arial(8), 50, LongWords::Break)) {
        EXPECT_LE(fonts.text_width(line, arial(8)), 50) << line;
        // Every line is whole UTF-8: it starts with no byte that carries on a character.
        ASSERT_FALSE(line.empty());
        EXPECT_FALSE(platform::utf8::continues(line.front())) << line;
        joined += line;
    }
    EXPECT_EQ(joined, path);
}

TEST_F(Drawing, AutoSizedLabelFitsItsCaption) {
    Label& l = form.add_label("player_name", px(712, 0), "Player1");
    l.set_font(arial(12));
    EXPECT_EQ(l.form_rect().w, app.fonts().text_width("Player1", arial(12)));
    EXPECT_EQ(l.form_rect().h, app.fonts().line_height(arial(12)));
}

TEST_F(Drawing, PictureIsStretchedToItsControl) {
    Image pic(2, 2, rgb(255, 0, 0));
    pic.set_pixel(1, 1, rgb(0, 0, 255));
    Picture& p = form.add_picture("picture", px(10, 10, 100, 60));
    p.set_picture(pic);
    const Image& f = app.compose();
    EXPECT_EQ(f.pixel(10, 10), rgb(255, 0, 0));
    EXPECT_EQ(f.pixel(59, 39), rgb(255, 0, 0));
    EXPECT_EQ(f.pixel(60, 40), rgb(0, 0, 255));
    EXPECT_EQ(f.pixel(109, 69), rgb(0, 0, 255));
    EXPECT_EQ(f.pixel(110, 70), back);
}

TEST_F(Drawing, SurfaceShowsItsVisibleImageInsideItsBorder) {
    Surface& s = form.add_surface("field", px(0, 5, 702, 590), true);
    s.canvas().set_back_colour(rgb(0, 100, 0));
    s.canvas().set_scale(0, 0, 25, 21);
    s.canvas().clear();
    s.canvas().fill_box(12, 20, 12.98f, 20.98f, rgb(200, 0, 0));
    const Image& f = app.compose();
    EXPECT_EQ(f.pixel(0, 5), platform::colours::Black);    // border
    EXPECT_EQ(f.pixel(1, 6), rgb(0, 100, 0));              // inner (0, 0)
    EXPECT_EQ(f.pixel(1 + 336, 6 + 560), rgb(200, 0, 0));  // cell (12, 20)
    EXPECT_EQ(f.pixel(1 + 336 + 27, 6 + 560 + 27), rgb(200, 0, 0));
    EXPECT_EQ(f.pixel(1 + 336 + 28, 6 + 560), rgb(0, 100, 0));
}

TEST_F(Drawing, FramesAreComposedOnlyWhenSomethingChanged) {
    Label& l = form.add_label("level_number", tw(6000, 5115, 1095, 375), "1");
    Surface& s = form.add_surface("field", px(0, 100, 50, 50));
    app.compose();
    EXPECT_FALSE(app.frame_pending());
    l.set_caption("1");
    EXPECT_FALSE(app.frame_pending());
    l.set_caption("2");
    EXPECT_TRUE(app.frame_pending());
    app.compose();
    s.canvas().set_point(3, 3, rgb(1, 2, 3));
    EXPECT_TRUE(app.frame_pending());
    app.compose();
    EXPECT_FALSE(app.frame_pending());
    app.advance_time(1);
    EXPECT_FALSE(app.frame_pending());
}

TEST_F(Drawing, RoundedOutlineLeavesItsCornersAndInsideUntouched) {
    Shape& sh = form.add_shape("frame", px(100, 100, 120, 40), ShapeKind::RoundedRectangle);
    sh.set_border(rgb(0, 0, 64), 3);
    const Image& f = app.compose();
    EXPECT_EQ(f.pixel(100, 100), back);           // the corner is cut off
    EXPECT_EQ(f.pixel(160, 101), rgb(0, 0, 64));  // top edge, 3 pixels thick
    EXPECT_EQ(f.pixel(160, 103), back);
    EXPECT_EQ(f.pixel(160, 120), back);           // inside
    EXPECT_EQ(f.pixel(100, 120), rgb(0, 0, 64));  // left edge
}

TEST_F(Drawing, AnyFormRendersToAPictureThatCanBeSaved) {
    Label& l = form.add_label("title", tw(120, 120, 3000, 1455), "Bulwark");
    l.set_fore_colour(rgb(224, 224, 224)).set_font(font("Comic Sans MS", 36));
    const Image img = form.render();
    EXPECT_EQ(img.width(), 800);
    EXPECT_EQ(img.height(), 600);
    const std::string path = testsupport::own_temp_path("ui_form.png");
    ASSERT_TRUE(platform::save_png(img, path));
    const auto back_in = platform::load_picture(path);
    ASSERT_TRUE(back_in.has_value());
    EXPECT_EQ(back_in->pixel(20, 20), img.pixel(20, 20));
    EXPECT_GT(count(*back_in, l.form_rect(), rgb(224, 224, 224)), 20);
}

}  // namespace
