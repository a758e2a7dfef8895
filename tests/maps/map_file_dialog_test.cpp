#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "context/map_names.h"
#include "context/user_files.h"
#include "engine/replay.h"
#include "platform/core/keycodes.h"
#include "tests/maps/maps_fixture.h"

namespace {

using mapstest::DialogItem;
using mapstest::EditorButton;
using mapstest::Tool;

using mapstest::Navy;
using mapstest::Red;
using platform::ui::LeftButton;
using platform::ui::RightButton;

class MapFileDialogTest : public mapstest::MapScreensTest {
  protected:
    // Names of different lengths in alphabetical order, so that each row can be told apart
    // by the width of its text: "a", "bb", "ccc", ...
    static std::vector<std::string> stem_names(int n) {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i)
            out.push_back(
                std::string(static_cast<std::size_t>(i % 8 + 1), static_cast<char>('a' + i)));
        return out;
    }
    // "m<n>.map". Built by appending: GCC 12 at -O3 takes "m" + std::to_string(n) for an
    // overlapping copy (-Wrestrict).
    static std::string numbered_map(int n) {
        std::string name = "m";
        name += std::to_string(n);
        name += ".map";
        return name;
    }
    void put_stems(int n) {
        for (const std::string& s : stem_names(n)) put_maps({s + ".map"});
    }

    // Drags the thumb by dy window pixels and lets it go.
    void drag_thumb(int dy, int button = LeftButton) {
        int x = 0, y = 0;
        platform::ui::App::centre_of(dialog->thumb(), x, y);
        app->mouse_down(x, y, button);
        for (int k = 1; k <= 4; ++k) app->mouse_move(x, y + dy * k / 4);
        app->mouse_up(x, y + dy, button);
    }
    int thumb_top() const { return dialog->thumb().top(); }
    // A caption without its line breaks and spaces, to compare with the text it was set from.
    static std::string squeezed(std::string s) {
        std::erase_if(s, [](char c) { return c == ' ' || c == '\n'; });
        return s;
    }
    // The reason under the name box is read whole: every line fits its label, every line is
    // inside the label's height, and the label inside its frame.
    void expect_reason_read_whole() const {
        platform::ui::Label& reason = dialog->reason();
        const auto r = reason.form_rect();
        const auto f = dialog->reason_frame().form_rect();
        const auto lines = reason.lines();
        for (const std::string& line : lines)
            EXPECT_LE(app->fonts().text_width(line, reason.font()), r.w) << line;
        EXPECT_LE(static_cast<int>(lines.size()) * app->fonts().line_height(reason.font()),
                  r.h + 1);
        EXPECT_TRUE(r.x > f.x && r.y > f.y && r.x + r.w < f.x + f.w && r.y + r.h < f.y + f.h);
        EXPECT_TRUE(dialog->reason_frame().visible());
    }
    // The row showing a red name, or -1.
    int red_row() const {
        for (int r = 0; r < dialog->visible_rows(); ++r)
            if (row_ink(r, Red).in_colour > 5) return r;
        return -1;
    }
};

// The dialog is made from its table of items: each stands where its row says with its caption
// and number, Yes and No inside the question, Cancel and OK centred on frames of their own.
TEST_F(MapFileDialogTest, EachItemStandsAsItsRowSays) {
    make_dialog();
    for (const maps::DialogItemRow& row : maps::DialogItems) {
        SCOPED_TRACE(row.name);
        platform::ui::Label& l = dialog->item(row.item);
        EXPECT_EQ(l.name(), row.name);
        EXPECT_EQ(l.caption(), row.caption);
        EXPECT_EQ(l.bounds(), row.rect);
        EXPECT_EQ(l.index, static_cast<int>(row.item));
        EXPECT_EQ(l.parent() == &dialog->question(), row.kind == maps::DialogItemKind::Answer);
        const platform::ui::Control* frame = dialog->find(std::string(row.name) + " frame");
        ASSERT_EQ(frame != nullptr, row.kind == maps::DialogItemKind::Button);
        if (frame == nullptr) continue;
        EXPECT_EQ(frame->bounds(), row.frame);
        // The label is as wide as puts its centre on the frame's; the caption fits the frame.
        EXPECT_LE(std::abs(2 * l.left() + l.width() - (2 * row.frame.left + row.frame.width)), 1);
        EXPECT_LE(app->fonts().text_width(l.caption(), l.font()), frame->form_rect().w - 8);
    }
}

TEST_F(MapFileDialogTest, ListsNineRowsInItsLayout) {
    make_dialog();
    EXPECT_EQ(dialog->visible_rows(), 9);
    EXPECT_EQ(dialog->width(), 3735);
    EXPECT_EQ(dialog->height(), 5310);
    EXPECT_EQ(dialog->maps_folder(), maps_dir());
    EXPECT_TRUE(dialog->saving());
    EXPECT_FALSE(dialog->item(DialogItem::Ok).enabled());
    EXPECT_EQ(dialog->title().caption(), "Open File");
    EXPECT_EQ(thumb_top(), 1725);
}

// Greatest top line and scroll step for a number of map files, with nine rows.
TEST_F(MapFileDialogTest, ScrollStepFollowsTheNumberOfFiles) {
    struct Case {
        int files, greatest;
        float step;
    } cases[] = {{0, 0, 10000}, {3, 0, 10000}, {9, 0, 10000},  {10, 1, 2045},
                 {20, 11, 185}, {100, 91, 22}, {2100, 2091, 1}};
    make_dialog();
    for (const Case& c : cases) {
        std::filesystem::remove_all(maps_dir());
        std::filesystem::create_directories(maps_dir());
        for (int i = 0; i < c.files; ++i) put_maps({numbered_map(10000 + i)});
        show_dialog(false);
        EXPECT_EQ(dialog->name_count(), c.files);
        EXPECT_EQ(dialog->greatest_top_line(), c.greatest) << c.files << " files";
        EXPECT_EQ(dialog->scroll_step(), c.step) << c.files << " files";
        app->click(dialog->item(DialogItem::Cancel));
        EXPECT_TRUE(closed);
    }
}

