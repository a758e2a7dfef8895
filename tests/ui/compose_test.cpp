// Composing only what changed: every change a screen can make, drawn again in its own
// rectangles, must give the very frame a whole redraw gives (the frame check compares every
// pixel), and the window must be sent only those rectangles.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/keycodes.h"
#include "platform/sdl/headless_backend.h"
#include "platform/sdl/image_io.h"
#include "platform/ui/app.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace platform::ui;
using platform::Colour;
using platform::Image;
using platform::rgb;

constexpr PixelRect WholeFrame{0, 0, LogicalWidth, LogicalHeight};

// A picture with a different colour in every pixel.
Image gradient(int w, int h) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.set_pixel(x, y, rgb(x % 256, y % 256, (x * y) % 256));
    return img;
}

long long area(std::span<const PixelRect> rects) {
    long long n = 0;
    for (const PixelRect& r : rects) n += r.area();
    return n;
}

bool covers(std::span<const PixelRect> rects, const PixelRect& r) {
    for (const PixelRect& c : rects)
        if (c.contains(r)) return true;
    return false;
}

// Every pixel where two frames differ lies in one of the rectangles.
bool covers_changes(std::span<const PixelRect> rects, const Image& a, const Image& b) {
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.raw(x, y) != b.raw(x, y) && !covers(rects, {x, y, 1, 1})) return false;
    return true;
}

// The box round the pixels where two frames differ.
PixelRect difference(const Image& a, const Image& b) {
    PixelRect box;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.raw(x, y) != b.raw(x, y)) box = platform::bounding(box, {x, y, 1, 1});
    return box;
}

// The backend's fonts, counting the texts drawn.
class CountingFonts final : public platform::TextRenderer {
  public:
    explicit CountingFonts(platform::TextRenderer& fonts) : fonts_(fonts) {}
    Image render(const std::string& utf8, const platform::FontSpec& font, Colour c) override {
        ++rendered;
        return fonts_.render(utf8, font, c);
    }
    int text_width(const std::string& utf8, const platform::FontSpec& font) override {
        return fonts_.text_width(utf8, font);
    }
    int line_height(const platform::FontSpec& font) override { return fonts_.line_height(font); }
    int rendered = 0;

  private:
    platform::TextRenderer& fonts_;
};

// The window as a list of what it was sent.
class RecordingWindow : public platform::sdl::HeadlessBackend {
  public:
    bool open_window(const std::string&) override { return true; }
    void present(const Image&, std::span<const PixelRect> changed) override {
        presents.emplace_back(changed.begin(), changed.end());
    }
    std::optional<Image> load_picture(const std::string& path, std::string* error) override {
        ++decoded;
        return HeadlessBackend::load_picture(path, error);
    }
    FontLibrary& fonts() override { return counting; }
    std::vector<std::vector<PixelRect>> presents;
    int decoded = 0;
    CountingFonts counting{HeadlessBackend::fonts()};
};

// A screen laid out like the game screen: a background picture under everything, the
// bordered field, a panel of labels, frames, separators and a text box, and a box with its
// own items over the field.
class PartialFrames : public testing::Test {
  protected:
    PartialFrames() {
        app.set_frame_check(true);
        screen.set_back_colour(rgb(20, 20, 20));
        background = &screen.add_picture("background", px(0, 0, 800, 600));
        background->set_picture(gradient(800, 600));
        field = &screen.add_surface("field", px(0, 5, 702, 590), true);
        field->canvas().set_scale(0, 0, 25, 21);
        field->canvas().set_back_colour(rgb(20, 40, 20));
        field->canvas().clear();
        lives = &screen.add_label("lives", px(752, 24), "2");
        lives->set_fore_colour(rgb(255, 192, 192)).set_font(arial(12, true));
        level = &screen.add_label("level", px(712, 472, 80, 20), "Level: 1");
        level->set_fore_colour(rgb(255, 255, 128)).set_font(arial(12)).set_opaque(true);
        frame = &screen.add_shape("pause_frame", px(712, 429, 80, 26));
        frame->set_border(rgb(128, 128, 255));
        separator = &screen.add_line("separator", px(704, 130).left, px(704, 130).top,
                                     px(796, 130).left, px(796, 130).top);
        name = &screen.add_text_box("name", px(704, 300, 90, 12));
        name->set_font(arial(12));
        confirm = &screen.add_surface("confirm", px(272, 272, 289, 81), true);
        confirm->canvas().set_back_colour(rgb(192, 192, 255));
        confirm->canvas().clear();
        question = &screen.add_label("question", px(88, 8), "Are you sure?", confirm);
        question->set_font(arial(12, true));
        confirm->set_visible(false);
        screen.show();
        app.compose();
    }

