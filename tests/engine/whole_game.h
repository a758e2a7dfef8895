#pragma once
// Whole battles on the real generator: players driven by random key presses, enemies by
// their own decisions. The recorded games in tests/engine/replays/ are three of them: a
// trace of each (the counters, every tank and a checksum of the grid every 50 ticks) and
// the replay of each.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "engine/replay.h"
#include "platform/core/clock.h"
#include "platform/core/random.h"
#include "tests/engine/arena.h"

namespace enginetest {

using namespace engine;

// Now and then a player presses a direction (or lets go of the one held) and presses or lets
// go of fire, through the battle's key commands as the game screen gives them. `keys` holds
// left, right, up, down and fire for player 1, then for player 2.
inline void press_random_keys(Battle& b, const KeyTable& keys, platform::Pcg32Random& rnd) {
    static constexpr int element[] = {4, 0, 2, 1, 3};  // none, left, up, right, down
    const auto key = [&keys](int slot, int dir) {
        return keys[static_cast<std::size_t>((slot == 0 ? 0 : 5) + element[dir])];
    };
    for (int s = b.lowest_player_slot(); s <= 0; ++s) {
        const Tank& t = world_of(b).tanks(s);
        if (rnd.next() < 0.1f) {
            const int dir = static_cast<int>(rnd.next() * 5.0f);
            if (dir != DirNone)
                b.key_down(keys, key(s, dir));
            else if (t.wanted_dir != DirNone)
                b.key_up(keys, key(s, t.wanted_dir));
        }
        if (rnd.next() < 0.1f) {
            if (t.fire)
                b.key_up(keys, key(s, DirNone));
            else
                b.key_down(keys, key(s, DirNone));
        }
    }
}

struct WholeGame {
    platform::FakeClock clock{500.0};
    platform::Pcg32Random rnd;
    enginetest::RecordingScreen screen;
    Battle b{clock, rnd, screen};
    platform::Pcg32Random keys_rnd;
    // The recorded games were made while the bonus was left to the game screen and drew
    // nothing from the battle's generator. Here the bonus draws its cell from a generator of
    // its own, so every enemy decision still sees the numbers it saw when recorded; the bonus
    // itself (where it lands, who takes it, the cash) shows in no line of a record.
    platform::Pcg32Random bonus_rnd;

    // With a recorder, the game is recorded from before its level starts.
    WholeGame(std::uint64_t seed, int players, int difficulty,
              engine::ReplayRecorder* recorder = nullptr)
        : rnd(seed), keys_rnd(seed * 7 + 1), bonus_rnd(seed * 13 + 5) {
        b.set_bonus_random(bonus_rnd);
        screen.battle = &b;
        LevelRecord rec = LevelRecord::new_map();
        // Walls of every kind, some deep ground and cover; the base walled in armour that the
        // players cannot break.
        for (int x = 1; x < 24; x += 3)
            for (int y = 2; y < 18; y += 3)
                rec.grid(x, y) = static_cast<std::int16_t>(1 + (x + y) % 6);
        for (int x = 11; x <= 13; ++x) rec.grid(x, 19) = Armoured;
        rec.grid(11, 20) = rec.grid(13, 20) = Armoured;
        b.set_lowest_player_slot(1 - players);
        b.set_enemy_slots(4);
        b.set_quota(12);
        b.set_difficulty(difficulty);
        if (recorder != nullptr) recorder->start(b);
        b.load_level(true, 0, rec);
    }

    void press_keys() { press_random_keys(b, Keys, keys_rnd); }

    // Player 1 on the arrows and Space, player 2 on A, D, W, S and Control: left, right, up,
    // down, fire for each.
    static constexpr KeyTable Keys = {37, 39, 38, 40, 32, 65, 68, 87, 83, 17};
};

// The trace lines of the battle after `tick` ticks.
inline std::string trace_block(const Battle& b, int tick) {
    std::ostringstream out;
    std::uint32_t grid = 0;
    for (std::size_t i = 0; i < world_of(b).grid.cells.size(); ++i)
        grid = grid * 31 + static_cast<std::uint32_t>(world_of(b).grid.cells[i]);
    char line[96];
    std::snprintf(line, sizeof line, "tick %d destroyed %d spawned %d over %d grid %08x\n", tick,
                  world_of(b).destroyed, world_of(b).spawned, world_of(b).game_over ? 1 : 0, grid);
    out << line;
    for (int s = b.lowest_player_slot(); s <= b.enemy_slots(); ++s) {
        const Tank& t = world_of(b).tanks(s);
        int shots = 0;
        for (int k = 1; k <= 4; ++k) shots += t.shots(k).active ? 1 : 0;
        std::snprintf(line, sizeof line,
                      "  %2d alive %d at %.1f,%.1f dir %d armour %d lives %d shots %d\n", s,
                      t.alive ? 1 : 0, static_cast<double>(t.x), static_cast<double>(t.y), t.dir,
                      t.armour, t.lives, shots);
        out << line;
    }
    return out.str();
}

// The three recorded games.
struct RecordedGame {
    const char* name;
    std::uint64_t seed;
    int players, difficulty;
};
inline constexpr RecordedGame RecordedGames[] = {{"one-player-easy", 101, 1, 1},
                                                 {"two-players-medium", 202, 2, 2},
                                                 {"two-players-hard", 303, 2, 3}};

// The file of a recorded game, in `folder` of the recorded games' folder.
inline std::string recorded_path(const RecordedGame& game, const char* extension,
                                 const char* folder = "") {
    return std::string(BULWARK_REPLAY_DIR) + "/" + folder + game.name + extension;
}

// Plays a recorded game: its trace, every 50 ticks and at the end. With a recorder, the
// game is recorded too.
inline std::string trace(const RecordedGame& game, engine::ReplayRecorder* recorder = nullptr) {
    WholeGame r(game.seed, game.players, game.difficulty, recorder);
    std::string out;
    for (int tick = 0; tick <= 3000; ++tick) {
        if (tick % 50 == 0 || world_of(r.b).game_over) {
            out += trace_block(r.b, tick);
            if (world_of(r.b).game_over) break;
        }
        r.press_keys();
        r.b.tick();
        r.clock.advance(0.05);
    }
    return out;
}

// Whether the recorded games are to be recorded anew (BULWARK_RECORD_REPLAYS set).
inline bool recording_anew() {
    return std::getenv("BULWARK_RECORD_REPLAYS") != nullptr;
}

}  // namespace enginetest
