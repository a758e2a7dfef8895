// The Network game box over the menu: it looks like the menu's other dialogs, says what the
// host chooses and where the other player joins, and its choices are taken by keys and clicks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "context/high_scores.h"
#include "context/screen_routines.h"
#include "front_fixture.h"
#include "frontend/first_game_box.h"
#include "frontend/net_game_box.h"
#include "platform/core/keycodes.h"

namespace {

using namespace fronttest;
using frontend::MenuItem;
using frontend::NetGameBox;
using frontend::NetItem;
using platform::Image;
namespace vk = platform::vk;

class NetGameBoxTest : public FrontEndTest {
  protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        // The box asks this machine only, at a port where nobody answers.
        setenv("BULWARK_NET_FIND", "127.0.0.1:9", 1);
    }
    void TearDown() override {
        unsetenv("BULWARK_NET_FIND");
        FrontEndTest::TearDown();
    }
    NetGameBox* box() {
        auto* opener = fe->screens.find_dialog<NetGameBox>();
        return opener != nullptr ? opener->dialog() : nullptr;
    }
    NetGameBox& open() {
        click(menu().item(MenuItem::NetworkGame));
        EXPECT_NE(box(), nullptr);
        return *box();
    }
};

// The box's face and frame are the first-game box's, and every caption and item reads on it
// as text should (the box was a mid grey on which the items' blue stood 1.2 to 1).
TEST_F(NetGameBoxTest, TheBoxIsOfTheDialogsFamilyAndItsWordsRead) {
    settings[context::setting::HighestLevel] = 1;
    start();
    app.press_key(vk::Return);  // a newcomer's Start Game: the first-game box
    auto* first_opener = fe->screens.find_dialog<frontend::FirstGameBox>();
    ASSERT_NE(first_opener, nullptr);
    ASSERT_NE(first_opener->dialog(), nullptr);
    const Image first = app.compose();
    const auto first_at = app.form_screen_rect(*first_opener->dialog());
    app.press_key(vk::Escape);
    app.do_events();
    game->form().hide();
    intro().hide();
    menu().show();

    NetGameBox& b = open();
    const Image shown = app.compose();
    const auto at = app.form_screen_rect(b);
    EXPECT_EQ(shown.pixel(at.x + 1, at.y + at.h / 2), first.pixel(first_at.x + 1, first_at.y + 40))
        << "the frame";
    const platform::Colour face = shown.pixel(at.x + 8, at.y + at.h - 8);
    EXPECT_EQ(face, first.pixel(first_at.x + 8, first_at.y + first_at.h - 8)) << "the face";
    std::vector<const platform::ui::Label*> words = {&b.item(NetItem::Host), &b.item(NetItem::Join),
                                                     &b.item(NetItem::Back), &b.host_line(),
                                                     &b.found_caption()};
    for (const platform::ui::Label* l : words) {
        EXPECT_GE(context::contrast_ratio(l->fore_colour(), face), 4.5) << l->name();
        for (const std::string& line : const_cast<platform::ui::Label*>(l)->lines())
            EXPECT_LE(app.fonts().text_width(line, l->font()), l->form_rect().w) << line;
    }
    EXPECT_EQ(menu().item(MenuItem::NetworkGame).caption(), "Network game");
}