    platform::FakeClock clock;
    std::unique_ptr<RecordingWindow> owned = std::make_unique<RecordingWindow>();
    RecordingWindow& window = *owned;
    App app{clock, std::move(owned)};
    Form screen{app, "game screen"};
    Picture* background;
    Surface* field;
    Label* lives;
    Label* level;
    Shape* frame;
    Line* separator;
    TextBox* name;
    Surface* confirm;
    Label* question;
};

TEST_F(PartialFrames, EachChangeIsDrawnInItsOwnRectanglesAndMatchesAWholeRedraw) {
    struct Step {
        const char* what;
        std::function<void()> change;
        // The rectangles the redraw must cover, and the most pixels it may draw (0: the whole
        // frame is expected).
        std::vector<PixelRect> must_cover;
        long long at_most;
    };
    auto& canvas = field->canvas();
    const std::vector<Step> steps = {
        {"a caption that grows",
         [&] { lives->set_caption("12"); },
         {lives->form_rect(), {lives->form_rect().x, lives->form_rect().y, 15, 15}},
         2 * 40 * 20},
        {"a colour",
         [&] { level->set_fore_colour(rgb(255, 0, 0)); },
         {level->form_rect()},
         level->form_rect().area()},
        {"a label hidden",
         [&] { level->set_visible(false); },
         {level->form_rect()},
         level->form_rect().area()},
        {"and shown",
         [&] { level->set_visible(true); },
         {level->form_rect()},
         level->form_rect().area()},
        {"a label moved",
         [&] { level->move(px(712, 500).left, px(712, 500).top); },
         {level->form_rect(), {712, 500, 80, 20}},
         2 * level->form_rect().area()},
        {"a point on the field",
         [&] { canvas.set_point(3, 3, rgb(255, 255, 0)); },
         {PixelRect{1 + 84, 6 + 84, 1, 1}},
         1},
        {"a tank cell",
         [&] { canvas.fill_box(12, 20, 12.98f, 20.98f, rgb(200, 0, 0)); },
         {PixelRect{1 + 336, 6 + 560, 28, 28}},
         28 * 28},
        {"a shot on the visible-only layer",
         [&] {
             canvas.set_layer(platform::DrawSurface::Layer::VisibleOnly);
             canvas.draw_picture(Image(10, 10, rgb(250, 250, 0)), 5, 5);
             canvas.set_layer(platform::DrawSurface::Layer::Persistent);
         },
         {PixelRect{1 + 140, 6 + 140, 10, 10}},
         100},
        {"the shot taken away by the next drawing",
         [&] { canvas.fill_box(20, 2, 20.98f, 2.98f, rgb(0, 0, 200)); },
         {PixelRect{1 + 140, 6 + 140, 10, 10}},
         100 + 28 * 28},
        {"a frame's colour",
         [&] { frame->set_border(rgb(255, 128, 128), 2); },
         {frame->form_rect()},
         frame->form_rect().area()},
        {"a line made wider than its rectangle",
         [&] { separator->set_width(5); },
         {PixelRect{704, 128, 93, 5}},
         93 * 5},
        {"the focus on the text box",
         [&] { name->set_focus(); },
         {name->form_rect()},
         name->drawn_rect().area()},
        {"typing", [&] { app.type_text("Ann"); }, {name->form_rect()}, name->drawn_rect().area()},
        {"the caret home",
         [&] { app.press_key(platform::vk::Home); },
         {name->form_rect()},
         name->drawn_rect().area()},
        {"a box with its items over the field",
         [&] { confirm->set_visible(true); },
         {confirm->form_rect()},
         confirm->form_rect().area()},
        {"an item inside the box",
         [&] { question->set_fore_colour(rgb(128, 0, 0)); },
         {question->form_rect()},
         question->form_rect().area()},
        {"field drawing under the box",
         [&] { canvas.fill_box(10, 10, 10.98f, 10.98f, rgb(0, 200, 0)); },
         {PixelRect{1 + 280, 6 + 280, 28, 28}},
         28 * 28},
        {"the box gone",
         [&] { confirm->set_visible(false); },
         {confirm->form_rect()},
         confirm->form_rect().area()},
        {"a picture with see-through pixels over the panel",
         [&] {
             Image spot(6, 6, rgb(0, 255, 255));
             spot.set_raw(2, 2, 0x40FFFFFFu);
             screen.add_picture("spot", px(760, 560, 6, 6)).set_picture(spot);
         },
         {WholeFrame},
         0},
        {"the screen's colour", [&] { screen.set_back_colour(rgb(0, 0, 90)); }, {WholeFrame}, 0},
        {"the background taken away",
         [&] { background->clear_picture(); },
         {WholeFrame},
         background->form_rect().area()},
    };
    for (const Step& s : steps) {
        s.change();
        app.compose();
        EXPECT_EQ(app.frame_check_mismatches(), 0u) << s.what;
        const auto drawn = app.last_composed();
        for (const PixelRect& r : s.must_cover) EXPECT_TRUE(covers(drawn, r)) << s.what;
        if (s.at_most == 0)
            EXPECT_EQ(area(drawn), WholeFrame.area()) << s.what;
        else
            EXPECT_LE(area(drawn), s.at_most) << s.what;
    }
    EXPECT_EQ(app.frames_checked(), steps.size() - 2);  // two steps drew the whole frame
    // The frame the steps built up is the frame of a whole redraw.
    const Image partial = app.compose();
    app.invalidate();
    EXPECT_TRUE(partial == app.compose());
}

