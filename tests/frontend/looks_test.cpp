// What the player sees of the front-end screens, read back from the composed frame. The
// frames are saved as PNGs in the test temporary folder for a look by eye.
#include <gtest/gtest.h>

#include "context/high_scores.h"
#include "context/key_help.h"
#include "front_fixture.h"
#include "platform/core/keycodes.h"
#include "platform/sdl/image_io.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace fronttest;
using frontend::MenuItem;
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

class LooksTest : public FrontEndTest {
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
        EXPECT_TRUE(platform::save_png(img, testsupport::own_temp_path("front_" + name + ".png")));
        return img;
    }
};

TEST_F(LooksTest, MenuItemsInTheirColoursWithLoadGreyedAndTheTitleWhole) {
    settings[context::setting::HighestLevel] = 3;
    start();
    const Image img = shot("menu");
    // Start Game lit for the keys, the other large items in their own colour.
    ASSERT_EQ(menu().highlighted(), MenuItem::StartGame);
    for (const frontend::MenuRow& row : frontend::menu_rows()) {
        if (row.look != frontend::MenuLook::Large) continue;
        const auto& l = menu().item(row.item);
        const Colour want = row.item == MenuItem::StartGame ? rgb(0, 255, 0) : rgb(128, 128, 255);
        EXPECT_GT(count(img, l.form_rect(), want), 20) << l.caption();
    }
    EXPECT_EQ(count(img, menu().item(MenuItem::Load).form_rect(), rgb(0, 0, 64)), 0);
    EXPECT_GT(count(img, menu().level_value().form_rect(), rgb(255, 192, 255)), 10);
    EXPECT_LE(app.fonts().text_width("Bulwark", menu().title().font()),
              menu().title().form_rect().w);
    EXPECT_GT(count(img, menu().title().form_rect(), rgb(224, 224, 224)), 500);
}

TEST_F(LooksTest, OptionsShowTheCheckMarkOnlyWhileSoundIsOn) {
    start();
    menu().hide();
    options().show();
    const Image on = shot("options");
    const PixelRect mark = options().sound_value().form_rect();
    for (const char* name : {"Easy", "Medium", "Hard"})
        EXPECT_LE(app.fonts().text_width(name, options().difficulty_value().font()),
                  options().difficulty_value().form_rect().w)
            << name;
    EXPECT_GT(count(on, mark, rgb(255, 192, 255)), 5);
    app.click(options().item(frontend::OptionsItem::Sound));
    const Image off = shot("options_sound_off");
    EXPECT_EQ(count(off, mark, rgb(255, 192, 255)), 0);
}

TEST_F(LooksTest, IntroAndAboutBox) {
    start();
    menu().hide();
    intro().show_level(7);
    const Image intro_img = shot("intro");
    EXPECT_GT(count(intro_img, intro().level_caption().form_rect(), rgb(255, 255, 192)), 500);
    EXPECT_GT(count(intro_img, intro().level_number().form_rect(), rgb(255, 255, 192)), 200);

    app.advance_time(2);
    game->form().hide();
    menu().show();
    app.click(menu().item(MenuItem::About));
    const Image about = shot("about");
    const PixelRect box = app.form_screen_rect(*menu().about_box());
    EXPECT_EQ(box.w, 242);
    EXPECT_EQ(box.h, 218);
    // The frame just inside the edge.
    EXPECT_EQ(about.pixel(box.x + 1, box.y + box.h / 2), rgb(255, 255, 192));
    // Every caption of the box fits its label.
    for (const platform::ui::Label* l :
         {&menu().about_box()->game_name(), &menu().about_box()->version()}) {
        EXPECT_LE(app.fonts().text_width(l->caption(), l->font()), l->form_rect().w)
            << l->caption();
    }
    const PixelRect ok = menu().about_box()->ok().form_rect();
    EXPECT_GT(count(about, {box.x + ok.x, box.y + ok.y, ok.w, ok.h}, rgb(128, 128, 255)), 10);
}

