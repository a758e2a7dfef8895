// Level set-up on the game screen: which record is read, what the panel shows afterwards,
// and a record that cannot be read.
#include "platform/core/utf8.h"
#include "tests/game/game_screen_fixture.h"

namespace gamescreentest {
namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

TEST_F(GameScreenTest, ALevelNumberReadsItsRecordAndAMapFileItsFirstRecord) {
    start();
    ASSERT_TRUE(form->load_level(true, 2, ""));
    EXPECT_EQ(w().grid(2, 10), engine::Brick);
    EXPECT_EQ(w().grid(1, 10), engine::Empty);
    EXPECT_EQ(form->level_caption().caption(), "Level:");
    EXPECT_EQ(form->level_value().caption(), "2");

    auto map = engine::LevelRecord::new_map();
    map.grid(7, 7) = engine::Brick;
    map.base = {12, 19};
    ASSERT_TRUE(engine::write_map(path("maps/mine.map"), map));
    ASSERT_TRUE(form->load_level(true, 0, path("maps/mine.map")));
    EXPECT_EQ(w().grid(7, 7), engine::Brick);
    EXPECT_EQ(w().grid(2, 10), engine::Empty);
    EXPECT_EQ(w().base_y, 19);
    EXPECT_FALSE(form->level_caption().visible()) << "no \"Level:\" for a map";
    EXPECT_EQ(form->level_value().caption(), "mine") << "a map file shows its name";
    EXPECT_EQ(form->level_value().form_rect().x, 712) << "where \"Level:\" stands";
    // A long name is cut short to fit the panel, with an ellipsis.
    ASSERT_TRUE(engine::write_map(path("maps/the fortress by the river.map"), map));
    ASSERT_TRUE(form->load_level(true, 0, path("maps/the fortress by the river.map")));
    const std::string shown = form->level_value().caption();
    EXPECT_EQ(shown.rfind("the fort", 0), 0u) << shown;
    EXPECT_EQ(shown.substr(shown.size() - 3), "\u2026") << shown;
    EXPECT_LE(712 + app->fonts().text_width(shown, form->level_value().font()), 798);
    ASSERT_TRUE(form->load_level(true, 2, ""));
    EXPECT_TRUE(form->level_caption().visible()) << "and a level its number again";
    EXPECT_EQ(form->level_value().caption(), "2");
    EXPECT_EQ(form->level_value().form_rect().x, 768);
}

// A long map name is cut short by whole characters, however many bytes each takes. The last
// name was cut inside a letter when the cut went a byte at a time.
TEST_F(GameScreenTest, ALongMapNameIsCutBetweenCharacters) {
    start();
    const auto map = engine::LevelRecord::new_map();
    for (const std::string name : {"Bärenhöhle über dem Fluss", "Крепость у реки",
                                   "大きな川の向こうの古い城", "abЖЖЖЖЖЖЖЖ"}) {
        const std::string file = path("maps/" + name + ".map");
        ASSERT_TRUE(engine::write_map(file, map));
        ASSERT_TRUE(form->load_level(true, 0, file));
        const std::string shown = form->level_value().caption();
        ASSERT_GT(shown.size(), 3u) << name;
        EXPECT_EQ(shown.substr(shown.size() - 3), "\u2026") << shown;
        const std::string kept = shown.substr(0, shown.size() - 3);  // the ellipsis's three bytes
        ASSERT_LT(kept.size(), name.size()) << shown;
        EXPECT_EQ(name.substr(0, kept.size()), kept) << shown;
        EXPECT_FALSE(platform::utf8::continues(name[kept.size()]))
            << "a character split: " << shown;
        EXPECT_LE(712 + app->fonts().text_width(shown, form->level_value().font()), 798) << shown;
    }
}

TEST_F(GameScreenTest, EveryLevelStartResetsThePanel) {
    play(1, 2);
    form->freeze_value().set_caption("12");
    form->fortify_value().set_caption("7");
    form->enable_next();
    w().tanks(0).cash = 100;
    w().tanks(-1).cash = 25;
    form->select_next_item(0);
    form->select_previous_item(1);
    w().tanks(1).alive = true;
    w().tanks(0).shielded = true;
    w().shield_on(0) = true;

    ASSERT_TRUE(form->load_level(false, 3, ""));
    EXPECT_EQ(form->freeze_value().caption(), "0");
    EXPECT_EQ(form->fortify_value().caption(), "0");
    EXPECT_FALSE(form->next_enabled());
    EXPECT_FALSE(form->item(game::GameScreen::Item::Next).enabled());
    EXPECT_EQ(form->level_value().caption(), "3");
    for (int r = 0; r < 2; ++r) {
        EXPECT_EQ(b().selected_item(-r), engine::ShopItem::Armour) << r;
        EXPECT_EQ(form->shop_item(r).caption(), "Armour +1\nCost:30") << r;
    }
    EXPECT_EQ(form->cash_value(0).caption(), "100");
    EXPECT_EQ(form->cash_value(1).caption(), "25");
    EXPECT_TRUE(form->buy(0).enabled());
    EXPECT_FALSE(form->buy(1).enabled()) << "25 does not pay for 30";
    EXPECT_FALSE(w().tanks(1).alive);
    EXPECT_FALSE(w().tanks(0).shielded) << "a shield ends with its level";
}

TEST_F(GameScreenTest, PlayerTwosLabelsShowOnlyInATwoPlayerGame) {
    start();
    struct Case {
        int players;
        bool shown;
    };
    for (const Case c : {Case{1, false}, Case{2, true}, Case{1, false}}) {
        form->battle().set_lowest_player_slot(1 - c.players);
        ASSERT_TRUE(form->load_level(true, 1, ""));
        EXPECT_EQ(form->lives_value(1).visible(), c.shown) << c.players;
        EXPECT_EQ(form->cash_value(1).visible(), c.shown) << c.players;
        EXPECT_EQ(form->shop_item(1).visible(), c.shown) << c.players;
        EXPECT_TRUE(form->buy(1).visible()) << "the rest of the row stays as designed";
        // ... in player 1's colours, or dimmed when player 2 is not in play. The name keeps
        // its own colour.
        EXPECT_EQ(form->player_name(1).fore_colour() == engine::player_colour(-1), c.shown);
        const std::pair<const platform::ui::Label*, const platform::ui::Label*> rows[] = {
            {&form->lives_caption(1), &form->lives_caption(0)},
            {&form->cash_caption(1), &form->cash_caption(0)},
            {&form->buy(1), &form->buy(0)},
            {&form->previous_item(1), &form->previous_item(0)},
            {&form->next_item(1), &form->next_item(0)},
            {&form->player_name(1), &form->player_name(0)}};
        for (const auto& [two, one] : rows) {
            if (c.shown && two != &form->player_name(1)) {
                EXPECT_EQ(two->fore_colour(), one->fore_colour()) << two->name();
            }
            if (!c.shown) {
                EXPECT_LT(platform::brightness(two->fore_colour()) + 60,
                          platform::brightness(one->fore_colour()))
                    << two->name() << " is dimmed";
                EXPECT_TRUE(two->enabled()) << two->name() << " shows its dim colour";
            }
        }
        if (!c.shown) {
            w().tanks(-1).cash = 100;
            click(form->next_item(1));
            click(form->buy(1));
            EXPECT_EQ(b().selected_item(-1), engine::ShopItem::Armour) << "nothing to click";
            EXPECT_EQ(w().tanks(-1).cash, 100);
        }
        EXPECT_EQ(w().tanks(0).lives, 3);
        EXPECT_EQ(w().tanks(-1).lives, c.shown ? 3 : 0);
    }
}

TEST_F(GameScreenTest, ARecordThatCannotBeReadIsShownOnTheFieldAndTheTickStaysOff) {
    play(2);
    w().tanks(0).cash = 40;
    const auto before = w().grid;
    CaptureStderr();
    EXPECT_FALSE(form->load_level(false, 9, ""));
    const std::string err = GetCapturedStderr();
    EXPECT_NE(err.find("levels.dat"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(form->level_value().caption(), "9") << "the panel names the level refused";
    EXPECT_TRUE(w().grid == before);
    EXPECT_EQ(w().tanks(0).cash, 40);

    // The reason is written in the top-left of the field, which is otherwise cleared.
    const Image field = field_image();
    int text = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 300; ++x) text += field.pixel(x, y) != FieldColour;
    EXPECT_GT(text, 50);
    EXPECT_EQ(field.pixel(336, 560), FieldColour) << "the old level is not shown";

    // The intro would start the tick: it stops itself without playing.
    form->tick_timer().set_enabled(true);
    const int lives_shown_before = std::stoi(form->lives_value(0).caption());
    ticks(3);
    EXPECT_FALSE(form->tick_timer().enabled());
    EXPECT_EQ(std::stoi(form->lives_value(0).caption()), lives_shown_before);
    EXPECT_EQ(form->field().canvas().font(), platform::ui::arial(72));

    // A missing map file is named too.
    CaptureStderr();
    EXPECT_FALSE(form->load_level(true, 0, path("maps/none.map")));
    EXPECT_NE(GetCapturedStderr().find("none.map"), std::string::npos);

    // The next good level plays again.
    ASSERT_TRUE(form->load_level(true, 1, ""));
    form->tick_timer().set_enabled(true);
    ticks(1);
    EXPECT_TRUE(form->tick_timer().enabled());
    EXPECT_TRUE(w().tanks(0).alive) << "player 1 entered in the first tick";
    EXPECT_EQ(form->lives_value(0).caption(), "2");
}

}  // namespace
}  // namespace gamescreentest
