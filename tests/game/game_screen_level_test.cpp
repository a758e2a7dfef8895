// Level set-up on the game screen: which record is read, what the panel shows afterwards,
// and a record that cannot be read.
#include "tests/game/game_screen_fixture.h"

namespace gamescreentest {
namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

TEST_F(GameScreenTest, ALevelNumberReadsItsRecordAndAMapFileItsFirstRecord) {
    Start();
    ASSERT_TRUE(form->load_level(true, 2, ""));
    EXPECT_EQ(b().Grid(2, 10), engine::Brick);
    EXPECT_EQ(b().Grid(1, 10), engine::Empty);
    EXPECT_EQ(form->LabLev->caption(), "2");

    auto map = engine::LevelRecord::new_map();
    map.grid(7, 7) = engine::Brick;
    map.base = {12, 19};
    ASSERT_TRUE(engine::write_map(path("maps/mine.map"), map));
    ASSERT_TRUE(form->load_level(true, 0, path("maps/mine.map")));
    EXPECT_EQ(b().Grid(7, 7), engine::Brick);
    EXPECT_EQ(b().Grid(2, 10), engine::Empty);
    EXPECT_EQ(b().BaseY, 19);
    EXPECT_EQ(form->LabLev->caption(), "0") << "a map file shows level 0";
}

TEST_F(GameScreenTest, EveryLevelStartResetsThePanel) {
    Play(1, 2);
    form->LabStp->set_caption("12");
    form->LabB->set_caption("7");
    form->EnableNext();
    b().Tnk(0).Cash = 100;
    b().Tnk(-1).Cash = 25;
    form->LabN_Click(0);
    form->LabP_Click(1);
    b().Tnk(1).Alive = true;
    b().Tnk(0).Shielded = true;
    b().Shield(0) = true;

    ASSERT_TRUE(form->load_level(false, 3, ""));
    EXPECT_EQ(form->LabStp->caption(), "0");
    EXPECT_EQ(form->LabB->caption(), "0");
    EXPECT_FALSE(form->NextEnabled());
    EXPECT_FALSE(form->Lab[1]->enabled());
    EXPECT_EQ(form->LabLev->caption(), "3");
    for (int r = 0; r < 2; ++r) {
        EXPECT_EQ(form->SelectedItem(r), 1) << r;
        EXPECT_EQ(form->LabW[r]->caption(), "Armour. Cost:30") << r;
    }
    EXPECT_EQ(form->LabC[0]->caption(), "100");
    EXPECT_EQ(form->LabC[1]->caption(), "25");
    EXPECT_TRUE(form->LabBy[0]->enabled());
    EXPECT_FALSE(form->LabBy[1]->enabled()) << "25 does not pay for 30";
    EXPECT_FALSE(b().Tnk(1).Alive);
    EXPECT_FALSE(b().Tnk(0).Shielded) << "a shield ends with its level";
}

TEST_F(GameScreenTest, PlayerTwosLabelsShowOnlyInATwoPlayerGame) {
    Start();
    struct Case {
        int players;
        bool shown;
    };
    for (const Case c : {Case{1, false}, Case{2, true}, Case{1, false}}) {
        form->battle().SetNTnk(1 - c.players);
        ASSERT_TRUE(form->load_level(true, 1, ""));
        EXPECT_EQ(form->LabL2->visible(), c.shown) << c.players;
        EXPECT_EQ(form->LabC[1]->visible(), c.shown) << c.players;
        EXPECT_EQ(form->LabW[1]->visible(), c.shown) << c.players;
        EXPECT_TRUE(form->LabBy[1]->visible()) << "the rest of the row stays as designed";
        EXPECT_EQ(b().Tnk(0).Lives, 3);
        EXPECT_EQ(b().Tnk(-1).Lives, c.shown ? 3 : 0);
    }
}

TEST_F(GameScreenTest, ARecordThatCannotBeReadIsShownOnTheFieldAndTheTickStaysOff) {
    Play(2);
    b().Tnk(0).Cash = 40;
    const auto before = b().Grid;
    CaptureStderr();
    EXPECT_FALSE(form->load_level(false, 9, ""));
    const std::string err = GetCapturedStderr();
    EXPECT_NE(err.find("levels.dat"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(form->LabLev->caption(), "2") << "nothing else changes";
    EXPECT_TRUE(b().Grid == before);
    EXPECT_EQ(b().Tnk(0).Cash, 40);

    // The reason is written in the top-left of the field, which is otherwise cleared.
    const Image field = Field();
    int text = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 300; ++x) text += field.pixel(x, y) != FieldColour;
    EXPECT_GT(text, 50);
    EXPECT_EQ(field.pixel(336, 560), FieldColour) << "the old level is not shown";

    // The intro would start the tick: it stops itself without playing.
    form->Timer1->set_enabled(true);
    const int lives_shown_before = std::stoi(form->LabL1->caption());
    Ticks(3);
    EXPECT_FALSE(form->Timer1->enabled());
    EXPECT_EQ(std::stoi(form->LabL1->caption()), lives_shown_before);
    EXPECT_EQ(form->Pic1->canvas().font(), platform::ui::arial(72));

    // A missing map file is named too.
    CaptureStderr();
    EXPECT_FALSE(form->load_level(true, 0, path("maps/none.map")));
    EXPECT_NE(GetCapturedStderr().find("none.map"), std::string::npos);

    // The next good level plays again.
    ASSERT_TRUE(form->load_level(true, 1, ""));
    form->Timer1->set_enabled(true);
    Ticks(1);
    EXPECT_TRUE(form->Timer1->enabled());
    EXPECT_TRUE(b().Tnk(0).Alive) << "player 1 entered in the first tick";
    EXPECT_EQ(form->LabL1->caption(), "2");
}

}  // namespace
}  // namespace gamescreentest