// OK reads as a live button at a glance: its caption stands out from what is behind it by
// at least 3 to 1, in its own colour and under the pointer.
TEST_F(LooksTest, AboutsOKStandsOutFromItsBack) {
    start();
    app.click(menu().item(MenuItem::About));
    frontend::AboutBox& about = *menu().about_box();
    const PixelRect box = app.form_screen_rect(about);
    const PixelRect ok = about.ok().form_rect();
    const Image normal = shot("about_ok");
    // The label's corner is clear of its letters.
    const Colour back = normal.pixel(box.x + ok.x + 1, box.y + ok.y + 1);
    EXPECT_GE(context::contrast_ratio(about.ok().fore_colour(), back), 3.0)
        << std::hex << about.ok().fore_colour() << " on " << back;
    hover(about.ok());
    const Image lit = shot("about_ok_hover");
    EXPECT_GE(context::contrast_ratio(about.ok().fore_colour(),
                                      lit.pixel(box.x + ok.x + 1, box.y + ok.y + 1)),
              3.0);
}

// The key help over the menu with the game's own key names: every key read whole, the box
// inside the window with the menu around it.
TEST_F(LooksTest, KeyHelpOverTheMenu) {
    const std::filesystem::path names =
        std::filesystem::path(BULWARK_RUNTIME_DIR) / "data" / "buttons.dat";
    if (std::filesystem::exists(names))
        std::filesystem::copy_file(names, dir_ / "data" / "buttons.dat",
                                   std::filesystem::copy_options::overwrite_existing);
    start();
    app.press_key(platform::vk::F1);
    ASSERT_NE(menu().key_help(), nullptr);
    const Image img = shot("key_help");
    const PixelRect box = app.form_screen_rect(*menu().key_help());
    EXPECT_GE(box.x, 0);
    EXPECT_GE(box.y, 0);
    EXPECT_LE(box.x + box.w, 800);
    EXPECT_LE(box.y + box.h, 600);
    EXPECT_EQ(img.pixel(box.x + box.w / 2, box.y + 1), rgb(192, 192, 255));  // its frame
    for (const platform::ui::Label* l : menu().key_help()->key_labels())
        EXPECT_LE(app.fonts().text_width(l->caption(), l->font()), l->form_rect().w)
            << l->caption();
    EXPECT_EQ(menu().key_help()->rows()[5].player_1, ",");
}

// The name asked after a game and the table that shows it: every text read whole inside its
// box, and the new line lit in a colour that stands out from the box as text should.
TEST_F(LooksTest, TheNameEntryAndTheLitHighScore) {
    put("data/HighScores.txt", std::string("Easy 9000 9 Ann\nEasy 100 1 Bob\n"));
    start();
    context::GameScore g;
    g.difficulty = 1;
    g.level_ended(1, 20);
    g.level_ended(2, 6);
    fe->high_scores->after_game(g, {});
    frontend::NameEntryBox* entry = fe->name_entry->box();
    ASSERT_NE(entry, nullptr);
    app.type_text("Newcomer");
    shot("name_entry");
    for (const platform::ui::Label* l : {&entry->heading(), &entry->ok()})
        for (const std::string& line : const_cast<platform::ui::Label*>(l)->lines())
            EXPECT_LE(app.fonts().text_width(line, l->font()), l->form_rect().w) << line;
    app.press_key(platform::vk::Return);
    app.do_events();
    frontend::HighScoresBox* box = fe->high_scores->box();
    ASSERT_NE(box, nullptr);
    const Image img = shot("high_scores_lit");
    ASSERT_EQ(box->lit_line(), 1u);
    const PixelRect at = app.form_screen_rect(*box);
    const platform::ui::Label& lit = *box->lines()[1].name;
    EXPECT_EQ(lit.caption(), "Newcomer");
    EXPECT_GE(context::contrast_ratio(lit.fore_colour(), box->back_colour()), 4.5);
    const PixelRect r = lit.form_rect();
    EXPECT_GT(count(img, {at.x + r.x, at.y + r.y, r.w, r.h}, lit.fore_colour()), 20);
    EXPECT_NE(lit.fore_colour(), box->lines()[0].name->fore_colour());
}

}  // namespace