TEST_F(PartialFrames, ALabelSetToHowItLooksDrawsNothingAndATrueChangeStillShows) {
    // Each step ends with the label as the frame shows it, however it got there: a value set
    // again every tick, a font set to the table's size and shrunk back to fit, a highlight
    // moved off and back between two frames.
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    const std::vector<Step> back_as_it_was = {
        {"the same caption", [&] { lives->set_caption("2"); }},
        {"a font set and set back", [&] { level->set_font(arial(14)).set_font(arial(12)); }},
        {"a colour and back",
         [&] { level->set_fore_colour(rgb(0, 255, 0)).set_fore_colour(rgb(255, 255, 128)); }},
        {"a glow on and off", [&] { level->set_halo(rgb(200, 200, 255)).clear_halo(); }},
        {"the back made clear and opaque again",
         [&] { level->set_opaque(false).set_opaque(true); }},
        {"centred and back to the left",
         [&] { level->set_alignment(Align::Centre).set_alignment(Align::Left); }},
    };
    for (const Step& s : back_as_it_was) {
        const int rendered = window.counting.rendered;
        s.change();
        EXPECT_FALSE(app.frame_pending()) << s.what;
        app.compose();
        EXPECT_TRUE(app.last_composed().empty()) << s.what;
        EXPECT_EQ(window.counting.rendered, rendered) << s.what;
    }

    // A change that stays is drawn, and so is going back once the frame has shown it.
    level->set_font(arial(14)).set_fore_colour(rgb(0, 255, 0));
    app.compose();
    EXPECT_TRUE(covers(app.last_composed(), level->form_rect()));
    level->set_font(arial(12)).set_fore_colour(rgb(255, 255, 128));
    app.compose();
    EXPECT_TRUE(covers(app.last_composed(), level->form_rect()));
    EXPECT_EQ(app.frame_check_mismatches(), 0u);
}

