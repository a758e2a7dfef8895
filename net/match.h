#pragma once
// A net game's battle, the same on both machines.
//
// Frames are numbered from the start; frame n reads the battle's clock at the start time
// plus n ticks, never the wall clock. Before a frame's tick its inputs are applied, player 1's
// then player 2's, each in the order the player made them. The local player's inputs are
// stamped for a frame `input_delay` frames ahead, so they have time to reach the other game
// before it needs them.
//
// Two battles run side by side. The confirmed battle plays a frame only once both players'
// inputs for it are known: it is recorded as an ordinary replay, and its checksums are what
// the two games compare. The live battle is the one shown. In lockstep it waits as the
// confirmed one does; with rollback it runs up to `max_prediction` frames ahead, guessing
// that the other player keeps holding what they held (no new presses or releases), and saves
// a snapshot after every frame. When the other player's real input for a frame differs from
// that guess, it goes back to the snapshot before that frame and plays the frames again,
// silently, with what is known now. A frame whose inputs were all known when it was played
// needs no snapshot before it; the confirmed battle stands in for the oldest one.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/battle.h"
#include "engine/replay.h"
#include "net/protocol.h"
#include "platform/core/clock.h"
#include "platform/core/random.h"
#include "platform/core/sound.h"
#include "platform/core/surface.h"

namespace net {

// A level of the set, for Next; both games hold the same set (the handshake compares them).
using LevelSource = std::function<std::optional<engine::LevelRecord>(int level)>;

enum class Mode { Lockstep, Rollback };

// The Start of a host's new game from its battle as it stands before the first level: its
// state, settings and generator, the clock at frame 0 in milliseconds, the tick, the levels
// in the set, and the first level.
Start new_game_start(const engine::Battle& battle, const platform::Pcg32Random& random,
                     std::int64_t start_ms, int tick_ms, int level_count, LevelStart first);

struct MatchOptions {
    Role local = Role::Host;
    Mode mode = Mode::Rollback;
    int input_delay = 2;
    int max_prediction = 8;
    // Goes back `sync_test_depth` frames after every frame, plays them again and compares:
    // a snapshot that misses part of the world shows as a difference.
    bool sync_test = false;
    int sync_test_depth = 8;
    // The count-in after both players are ready to play on.
    int count_in_ms = 3000;
    // The last frame played; 0 for no end (a test's game ends there).
    int last_frame = 0;
};

// The keys the match presses in the battle for both players: one table, whatever keys each
// player has bound on their own machine.
extern const engine::KeyTable MatchKeys;

// Frames of one player's inputs, from a first one kept on.
class InputTimeline {
  public:
    // The furthest past the last known frame that a frame's input is kept: a minute of play,
    // far more than two games ever run apart. A packet naming a frame beyond it (damaged, or
    // from a game gone wrong) would otherwise have room made for every frame up to it.
    static constexpr int MaxAhead = 1200;

    explicit InputTimeline(int last_known = 0) : base_(last_known + 1), known_(last_known) {}
    // Sets a frame's input once; false when it was there already, is forgotten or lies more
    // than MaxAhead past the last known frame.
    bool set(int frame, const FrameInput& input);
    bool has(int frame) const;
    // The input of a frame; empty when it is not known.
    const FrameInput& get(int frame) const;
    // The last frame up to which every frame is known.
    int known() const { return known_; }
    // The frames before `frame` are no longer needed.
    void forget_before(int frame);
    // The frames after `frame` are dropped, known or not.
    void forget_after(int frame);
    // Every frame up to `frame` not yet given is empty (a player who left).
    void fill_empty_to(int frame);

  private:
    int base_;
    int known_;
    std::deque<std::optional<FrameInput>> frames_;
};

class Match {
  public:
    // The game `start` describes, from its frame on; the live battle shows on `screen`,
    // `surface` and `sound` (each may be null).
    Match(const Start& start, const MatchOptions& options, LevelSource levels,
          engine::BattleScreen& screen, platform::DrawSurface* surface = nullptr,
          platform::SoundPlayer* sound = nullptr);
    ~Match();
    Match(const Match&) = delete;
    Match& operator=(const Match&) = delete;

