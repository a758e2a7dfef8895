#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "context/game_context.h"
#include "context/screens.h"
#include "frontend/loading_screen.h"
#include "platform/core/clock.h"
#include "platform/sdl/headless_backend.h"
#include "platform/sdl/image_io.h"
#include "platform/ui/app.h"
#include "tests/support/temp_dir.h"

namespace {

using frontend::LoadingScreen;
using platform::Colour;
using platform::Image;
using platform::rgb;
using platform::ui::PixelRect;

constexpr Colour Back = rgb(113, 113, 154);
constexpr Colour Title = rgb(192, 192, 255);
constexpr Colour Status = rgb(255, 255, 192);

int count(const Image& img, PixelRect r, Colour c) {
    int n = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) n += img.pixel(x, y) == c;
    return n;
}

bool near(Colour a, Colour b, int tol) {
    return std::abs(platform::red_of(a) - platform::red_of(b)) <= tol &&
           std::abs(platform::green_of(a) - platform::green_of(b)) <= tol &&
           std::abs(platform::blue_of(a) - platform::blue_of(b)) <= tol;
}

// The program's folder, with or without the logo the data build makes.
class LoadingScreenTest : public testing::Test {
  protected:
    void use_folder(const std::string& name, bool with_logo) {
        const std::string dir = testsupport::own_temp_path(name + "/");
        std::filesystem::create_directories(dir + "data");
        std::filesystem::remove(dir + "data/logo.jpg");
        if (with_logo) {
            Image logo(159, 159, rgb(220, 60, 40));
            logo.fill_rect(0, 80, 159, 79, rgb(30, 160, 60));
            ASSERT_TRUE(platform::save_jpeg(logo, dir + "data/logo.jpg", 95));
        }
        ctx = context::make_context(dir);
    }
    platform::FakeClock clock;
    platform::ui::App app{clock, platform::sdl::headless_backend()};
    context::GameContext ctx;
    context::Screens screens;
};

TEST_F(LoadingScreenTest, IsLaidOutAsDesignedWithItsLogo) {
    use_folder("loading_with_logo", true);
    LoadingScreen f(app, ctx, screens);
    EXPECT_TRUE(f.logo_error().empty()) << f.logo_error();
    f.show();
    const Image img = f.render();
    ASSERT_TRUE(platform::save_png(img, testsupport::own_temp_path("loading_screen.png")));

    // 7155 x 2655 twips in its own colour, centred over the window.
    EXPECT_EQ(img.width(), 477);
    EXPECT_EQ(img.height(), 177);
    EXPECT_EQ(img.pixel(2, 2), Back);
    EXPECT_EQ(img.pixel(476, 176), Back);
    EXPECT_EQ(app.form_screen_rect(f), (PixelRect{161, 211, 477, 177}));

    // The logo: 159 x 159 pixels at (16, 8), top half red, bottom half green.
    EXPECT_EQ(f.logo().form_rect(), (PixelRect{16, 8, 159, 159}));
    EXPECT_TRUE(near(img.pixel(16 + 80, 8 + 20), rgb(220, 60, 40), 12));
    EXPECT_TRUE(near(img.pixel(16 + 80, 8 + 140), rgb(30, 160, 60), 12));
    EXPECT_EQ(img.pixel(16 + 160, 8 + 20), Back);

    // Captions and their colours, each inside its own rectangle.
    EXPECT_EQ(f.title().caption(), "Bulwark");
    EXPECT_EQ(f.loading_caption().caption(), "L  o  a  d  i  n  g");
    EXPECT_EQ(f.status().caption(), "Form");
    EXPECT_EQ(f.title().form_rect(), (PixelRect{176, 8, 289, 97}));
    EXPECT_EQ(f.loading_caption().form_rect(), (PixelRect{208, 112, 153, 25}));
    EXPECT_EQ(f.status().form_rect(), (PixelRect{208, 144, 225, 25}));
    EXPECT_GT(count(img, f.title().form_rect(), Title), 1000);
    EXPECT_GT(count(img, f.loading_caption().form_rect(), Status), 20);
    EXPECT_GT(count(img, f.status().form_rect(), Status), 20);
    EXPECT_EQ(count(img, {0, 0, 477, 8}, Title), 0);
    EXPECT_EQ(count(img, {0, 0, 477, 112}, Status), 0);
    // The whole title fits its label, in a bold italic face.
    EXPECT_TRUE(f.title().font().bold);
    EXPECT_TRUE(f.title().font().italic);
    EXPECT_LE(app.fonts().text_width("Bulwark", f.title().font()), f.title().form_rect().w);
}

TEST_F(LoadingScreenTest, StatusLineShowsWhatStartUpWrites) {
    use_folder("loading_status", true);
    LoadingScreen f(app, ctx, screens);
    f.show();
    const Image before = f.render();
    f.status().set_caption("Resizing forms");
    f.status().refresh();
    const Image after = app.compose();
    const PixelRect r = app.form_screen_rect(f);
    const PixelRect lab = f.status().form_rect();
    EXPECT_GT(count(after, {r.x + lab.x, r.y + lab.y, lab.w, lab.h}, Status),
              2 * count(before, lab, Status));
}

TEST_F(LoadingScreenTest, WithoutTheLogoTheScreenStillShowsAndSaysWhy) {
    use_folder("loading_without_logo", false);
    LoadingScreen f(app, ctx, screens);
    EXPECT_NE(f.logo_error().find("logo.jpg"), std::string::npos) << f.logo_error();
    f.show();
    const Image img = f.render();
    EXPECT_EQ(count(img, f.logo().form_rect(), Back), 159 * 159);
    EXPECT_GT(count(img, f.title().form_rect(), Title), 1000);
}

}  // namespace