TEST_F(PartialFrames, DialogsAndScreenSwitchesDrawTheWholeFrameTheirOwnChangesOnlyTheirs) {
    Form about(app, "about", 3630, 3270);
    Label& credit = about.add_label("credit", tw(240, 240), "Made here");
    credit.set_font(arial(12));
    Form other(app, "menu");
    other.set_back_colour(rgb(64, 64, 64));
    about.show();
    app.compose();
    EXPECT_EQ(area(app.last_composed()), WholeFrame.area());

    // A change in the dialog is drawn inside the dialog; one under it only where it shows.
    credit.set_caption("Made here, by hand");
    lives->set_caption("9");
    app.compose();
    const PixelRect dialog = app.form_screen_rect(about);
    EXPECT_TRUE(covers(app.last_composed(),
                       {dialog.x + credit.form_rect().x, dialog.y + credit.form_rect().y, 1, 1}));
    EXPECT_LT(area(app.last_composed()), dialog.area());
    EXPECT_EQ(app.frame_check_mismatches(), 0u);

    about.move(600, 600);
    app.compose();
    EXPECT_EQ(area(app.last_composed()), WholeFrame.area());
    about.hide();
    other.show();
    app.compose();
    EXPECT_EQ(area(app.last_composed()), WholeFrame.area());
    EXPECT_EQ(app.compose().pixel(400, 300), rgb(64, 64, 64));
    EXPECT_EQ(app.frame_check_mismatches(), 0u);
}

TEST_F(PartialFrames, TheCheckFindsAChangeThatWasNotReported) {
    field->canvas().fill_box(1, 1, 1.98f, 1.98f, rgb(255, 0, 255));
    field->canvas().clear_changes();  // the box is lost on its way to the window
    app.compose();
    EXPECT_EQ(app.frame_check_mismatches(), 28u * 28u);
    // The check goes on from the right frame, so the miss is counted once.
    EXPECT_EQ(app.compose().pixel(1 + 28, 6 + 28), rgb(255, 0, 255));
    EXPECT_EQ(app.frame_check_mismatches(), 28u * 28u);
}

TEST_F(PartialFrames, TheWindowIsSentWhatChangedAndTheWholeFrameWhenUncovered) {
    window.presents.clear();
    app.do_events();
    EXPECT_EQ(window.presents.size(), 1u);  // the frame composed by the fixture goes up
    app.do_events();
    EXPECT_EQ(window.presents.size(), 1u);  // nothing changed: nothing is sent

    // The window gets the box round the pixels that changed in each rectangle drawn.
    Image before = app.compose();
    lives->set_caption("3");
    field->canvas().set_point(20, 20, rgb(1, 2, 3));
    app.do_events();
    ASSERT_EQ(window.presents.size(), 2u);
    EXPECT_TRUE(covers_changes(window.presents.back(), before, app.compose()));
    EXPECT_TRUE(covers(window.presents.back(), {1 + 560, 6 + 560, 1, 1}));
    EXPECT_LT(area(window.presents.back()), lives->form_rect().area() + 1);

    // Composed twice before the window is painted: it gets both changes.
    before = app.compose();
    lives->set_caption("4");
    app.compose();
    level->set_caption("Level: 2");
    app.paint_now();
    EXPECT_TRUE(covers_changes(window.presents.back(), before, app.compose()));

    // Drawing that leaves every pixel as it was (a tank drawn again where it stands) is
    // composed but sends nothing; a box drawn over a small change sends that change alone.
    auto& canvas = field->canvas();
    const std::size_t sent = window.presents.size();
    canvas.fill_box(4, 4, 4.98f, 4.98f, rgb(20, 40, 20));
    app.do_events();
    EXPECT_FALSE(app.last_composed().empty());
    EXPECT_TRUE(app.last_changed().empty());
    EXPECT_EQ(window.presents.size(), sent);
    canvas.fill_box(4, 4, 4.2f, 4.2f, rgb(200, 0, 0));
    app.compose();
    canvas.fill_box(4, 4, 4.98f, 4.98f, rgb(0, 0, 200));
    app.do_events();
    ASSERT_EQ(window.presents.size(), sent + 1);
    EXPECT_EQ(window.presents.back(), (std::vector<PixelRect>{{1 + 112, 6 + 112, 28, 28}}));
    before = app.compose();
    canvas.fill_box(4, 4, 4.98f, 4.98f, rgb(0, 0, 200));  // the same again
    canvas.fill_box(4.5f, 4.5f, 4.7f, 4.6f, rgb(0, 200, 0));
    app.do_events();
    ASSERT_EQ(window.presents.size(), sent + 2);
    EXPECT_EQ(window.presents.back(), (std::vector<PixelRect>{difference(before, app.compose())}));
    EXPECT_EQ(app.frame_check_mismatches(), 0u);

    app.toggle_fullscreen();
    app.do_events();
    EXPECT_EQ(window.presents.back(), (std::vector<PixelRect>{WholeFrame}));
}