TEST_F(MapFileDialogTest, AShortListDoesNotScroll) {
    put_stems(3);
    make_dialog();
    show_dialog(false);
    for (int i : {0, 1, 1, 0}) app->click(dialog->item(static_cast<DialogItem>(i)));
    EXPECT_EQ(dialog->top_line(), 0);
    for (int dy : {300, 60, -20}) {
        drag_thumb(dy);
        EXPECT_EQ(thumb_top(), 1725) << dy;
        EXPECT_EQ(dialog->top_line(), 0);
    }
    EXPECT_TRUE(row_shows(0, "a", Navy));
    EXPECT_TRUE(row_shows(2, "ccc", Navy));
    EXPECT_EQ(row_ink(3, Navy).first, -1);
}

TEST_F(MapFileDialogTest, ThumbAtTheBottomShowsTheLastNames) {
    put_stems(20);
    make_dialog();
    show_dialog(false);
    const auto stems = stem_names(20);
    drag_thumb(400);  // far past the end: held at 3770
    EXPECT_EQ(dialog->top_line(), 11);
    EXPECT_EQ(thumb_top(), 11 * 185 + 1725);
    for (int r = 0; r < 9; ++r)
        EXPECT_TRUE(row_shows(r, stems[static_cast<std::size_t>(11 + r)], Navy)) << "row " << r;

    // Part way: the thumb snaps to the nearest line.
    drag_thumb(-400);
    EXPECT_EQ(dialog->top_line(), 0);
    EXPECT_EQ(thumb_top(), 1725);
    drag_thumb(20);  // 300 twips: 1.6 steps, the nearest line is 2
    EXPECT_EQ(dialog->top_line(), 2);
    EXPECT_EQ(thumb_top(), 2 * 185 + 1725);
    EXPECT_TRUE(row_shows(0, stems[2], Navy));
    // The arrows scroll the list but leave the thumb where it is.
    app->click(dialog->item(DialogItem::Down));
    EXPECT_EQ(dialog->top_line(), 3);
    EXPECT_EQ(thumb_top(), 2 * 185 + 1725);
}

// With 100 names the step is 22 twips, rounded down from 22.47: the bottom of the track is
// past the last page, which is as far as the list goes.
TEST_F(MapFileDialogTest, TheThumbStopsAtTheLastPage) {
    for (int i = 0; i < 100; ++i) put_maps({numbered_map(100 + i)});
    make_dialog();
    show_dialog(false);
    drag_thumb(400);
    EXPECT_EQ(dialog->top_line(), 91);
    EXPECT_EQ(thumb_top(), 91 * 22 + 1725);
    EXPECT_TRUE(row_shows(8, "m199", Navy));
    app->click(dialog->item(DialogItem::Down));
    EXPECT_EQ(dialog->top_line(), 91);
}

TEST_F(MapFileDialogTest, TheDownArrowStopsAtTheLastName) {
    put_stems(11);
    make_dialog();
    show_dialog(false);
    int x = 0, y = 0;
    platform::ui::App::centre_of(dialog->item(DialogItem::Down), x, y);
    app->double_click(x, y);  // a quick second click scrolls again
    EXPECT_EQ(dialog->top_line(), 2);
    for (int k = 0; k < 5; ++k) app->click(dialog->item(DialogItem::Down));
    EXPECT_EQ(dialog->top_line(), 2);
    EXPECT_TRUE(row_shows(8, stem_names(11)[10], Navy));
    for (int k = 0; k < 5; ++k) app->click(dialog->item(DialogItem::Up));
    EXPECT_EQ(dialog->top_line(), 0);
}

TEST_F(MapFileDialogTest, TheSameNameStaysHighlightedWhileScrolling) {
    put_stems(20);
    make_dialog();
    show_dialog(false);
    const auto stems = stem_names(20);
    click_row(2);
    EXPECT_EQ(dialog->name_box().text(), stems[2]);
    EXPECT_EQ(red_row(), 2);
    EXPECT_TRUE(row_shows(2, stems[2], Red));

    app->click(dialog->item(DialogItem::Down));
    EXPECT_EQ(red_row(), 1);
    EXPECT_TRUE(row_shows(1, stems[2], Red));
    app->click(dialog->item(DialogItem::Down));
    app->click(dialog->item(DialogItem::Down));
    EXPECT_EQ(red_row(), -1);  // scrolled out of view
    app->click(dialog->item(DialogItem::Up));
    EXPECT_EQ(red_row(), 0);
    EXPECT_TRUE(row_shows(0, stems[2], Red));

    // The thumb keeps it too: out of view at the bottom, back in its row at the top.
    drag_thumb(400);
    EXPECT_EQ(red_row(), -1);
    drag_thumb(-400);
    EXPECT_EQ(red_row(), 2);
    EXPECT_EQ(dialog->selected_row(), 2);
}

TEST_F(MapFileDialogTest, ANameWithSpacesIsListedAndReturnedWhole) {
    put_maps({"my first map.map", "zz.map"});
    make_dialog();
    show_dialog(false);
    EXPECT_TRUE(row_shows(0, "my first map", Navy));
    click_row(0);
    EXPECT_EQ(dialog->name_box().text(), "my first map");
    EXPECT_TRUE(dialog->item(DialogItem::Ok).enabled());
    app->click(dialog->item(DialogItem::Ok));
    EXPECT_TRUE(closed);
    EXPECT_FALSE(dialog->visible());
    EXPECT_EQ(result, maps_dir() + "/my first map.map");
}

TEST_F(MapFileDialogTest, AClickBelowTheLastNamePicksNothing) {
    put_maps({"one.map", "two.map"});
    make_dialog();
    show_dialog(false);
    click_row(1);
    click_row(5);
    EXPECT_EQ(dialog->selected_row(), 1);
    EXPECT_EQ(dialog->name_box().text(), "two");
    EXPECT_EQ(red_row(), 1);
}

