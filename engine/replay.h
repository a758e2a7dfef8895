#pragma once
// Replays: a game as the battle's commands and the clock readings they went by, recorded as
// it is played and played back tick for tick into a battle of its own.
//
// A replay holds the battle's whole state where recording began (settings, world, shop,
// keys: Battle::save_state), the state of its random generator(s), and then every command in
// order with what it took from outside: a level start with its record, each tick with the
// clock reading and the checksum of the world after it, key presses and releases with the key
// table in use, the shop's selections and purchases, pause and resume, Next, and any change
// the game made to the settings between commands. Playing the commands again on the same
// readings and the same draws gives the same world after every tick, which the checksums
// prove; the first tick that differs is where playback would part from the game.
//
// The file, version 3. Numbers are LEB128 varints (signed ones zigzag), u32/u64 little-endian,
// f32/f64 the IEEE bits little-endian, a text a varint length and its bytes.
//
//   "Bulwark replay\n"   the magic line (15 bytes)
//   varint 3             the version
//   varint n             the items of the shop the replay was made with: the upgrade tables
//                        below hold n names and prices (version 1 has no such field and ten
//                        items); a replay of another shop than the game's is refused
//   u64 u64              the battle's generator: state, increment (odd)
//   byte                 0: the bonus draws from that generator; 1: u64 u64, its own
//   varint n, n bytes    the battle's state where recording began, in the layout of the
//                        file's version (Battle::save_state): from version 3 on it ends with
//                        the results (each player's tallies, the time played, the outcome),
//                        and each tick's checksum hashes them too. A replay of an older
//                        version plays back and checks its ticks in its own layout.
//   events...            one byte each, kind * 4 + time form, and the kind's fields
//   byte 0xFF            the end, then varint ticks (the number of Tick events) and
//   u32                  the CRC-32 of every byte before it
//
// Event kinds (the value of ReplayEvent::Kind) and their fields, after the time when the
// kind has one (*):
//   0 reset world        -
//   1 level start *      byte new game (0/1), signed level number, varint 633 and the level
//                        record's bytes, text the map file's name (empty for a level of the set)
//   2 next               signed level count
//   3 tick *             u32 checksum of the world after the tick
//   4 key down, 5 key up signed key code (the last key table event gives the table)
//   6 select item        signed slot (-1 or 0), byte item (1 to n)
//   7 select next, 8 select previous, 9 buy *: signed slot
//   10 pause *, 11 resume *
//   12 settings          signed lowest player slot, enemy slots, quota, difficulty, f32
//                        fortify and freeze lengths, n times text name and varint price
//   13 key table         ten signed key codes
// A time form says how the kind's clock reading follows the reading before it (0.0 and no
// step before the first): 0 the last reading plus the last step between two readings, as a
// steady tick gives; 1 a signed varint of whole milliseconds from the last reading in whole
// milliseconds (llround of it times 1000), the reading being that count / 1000.0 exactly,
// as a platform::MillisecondClock gives; 2 an f64. A kind without a time has form 0. The
// readings never go back, and lie within 1e8 s of 0.
//
// A tick is five bytes on a steady clock and at most six on the game's millisecond clock:
// a minute of play (1200 ticks of 50 ms) is some 6 to 7 KB with two bytes for each key, a
// level started some 640 bytes, and the start about 2 KB.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/battle.h"
#include "platform/core/clock.h"
#include "platform/core/files.h"
#include "platform/core/random.h"

namespace engine {

// The version of the replay files written.
inline constexpr int ReplayVersion = 3;

struct ReplayEvent {
    // The battle's commands, as BattleCommand::Kind numbers them, then what the game gave
    // the battle between them.
#define BULWARK_EVENT_NAME(name, timed) name,
    enum class Kind : std::uint8_t {
        BULWARK_BATTLE_COMMANDS(BULWARK_EVENT_NAME) Settings,  // the next of Replay::settings
        KeyTable,                                              // the next of Replay::key_tables
    };
#undef BULWARK_EVENT_NAME
    Kind kind = Kind::Tick;
    bool new_game = false;       // LevelStart
    int slot = 0;                // the shop's events
    int value = 0;               // key code, item, level count, level number
    Time time = 0;               // a tick's, level start's, purchase's, pause's or resume's
    std::uint32_t checksum = 0;  // Tick: the world after it

