#pragma once
// One side of a net game: the handshake over a link, then the match, fed with the other
// side's packets and sending its own once a frame; the checks of the confirmed frames, the
// waits when the other side goes quiet, a player joining again, and leaving.
//
// The screen calls tick() once a tick interval (it services the link too, and may be called
// between ticks as service()), gives the local player's inputs with local(), and shows the
// match's battle and status_line().
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "net/link.h"
#include "net/match.h"
#include "net/protocol.h"
#include "platform/core/clock.h"

namespace net {

struct SessionOptions {
    Role role = Role::Host;
    Identity identity;
    MatchOptions match;  // its `local` is set from `role`
    // The input delay is raised from the measured round trip, up to this.
    bool adapt_delay = true;
    int max_input_delay = 6;
    // Seconds without a packet before the game waits, and how long it waits then.
    double quiet_seconds = 3;
    double wait_seconds = 45;
    // Where the replays of a desync are saved; empty for nowhere.
    std::string replays_dir;
    // The local time those replays are named by; the computer's clock unless given.
    std::function<std::tm()> local_time;
};

class Session {
  public:
    enum class State {
        Connecting,  // no link yet: the host waits for a guest, the guest for an answer
        Handshake,   // linked; the two games are telling each other who they are
        Playing,
        Waiting,    // nothing heard for a while: both wait for the other to come back
        Alone,      // the host plays on after the guest left
        Refused,    // the two games cannot play together
        OutOfSync,  // the two battles differ: both stopped, the replays saved
        Left,       // the other player left
        Failed,     // the match went wrong (see status_line)
    };

    Session(Link& link, const platform::Clock& clock, SessionOptions options, LevelSource levels,
            engine::BattleScreen& screen, platform::DrawSurface* surface = nullptr,
            platform::SoundPlayer* sound = nullptr);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The host's game, started once a guest is let in: its battle (settings, world,
    // generator) and its first level.
    void host_game(Start start);

    // Handles what has come in.
    void service();
    // One tick: services the link, plays a frame when it can and sends this side's packet.
    // True when a frame was played.
    bool tick();
    // The local player's input, for the next frame.
    void local(InputEvent e);
    // Says goodbye to the other game and closes the link.
    void leave();

    State state() const { return state_; }
    Role role() const { return options_.role; }
    // What the screen says over the field: waiting, a refusal, out of sync, the other player
    // gone, the count-in; empty while the game simply plays.
    std::string status_line() const;
    // The match, once the game has started.
    Match* match() { return match_.get(); }
    const Match* match() const { return match_.get(); }
    // The round trip as measured from the packets, ms; 0 before it is known.
    double round_trip_ms() const { return round_trip_ms_; }
    // The frame found out of sync; 0 while in sync.
    int out_of_sync_at() const { return out_of_sync_at_; }
    // The replays of a desync: this side's and the other's, as saved (their paths); empty
    // until saved.
    const std::string& own_replay_saved() const { return own_replay_; }
    const std::string& other_replay_saved() const { return other_replay_; }
    // Ticks skipped so that this side does not run ahead of the other.
    int ticks_waited() const { return ticks_waited_; }

  private:
    void on_message(const Bytes& bytes);
    void on_hello(const Hello& m, const Bytes& bytes);
    void on_start(Start m);
    void on_inputs(const Inputs& m);
    void on_check(const Check& m);
    void on_level(const Level& m);
    void on_replay_file(const ReplayFile& m);
    void send(const Message& m);
    void send_inputs();
    void send_checks();
    void compare_checks();
    void refuse(const std::string& reason);
    void out_of_sync(int frame);
    void adapt_input_delay();
    bool behind_the_other() const;
    std::uint32_t now_ms() const;
    std::string save_replay(const Bytes& bytes, Role whose, std::string* error);

    Link& link_;
    const platform::Clock& clock_;
    SessionOptions options_;
    LevelSource levels_;
    engine::BattleScreen& screen_;
    platform::DrawSurface* surface_;
    platform::SoundPlayer* sound_;
    State state_ = State::Connecting;
    std::string reason_;         // a refusal's sentence, or what failed
    std::optional<Start> game_;  // the host's game to start
    std::unique_ptr<Match> match_;
    bool hello_sent_ = false;

    double last_heard_ = 0;
    double waiting_since_ = 0;
    double last_reconnect_ = 0;
    State before_waiting_ = State::Playing;
    int epoch_ = 0;         // how often the guest has joined again
    int remote_ack_ = 0;    // the last frame of ours the other side has
    int remote_frame_ = 0;  // the other side's last played frame
    std::uint32_t echo_ms_ = 0;
    double echo_at_ = 0;
    double round_trip_ms_ = 0;
    int ticks_since_wait_ = 0;
    int ticks_waited_ = 0;
    std::map<int, std::uint32_t> their_checks_;
    std::map<int, LevelStart> their_levels_;
    std::map<int, LevelStart> own_levels_;
    int out_of_sync_at_ = 0;
    std::string own_replay_;
    std::string other_replay_;
    std::string replay_problem_;
};

}  // namespace net