TEST_F(MapFileDialogTest, SaveModeTakesAnyNameTheFileSystemTakes) {
    make_dialog();
    show_dialog(true);
    EXPECT_FALSE(dialog->item(DialogItem::Ok).enabled());
    app->type_text("n");
    EXPECT_TRUE(dialog->item(DialogItem::Ok).enabled());
    app->type_text("ew map");
    EXPECT_TRUE(dialog->item(DialogItem::Ok).enabled());
    for (int k = 0; k < 7; ++k) app->press_key(platform::vk::Backspace);
    EXPECT_EQ(dialog->name_box().text(), "");
    EXPECT_FALSE(dialog->item(DialogItem::Ok).enabled());

    const struct {
        std::string name;
        bool ok;
    } names[] = {
        {"a", true},
        {"level 3", true},
        {"...x", true},
        {".", false},
        {"..", false},
        {"a/b", false},
        {"/", false},
        // The longest name whose file and save temporary the folder takes.
        {std::string(context::longest_map_name(maps_dir(), context::MapNameUse::Save), 'x'), true},
        {std::string(context::longest_map_name(maps_dir(), context::MapNameUse::Save) + 1, 'x'),
         false},
        {std::string("a\0b", 3), false}};
    for (const auto& n : names) {
        dialog->name_box().set_text(n.name);
        EXPECT_EQ(dialog->item(DialogItem::Ok).enabled(), n.ok) << n.name;
    }
    dialog->name_box().set_text("fresh");
    app->click(dialog->item(DialogItem::Ok));
    EXPECT_EQ(result, maps_dir() + "/fresh.map");
}

// OK off for a name typed says why under the name box, in full, until the name changes or a
// click takes it away; an empty box needs no word. A name is saved without the blanks at its
// ends, and asked about under that name.
TEST_F(MapFileDialogTest, ANameRefusedSaysWhyUnderTheBoxAndANameIsSavedTrimmed) {
    put_maps({"castle.map"});
    make_dialog();
    const std::string folder = maps_dir();
    for (const bool save : {true, false}) {
        SCOPED_TRACE(save ? "save" : "open");
        const auto use = save ? context::MapNameUse::Save : context::MapNameUse::Open;
        show_dialog(save);
        dialog->name_box().set_text("");
        EXPECT_FALSE(dialog->reason().visible()) << "an empty box needs no word";
        for (const std::string& typed :
             {std::string("../x"), std::string(300, 'n'), std::string(".."), std::string("   ")}) {
            SCOPED_TRACE(typed.substr(0, 10));
            dialog->name_box().set_text(typed);
            const std::string why = context::map_name_problem(
                save ? context::trimmed_map_name(typed) : typed, folder, use);
            if (why.empty()) {  // blanks open nothing, but name a file
                EXPECT_FALSE(dialog->reason().visible());
                continue;
            }
            EXPECT_FALSE(dialog->item(DialogItem::Ok).enabled());
            ASSERT_TRUE(dialog->reason().visible());
            EXPECT_EQ(squeezed(dialog->reason().caption()), squeezed(why));
            expect_reason_read_whole();
            // Under the name box, inside the dialog.
            const auto box = dialog->name_box().form_rect();
            const auto note = dialog->reason_frame().form_rect();
            EXPECT_GE(note.y, box.y + box.h);
            EXPECT_LE(note.x + note.w, platform::ui::px_from_twips(dialog->width()));
        }
        dialog->name_box().set_text("castle");
        EXPECT_FALSE(dialog->reason().visible());
        app->click(dialog->item(DialogItem::Cancel));
    }

    // A click takes the reason away; the same reason stays away, another comes.
    show_dialog(true);
    dialog->name_box().set_text("../x");
    app->click(dialog->reason());
    EXPECT_FALSE(dialog->reason().visible());
    EXPECT_FALSE(dialog->reason_frame().visible());
    app->type_text("y");
    EXPECT_FALSE(dialog->reason().visible()) << "the same reason for ../xy";
    dialog->name_box().set_text(std::string(300, 'n'));
    EXPECT_TRUE(dialog->reason().visible());

    // Saved trimmed: over the map of that name, after asking; a new name as it is meant.
    dialog->name_box().set_text("  castle\t");
    EXPECT_TRUE(dialog->item(DialogItem::Ok).enabled());
    app->press_key(platform::vk::Return);
    ASSERT_TRUE(dialog->question().visible());
    EXPECT_EQ(dialog->question_text().caption(), "Replace 'castle'?");
    app->press_key(platform::vk::Return);
    EXPECT_EQ(result, maps_dir() + "/castle.map");
    show_dialog(true);
    dialog->name_box().set_text(" fresh map ");
    app->press_key(platform::vk::Return);
    EXPECT_EQ(result, maps_dir() + "/fresh map.map");
}

TEST_F(MapFileDialogTest, OpenModeWantsAnExistingMapFile) {
    put_maps({"castle.map"});
    std::filesystem::create_directories(maps_dir() + "/folder.map");
    make_dialog();
    show_dialog(false);
    app->type_text("cast");
    EXPECT_FALSE(dialog->item(DialogItem::Ok).enabled());
    app->type_text("le");
    EXPECT_TRUE(dialog->item(DialogItem::Ok).enabled());
    app->type_text("s");
    EXPECT_FALSE(dialog->item(DialogItem::Ok).enabled());
    dialog->name_box().set_text("folder");
    EXPECT_FALSE(dialog->item(DialogItem::Ok).enabled());

    // The name box keeps its text to the next showing, where the rule of that mode applies.
    dialog->name_box().set_text("castle");
    app->click(dialog->item(DialogItem::Ok));
    EXPECT_EQ(result, maps_dir() + "/castle.map");
    dialog->name_box().set_text("nothing here");
    app->click(dialog->item(DialogItem::Cancel));
    show_dialog(true);
    EXPECT_TRUE(dialog->item(DialogItem::Ok).enabled());
    app->click(dialog->item(DialogItem::Cancel));
    show_dialog(false);
    EXPECT_FALSE(dialog->item(DialogItem::Ok).enabled());
}

