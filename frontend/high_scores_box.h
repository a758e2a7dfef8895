#pragma once
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "context/high_scores.h"
#include "context/screen.h"
#include "context/screen_routines.h"
#include "context/screens.h"
#include "platform/ui/app.h"

namespace frontend {

// The high-score tables, one difficulty at a time: rank, name, level reached and points of
// the best ten. Left and Right (or the arrows beside the difficulty) show another
// difficulty; OK, Enter, Space or Esc close it. A line just entered is lit.
class HighScoresBox : public context::Screen {
  public:
    HighScoresBox(platform::ui::App& app, context::GameContext& ctx, context::Screens& screens,
                  const context::HighScoreTables& tables, int difficulty,
                  std::optional<std::size_t> lit_row = std::nullopt,
                  const std::string& problem = {});
    ~HighScoresBox() override;

    int difficulty() const { return difficulty_; }
    platform::ui::Label& title() const { return *title_; }
    platform::ui::Label& difficulty_value() const { return *difficulty_value_; }
    platform::ui::Label& previous_difficulty() const { return *previous_; }
    platform::ui::Label& next_difficulty() const { return *next_; }
    platform::ui::Label& ok() const { return *ok_; }
    // What went wrong saving the score just entered; hidden when nothing did.
    platform::ui::Label& problem() const { return *problem_; }
    // The ten lines of the table shown, each as "rank | name | level | points" labels.
    struct Line {
        platform::ui::Label* rank;
        platform::ui::Label* name;
        platform::ui::Label* level;
        platform::ui::Label* points;
    };
    const std::vector<Line>& lines() const { return lines_; }
    // The line lit in the table shown, if any.
    std::optional<std::size_t> lit_line() const;

  private:
    void show_difficulty(int difficulty);
    void step(int by);
    void on_key(int key_code);
    void close();

    const context::HighScoreTables& tables_;
    int difficulty_;
    int lit_difficulty_;
    std::optional<std::size_t> lit_row_;
    platform::ui::Label* title_ = nullptr;
    platform::ui::Label* difficulty_value_ = nullptr;
    platform::ui::Label* previous_ = nullptr;
    platform::ui::Label* next_ = nullptr;
    platform::ui::Label* ok_ = nullptr;
    platform::ui::Label* problem_ = nullptr;
    platform::ui::Label* empty_note_ = nullptr;
    std::vector<Line> lines_;
    context::ItemColours colours_;
};

// The high scores of the run: the tables, read from the player's folder at start-up (what
// cannot be read is said in the terminal) and written when a score is entered; the table
// dialog, made each time it opens; and the way after Game Over through the name entry.
class HighScores : public context::HighScoresPort {
  public:
    HighScores(platform::ui::App& app, context::GameContext& ctx, context::Screens& screens,
               std::ostream& log);
    ~HighScores() override;

    void after_game(const context::GameScore& game, std::function<void()> done) override;
    void show_tables(int difficulty, std::function<void()> closed) override;
    platform::ui::Form* shown() const override { return box_.get(); }

    HighScoresBox* box() const { return box_.get(); }
    const context::HighScoreTables& tables() const { return tables_; }
    // The name the next entry starts with: the last one entered this run.
    const std::string& last_name() const { return last_name_; }

  private:
    void open(int difficulty, std::optional<std::size_t> lit, const std::string& problem,
              std::function<void()> closed);
    void enter(const context::GameScore& game, const std::string& name, std::function<void()> done);

    platform::ui::App& app_;
    context::GameContext& ctx_;
    context::Screens& screens_;
    context::HighScoreTables tables_;
    std::string last_name_ = "Player";
    std::unique_ptr<HighScoresBox> box_;
};

}  // namespace frontend
