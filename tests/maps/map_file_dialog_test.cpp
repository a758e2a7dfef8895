#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/keycodes.h"
#include "tests/maps/maps_fixture.h"

namespace {

using mapstest::Navy;
using mapstest::Red;
using platform::ui::LeftButton;
using platform::ui::RightButton;

class MapFileDialogTest : public mapstest::MapScreens {
  protected:
    // Names of different lengths in alphabetical order, so that each row can be told apart
    // by the width of its text: "a", "bb", "ccc", ...
    static std::vector<std::string> Stems(int n) {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i)
            out.push_back(
                std::string(static_cast<std::size_t>(i % 8 + 1), static_cast<char>('a' + i)));
        return out;
    }
    void PutStems(int n) {
        for (const std::string& s : Stems(n)) PutMaps({s + ".map"});
    }

    // Drags the thumb by dy window pixels and lets it go.
    void DragThumb(int dy, int button = LeftButton) {
        int x = 0, y = 0;
        platform::ui::App::centre_of(*dialog->Image2, x, y);
        app->mouse_down(x, y, button);
        for (int k = 1; k <= 4; ++k) app->mouse_move(x, y + dy * k / 4);
        app->mouse_up(x, y + dy, button);
    }
    int ThumbTop() const { return dialog->Image2->top(); }
    // The row showing a red name, or -1.
    int RedRow() const {
        for (int r = 0; r < dialog->VisibleRows(); ++r)
            if (RowInk(r, Red).in_colour > 5) return r;
        return -1;
    }
};

TEST_F(MapFileDialogTest, ListsNineRowsInItsLayout) {
    MakeDialog();
    EXPECT_EQ(dialog->VisibleRows(), 9);
    EXPECT_EQ(dialog->width(), 3735);
    EXPECT_EQ(dialog->height(), 5310);
    EXPECT_EQ(dialog->MapsFolder(), MapsDir());
    EXPECT_TRUE(dialog->IsSave);
    EXPECT_FALSE(dialog->Lab[3]->enabled());
    EXPECT_EQ(dialog->Label1->caption(), "Open File");
    EXPECT_EQ(ThumbTop(), 1725);
}

// Greatest top line and scroll step for a number of map files, with nine rows.
TEST_F(MapFileDialogTest, ScrollStepFollowsTheNumberOfFiles) {
    struct Case {
        int files, greatest;
        float step;
    } cases[] = {{0, 0, 10000}, {3, 0, 10000}, {9, 0, 10000},  {10, 1, 2045},
                 {20, 11, 185}, {100, 91, 22}, {2100, 2091, 1}};
    MakeDialog();
    for (const Case& c : cases) {
        std::filesystem::remove_all(MapsDir());
        std::filesystem::create_directories(MapsDir());
        for (int i = 0; i < c.files; ++i) PutMaps({"m" + std::to_string(10000 + i) + ".map"});
        ShowDialog(false);
        EXPECT_EQ(dialog->NameCount(), c.files);
        EXPECT_EQ(dialog->GreatestTopLine(), c.greatest) << c.files << " files";
        EXPECT_EQ(dialog->ScrollStep(), c.step) << c.files << " files";
        app->click(*dialog->Lab[2]);
        EXPECT_TRUE(closed);
    }
}

TEST_F(MapFileDialogTest, AShortListDoesNotScroll) {
    PutStems(3);
    MakeDialog();
    ShowDialog(false);
    for (int i : {0, 1, 1, 0}) app->click(*dialog->Lab[static_cast<std::size_t>(i)]);
    EXPECT_EQ(dialog->TopLine(), 0);
    for (int dy : {300, 60, -20}) {
        DragThumb(dy);
        EXPECT_EQ(ThumbTop(), 1725) << dy;
        EXPECT_EQ(dialog->TopLine(), 0);
    }
    EXPECT_TRUE(RowShows(0, "a", Navy));
    EXPECT_TRUE(RowShows(2, "ccc", Navy));
    EXPECT_EQ(RowInk(3, Navy).first, -1);
}

