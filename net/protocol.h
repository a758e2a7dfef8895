#pragma once
// What two games say to each other, and the bytes of it. Every message is one packet: a
// kind byte and the kind's fields, numbers as the replay files write them (LEB128 varints,
// zigzag for signed ones, u32 little-endian).
//
//   Hello      reliable    both, on connecting: who they are (Identity) and their role
//   Refuse     reliable    the sentence that ends a handshake that failed
//   Start      reliable    host: the battle to play from a frame (a new game, or the game in
//                          play for a player joining again), and the level it starts on
//   Level      reliable    host: each later level start, its record, for the guest to check
//   Inputs     unreliable  both, every frame: the sender's inputs of up to 8 frames, the last
//                          frame it has of the other's (ack), and clock readings for the
//                          round trip
//   Check      reliable    both, every 10th confirmed frame: the world's checksum after it
//   Desync     reliable    the frame whose checksums differ
//   ReplayFile reliable    a replay saved after a desync, for the other side to keep too
//   Leave      reliable    the player leaves the game
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/level_record.h"
#include "engine/replay.h"
#include "net/link.h"
#include "platform/core/files.h"
#include "platform/core/random.h"

namespace net {

using platform::Bytes;

// Raised whenever a message changes its bytes.
inline constexpr int ProtocolVersion = 1;
inline constexpr char ProtocolMagic[] = "Bulwark net";

// The host is player 1 (slot 0), the guest player 2 (slot -1); inputs are applied in this
// order before each frame's tick.
enum class Role : std::uint8_t { Host = 0, Guest = 1 };
inline constexpr int player_of(Role role) {
    return static_cast<int>(role);
}
inline constexpr Role other(Role role) {
    return role == Role::Host ? Role::Guest : Role::Host;
}
const char* role_name(Role role);  // "host", "guest"

// A player's five keys, in the order of the battle's key table.
enum class Control : std::uint8_t { Left = 0, Right = 1, Up = 2, Down = 3, Fire = 4 };
inline constexpr int ControlCount = 5;

// One thing a player did before a frame.
struct InputEvent {
    enum class Kind : std::uint8_t {
        Press,           // value: the Control
        Release,         // value: the Control
        SelectNext,      // the shop's next item
        SelectPrevious,  // and previous one
        SelectItem,      // value: the item, 1 to 10
        Buy,
        Pause,  // pauses; while paused, says the player is ready (or no longer)
        Next,   // on to the next level, once the level is won
    };
    Kind kind = Kind::Press;
    std::uint8_t value = 0;
    bool operator==(const InputEvent&) const = default;
};
inline constexpr int LastEventKind = static_cast<int>(InputEvent::Kind::Next);

// A player's events of one frame, in the order they came. A player who does nothing in a
// frame holds what was held: an empty frame is also the guess for one not yet heard of.
inline constexpr int MaxEventsPerFrame = 8;
struct FrameInput {
    std::uint8_t count = 0;
    std::array<InputEvent, MaxEventsPerFrame> events{};

    bool empty() const { return count == 0; }
    bool full() const { return count == MaxEventsPerFrame; }
    void add(InputEvent e) { events[count++] = e; }
    bool operator==(const FrameInput& o) const;
};

// Who a game is, as the handshake compares it.
struct Identity {
    int protocol = ProtocolVersion;
    std::string game_version;
    std::uint32_t levels_crc = 0;    // of the level set file
    std::uint32_t upgrades_crc = 0;  // of the shop's upgrade table
    std::uint32_t probe = 0;         // the determinism probe's final checksum
    bool operator==(const Identity&) const = default;
};

// What the match keeps besides the battle, frame by frame: the shared pause and its
// count-in, and what the battle told its screen.
struct Flow {
    bool paused = false;
    std::array<bool, 2> ready{};  // while paused: each player has said so
    int resume_at = 0;            // the frame the count-in ends on; 0 for none
    bool next_on = false;         // the level is won: Next can be pressed
    bool over = false;            // Game Over: no more ticks
    bool operator==(const Flow&) const = default;
};

// A level start as the match plays it.
struct LevelStart {
    bool new_game = true;
    int level = 1;  // 0 for a map file
    engine::LevelRecord record;
    std::string map_name;  // the map file's name; empty for a level of the set
    bool operator==(const LevelStart&) const = default;
};

// ---- messages

struct Hello {
    Identity identity;
    Role role = Role::Guest;
};

struct Refuse {
    std::string reason;
};

struct Start {
    int frame = 0;        // the frame the state is after; 0 for a new game
    bool rejoin = false;  // a player joining a game in play again
    int epoch = 0;        // counts the joins again; the Inputs of an older one are dropped
    platform::Pcg32Random::State random;
    Bytes battle_state;  // engine::Battle::save_state
    engine::BattleSettings settings;
    int tick_ms = 50;
    std::int64_t start_ms = 0;  // the battle's clock at frame 0, in ms: frame n adds n ticks
    int level_count = 1;        // levels in the set, for Next
    Flow flow;
    std::optional<LevelStart> level;  // started at `frame`, before anything else
    int level_shown = 0;              // the level in play and its map, for a rejoin's screen
    std::string map_shown;
};

struct Level {
    int frame = 0;
    LevelStart start;
};

struct Inputs {
    int epoch = 0;                   // of the Start the sender plays
    int first_frame = 1;             // of frames[0]
    std::vector<FrameInput> frames;  // at most MaxInputsPerPacket
    int ack = 0;                     // the last frame of the receiver's inputs the sender has
    int frame = 0;                   // the sender's last simulated frame
    std::uint32_t sent_ms = 0;       // the sender's clock
    std::uint32_t echo_ms = 0;       // the last sent_ms the sender had from the receiver ...
    std::uint32_t echo_hold_ms = 0;  // ... and how long it held it before this packet
};
inline constexpr int MaxInputsPerPacket = 8;

struct Check {
    int frame = 0;
    std::uint32_t checksum = 0;
};

struct Desync {
    int frame = 0;
};

struct ReplayFile {
    Role role = Role::Host;  // whose replay it is
    int frame = 0;           // the frame found out of sync
    Bytes bytes;             // the replay file's bytes
};

struct Leave {};

using Message = std::variant<Hello, Refuse, Start, Level, Inputs, Check, Desync, ReplayFile, Leave>;

Bytes encode(const Message& message);
// Refuses (nullopt with `error`) bytes that are no message of this protocol, are cut short
// or run on, or hold a value out of its range. Never throws.
std::optional<Message> decode(const Bytes& bytes, std::string* error = nullptr);
// The protocol version a Hello's bytes give, read before the rest of it so that a game of
// another version is told so in words; nullopt for bytes that are no Hello.
std::optional<int> hello_protocol(const Bytes& bytes);

// Reliable, or unreliable for Inputs.
Channel channel_of(const Message& message);

}  // namespace net