// What hosting plays follows the menu: the level shown (or the map), the difficulty of the
// options, two players; the port the other machine joins is named.
TEST_F(NetGameBoxTest, HostSaysWhatTheHostChooses) {
    struct Case {
        const char* what;
        int difficulty;
        int lefts;  // clicks on the level's left arrow, from the highest level reached
        const char* custom_map;
        const char* host;
        const char* level_words;
    } cases[] = {
        {"level 3, Easy", 1, 0, nullptr, "Host level 3", "level 3 from the menu, on Easy"},
        {"level 2, Hard", 3, 1, nullptr, "Host level 2", "level 2 from the menu, on Hard"},
        {"a map", 2, 0, "castle", "Host the map", "the map \"castle\" from the menu, on Medium"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings[context::setting::HighestLevel] = 3;
        settings[context::setting::Difficulty] = static_cast<std::int16_t>(c.difficulty);
        start();
        for (int i = 0; i < c.lefts; ++i) click(menu().item(MenuItem::PreviousLevel));
        NetGameBox& b = open();
        // The menu offers its Custom level's map so.
        if (c.custom_map != nullptr) b.offer(0, path(std::string("maps/") + c.custom_map + ".map"));
        EXPECT_EQ(b.item(NetItem::Host).caption(), c.host);
        const std::string said = b.host_line().caption();
        for (const std::string& words :
             {std::string("player 1"), std::string(c.level_words), std::string("UDP port 5029")})
            EXPECT_NE(said.find(words), std::string::npos) << said << " / " << words;
        app.press_key(vk::Escape);
        app.do_events();
        fe.reset();
    }
}

// Up from the address lights Host and Enter hosts the menu's level; an address typed and
// Enter joins it; Esc and Back leave without a game.
TEST_F(NetGameBoxTest, TheKeysAndClicksTakeTheChoices) {
    struct Case {
        const char* what;
        std::vector<int> keys;
        const char* typed;
        NetItem clicked;  // Address: none
        bool game;
        bool host;
        const char* address;
    } cases[] = {
        {"Up, Enter", {vk::Up, vk::Return}, "", NetItem::Address, true, true, ""},
        {"typed, Enter",
         {vk::Return},
         "127.0.0.1:6000",
         NetItem::Address,
         true,
         false,
         "127.0.0.1:6000"},
        {"typed, Join", {}, "192.168.1.20", NetItem::Join, true, false, "192.168.1.20"},
        {"Esc", {vk::Escape}, "", NetItem::Address, false, false, ""},
        {"Back", {}, "", NetItem::Back, false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start();
        NetGameBox& b = open();
        EXPECT_EQ(b.highlighted(), static_cast<int>(NetItem::Address)) << "ready to type";
        app.type_text(c.typed);
        if (c.clicked != NetItem::Address) click(b.item(c.clicked));
        for (int key : c.keys) app.press_key(key);
        app.do_events();
        EXPECT_EQ(box(), nullptr) << "the box has gone";
        ASSERT_EQ(game->net_games.size(), c.game ? 1u : 0u);
        if (c.game) {
            EXPECT_EQ(game->net_games[0].host, c.host);
            EXPECT_EQ(game->net_games[0].address, c.address);
            // Hosting plays the menu's level: the highest reached, as it opens.
            EXPECT_EQ(game->net_games[0].level, c.host ? 3 : game->net_games[0].level);
        } else {
            EXPECT_TRUE(menu().visible());
        }
        fe.reset();
    }
}

// A bad address says why under the box, and keeps saying it while the box looks for games,
// until the address is changed.
TEST_F(NetGameBoxTest, AnAddressThatCannotBeJoinedSaysWhyUntilItChanges) {
    start();
    NetGameBox& b = open();
    const std::string looking = b.found_caption().caption();
    app.type_text("192.168.1.20:99999");
    app.press_key(vk::Return);
    app.do_events();
    ASSERT_EQ(box(), &b) << "no game for a bad port";
    EXPECT_NE(b.found_caption().caption().find("not a port"), std::string::npos)
        << b.found_caption().caption();
    for (int i = 0; i < 12; ++i) app.advance_time(0.25);  // the box looks again and again
    EXPECT_NE(b.found_caption().caption().find("not a port"), std::string::npos)
        << b.found_caption().caption();
    app.press_key(vk::Backspace);
    app.do_events();
    EXPECT_EQ(b.found_caption().caption(), looking);
    EXPECT_TRUE(game->net_games.empty());
}

}  // namespace