    bool has_time() const;
    bool operator==(const ReplayEvent& other) const;
};

// A level as a level start event plays it.
struct ReplayLevel {
    LevelRecord record;
    std::string map_name;  // the map file's name; empty for a level of the set
    bool operator==(const ReplayLevel&) const = default;
};

struct Replay {
    // The version of the file it was read from, or ReplayVersion for one recorded: the
    // layout of its start state and of the world its checksums hash.
    int version = ReplayVersion;
    platform::Pcg32Random::State random;
    // The bonus's own generator, when the battle had one (see Battle::set_bonus_random).
    std::optional<platform::Pcg32Random::State> bonus_random;
    platform::Bytes start_state;  // Battle::save_state() where recording began
    std::vector<ReplayEvent> events;
    // The records of the level starts, the settings of the settings events and the tables of
    // the key table events, each in the order of its events.
    std::vector<ReplayLevel> levels;
    std::vector<BattleSettings> settings;
    std::vector<KeyTable> key_tables;

    int tick_count() const;
    // One record for each level start, settings for each settings event and a table for each
    // key table event: what every replay recorded or read has.
    bool consistent() const;
    bool operator==(const Replay&) const = default;
};

// The checksum a tick event holds: the battle's state (in the layout of `version`) and its
// generators' states.
std::uint32_t replay_checksum(const Battle& battle, int version = StateVersion);

// Replay files.
inline constexpr char ReplayMagic[] = "Bulwark replay\n";
// How a replay file's name ends.
inline constexpr char ReplayEnding[] = ".replay";
// Version 1 gives no count of the shop's items: its shop had ten.
inline constexpr int ShopItemsOfVersion1 = 10;
// The largest replay read: some ten hours of play.
inline constexpr std::size_t MaxReplayBytes = std::size_t{4} << 20;

// Written as a file of the replay's version. A replay that is not consistent is written with
// the new map, the default settings or an empty key table for each record it lacks, and
// without the records it has to spare.
platform::Bytes replay_to_bytes(const Replay& replay);
// Reads every version up to ReplayVersion. Refuses (nullopt, `error` a line that starts
// with `source` when there is one) bytes that are not a replay or are of a newer version,
// were made with a shop of other items than the game's, are cut short or run on, hold a value out
// of its range or a clock reading earlier than the one before, a level record that is not 633 bytes
// or not a level, a battle state that is not one, or whose check value does not match. Never throws
// on any bytes.
std::optional<Replay> replay_from_bytes(const platform::Bytes& bytes, const std::string& source,
                                        std::string* error = nullptr);
// Written atomically.
bool write_replay(const std::string& path, const Replay& replay, std::string* error = nullptr);
std::optional<Replay> read_replay(const std::string& path, std::string* error = nullptr);
// CRC-32 (the zip polynomial) of the bytes: what a replay's last four bytes hold of the
// bytes before them.
std::uint32_t replay_crc(const std::uint8_t* data, std::size_t size);

// What a list of replays shows of one.
struct ReplaySummary {
    int players = 1;
    int difficulty = 1;
    int first_level = 0;    // the level of the first level start; 0 for a map file
    std::string first_map;  // the map file's name of the first level start, when a map
    int last_level = 0;     // the same of the last level start
    std::string last_map;
    int level_starts = 0;  // levels started, restarts included
    int ticks = 0;
    // Seconds of play: the time between ticks, without the gaps of a second or more (the
    // pauses, the intros between levels, the question before leaving).
    double seconds = 0;
};
ReplaySummary summarize(const Replay& replay);

// Records the commands of a battle as a replay. The game screen starts it where a game
// starts; the battle then reports each command to it, and the replay can be written at any
// time.
class ReplayRecorder : public ReplayLog {
  public:
    ReplayRecorder() = default;
    ~ReplayRecorder() override;
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // Begins a new replay of `battle` from its state now, and becomes its replay log (a
    // recorder records one battle; a battle has one log). False, with `error`, when the
    // battle's generators are not Pcg32Random, whose state a replay can keep, or its state
    // holds a value a replay refuses (none that a game gives).
    bool start(Battle& battle, std::string* error = nullptr);
    // No longer the battle's log; the replay stays as it is.
    void stop();
    bool recording() const { return battle_ != nullptr; }
    const Replay& replay() const { return replay_; }

