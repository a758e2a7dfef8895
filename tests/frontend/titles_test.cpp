// What the window and the screens call the game: its name as the window title, and the
// project's version for the system it runs on.
#include <gtest/gtest.h>

#include "front_fixture.h"

namespace {

using namespace fronttest;
using frontend::MenuItem;

class TitlesTest : public FrontEndTest {};

TEST_F(TitlesTest, EveryScreenIsTitledWithTheGamesName) {
    start();
    click(menu().item(MenuItem::About));
    ASSERT_NE(menu().about_box(), nullptr);
    const struct {
        const char* screen;
        const Form& form;
    } screens[] = {{"menu", menu()},
                   {"options", options()},
                   {"level intro", intro()},
                   {"About box", *menu().about_box()}};
    for (const auto& s : screens) EXPECT_EQ(s.form.caption(), "Bulwark") << s.screen;
}

TEST_F(TitlesTest, MenuOptionsAndAboutShowTheProjectsVersionForThisSystem) {
    const std::string version = std::string(BULWARK_VERSION) + " for " + BULWARK_SYSTEM;
#ifdef __linux__
    EXPECT_EQ(std::string(BULWARK_SYSTEM), "Linux");
#endif
    start();
    click(menu().item(MenuItem::About));
    ASSERT_NE(menu().about_box(), nullptr);
    const struct {
        const char* screen;
        const platform::ui::Label& label;
        std::string want;
    } versions[] = {
        {"menu", menu().version(), "Bulwark " + version},
        {"options", options().version(), "Bulwark " + version},
        {"About box", menu().about_box()->version(), "Version " + version},
    };
    for (const auto& v : versions) {
        EXPECT_EQ(v.label.caption(), v.want) << v.screen;
        // Read in full on its screen.
        platform::ui::Label& l = const_cast<platform::ui::Label&>(v.label);
        EXPECT_EQ(l.lines().size(), 1u) << v.screen;
        EXPECT_LE(app.fonts().text_width(l.caption(), l.font()), l.form_rect().w) << v.screen;
    }
}

}  // namespace
