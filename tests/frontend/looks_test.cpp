// What the player sees of the front-end screens, read back from the composed frame. The
// frames are saved as PNGs in the test temporary folder for a look by eye.
#include <gtest/gtest.h>

#include "front_fixture.h"
#include "platform/sdl/image_io.h"

namespace {

using namespace fronttest;
using platform::Colour;
using platform::Image;
using platform::rgb;
using platform::ui::PixelRect;

int count(const Image& img, PixelRect r, Colour c) {
    int n = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) n += img.pixel(x, y) == c;
    return n;
}

class Looks : public FrontEndTest {
  protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        // The game's own pictures when the data build has made them.
        for (const char* f : {"back1.jpg", "back2.jpg", "icon.png", "logo.jpg"}) {
            const std::filesystem::path src =
                std::filesystem::path(BULWARK_RUNTIME_DIR) / "data" / f;
            if (std::filesystem::exists(src))
                std::filesystem::copy_file(src, dir_ / "data" / f,
                                           std::filesystem::copy_options::overwrite_existing);
        }
    }
    Image shot(const std::string& name) {
        const Image img = app.compose();
        EXPECT_TRUE(platform::save_png(img, testing::TempDir() + "front_" + name + ".png"));
        return img;
    }
};

TEST_F(Looks, MenuItemsInTheirColoursWithLoadGreyedAndTheTitleWhole) {
    settings[context::setting::HighestLevel] = 3;
    start();
    const Image img = shot("menu");
    for (int i : {0, 1, 2, 6, 7, 8, 9}) {
        const auto& l = *menu().Lab[static_cast<std::size_t>(i)];
        EXPECT_GT(count(img, l.form_rect(), rgb(128, 128, 255)), 20) << l.caption();
    }
    EXPECT_EQ(count(img, menu().Lab[5]->form_rect(), rgb(0, 0, 64)), 0);
    EXPECT_GT(count(img, menu().LabL->form_rect(), rgb(255, 192, 255)), 10);
    EXPECT_LE(app.fonts().text_width("Bulwark", menu().Label1->font()),
              menu().Label1->form_rect().w);
    EXPECT_GT(count(img, menu().Label1->form_rect(), rgb(224, 224, 224)), 500);
}

TEST_F(Looks, OptionsShowTheCheckMarkOnlyWhileSoundIsOn) {
    start();
    menu().hide();
    options().show();
    const Image on = shot("options");
    const PixelRect mark = options().LabS->form_rect();
    for (const char* name : {"Easy", "Medium", "Hard"})
        EXPECT_LE(app.fonts().text_width(name, options().LabE->font()),
                  options().LabE->form_rect().w)
            << name;
    EXPECT_GT(count(on, mark, rgb(255, 192, 255)), 5);
    app.click(*options().Lab[13]);
    const Image off = shot("options_sound_off");
    EXPECT_EQ(count(off, mark, rgb(255, 192, 255)), 0);
}

TEST_F(Looks, IntroAndAboutBox) {
    start();
    menu().hide();
    intro().show_level(7);
    const Image intro_img = shot("intro");
    EXPECT_GT(count(intro_img, intro().Label1->form_rect(), rgb(255, 255, 192)), 500);
    EXPECT_GT(count(intro_img, intro().Label2->form_rect(), rgb(255, 255, 192)), 200);

    app.advance_time(2);
    game->form().hide();
    menu().show();
    app.click(*menu().Lab[9]);
    const Image about = shot("about");
    const PixelRect box = app.form_screen_rect(*menu().About());
    EXPECT_EQ(box.w, 242);
    EXPECT_EQ(box.h, 218);
    // The frame just inside the edge.
    EXPECT_EQ(about.pixel(box.x + 1, box.y + box.h / 2), rgb(255, 255, 192));
    // Every caption of the box fits its label.
    for (const platform::ui::Label* l : {menu().About()->Label2, menu().About()->Label3}) {
        EXPECT_LE(app.fonts().text_width(l->caption(), l->font()), l->form_rect().w)
            << l->caption();
    }
    const PixelRect ok = menu().About()->LabEx->form_rect();
    EXPECT_GT(count(about, {box.x + ok.x, box.y + ok.y, ok.w, ok.h}, rgb(128, 128, 255)), 10);
}

}  // namespace