TEST_F(MapFileDialogTest, NeitherModeReachesAMapOutsideTheMapsFolder) {
    // A map one folder up, where a name with ".." or "/" would find it.
    put("outside.map", platform::Bytes(633, 0));
    std::filesystem::create_directories(maps_dir() + "/sub");
    put("maps/sub/inner.map", platform::Bytes(633, 0));
    make_dialog();
    for (const bool save : {false, true}) {
        SCOPED_TRACE(save ? "save" : "open");
        show_dialog(save);
        for (const char* name : {"../outside", "sub/inner", "/tmp/x", "..", "."}) {
            dialog->name_box().set_text(name);
            EXPECT_FALSE(dialog->item(DialogItem::Ok).enabled()) << name;
            // Enter takes nothing either.
            app->press_key(platform::vk::Return);
            EXPECT_TRUE(dialog->visible()) << name;
        }
        app->click(dialog->item(DialogItem::Cancel));
        EXPECT_EQ(result, "");
    }
}

TEST_F(MapFileDialogTest, AnInstalledGameListsThePlayersMapsWithTheShippedOnes) {
    // The game's own maps beside its data; the player's in a folder of their own.
    put_maps({"castle.map", "Shared.map"});
    std::filesystem::create_directories(dir_ / "home" / "maps");
    ctx.paths.user_dir = path("home") + "/";
    put("home/maps/mine.map", platform::Bytes(633, 1));
    put("home/maps/shared.map", platform::Bytes(633, 2));
    make_dialog();
    EXPECT_EQ(dialog->maps_folder(), path("home") + "/maps");
    show_dialog(false);
    // One "shared", the player's: it hides the shipped one whatever the letter case.
    EXPECT_EQ(dialog->names(), (std::vector<std::string>{"castle.map", "mine.map", "shared.map"}));
    for (const auto& [name, want] :
         {std::pair<std::string, std::string>{"castle", path("maps/castle.map")},
          {"mine", path("home/maps/mine.map")},
          {"shared", path("home/maps/shared.map")}}) {
        SCOPED_TRACE(name);
        dialog->name_box().set_text(name);
        app->click(dialog->item(DialogItem::Ok));
        EXPECT_EQ(result, want);
        show_dialog(false);
    }
    app->click(dialog->item(DialogItem::Cancel));

    // Saving under a shipped map's name makes the player's own copy, without asking.
    show_dialog(true);
    dialog->name_box().set_text("castle");
    app->click(dialog->item(DialogItem::Ok));
    EXPECT_FALSE(dialog->question().visible());
    EXPECT_EQ(result, path("home/maps/castle.map"));

    // A shipped map the player was given and has deleted is listed no more.
    put(context::given_maps_file(ctx.paths), std::string("castle.map\n"));
    show_dialog(false);
    EXPECT_EQ(dialog->names(), (std::vector<std::string>{"mine.map", "shared.map"}));
    app->click(dialog->item(DialogItem::Cancel));
}

TEST_F(MapFileDialogTest, AnEndingInCapitalsIsListedAndOpened) {
    put_maps({"Old.MAP"});
    make_dialog();
    show_dialog(false);
    EXPECT_TRUE(row_shows(0, "Old", Navy));
    click_row(0);
    EXPECT_TRUE(dialog->item(DialogItem::Ok).enabled());
    app->click(dialog->item(DialogItem::Ok));
    EXPECT_EQ(result, maps_dir() + "/Old.MAP");
}

TEST_F(MapFileDialogTest, CancelReturnsNothingEvenWithANamePicked) {
    put_maps({"castle.map"});
    make_dialog();
    show_dialog(false);
    click_row(0);
    EXPECT_TRUE(dialog->item(DialogItem::Ok).enabled());
    app->click(dialog->item(DialogItem::Cancel));
    EXPECT_TRUE(closed);
    EXPECT_FALSE(dialog->visible());
    EXPECT_EQ(result, "");
    EXPECT_EQ(dialog->chosen_path(), "");
}

TEST_F(MapFileDialogTest, EnterTakesTheNameAndEscapeCancels) {
    put_maps({"castle.map"});
    make_dialog();
    show_dialog(false);
    app->press_key(platform::vk::Return);  // no name yet: OK is off
    EXPECT_FALSE(closed);
    app->type_text("castle");
    app->press_key(platform::vk::Return);
    EXPECT_TRUE(closed);
    EXPECT_EQ(result, maps_dir() + "/castle.map");
    show_dialog(false);
    app->press_key(platform::vk::Escape);
    EXPECT_TRUE(closed);
    EXPECT_EQ(result, "");
}

// Saving under the name of a map that is there asks first; No goes back to the dialog with
// the name kept, Yes takes it. Opening, or saving a new name, asks nothing.
TEST_F(MapFileDialogTest, SavingOverAMapThatIsThereAsksFirst) {
    put_maps({"castle.map", "Old.MAP"});
    make_dialog();
    struct Case {
        const char* name;
        bool save;
        const char* asks;  // nullptr: closes at once
    };
    for (const Case c :
         {Case{"castle", true, "Replace 'castle'?"}, Case{"Old", true, "Replace 'Old'?"},
          Case{"castle", false, nullptr}, Case{"fresh", true, nullptr}}) {
        SCOPED_TRACE(c.name);
        show_dialog(c.save);
        dialog->name_box().set_text(c.name);
        app->click(dialog->item(DialogItem::Ok));
        if (c.asks == nullptr) {
            EXPECT_TRUE(closed);
            EXPECT_FALSE(dialog->question().visible());
            continue;
        }
        EXPECT_FALSE(closed);
        ASSERT_TRUE(dialog->question().visible());
        EXPECT_EQ(dialog->question_text().caption(), c.asks);
        // While it asks, the rest of the dialog waits: no typing, no other click.
        app->type_text("x");
        app->click(dialog->item(DialogItem::Cancel));
        click_row(0);
        EXPECT_FALSE(closed);
        EXPECT_EQ(dialog->name_box().text(), c.name);
        app->click(dialog->item(DialogItem::No));
        EXPECT_FALSE(closed);
        EXPECT_FALSE(dialog->question().visible());
        EXPECT_TRUE(dialog->visible());
        EXPECT_EQ(dialog->name_box().text(), c.name);
        EXPECT_TRUE(dialog->name_box().has_focus());
        app->click(dialog->item(DialogItem::Ok));
        app->click(dialog->item(DialogItem::Yes));
        EXPECT_TRUE(closed);
        EXPECT_EQ(result, maps_dir() + "/" + c.name + (c.name[0] == 'O' ? ".MAP" : ".map"));
    }
}