    // ---- inputs
    // The local player's event, for the frame stamped at the next advance.
    void local(InputEvent e);
    // The other player's input of a frame, however often a packet brings it. Its first
    // arrival for a frame the live battle played on a wrong guess goes back and plays again.
    void remote(int frame, const FrameInput& input);
    // The other player left: all their frames not yet heard of are empty from now on, and
    // stay so until remote_back.
    void remote_gone();
    // The other player plays again, from the frame after the last confirmed one.
    void remote_back();
    bool remote_present() const { return !remote_gone_; }
    const InputTimeline& local_inputs() const { return local_; }
    const InputTimeline& remote_inputs() const { return remote_; }
    // The local inputs the other game has had up to `frame` are not needed again.
    void acked(int frame);

    // ---- frames
    // The live battle one frame on; false when it must wait for the other player's inputs.
    bool advance();
    // Goes back and plays again now for a wrong guess that inputs just showed, rather than
    // at the next advance.
    void reconcile();
    int frame() const;            // the live battle's last frame
    int confirmed_frame() const;  // the confirmed battle's
    int input_delay() const { return delay_; }
    // Raised only: the frames skipped are stamped empty.
    void raise_input_delay(int frames);
    Mode mode() const { return options_.mode; }
    Role local_role() const { return options_.local; }
    int tick_ms() const { return tick_ms_; }
    int count_in_frames() const;

    // ---- what is shown
    engine::Battle& battle();
    const engine::Battle& battle() const;
    const Flow& flow() const;
    const engine::Battle& confirmed_battle() const;
    const Flow& confirmed_flow() const;
    // The level the live battle plays, and its map's name (empty for a level of the set).
    int level() const;
    const std::string& map_name() const;
    // Since the last call: a level started in the live battle (the screen shows its start),
    // and the live battle went back and played again (the screen redraws the field).
    bool take_level_started();
    bool take_rolled_back();
    // Draws the whole field anew without moving the world on (the battle's own drawing
    // counts appearances and explosions): what a screen calls instead of draw_field.
    void redraw();

    // ---- what the two games compare and keep
    // The confirmed battle's replay checksum after `frame`, for frames that are multiples of
    // CheckEvery and not too old; nullopt otherwise.
    std::optional<std::uint32_t> checksum_at(int frame) const;
    static constexpr int CheckEvery = 10;
    // The confirmed frames a check is due for since the last call, oldest first.
    std::vector<int> take_checks_due();
    // The level starts of the confirmed battle since the last call (after the first).
    std::vector<Level> take_confirmed_levels();
    // The replay of the confirmed frames.
    const engine::Replay& replay() const;
    // The confirmed battle as a Start, for a player joining the game again.
    Start rejoin_start() const;
    // Empty while all is well; else what went wrong (a level that could not be read, a
    // sync test that found a difference). The match then plays no more.
    const std::string& problem() const { return problem_; }

    struct Stats {
        int rollbacks = 0;
        int frames_replayed = 0;
        double rollback_seconds = 0;  // thread CPU time spent going back and playing again
        int stalls = 0;               // advances that had to wait
        int predicted_frames = 0;     // live frames played on a guess
    };
    const Stats& stats() const { return stats_; }

  private:
    struct Sim;
    struct Snapshot;

    engine::Time time_of(int frame) const;
    void play_frame(Sim& sim, int frame, const FrameInput& host, const FrameInput& guest);
    void apply(Sim& sim, int player, const InputEvent& e, int frame);
    void start_level(Sim& sim, const LevelStart& level);
    const FrameInput& input_of(int player, int frame) const;
    void stamp_local(int frame);
    void save_snapshot();
    void save_snapshot_if_needed();
    bool restore_snapshot(int frame);
    void roll_back(int from_frame);
    void advance_confirmed();
    void sync_test();
    // The oldest frame the ring holds a snapshot of.
    int ring_front() const;
    void fail(std::string why);

    MatchOptions options_;
    LevelSource levels_;
    int tick_ms_;
    std::int64_t start_ms_;
    int level_count_;
    int delay_;
    std::unique_ptr<Sim> live_;
    std::unique_ptr<Sim> confirmed_;
    engine::ReplayRecorder recorder_;
    InputTimeline local_;
    InputTimeline remote_;
    FrameInput pending_;
    std::deque<InputEvent> overflow_;
    bool remote_gone_ = false;
    bool let_go_ = false;    // the gone player's keys were let go
    int rollback_from_ = 0;  // the first live frame to play again; 0 for none
    std::vector<Snapshot> ring_;
    std::map<int, std::uint32_t> checksums_;
    std::vector<int> checks_due_;
    std::vector<Level> confirmed_levels_;
    bool level_started_ = false;
    bool rolled_back_ = false;
    std::string problem_;
    Stats stats_;
};

}  // namespace net