// BULWARK_FRAME_LOG gets one line for each frame sent to the window (scripts/measure.sh reads
// it): the wall-clock time in seconds to the microsecond, how many rectangles went, the pixels
// they hold and the front screen's name.
TEST(FrameLog, EachFrameSentIsOneLineOfTimeRectanglesPixelsAndScreen) {
    const std::string path = testsupport::own_temp_path("frames.log");
    std::remove(path.c_str());
    setenv("BULWARK_FRAME_LOG", path.c_str(), 1);
    std::vector<std::vector<PixelRect>> sent;
    const auto wall = [] {
        return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    };
    const double started = wall();
    {
        platform::FakeClock clock;
        auto owned = std::make_unique<RecordingWindow>();
        RecordingWindow& window = *owned;
        App app{clock, std::move(owned)};
        unsetenv("BULWARK_FRAME_LOG");
        Form screen{app, "game screen"};
        auto& lives = screen.add_label("lives", px(752, 24), "2");
        lives.set_font(arial(12, true));
        screen.show();
        app.do_events();
        for (const char* caption : {"3", "10", "1000"}) {
            lives.set_caption(caption);
            app.do_events();
        }
        sent = window.presents;
    }
    const double ended = wall();
    std::ifstream log(path);
    std::string line;
    std::size_t n = 0;
    const std::regex format(R"(^(\d+\.\d{6}) (\d+) (\d+) game screen$)");
    while (std::getline(log, line)) {
        SCOPED_TRACE(line);
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, format));
        ASSERT_LT(n, sent.size());
        const double at = std::stod(m[1]);
        EXPECT_GE(at, std::floor(started));
        EXPECT_LE(at, ended + 1e-6);
        EXPECT_EQ(std::stoul(m[2]), sent[n].size());
        EXPECT_EQ(std::stoll(m[3]), area(sent[n]));
        ++n;
    }
    EXPECT_EQ(n, sent.size());
    EXPECT_EQ(n, 4u);
    std::remove(path.c_str());
}

TEST_F(PartialFrames, RefreshShowsProgressAtMostTwentyTimesASecond) {
    window.presents.clear();
    for (int i = 0; i < 5; ++i) {
        level->set_caption("Loading " + std::to_string(i));
        level->refresh();
    }
    EXPECT_EQ(window.presents.size(), 1u);
    clock.advance(0.05);
    level->set_caption("Loading done");
    level->refresh();
    EXPECT_EQ(window.presents.size(), 2u);
    // What a skipped refresh left is shown when the loop next paints.
    level->set_caption("Ready");
    level->refresh();
    EXPECT_EQ(window.presents.size(), 2u);
    app.do_events();
    EXPECT_EQ(window.presents.size(), 3u);
    EXPECT_EQ(app.frame_check_mismatches(), 0u);
}

class SharedPictures : public testing::Test {
  protected:
    SharedPictures() {
        const Image pic = gradient(40, 30);
        EXPECT_TRUE(platform::save_png(pic, path));
        shown.show();
    }
    const std::string path = testsupport::own_temp_path("shared_picture.png");
    platform::FakeClock clock;
    std::unique_ptr<RecordingWindow> owned = std::make_unique<RecordingWindow>();
    RecordingWindow& window = *owned;
    App app{clock, std::move(owned)};
    Form shown{app, "menu"};
    Form hidden{app, "options"};
};