TEST_F(MapFileDialogTest, TheReplaceQuestionAnswersToEnterAndEsc) {
    put_maps({"castle.map"});
    make_dialog();
    show_dialog(true);
    app->type_text("castle");
    app->press_key(platform::vk::Return);
    ASSERT_TRUE(dialog->question().visible());
    app->press_key(platform::vk::Escape);  // No: back to the dialog, which stays
    EXPECT_FALSE(dialog->question().visible());
    EXPECT_FALSE(closed);
    app->press_key(platform::vk::Return);
    ASSERT_TRUE(dialog->question().visible());
    app->press_key(platform::vk::Return);  // Yes
    EXPECT_TRUE(closed);
    EXPECT_EQ(result, maps_dir() + "/castle.map");
}

// The dialog with the keyboard alone: Up and Down pick the names of the list (scrolling it
// to the one picked), Tab moves a highlight over Cancel and OK, Enter takes what is lit or
// else the name, Esc cancels.
TEST_F(MapFileDialogTest, TheKeyboardAloneDrivesTheDialog) {
    put_stems(12);
    const auto stems = stem_names(12);
    make_dialog();
    show_dialog(false);
    app->press_key(platform::vk::Down);
    EXPECT_EQ(dialog->name_box().text(), stems[0]);
    EXPECT_EQ(red_row(), 0);
    for (int k = 0; k < 9; ++k) app->press_key(platform::vk::Down);
    EXPECT_EQ(dialog->name_box().text(), stems[9]);
    EXPECT_EQ(dialog->top_line(), 1);  // scrolled to show it on the last row
    EXPECT_EQ(red_row(), 8);
    EXPECT_TRUE(row_shows(8, stems[9], Red));
    for (int k = 0; k < 5; ++k) app->press_key(platform::vk::Down);  // held at the last name
    EXPECT_EQ(dialog->name_box().text(), stems[11]);
    app->press_key(platform::vk::PageUp);
    EXPECT_EQ(dialog->name_box().text(), stems[2]);
    EXPECT_EQ(dialog->top_line(), 2);
    app->press_key(platform::vk::Up);
    EXPECT_EQ(dialog->name_box().text(), stems[1]);
    EXPECT_EQ(dialog->top_line(), 1);
    EXPECT_TRUE(dialog->item(DialogItem::Ok).enabled());

    // Tab goes round the ring of the table, lighting one button at a time; Shift+Tab back.
    const auto ring = maps::dialog_tab_order();
    const std::size_t n = ring.size();
    ASSERT_GE(n, 3u) << "the name, Cancel and OK";
    const auto expect_lit = [&](std::optional<DialogItem> lit) {
        EXPECT_EQ(dialog->highlighted(), lit);
        for (const maps::DialogItemRow& row : maps::DialogItems) {
            if (row.kind != maps::DialogItemKind::Button) continue;
            EXPECT_EQ(dialog->item(row.item).fore_colour(),
                      lit == row.item ? platform::colours::Green
                                      : dialog->colours().normal_colour(row.item))
                << row.name;
        }
    };
    expect_lit(ring[0]);
    for (std::size_t k = 1; k <= n; ++k) {
        app->press_key(platform::vk::Tab);
        expect_lit(ring[k % n]);
    }
    for (std::size_t k = n - 1; k >= 1; --k) {
        app->press_key(platform::vk::Tab, platform::ui::ShiftMask);
        expect_lit(ring[k]);
    }
    ASSERT_EQ(dialog->highlighted(), DialogItem::Cancel);
    app->press_key(platform::vk::Return);  // Cancel is lit: it cancels
    EXPECT_TRUE(closed);
    EXPECT_EQ(result, "");

    show_dialog(false);
    EXPECT_EQ(dialog->highlighted(), std::nullopt);
    app->press_key(platform::vk::End);  // the name box's own key: the list stays as it was
    EXPECT_EQ(red_row(), -1);
    app->press_key(platform::vk::Up);  // from nothing picked: the last name
    EXPECT_EQ(dialog->name_box().text(), stems[11]);
    app->press_key(platform::vk::Return);
    EXPECT_EQ(result, maps_dir() + "/" + stems[11] + ".map");
}

// OK lit by Tab goes off when the name no longer opens a map: Tab either way goes on to
// Cancel, and OK is passed over until it can be taken again.
TEST_F(MapFileDialogTest, TabLeavesAnOkThatWentOffForCancel) {
    put_maps({"castle.map"});
    make_dialog();
    for (const int shift : {0, platform::ui::ShiftMask}) {
        show_dialog(false);
        dialog->name_box().set_text("castle");
        app->press_key(platform::vk::Tab);
        app->press_key(platform::vk::Tab);
        ASSERT_EQ(dialog->highlighted(), DialogItem::Ok);
        dialog->name_box().set_text("nowhere");
        ASSERT_FALSE(dialog->item(DialogItem::Ok).enabled());
        app->press_key(platform::vk::Tab, shift);
        EXPECT_EQ(dialog->highlighted(), DialogItem::Cancel) << shift;
        app->press_key(platform::vk::Tab, shift);
        EXPECT_EQ(dialog->highlighted(), std::nullopt) << shift;
        app->press_key(platform::vk::Tab, shift);
        EXPECT_EQ(dialog->highlighted(), DialogItem::Cancel) << shift;
        app->press_key(platform::vk::Escape);
        EXPECT_TRUE(closed);
    }
}

