// Any file as the high scores: each table read is best first and at most ten long, every
// score one the game could have entered (points, a level of the set, a clean name the name
// entry could have given), each warning one line naming the file and a few of them at most,
// and the tables written read back the same without a word.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "context/high_scores.h"
#include "context/setting_lines.h"
#include "engine/level_record.h"
#include "fuzz/fuzz_file.h"

namespace {

// At most MaxNameChars characters of well-formed UTF-8 with no control character, no blank
// at either end.
bool clean(const std::string& name) {
    if (name.empty() || name.front() == ' ' || name.back() == ' ') return false;
    std::size_t chars = 0;
    for (std::size_t i = 0; i < name.size(); ++chars) {
        const auto b = static_cast<unsigned char>(name[i]);
        if (b < 0x20 || b == 0x7f) return false;
        std::size_t len = b < 0x80 ? 1 : b >= 0xf0 ? 4 : b >= 0xe0 ? 3 : b >= 0xc2 ? 2 : 0;
        if (len == 0 || b > 0xf4 || i + len > name.size()) return false;
        for (std::size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(name[i + k]) & 0xc0) != 0x80) return false;
        i += len;
    }
    return chars <= context::MaxNameChars;
}

void check_tables(const context::HighScoreTables& tables) {
    for (int d = 1; d <= context::DifficultyCount; ++d) {
        const auto& t = tables.of(d);
        if (t.size() > context::HighScoreRows) std::abort();
        for (std::size_t i = 0; i < t.size(); ++i) {
            if (t[i].points <= 0 || t[i].level < 0 || t[i].level > engine::LevelRecord::MaxLevels ||
                !clean(t[i].name))
                std::abort();
            if (i > 0 && t[i].points > t[i - 1].points) std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = fuzzing::scratch_path("HighScores.txt");
    fuzzing::put_bytes(path, data, size);
    const context::HighScoresLoad got = context::read_high_scores(path);
    check_tables(got.tables);
    // The lines named, the one counting the rest, the one saying the file was cut.
    if (got.warnings.size() > static_cast<std::size_t>(context::MaxLinesNamed) + 2) std::abort();
    for (const std::string& w : got.warnings)
        if (w.find('\n') != std::string::npos || w.find(path) == std::string::npos) std::abort();

    // What the game writes after a new score reads back as the tables it wrote.
    if (!context::write_high_scores(path, got.tables)) std::abort();
    const context::HighScoresLoad again = context::read_high_scores(path);
    if (!(again.tables == got.tables) || !again.warnings.empty()) std::abort();
    return 0;
}