TEST_F(MapFileDialogTest, ThumbAtTheBottomShowsTheLastNames) {
    PutStems(20);
    MakeDialog();
    ShowDialog(false);
    const auto stems = Stems(20);
    DragThumb(400);  // far past the end: held at 3770
    EXPECT_EQ(dialog->TopLine(), 11);
    EXPECT_EQ(ThumbTop(), 11 * 185 + 1725);
    for (int r = 0; r < 9; ++r)
        EXPECT_TRUE(RowShows(r, stems[static_cast<std::size_t>(11 + r)], Navy)) << "row " << r;

    // Part way: the thumb snaps to the nearest line.
    DragThumb(-400);
    EXPECT_EQ(dialog->TopLine(), 0);
    EXPECT_EQ(ThumbTop(), 1725);
    DragThumb(20);  // 300 twips: 1.6 steps, the nearest line is 2
    EXPECT_EQ(dialog->TopLine(), 2);
    EXPECT_EQ(ThumbTop(), 2 * 185 + 1725);
    EXPECT_TRUE(RowShows(0, stems[2], Navy));
    // The arrows scroll the list but leave the thumb where it is.
    app->click(*dialog->Lab[1]);
    EXPECT_EQ(dialog->TopLine(), 3);
    EXPECT_EQ(ThumbTop(), 2 * 185 + 1725);
}

// With 100 names the step is 22 twips, rounded down from 22.47: the bottom of the track is
// past the last page, which is as far as the list goes.
TEST_F(MapFileDialogTest, TheThumbStopsAtTheLastPage) {
    for (int i = 0; i < 100; ++i) PutMaps({"m" + std::to_string(100 + i) + ".map"});
    MakeDialog();
    ShowDialog(false);
    DragThumb(400);
    EXPECT_EQ(dialog->TopLine(), 91);
    EXPECT_EQ(ThumbTop(), 91 * 22 + 1725);
    EXPECT_TRUE(RowShows(8, "m199", Navy));
    app->click(*dialog->Lab[1]);
    EXPECT_EQ(dialog->TopLine(), 91);
}

TEST_F(MapFileDialogTest, TheDownArrowStopsAtTheLastName) {
    PutStems(11);
    MakeDialog();
    ShowDialog(false);
    int x = 0, y = 0;
    platform::ui::App::centre_of(*dialog->Lab[1], x, y);
    app->double_click(x, y);  // a quick second click scrolls again
    EXPECT_EQ(dialog->TopLine(), 2);
    for (int k = 0; k < 5; ++k) app->click(*dialog->Lab[1]);
    EXPECT_EQ(dialog->TopLine(), 2);
    EXPECT_TRUE(RowShows(8, Stems(11)[10], Navy));
    for (int k = 0; k < 5; ++k) app->click(*dialog->Lab[0]);
    EXPECT_EQ(dialog->TopLine(), 0);
}

TEST_F(MapFileDialogTest, TheSameNameStaysHighlightedWhileScrolling) {
    PutStems(20);
    MakeDialog();
    ShowDialog(false);
    const auto stems = Stems(20);
    ClickRow(2);
    EXPECT_EQ(dialog->Text1->text(), stems[2]);
    EXPECT_EQ(RedRow(), 2);
    EXPECT_TRUE(RowShows(2, stems[2], Red));

    app->click(*dialog->Lab[1]);
    EXPECT_EQ(RedRow(), 1);
    EXPECT_TRUE(RowShows(1, stems[2], Red));
    app->click(*dialog->Lab[1]);
    app->click(*dialog->Lab[1]);
    EXPECT_EQ(RedRow(), -1);  // scrolled out of view
    app->click(*dialog->Lab[0]);
    EXPECT_EQ(RedRow(), 0);
    EXPECT_TRUE(RowShows(0, stems[2], Red));

    // The thumb keeps it too: out of view at the bottom, back in its row at the top.
    DragThumb(400);
    EXPECT_EQ(RedRow(), -1);
    DragThumb(-400);
    EXPECT_EQ(RedRow(), 2);
    EXPECT_EQ(dialog->SelectedRow(), 2);
}

TEST_F(MapFileDialogTest, ANameWithSpacesIsListedAndReturnedWhole) {
    PutMaps({"my first map.map", "zz.map"});
    MakeDialog();
    ShowDialog(false);
    EXPECT_TRUE(RowShows(0, "my first map", Navy));
    ClickRow(0);
    EXPECT_EQ(dialog->Text1->text(), "my first map");
    EXPECT_TRUE(dialog->Lab[3]->enabled());
    app->click(*dialog->Lab[3]);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(dialog->visible());
    EXPECT_EQ(result, MapsDir() + "/my first map.map");
}

TEST_F(MapFileDialogTest, AClickBelowTheLastNamePicksNothing) {
    PutMaps({"one.map", "two.map"});
    MakeDialog();
    ShowDialog(false);
    ClickRow(1);
    ClickRow(5);
    EXPECT_EQ(dialog->SelectedRow(), 1);
    EXPECT_EQ(dialog->Text1->text(), "two");
    EXPECT_EQ(RedRow(), 1);
}