TEST_F(MapFileDialogTest, ADoubleClickOnANameTakesIt) {
    put_maps({"castle.map", "keep.map"});
    make_dialog();
    show_dialog(false);
    int x = 0, y = 0;
    list_point(1, 30, x, y);
    app->double_click(x, y);
    EXPECT_TRUE(closed);
    EXPECT_EQ(result, maps_dir() + "/keep.map");
}

TEST_F(MapFileDialogTest, ShowingAgainRereadsTheFolderAndStartsAtTheTop) {
    put_stems(12);
    make_dialog();
    show_dialog(false);
    app->click(dialog->item(DialogItem::Down));
    click_row(0);
    app->click(dialog->item(DialogItem::Cancel));
    put_maps({"zzz.map"});
    show_dialog(false);
    EXPECT_EQ(dialog->name_count(), 13);
    EXPECT_EQ(dialog->top_line(), 0);
    EXPECT_EQ(dialog->selected_row(), -1);
    EXPECT_EQ(red_row(), -1);
}

TEST_F(MapFileDialogTest, ButtonsLightUpUnderThePointer) {
    make_dialog();
    show_dialog(true);
    const auto& c = dialog->colours();
    int x = 0, y = 0;
    platform::ui::App::centre_of(dialog->item(DialogItem::Cancel), x, y);
    app->mouse_move(x, y);
    EXPECT_EQ(dialog->item(DialogItem::Cancel).fore_colour(), platform::colours::Green);
    app->mouse_down(x, y, LeftButton);
    EXPECT_EQ(dialog->item(DialogItem::Cancel).fore_colour(), platform::colours::Pressed);
    app->mouse_move(x + 200, y);  // pressed elsewhere: released without a click
    app->mouse_up(x + 200, y, LeftButton);
    EXPECT_FALSE(closed);
    EXPECT_EQ(dialog->item(DialogItem::Cancel).fore_colour(), c.normal_colour(2));
    platform::ui::App::centre_of(dialog->item(DialogItem::Up), x, y);
    app->mouse_move(x, y);
    EXPECT_EQ(dialog->item(DialogItem::Up).fore_colour(), platform::colours::Green);
    const auto fr = app->form_screen_rect(*dialog);
    app->mouse_move(fr.x + 3, fr.y + 30);  // the background
    EXPECT_EQ(dialog->item(DialogItem::Up).fore_colour(), Navy);
}

TEST_F(MapFileDialogTest, DraggingTheBackgroundMovesTheDialogAlone) {
    make_dialog();
    platform::ui::Form screen(*app, "menu");
    screens.menu = &screen;
    screen.show();
    show_dialog(true);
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

// Dragged as far off as the pointer goes, by its background or its title, the dialog keeps a
// grab of itself in the window; one left off the window opens back inside it.
TEST_F(MapFileDialogTest, TheDialogStaysWithinReachOfThePointer) {
    make_dialog();
    show_dialog(true);
    auto reachable = [&] {
        const auto fr = app->form_screen_rect(*dialog);
        return std::min(fr.x + fr.w, 800) - std::max(fr.x, 0) >= context::GrabPx && fr.y >= 0 &&
               fr.y + context::GrabPx <= 600;
    };
    for (const auto& [dx, dy] : {std::pair{-2000, 0}, {2000, 900}, {0, -900}, {1500, -1500}}) {
        for (const platform::ui::Control* handle :
             {static_cast<const platform::ui::Control*>(dialog->background()),
              static_cast<const platform::ui::Control*>(&dialog->title())}) {
            const auto fr = app->form_screen_rect(*dialog);
            int x = fr.x + 3, y = fr.y + 30;  // the background's margin
            if (handle == &dialog->title()) platform::ui::App::centre_of(*handle, x, y);
            app->mouse_down(x, y, LeftButton);
            app->mouse_move(x + dx / 2, y + dy / 2);
            app->mouse_move(x + dx, y + dy);
            app->mouse_up(x + dx, y + dy, LeftButton);
            EXPECT_TRUE(reachable()) << dx << ", " << dy << " by the " << handle->name();
        }
    }
    // Dragged back by its title from where it was left.
    const float left = dialog->left();
    int x = 0, y = 0;
    platform::ui::App::centre_of(dialog->title(), x, y);
    app->mouse_down(x, y, LeftButton);
    app->mouse_move(x - 10, y + 20);
    app->mouse_up(x - 10, y + 20, LeftButton);
    EXPECT_EQ(dialog->left(), left - 150);
    app->press_key(platform::vk::Escape);

    dialog->move(-40000, 40000);
    show_dialog(false);
    EXPECT_TRUE(reachable());
    app->press_key(platform::vk::Escape);
    EXPECT_TRUE(closed);
}

TEST_F(MapFileDialogTest, AMissingMapsFolderIsMade) {
    std::filesystem::remove_all(maps_dir());
    make_dialog();
    EXPECT_TRUE(std::filesystem::is_directory(maps_dir()));
    show_dialog(true);
    app->type_text("first");
    app->click(dialog->item(DialogItem::Ok));
    EXPECT_EQ(result, maps_dir() + "/first.map");
}

TEST_F(MapFileDialogTest, AMapsFolderThatCannotBeMadeIsReported) {
    std::filesystem::remove_all(maps_dir());
    put("maps", std::string("a file where the folder should be"));
    testing::internal::CaptureStderr();
    make_dialog();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(maps_dir()), std::string::npos) << err;
    EXPECT_NE(err.find("cannot be made"), std::string::npos) << err;
    show_dialog(false);
    EXPECT_EQ(dialog->name_count(), 0);
    app->click(dialog->item(DialogItem::Cancel));
    EXPECT_EQ(result, "");
}