TEST_F(SharedPictures, AFileIsDecodedOnceForEveryScreenShowingIt) {
    Picture& a = shown.add_picture("background", px(0, 0, 40, 30));
    Picture& b = hidden.add_picture("background", px(0, 0, 80, 60));
    ASSERT_TRUE(a.load(path));
    ASSERT_TRUE(b.load(path));
    EXPECT_EQ(window.decoded, 1);
    EXPECT_EQ(&a.picture(), &b.picture());
    EXPECT_EQ(a.file(), path);
    // A failed file is not kept: asking again reads it again, and says why.
    std::string error;
    EXPECT_FALSE(b.load(path + ".missing.png", &error));
    EXPECT_NE(error.find("no such file"), std::string::npos) << error;
    EXPECT_TRUE(b.picture().empty());
    // A file for a screen not shown is only looked at, never decoded, to find that out.
    EXPECT_EQ(window.decoded, 1);
}

TEST_F(SharedPictures, AScreenNotShownYetReadsItsPictureWhenFirstDrawn) {
    const std::string other = testsupport::own_temp_path("later_picture.png");
    ASSERT_TRUE(platform::save_png(gradient(20, 20), other));
    Picture& later = hidden.add_picture("background", px(0, 0, 20, 20));
    ASSERT_TRUE(later.load(other));
    EXPECT_EQ(window.decoded, 0);
    EXPECT_EQ(later.file(), other);
    // A file that is no picture is refused at once, still without decoding.
    const std::string bad = testsupport::own_temp_path("not_a_picture.png");
    { std::ofstream(bad) << "not a png"; }
    Picture& broken = hidden.add_picture("broken", px(30, 0, 20, 20));
    std::string error;
    EXPECT_FALSE(broken.load(bad, &error));
    EXPECT_NE(error.find("not_a_picture.png"), std::string::npos) << error;
    EXPECT_EQ(window.decoded, 0);

    shown.hide();
    hidden.show();
    const Image frame = app.compose();
    EXPECT_EQ(window.decoded, 1);
    EXPECT_EQ(frame.pixel(5, 5), gradient(20, 20).pixel(5, 5));
}

TEST_F(SharedPictures, AHiddenScreenLetsGoOfItsPicturesAndReadsThemAgainWhenShown) {
    const std::string other = testsupport::own_temp_path("other_picture.png");
    ASSERT_TRUE(platform::save_png(gradient(20, 20), other));
    Picture& menu_picture = shown.add_picture("background", px(0, 0, 40, 30));
    Picture& options_picture = hidden.add_picture("background", px(0, 0, 100, 100));
    ASSERT_TRUE(menu_picture.load(path));
    ASSERT_TRUE(options_picture.load(other));  // stretched to 100 x 100 when drawn
    const Image menu_frame = app.compose();
    EXPECT_EQ(window.decoded, 1);  // the options' picture is not read before it is shown

    // The options' picture is read when the options are shown, and the menu's goes with
    // that frame.
    shown.hide();
    hidden.show();
    const Image options_frame = app.compose();
    EXPECT_EQ(window.decoded, 2);
    hidden.hide();
    shown.show();
    EXPECT_TRUE(app.compose() == menu_frame);  // read again, it looks the same
    EXPECT_EQ(window.decoded, 3);
    shown.hide();
    hidden.show();
    EXPECT_TRUE(app.compose() == options_frame);
    EXPECT_EQ(window.decoded, 4);

    // With the letting go turned off, nothing is read twice.
    app.set_release_hidden(false);
    hidden.hide();
    shown.show();
    app.compose();
    EXPECT_EQ(window.decoded, 5);  // the menu's, let go before
    shown.hide();
    hidden.show();
    app.compose();
    hidden.hide();
    shown.show();
    app.compose();
    EXPECT_EQ(window.decoded, 5);
}

}  // namespace