TEST_F(MapFileDialogTest, SaveModeTakesAnyNameTheFileSystemTakes) {
    MakeDialog();
    ShowDialog(true);
    EXPECT_FALSE(dialog->Lab[3]->enabled());
    app->type_text("n");
    EXPECT_TRUE(dialog->Lab[3]->enabled());
    app->type_text("ew map");
    EXPECT_TRUE(dialog->Lab[3]->enabled());
    for (int k = 0; k < 7; ++k) app->press_key(platform::vk::Backspace);
    EXPECT_EQ(dialog->Text1->text(), "");
    EXPECT_FALSE(dialog->Lab[3]->enabled());

    const struct {
        std::string name;
        bool ok;
    } names[] = {{"a", true},
                 {"level 3", true},
                 {"...x", true},
                 {".", false},
                 {"..", false},
                 {"a/b", false},
                 {"/", false},
                 {std::string(251, 'x'), true},
                 {std::string(252, 'x'), false},
                 {std::string("a\0b", 3), false}};
    for (const auto& n : names) {
        dialog->Text1->set_text(n.name);
        EXPECT_EQ(dialog->Lab[3]->enabled(), n.ok) << n.name;
    }
    dialog->Text1->set_text("fresh");
    app->click(*dialog->Lab[3]);
    EXPECT_EQ(result, MapsDir() + "/fresh.map");
}

TEST_F(MapFileDialogTest, OpenModeWantsAnExistingMapFile) {
    PutMaps({"castle.map"});
    std::filesystem::create_directories(MapsDir() + "/folder.map");
    MakeDialog();
    ShowDialog(false);
    app->type_text("cast");
    EXPECT_FALSE(dialog->Lab[3]->enabled());
    app->type_text("le");
    EXPECT_TRUE(dialog->Lab[3]->enabled());
    app->type_text("s");
    EXPECT_FALSE(dialog->Lab[3]->enabled());
    dialog->Text1->set_text("folder");
    EXPECT_FALSE(dialog->Lab[3]->enabled());

    // The name box keeps its text to the next showing, where the rule of that mode applies.
    dialog->Text1->set_text("castle");
    app->click(*dialog->Lab[3]);
    EXPECT_EQ(result, MapsDir() + "/castle.map");
    dialog->Text1->set_text("nothing here");
    app->click(*dialog->Lab[2]);
    ShowDialog(true);
    EXPECT_TRUE(dialog->Lab[3]->enabled());
    app->click(*dialog->Lab[2]);
    ShowDialog(false);
    EXPECT_FALSE(dialog->Lab[3]->enabled());
}

TEST_F(MapFileDialogTest, AnEndingInCapitalsIsListedAndOpened) {
    PutMaps({"Old.MAP"});
    MakeDialog();
    ShowDialog(false);
    EXPECT_TRUE(RowShows(0, "Old", Navy));
    ClickRow(0);
    EXPECT_TRUE(dialog->Lab[3]->enabled());
    app->click(*dialog->Lab[3]);
    EXPECT_EQ(result, MapsDir() + "/Old.MAP");
}

TEST_F(MapFileDialogTest, CancelReturnsNothingEvenWithANamePicked) {
    PutMaps({"castle.map"});
    MakeDialog();
    ShowDialog(false);
    ClickRow(0);
    EXPECT_TRUE(dialog->Lab[3]->enabled());
    app->click(*dialog->Lab[2]);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(dialog->visible());
    EXPECT_EQ(result, "");
    EXPECT_EQ(dialog->FileName, "");
}

TEST_F(MapFileDialogTest, EnterTakesTheNameAndEscapeCancels) {
    PutMaps({"castle.map"});
    MakeDialog();
    ShowDialog(false);
    app->press_key(platform::vk::Return);  // no name yet: OK is off
    EXPECT_FALSE(closed);
    app->type_text("castle");
    app->press_key(platform::vk::Return);
    EXPECT_TRUE(closed);
    EXPECT_EQ(result, MapsDir() + "/castle.map");
    ShowDialog(false);
    app->press_key(platform::vk::Escape);
    EXPECT_TRUE(closed);
    EXPECT_EQ(result, "");
}

