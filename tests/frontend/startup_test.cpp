#include <gtest/gtest.h>

#include "front_fixture.h"

namespace {

using namespace fronttest;
namespace setting = frontend::setting;

class StartUp : public FrontEndTest {};

TEST_F(StartUp, StatusLineNamesEachScreenAsItIsMadeThenTheMenuShowsAlone) {
    start();
    EXPECT_EQ(fe->status, (std::vector<std::string>{"Form1", "Form2", "Form4", "Form5", "Form7",
                                                    "Form3", "Resizing forms"}));
    // The game screen, editor and dialog were made while their own name was showing.
    EXPECT_EQ(made_at, (std::vector<std::string>{"Form1", "Form2", "Form7"}));
    EXPECT_EQ(game->loads, 1);
    EXPECT_TRUE(editor->form().loaded());
    EXPECT_TRUE(dialog->form().loaded());

    // The loading screen is gone and the menu is the one screen showing.
    EXPECT_EQ(frontend::Forms().Form6, nullptr);
    EXPECT_TRUE(menu().visible());
    for (Form* f : {&game->form(), &editor->form(), static_cast<Form*>(&intro()),
                    static_cast<Form*>(&options()), &dialog->form()})
        EXPECT_FALSE(f->visible()) << f->name();

    // Every screen is registered.
    const auto& r = frontend::Forms();
    EXPECT_EQ(r.Form1, &game->form());
    EXPECT_EQ(r.Form2, &editor->form());
    EXPECT_EQ(r.Form3, &menu());
    EXPECT_EQ(r.Form4, &intro());
    EXPECT_EQ(r.Form5, &options());
    EXPECT_EQ(r.Form7, &dialog->form());
}

TEST_F(StartUp, FullSizeScreensAndTheirBackgroundsGetTheFullSizeTheDialogKeepsItsOwn) {
    start();
    for (Form* f : frontend::Forms().full_size()) {
        EXPECT_EQ(f->width(), 12000) << f->name();
        EXPECT_EQ(f->height(), 9000) << f->name();
        ASSERT_NE(f->find("Image1"), nullptr) << f->name();
        EXPECT_EQ(f->find("Image1")->width(), 12000) << f->name();
        EXPECT_EQ(f->find("Image1")->height(), 9000) << f->name();
    }
    EXPECT_EQ(dialog->form().width(), 3735);
    EXPECT_EQ(dialog->form().height(), 5310);
}

TEST_F(StartUp, HandsTheStoredSettingsToTheGameScreenAndTheIntro) {
    struct Case {
        std::int16_t sound, two_players;
        bool want_sound;
        int want_ntnk;
    };
    for (const Case c : {Case{5, 1, true, -1}, Case{-1, 0, true, 0}, Case{0, 1, false, -1},
                         Case{0, 0, false, 0}}) {
        SCOPED_TRACE(testing::Message() << "sound " << c.sound << " two players " << c.two_players);
        settings = {c.sound, 45, 2, c.two_players, 3, 12, 900, 3, 0, 0};
        start();
        EXPECT_EQ(game->sound, c.want_sound);
        EXPECT_EQ(game->ntnk, c.want_ntnk);
        EXPECT_EQ(game->Timer1().interval(), 45);
        EXPECT_EQ(game->clev, 2);
        EXPECT_EQ(game->n, 3);
        EXPECT_EQ(game->max_tank, 12);
        EXPECT_EQ(game->difc, 3);
        EXPECT_EQ(intro().Timer1->interval(), 900);
        EXPECT_FALSE(game->Timer1().enabled());
        // The menu starts from the handed-over values.
        EXPECT_EQ(menu().Players(), c.two_players + 1);
        EXPECT_EQ(menu().SelectedLevel(), 2);
        EXPECT_EQ(frontend::Keys, keys);
        fe.reset();
    }
}

TEST_F(StartUp, CountsWholeLevelsAndHoldsTheHighestLevelToThem) {
    struct Case {
        int levels, extra;
        std::int16_t highest;
        int want_count, want_clev;
        bool says_missing;
    };
    for (const Case c : {Case{2, 0, 2, 2, 2, false}, Case{1, 632, 1, 1, 1, false},
                         Case{3, 0, 9, 3, 3, false}, Case{-1, 0, 4, 0, 0, true}}) {
        SCOPED_TRACE(testing::Message() << c.levels << " levels + " << c.extra << " bytes");
        levels = c.levels;
        extra_level_bytes = c.extra;
        settings[setting::HighestLevel] = c.highest;
        std::filesystem::remove(path("data/levels.dat"));
        log.str("");
        start();
        EXPECT_EQ(frontend::LevelCount, c.want_count);
        EXPECT_EQ(game->clev, c.want_clev);
        EXPECT_EQ(log.str().find("levels.dat") != std::string::npos, c.says_missing) << log.str();
        fe.reset();
    }
}

TEST_F(StartUp, CentresTheScreensEvenOnAScreenSmallerThanThem) {
    struct Case {
        int w, h;
        float left, top;
    };
    for (const Case c : {Case{640, 480, -1200, -900}, Case{1024, 768, 1680, 1260}}) {
        App small(clock, platform::sdl::headless_backend({c.w, c.h}));
        start(small);
        EXPECT_EQ(frontend::ScreenLeft, c.left);
        EXPECT_EQ(frontend::ScreenTop, c.top);
        // The menu stands there once it is active.
        EXPECT_EQ(menu().left(), c.left);
        EXPECT_EQ(menu().top(), c.top);
        fe.reset();
    }
}

TEST_F(StartUp, ASettingsFileProblemIsToldAndTheDefaultsFillIn) {
    put("data/Settings.ini", std::string(10, '\0'));  // overwritten below: keep it short
    levels = 2;
    put("data/levels.dat", std::string(2 * 633, '\0'));
    frontend::ScreenMakers m;
    m.game = [this](App& a) {
        auto g = std::make_unique<FakeGame>(a);
        game = g.get();
        return g;
    };
    m.editor = [](App& a) { return std::make_unique<FakeEditor>(a); };
    m.dialog = [](App& a) { return std::make_unique<FakeDialog>(a); };
    fe = frontend::Main(app, m, log);
    EXPECT_NE(log.str().find("Settings.ini"), std::string::npos) << log.str();
    // The intro time was missing: the default, not a timer that never fires.
    EXPECT_EQ(intro().Timer1->interval(), frontend::default_settings().settings[setting::IntroMs]);
}

}  // namespace
