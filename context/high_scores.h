#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace context {

// ---- what a game scores

// Every enemy destroyed scores ten points for each number of its level (a level 7 enemy 70,
// a map of one's own 0), and the game adds a hundred for each number of the level it ended on.
inline constexpr int PointsPerEnemyAndLevel = 10;
inline constexpr int PointsPerLevelReached = 100;

// What a game scored, kept by the game screen as the game is played: one entry for each
// level as it ends (won and left with Next, or lost).
struct GameScore {
    int difficulty = 2;  // 1 Easy, 2 Medium, 3 Hard
    // A practice game: it enters no table.
    bool practice = false;
    // Enemies destroyed on each level played, in the order played: (level, destroyed).
    std::vector<std::pair<int, int>> levels;

    void level_ended(int level, int destroyed) { levels.emplace_back(level, destroyed); }
    // The level the game ended on; 0 before any level ended, or on a map of one's own.
    int level_reached() const { return levels.empty() ? 0 : levels.back().first; }
    int points() const;
    // Whether the game can enter a table at all: not a practice, and ended on a level of
    // the level set.
    bool counts() const { return !practice && level_reached() > 0; }
};

// ---- the tables

inline constexpr int DifficultyCount = 3;
inline constexpr std::size_t HighScoreRows = 10;
// A name has at most this many characters (letters, not bytes).
inline constexpr std::size_t MaxNameChars = 16;

const char* difficulty_name(int difficulty);  // "Easy", "Medium", "Hard"

struct HighScore {
    std::string name;
    int points = 0;
    int level = 0;  // the level the game ended on
    bool operator==(const HighScore&) const = default;
};

// A name as a table keeps it: control characters made spaces, each byte that begins no
// character of UTF-8 a '?', blanks at either end dropped, cut to MaxNameChars characters
// between letters; empty when nothing is left.
std::string clean_name(std::string_view name);

// The three tables, Easy, Medium and Hard, each best first and at most ten long; a score
// equal to one already there stands below it.
class HighScoreTables {
  public:
    // `difficulty` 1 to 3; any other value gives an empty table.
    const std::vector<HighScore>& of(int difficulty) const;
    // Where a game of `points` would stand in `difficulty`'s table (0 the top), or nullopt
    // when it would not get in: no points, or ten scores as good or better already there.
    std::optional<std::size_t> place_for(int difficulty, int points) const;
    // Enters `entry` (its name cleaned) where place_for puts it, the last of the ten dropping
    // out; the place it took, or nullopt when it does not get in.
    std::optional<std::size_t> insert(int difficulty, HighScore entry);
    bool operator==(const HighScoreTables&) const = default;

  private:
    std::array<std::vector<HighScore>, DifficultyCount> tables_;
};

// ---- the file

// The tables as a text file: a comment line, then a line per score, "Easy 12340 7 Name",
// the name the rest of the line.
std::string encode_high_scores(const HighScoreTables& tables);

struct HighScoresLoad {
    HighScoreTables tables;
    // A line per part of the file that could not be read, naming the file: those lines are
    // left out (and dropped when a new score is written). Past MaxLinesNamed wrong lines
    // the rest are counted in one.
    std::vector<std::string> warnings;
};
// Reads the text `encode_high_scores` writes; `path` names the file in the warnings.
HighScoresLoad decode_high_scores(std::string_view text, const std::string& path);
// Reads the file, at most its first files::MaxSmallFileBytes. A missing file gives empty tables
// without a word; one that cannot be read (a folder, a pipe) empty tables and a warning.
HighScoresLoad read_high_scores(const std::string& path);
// Writes the tables atomically: a failed write leaves the old file whole. False with `error`
// set on failure.
bool write_high_scores(const std::string& path, const HighScoreTables& tables,
                       std::string* error = nullptr);

}  // namespace context