// F1 over the dialog: the help shows, Enter takes it away and nothing else, and the dialog
// goes on with its list and name where they were.
TEST_F(MapFileDialogTest, F1ShowsTheKeysAndTheDialogGoesOnAfter) {
    put_stems(12);
    make_dialog();
    show_dialog(false);
    for (int k = 0; k < 10; ++k) app->press_key(platform::vk::Down);
    const int top = dialog->top_line();
    const std::string name = dialog->name_box().text();
    app->press_key(platform::vk::F1);
    ASSERT_NE(dialog->key_help(), nullptr);
    app->type_text("x");  // typing waits with the dialog
    app->press_key(platform::vk::Return);
    app->do_events();
    EXPECT_EQ(dialog->key_help(), nullptr);
    EXPECT_FALSE(closed);
    EXPECT_EQ(dialog->top_line(), top);
    EXPECT_EQ(dialog->name_box().text(), name);
    EXPECT_TRUE(dialog->name_box().has_focus());
    app->press_key(platform::vk::Return);
    EXPECT_TRUE(closed);
}

}  // namespace

namespace {

// Titled "Replays", the dialog lists the replays folder alone and opens on the first; picking a
// replay tells what it holds, a damaged one says why it cannot be watched, in full under its
// name, and is not taken; the next Open lists the maps again.
TEST_F(MapFileDialogTest, ReplaysAreListedSummedUpAndADamagedOneIsNotTaken) {
    const std::string replays = ctx.paths.replays_dir();
    std::filesystem::create_directories(replays);
    const std::string recorded = std::string(BULWARK_REPLAY_DIR) + "/one-player-easy.replay";
    std::filesystem::copy_file(recorded, replays + "/a game.replay");
    const platform::Bytes whole = platform::files::read_all(recorded).value();
    put("replays/broken.replay", platform::Bytes(whole.begin(), whole.begin() + 100));
    put_maps({"castle.map"});
    make_dialog();

    dialog->choose(context::MapDialogMode::OpenReplay, [this](const std::string& p) {
        closed = true;
        result = p;
    });
    EXPECT_TRUE(dialog->listing_replays());
    EXPECT_EQ(dialog->title().caption(), "Replays");
    EXPECT_EQ(dialog->maps_folder(), replays);
    EXPECT_EQ(dialog->names(), (std::vector<std::string>{"a game.replay", "broken.replay"}));
    EXPECT_TRUE(dialog->summary().visible());
    const auto replay = engine::read_replay(recorded);
    ASSERT_TRUE(replay);
    const std::string good_line = maps::MapFileDialog::summary_line(engine::summarize(*replay));
    EXPECT_EQ(dialog->summary().caption(), good_line);
    EXPECT_FALSE(dialog->reason().visible());

    click_row(1);
    EXPECT_EQ(dialog->name_box().text(), "broken");
    EXPECT_EQ(dialog->summary().caption(), "This replay cannot be watched:");
    EXPECT_FALSE(dialog->item(DialogItem::Ok).enabled());
    // The reason in full, the folder left out, broken into lines that fit its frame.
    std::string why;
    EXPECT_FALSE(engine::read_replay(replays + "/broken.replay", &why));
    ASSERT_TRUE(dialog->reason().visible());
    EXPECT_EQ(squeezed(dialog->reason().caption()), squeezed(why.substr(replays.size() + 1)));
    expect_reason_read_whole();
    // It leaves the name picked in sight.
    const auto note = dialog->reason_frame().form_rect();
    int x = 0, y = 0;
    list_point(1, 40, x, y);
    const auto fr = app->form_screen_rect(*dialog);
    EXPECT_FALSE(y - fr.y >= note.y && y - fr.y < note.y + note.h) << "row 1 is under the note";
    app->click(dialog->item(DialogItem::Ok));
    app->press_key(platform::vk::Return);
    EXPECT_FALSE(closed) << "a damaged replay is not taken";
    EXPECT_TRUE(dialog->visible());

    click_row(0);
    EXPECT_EQ(dialog->summary().caption(), good_line);
    EXPECT_FALSE(dialog->reason().visible());
    EXPECT_EQ(dialog->summary().caption().rfind("1 player, level ", 0), 0u)
        << dialog->summary().caption();
    app->click(dialog->item(DialogItem::Ok));
    EXPECT_TRUE(closed);
    EXPECT_EQ(result, replays + "/a game.replay");

    show_dialog(false);
    EXPECT_FALSE(dialog->listing_replays());
    EXPECT_EQ(dialog->title().caption(), "Open Map");
    EXPECT_EQ(dialog->names(), std::vector<std::string>{"castle.map"});
    EXPECT_FALSE(dialog->summary().visible());
    EXPECT_TRUE(dialog->name_box().visible());
    EXPECT_FALSE(dialog->picked_name().visible());
}

// The Replays list never opens on a map's name left in the box, and the maps find theirs
// again afterwards; a replay's name is shown from its start, cut on the right with an
// ellipsis when it is too long, in the list and in the name's place.
TEST_F(MapFileDialogTest, TheReplaysListOpensOnItsFirstReplayWithTheNameReadFromItsStart) {
    const std::string replays = ctx.paths.replays_dir();
    std::filesystem::create_directories(replays);
    const std::string recorded = std::string(BULWARK_REPLAY_DIR) + "/one-player-easy.replay";
    const std::string long_name = "2026-12-24 12.21 the fortress by the long river crossing";
    std::filesystem::copy_file(recorded, replays + "/" + long_name + ".replay");
    std::filesystem::copy_file(recorded, replays + "/zz.replay");
    put_maps({"castle.map"});
    make_dialog();
    show_dialog(false);
    app->type_text("cast");
    app->click(dialog->item(DialogItem::Cancel));

    closed = false;
    dialog->choose(context::MapDialogMode::OpenReplay, [this](const std::string& p) {
        closed = true;
        result = p;
    });
    EXPECT_EQ(dialog->name_box().text(), long_name);
    EXPECT_EQ(dialog->selected_row(), 0);
    EXPECT_EQ(red_row(), 0);
    EXPECT_TRUE(dialog->item(DialogItem::Ok).enabled());
    // Picked, not typed: the box gives way to the name.
    EXPECT_FALSE(dialog->name_box().visible());
    ASSERT_TRUE(dialog->picked_name().visible());
    app->type_text("x");
    EXPECT_EQ(dialog->name_box().text(), long_name);
    const std::string& shown = dialog->picked_name_text();
    const std::string ellipsis = "\xE2\x80\xA6";
    ASSERT_GT(shown.size(), ellipsis.size());
    EXPECT_TRUE(shown.ends_with(ellipsis)) << shown;
    EXPECT_EQ(long_name.rfind(shown.substr(0, shown.size() - ellipsis.size()), 0), 0u) << shown;
    EXPECT_GE(shown.size(), 20u) << "the date, time and more are read: " << shown;
    // Its letters start at the left of the box, as the box's own would.
    const platform::Image& name_picture = dialog->picked_name().picture();
    int first_ink = -1;
    for (int x = 2; x < name_picture.width() - 2 && first_ink < 0; ++x)
        for (int y = 2; y < name_picture.height() - 2; ++y)
            if (name_picture.pixel(x, y) != platform::colours::White) {
                first_ink = x;
                break;
            }
    EXPECT_GE(first_ink, 3);
    EXPECT_LE(first_ink, 6);
    // The list's row is cut the same way: its ink reaches no further than the row.
    const Ink ink = row_ink(0, Red);
    EXPECT_LE(ink.first, 4);
    EXPECT_LT(ink.last, dialog->list().canvas().width_px() - 2);
    app->press_key(platform::vk::Down);
    EXPECT_EQ(dialog->picked_name_text(), "zz");
    app->press_key(platform::vk::Return);
    EXPECT_EQ(result, replays + "/zz.replay");

    // The maps come back to the name they had.
    show_dialog(false);
    EXPECT_EQ(dialog->name_box().text(), "cast");
    EXPECT_TRUE(dialog->name_box().visible());
    app->type_text("le");
    app->press_key(platform::vk::Return);
    EXPECT_EQ(result, maps_dir() + "/castle.map");

    // An empty replays folder opens on no name at all.
    std::filesystem::remove(replays + "/zz.replay");
    std::filesystem::remove(replays + "/" + long_name + ".replay");
    dialog->choose(context::MapDialogMode::OpenReplay, nullptr);
    EXPECT_EQ(dialog->name_box().text(), "");
    EXPECT_EQ(dialog->picked_name_text(), "");
    EXPECT_FALSE(dialog->item(DialogItem::Ok).enabled());
    app->press_key(platform::vk::Escape);
}

// A replay is read once each time the list opens: its row, the line over the name box and OK
// go by that reading, and the next opening reads it afresh.
TEST_F(MapFileDialogTest, TheReplaysListReadsEachReplayOnceAnOpening) {
    const std::string replays = ctx.paths.replays_dir();
    std::filesystem::create_directories(replays);
    const std::string recorded = std::string(BULWARK_REPLAY_DIR) + "/one-player-easy.replay";
    const platform::Bytes whole = platform::files::read_all(recorded).value();
    const auto summary = engine::summarize(engine::read_replay(recorded).value());
    put("replays/game.replay", whole);
    make_dialog();
    const auto open = [this] {
        closed = false;
        dialog->choose(context::MapDialogMode::OpenReplay, [this](const std::string& p) {
            closed = true;
            result = p;
        });
    };

    open();
    click_row(0);
    EXPECT_EQ(dialog->summary().caption(), maps::MapFileDialog::summary_line(summary));
    // Cut short while the list is open: the list goes by what it read.
    put("replays/game.replay", platform::Bytes(whole.begin(), whole.begin() + 100));
    dialog->name_box().set_text("gam");
    dialog->name_box().set_text("game");
    EXPECT_EQ(dialog->summary().caption(), maps::MapFileDialog::summary_line(summary));
    EXPECT_EQ(dialog->summary().fore_colour(), platform::colours::White);
    app->click(dialog->item(DialogItem::Cancel));
    ASSERT_TRUE(closed);

    // Opened again, it reads the file as it is now.
    open();
    click_row(0);
    EXPECT_NE(dialog->reason().caption().find("game.replay"), std::string::npos)
        << dialog->reason().caption();
    EXPECT_EQ(dialog->reason().caption().find(replays), std::string::npos)
        << "the folder is left out: " << dialog->reason().caption();
    EXPECT_NE(dialog->summary().fore_colour(), platform::colours::White);
    app->click(dialog->item(DialogItem::Ok));
    EXPECT_FALSE(closed) << "a damaged replay is not taken";
    app->click(dialog->item(DialogItem::Cancel));
}

// What a replay's row and the line over the name box say of it.
TEST(ReplayDescription, SaysPlayersWhereAndHowLong) {
    const auto summary = [](int players, int level, const char* map, int starts, double seconds) {
        engine::ReplaySummary s;
        s.players = players;
        s.first_level = level;
        s.first_map = map;
        s.level_starts = starts;
        s.seconds = seconds;
        return s;
    };
    struct Case {
        engine::ReplaySummary summary;
        const char* row;
        const char* line;
    } cases[] = {
        {summary(1, 3, "", 1, 7.4), "1P L3 0:07", "1 player, level 3, 0:07"},
        {summary(2, 1, "", 4, 245), "2P L1 4:05", "2 players, level 1 on, 4:05"},
        {summary(1, 0, "castle.map", 1, 3600), "1P castle 60:00", "1 player, castle, 60:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(maps::MapFileDialog::row_note(c.summary), c.row);
        EXPECT_EQ(maps::MapFileDialog::summary_line(c.summary), c.line);
    }
}

}  // namespace