    void command_done(const Battle& battle, const BattleCommand& command) override;
    void battle_gone(const Battle& battle) override;

  private:
    Battle* battle_ = nullptr;
    Replay replay_;
    BattleSettings settings_;  // as the replay last gave them
    std::optional<KeyTable> keys_;
};

// What one step of playback did.
struct ReplayStep {
    std::span<const ReplayEvent> events;  // the events played, a tick last when `ticked`
    bool ticked = false;                  // false: the replay ended before another tick
    bool matched = true;                  // the world after the tick is the recorded one
    int tick = 0;                         // ticks played so far
};

// Plays a replay back into a battle of its own, on its own clock and generators. The
// caller gives the battle its pictures, sound files and sound setting, shows it, and calls
// step() once for each tick to show: once a tick interval for normal speed, twice or four
// times for 2x and 4x, not at all while paused. A pause in the replay takes no time.
class ReplayPlayer {
  public:
    // Plays `replay` as a file of it would give it, checked first: see problem().
    ReplayPlayer(Replay replay, BattleScreen& screen, platform::DrawSurface* surface = nullptr,
                 platform::SoundPlayer* sound = nullptr);
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    // Plays the replay file at `path` as read_replay reads it, which needs no more checking.
    // Null, with `error` as read_replay gives it, when the file is not a replay.
    static std::unique_ptr<ReplayPlayer> open(const std::string& path, BattleScreen& screen,
                                              platform::DrawSurface* surface = nullptr,
                                              platform::SoundPlayer* sound = nullptr,
                                              std::string* error = nullptr);
    // A player of the same replay from its start, on a battle of its own; its replay is not
    // checked again.
    std::unique_ptr<ReplayPlayer> from_start(BattleScreen& screen,
                                             platform::DrawSurface* surface = nullptr,
                                             platform::SoundPlayer* sound = nullptr) const;

    // Empty when the replay can be played; else why not: a replay put together by hand that
    // a file could not hold (not consistent, its values out of range, its records short).
    // Such a player plays nothing.
    const std::string& problem() const { return problem_; }

    Battle& battle() { return battle_; }
    const Battle& battle() const { return battle_; }
    const Replay& replay() const { return replay_; }

    // Plays the events up to and including the next tick and compares the world after it
    // with the recorded checksum.
    ReplayStep step();
    // Plays the events before the next tick, not the tick: at the start, the level the
    // first tick is played on, to be shown before it.
    ReplayStep play_to_next_tick();
    bool finished() const { return next_ >= replay_.events.size(); }
    int ticks_played() const { return ticks_; }
    int tick_count() const { return tick_count_; }
    // The first tick (counted from 1) after which the world was not the recorded one; 0
    // while every tick matched.
    int first_mismatch() const { return first_mismatch_; }
    // The map file's name of the level last started in playback: empty for a level of the
    // set, and before the first level start.
    const std::string& level_map_name() const;

  private:
    // Whether the replay is known to be as a file gives it.
    enum class Checked { No, Yes };
    ReplayPlayer(Replay replay, Checked checked, BattleScreen& screen,
                 platform::DrawSurface* surface, platform::SoundPlayer* sound);
    void play(const ReplayEvent& event);

    Replay replay_;
    platform::FakeClock clock_;
    platform::Pcg32Random random_;
    platform::Pcg32Random bonus_random_;
    Battle battle_;
    std::string problem_;
    std::size_t next_ = 0;
    std::size_t next_level_ = 0, next_settings_ = 0, next_keys_ = 0;
    KeyTable keys_{};
    int ticks_ = 0;
    int tick_count_ = 0;
    int first_mismatch_ = 0;
};

}  // namespace engine