TEST_F(MapFileDialogTest, ADoubleClickOnANameTakesIt) {
    PutMaps({"castle.map", "keep.map"});
    MakeDialog();
    ShowDialog(false);
    int x = 0, y = 0;
    ListPoint(1, 30, x, y);
    app->double_click(x, y);
    EXPECT_TRUE(closed);
    EXPECT_EQ(result, MapsDir() + "/keep.map");
}

TEST_F(MapFileDialogTest, ShowingAgainRereadsTheFolderAndStartsAtTheTop) {
    PutStems(12);
    MakeDialog();
    ShowDialog(false);
    app->click(*dialog->Lab[1]);
    ClickRow(0);
    app->click(*dialog->Lab[2]);
    PutMaps({"zzz.map"});
    ShowDialog(false);
    EXPECT_EQ(dialog->NameCount(), 13);
    EXPECT_EQ(dialog->TopLine(), 0);
    EXPECT_EQ(dialog->SelectedRow(), -1);
    EXPECT_EQ(RedRow(), -1);
}

TEST_F(MapFileDialogTest, ButtonsLightUpUnderThePointer) {
    MakeDialog();
    ShowDialog(true);
    const auto& c = dialog->Colours();
    int x = 0, y = 0;
    platform::ui::App::centre_of(*dialog->Lab[2], x, y);
    app->mouse_move(x, y);
    EXPECT_EQ(dialog->Lab[2]->fore_colour(), platform::colours::Green);
    app->mouse_down(x, y, LeftButton);
    EXPECT_EQ(dialog->Lab[2]->fore_colour(), platform::colours::Pressed);
    app->mouse_move(x + 200, y);  // pressed elsewhere: released without a click
    app->mouse_up(x + 200, y, LeftButton);
    EXPECT_FALSE(closed);
    EXPECT_EQ(dialog->Lab[2]->fore_colour(), c.normal_colour(2));
    platform::ui::App::centre_of(*dialog->Lab[0], x, y);
    app->mouse_move(x, y);
    EXPECT_EQ(dialog->Lab[0]->fore_colour(), platform::colours::Green);
    const auto fr = app->form_screen_rect(*dialog);
    app->mouse_move(fr.x + 3, fr.y + 30);  // the background
    EXPECT_EQ(dialog->Lab[0]->fore_colour(), Navy);
}

TEST_F(MapFileDialogTest, DraggingTheBackgroundMovesTheDialogAlone) {
    MakeDialog();
    platform::ui::Form screen(*app, "menu");
    screens.menu = &screen;
    screen.show();
    ShowDialog(true);
    const float left = dialog->left(), top = dialog->top();
    const auto fr = app->form_screen_rect(*dialog);
    const int x = fr.x + 5, y = fr.y + 30;
    app->mouse_down(x, y, RightButton);
    app->mouse_move(x + 10, y + 10);
    app->mouse_up(x + 10, y + 10, RightButton);
    EXPECT_EQ(dialog->left(), left);
    app->mouse_down(x, y, LeftButton);
    app->mouse_move(x + 20, y + 10);
    app->mouse_move(x + 30, y - 4);
    app->mouse_up(x + 30, y - 4, LeftButton);
    EXPECT_EQ(dialog->left(), left + 30 * 15);
    EXPECT_EQ(dialog->top(), top - 4 * 15);
    EXPECT_EQ(ctx.screen_position.left, 0);
    EXPECT_EQ(ctx.screen_position.top, 0);
    EXPECT_EQ(screen.left(), 0);
    EXPECT_TRUE(dialog->visible());
    screens.menu = nullptr;
}

TEST_F(MapFileDialogTest, AMissingMapsFolderIsMade) {
    std::filesystem::remove_all(MapsDir());
    MakeDialog();
    EXPECT_TRUE(std::filesystem::is_directory(MapsDir()));
    ShowDialog(true);
    app->type_text("first");
    app->click(*dialog->Lab[3]);
    EXPECT_EQ(result, MapsDir() + "/first.map");
}

TEST_F(MapFileDialogTest, AMapsFolderThatCannotBeMadeIsReported) {
    std::filesystem::remove_all(MapsDir());
    put("maps", std::string("a file where the folder should be"));
    testing::internal::CaptureStderr();
    MakeDialog();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(MapsDir()), std::string::npos) << err;
    EXPECT_NE(err.find("cannot be made"), std::string::npos) << err;
    ShowDialog(false);
    EXPECT_EQ(dialog->NameCount(), 0);
    app->click(*dialog->Lab[2]);
    EXPECT_EQ(result, "");
}

}  // namespace
