// The high scores as a player meets them: the tables from the menu, and after Game Over the
// name asked by keyboard or pad, the score entered and saved, and the table shown.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "context/high_scores.h"
#include "front_fixture.h"
#include "platform/core/keycodes.h"

namespace {

using namespace fronttest;
using frontend::MenuItem;
using platform::ui::PadButton;
namespace setting = context::setting;
namespace vk = platform::vk;

class HighScoresTest : public FrontEndTest {
  protected:
    frontend::HighScores& scores() { return *fe->high_scores; }
    frontend::HighScoresBox* box() { return scores().box(); }
    frontend::NameEntryBox* entry() { return fe->name_entry->box(); }
    std::string file_text() {
        const platform::Bytes b = bytes_of("data/HighScores.txt");
        return std::string(b.begin(), b.end());
    }
    // A game on `difficulty` that won levels 1 and 2 with 20 each and ended on level 3.
    static context::GameScore game_on(int difficulty, int last_destroyed = 5) {
        context::GameScore g;
        g.difficulty = difficulty;
        g.level_ended(1, 20);
        g.level_ended(2, 20);
        g.level_ended(3, last_destroyed);
        return g;
    }
    // Runs the one call after Game Over; true once its `done` has run.
    std::shared_ptr<bool> after_game(const context::GameScore& g) {
        auto done = std::make_shared<bool>(false);
        scores().after_game(g, [done] { *done = true; });
        return done;
    }
    std::vector<std::string> names_shown() {
        std::vector<std::string> out;
        for (const auto& line : box()->lines())
            if (line.name->visible()) out.push_back(line.name->caption());
        return out;
    }
};

TEST_F(HighScoresTest, TheMenuShowsTheTablesOfEachDifficultyStartingWithTheOneInUse) {
    put("data/HighScores.txt", std::string("Easy 300 1 Eve\nMedium 900 4 Max\nMedium 500 2 Mo\n"));
    settings[setting::Difficulty] = 2;
    start();
    press_until(MenuItem::HighScores, vk::Down);
    app.press_key(vk::Return);
    ASSERT_NE(box(), nullptr);
    EXPECT_TRUE(box()->is_modal());
    EXPECT_EQ(box()->difficulty_value().caption(), "Medium");
    EXPECT_EQ(names_shown(), (std::vector<std::string>{"Max", "Mo"}));
    EXPECT_EQ(box()->lines()[0].points->caption(), "900");
    EXPECT_EQ(box()->lines()[0].level->caption(), "4");
    EXPECT_EQ(box()->lit_line(), std::nullopt);
    app.press_key(vk::Right);
    EXPECT_EQ(box()->difficulty_value().caption(), "Hard");
    EXPECT_TRUE(names_shown().empty());
    app.press_key(vk::Right);
    EXPECT_EQ(names_shown(), (std::vector<std::string>{"Eve"}));
    app.click(box()->previous_difficulty());
    EXPECT_EQ(box()->difficulty_value().caption(), "Hard");
    app.press_key(vk::Escape);
    EXPECT_EQ(box(), nullptr);
    // Back on the menu where it was.
    EXPECT_TRUE(menu().visible());
    EXPECT_EQ(menu().highlighted(), MenuItem::HighScores);
    EXPECT_EQ(file_text(), "Easy 300 1 Eve\nMedium 900 4 Max\nMedium 500 2 Mo\n")
        << "only looked at";
}

// A game that earns a place: its name is asked, the score goes in and to the file, and the
// table shows it lit; `done` runs once the table has gone. The name asked next starts with it.
TEST_F(HighScoresTest, AfterAGameThatEarnsAPlaceTheNameIsAskedAndTheScoreSavedAndShown) {
    put("data/HighScores.txt", std::string("Hard 5000 9 Top\nHard 100 1 Low\n"));
    start();
    const context::GameScore g = game_on(3);
    const auto done = after_game(g);
    ASSERT_NE(entry(), nullptr);
    EXPECT_TRUE(entry()->is_modal());
    EXPECT_NE(entry()->heading().caption().find(std::to_string(g.points())), std::string::npos)
        << entry()->heading().caption();
    EXPECT_NE(entry()->heading().caption().find("Hard"), std::string::npos);
    EXPECT_EQ(entry()->name_box().text(), "Player");
    app.type_text("Ann Lee");  // replaces the name it opened with
    app.press_key(vk::Return);
    app.do_events();
    EXPECT_EQ(entry(), nullptr);
    ASSERT_NE(box(), nullptr);
    EXPECT_EQ(box()->difficulty_value().caption(), "Hard");
    EXPECT_EQ(names_shown(), (std::vector<std::string>{"Top", "Ann Lee", "Low"}));
    EXPECT_EQ(box()->lit_line(), 1u);
    EXPECT_NE(box()->lines()[1].name->fore_colour(), box()->lines()[0].name->fore_colour());
    EXPECT_FALSE(box()->problem().visible());
    EXPECT_NE(file_text().find("Hard " + std::to_string(g.points()) + " 3 Ann Lee\n"),
              std::string::npos)
        << file_text();
    EXPECT_FALSE(*done);
    app.press_key(vk::Right);  // another difficulty shows nothing lit
    EXPECT_EQ(box()->lit_line(), std::nullopt);
    app.press_key(vk::Return);
    app.do_events();
    EXPECT_EQ(box(), nullptr);
    EXPECT_TRUE(*done);

    after_game(game_on(3, 6));
    ASSERT_NE(entry(), nullptr);
    EXPECT_EQ(entry()->name_box().text(), "Ann Lee");
    app.press_key(vk::Escape);  // Esc takes the name shown: the score is never lost
    app.do_events();
    ASSERT_NE(box(), nullptr);
    EXPECT_EQ(names_shown()[1], "Ann Lee");
    EXPECT_EQ(box()->lit_line(), 1u);
}

TEST_F(HighScoresTest, AGameThatEarnsNoPlaceShowsNothingAndWritesNothing) {
    std::string ten;
    for (int i = 0; i < 10; ++i)
        ten += "Medium " + std::to_string(90000 - i) + " 9 P" + std::to_string(i) + "\n";
    put("data/HighScores.txt", ten);
    start();
    struct Case {
        const char* what;
        context::GameScore game;
    };
    context::GameScore practice = game_on(1);
    practice.practice = true;
    context::GameScore own_map;
    own_map.difficulty = 1;
    own_map.level_ended(0, 30);
    const Case cases[] = {
        {"too few points for a full table", game_on(2)},
        {"a practice game", practice},
        {"ended on a map of one's own", own_map},
        {"nothing played", context::GameScore{}},
    };
    for (const Case& c : cases) {
        const auto done = after_game(c.game);
        EXPECT_TRUE(*done) << c.what;
        EXPECT_EQ(entry(), nullptr) << c.what;
        EXPECT_EQ(box(), nullptr) << c.what;
    }
    EXPECT_EQ(file_text(), ten);
}

// A pad spells the name: Up and Down change the last letter, Right adds one, Left takes one
// away, South takes it; a name longer than sixteen letters is cut as it is typed.
TEST_F(HighScoresTest, APadSpellsTheNameAndANameIsSixteenLettersAtMost) {
    start();
    after_game(game_on(1));
    ASSERT_NE(entry(), nullptr);
    struct Step {
        PadButton button;
        const char* then;
    };
    const Step steps[] = {
        {PadButton::Up, "A"},  // the name it opened with gives way
        {PadButton::Up, "B"},     {PadButton::Right, "BA"}, {PadButton::Down, "B-"},
        {PadButton::Down, "B "},  {PadButton::Down, "B9"},  {PadButton::Left, "B"},
        {PadButton::Right, "BA"}, {PadButton::West, "B"},   {PadButton::Up, "C"},
    };
    for (const Step& s : steps) {
        app.press_pad(0, s.button);
        EXPECT_EQ(entry()->name_box().text(), s.then) << platform::ui::pad_button_name(s.button);
    }
    app.press_key(vk::End);
    app.type_text("onstantinopolitanus");
    EXPECT_EQ(entry()->name_box().text(), "Constantinopolit");
    for (int k = 0; k < 3; ++k) app.press_pad(0, PadButton::Right);
    EXPECT_EQ(entry()->name_box().text(), "Constantinopolit") << "no letter past sixteen";
    app.press_pad(0, PadButton::South);
    app.do_events();
    ASSERT_NE(box(), nullptr);
    EXPECT_EQ(names_shown(), (std::vector<std::string>{"Constantinopolit"}));
}

TEST_F(HighScoresTest, ANameLeftEmptyIsTheOneTheBoxOpenedWith) {
    start();
    after_game(game_on(1));
    ASSERT_NE(entry(), nullptr);
    app.press_key(vk::Delete);  // the whole name, selected as it opens
    app.type_text("   ");
    app.press_key(vk::Return);
    app.do_events();
    ASSERT_NE(box(), nullptr);
    EXPECT_EQ(names_shown(), (std::vector<std::string>{"Player"}));
}

// A file with lines that are not scores: named in the terminal at start-up and left as it is
// until a score is entered; then it is written with the lines that were read and the new one.
TEST_F(HighScoresTest, ADamagedFileIsNamedAndKeptUntilANewScoreIsWritten) {
    const std::string damaged = "Easy 400 2 Good\nEasy lots 2 Bad\n\x01\x02garbage\n";
    put("data/HighScores.txt", damaged);
    start();
    const std::string said = log.str();
    EXPECT_NE(said.find("HighScores.txt: line 2"), std::string::npos) << said;
    EXPECT_NE(said.find("HighScores.txt: line 3"), std::string::npos) << said;
    scores().show_tables(1, {});
    ASSERT_NE(box(), nullptr);
    EXPECT_EQ(names_shown(), (std::vector<std::string>{"Good"}));
    app.press_key(vk::Return);
    app.do_events();
    EXPECT_EQ(file_text(), damaged);

    after_game(game_on(1));
    app.type_text("New");
    app.press_key(vk::Return);
    app.do_events();
    EXPECT_EQ(file_text().find("Bad"), std::string::npos);
    EXPECT_NE(file_text().find("Easy 400 2 Good\n"), std::string::npos) << file_text();
    EXPECT_NE(file_text().find(" 3 New\n"), std::string::npos) << file_text();
}

// A score that cannot be saved is still shown, with the reason on the table; the old file is
// left as it was.
TEST_F(HighScoresTest, AScoreThatCannotBeSavedIsShownWithTheReason) {
    std::filesystem::create_directories(dir_ / "data" / "HighScores.txt" / "keep");
    start();
    EXPECT_NE(log.str().find("HighScores.txt"), std::string::npos) << log.str();
    after_game(game_on(2));
    app.press_key(vk::Return);
    app.do_events();
    ASSERT_NE(box(), nullptr);
    EXPECT_EQ(names_shown().size(), 1u);
    ASSERT_TRUE(box()->problem().visible());
    std::string read = box()->problem().caption();
    std::replace(read.begin(), read.end(), '\n', ' ');
    EXPECT_NE(read.find("not saved"), std::string::npos) << read;
    EXPECT_NE(read.find("HighScores.txt"), std::string::npos) << read;
    for (const std::string& line : box()->problem().lines())
        EXPECT_LE(app.fonts().text_width(line, box()->problem().font()),
                  box()->problem().form_rect().w)
            << line;
    EXPECT_TRUE(std::filesystem::is_directory(dir_ / "data" / "HighScores.txt" / "keep"));
}

}  // namespace
