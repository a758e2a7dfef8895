#include "net/session.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/replay.h"
#include "net/handshake.h"
#include "platform/core/files.h"
#include "platform/core/printable.h"

namespace net {

namespace {

std::tm local_now() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return local;
}

// The most of the other game's refusal that is shown: its sentence whole, however it words
// it, but not kilobytes of it.
constexpr std::size_t MaxRefusalChars = 240;

// "player 2" from the host's side, "player 1" from the guest's.
std::string other_player(Role role) {
    return role == Role::Host ? "Player 2" : "Player 1";
}

}  // namespace

Session::Session(Link& link, const platform::Clock& clock, SessionOptions options,
                 LevelSource levels, engine::BattleScreen& screen, platform::DrawSurface* surface,
                 platform::SoundPlayer* sound)
    : link_(link),
      clock_(clock),
      options_(std::move(options)),
      levels_(std::move(levels)),
      screen_(screen),
      surface_(surface),
      sound_(sound) {
    options_.match.local = options_.role;
    last_heard_ = clock_.now();
}

Session::~Session() = default;

void Session::host_game(Start start) {
    game_ = std::move(start);
}

std::uint32_t Session::now_ms() const {
    return static_cast<std::uint32_t>(std::llround(clock_.now() * 1000)) | 1u;
}

void Session::send(const Message& m) {
    link_.send(channel_of(m), encode(m));
}

// ---- what comes in

void Session::service() {
    while (auto e = link_.poll()) {
        switch (e->kind) {
            case LinkEvent::Kind::Connected:
                last_heard_ = clock_.now();
                if (state_ == State::Connecting || state_ == State::Waiting ||
                    state_ == State::Alone ||
                    (state_ == State::Refused && options_.role == Role::Host)) {
                    if (state_ != State::Connecting && state_ != State::Refused)
                        before_waiting_ = state_ == State::Waiting ? before_waiting_ : state_;
                    state_ = State::Handshake;
                    send(Hello{options_.identity, options_.role});
                    hello_sent_ = true;
                }
                break;
            case LinkEvent::Kind::Disconnected:
                if (state_ == State::Playing) {
                    before_waiting_ = State::Playing;
                    state_ = State::Waiting;
                    waiting_since_ = clock_.now();
                } else if (state_ == State::Handshake && !match_) {
                    if (options_.role == Role::Guest) {
                        state_ = State::Failed;
                        reason_ = "The host did not answer, or closed the connection.";
                    } else {
                        state_ = State::Connecting;
                    }
                } else if (state_ == State::Handshake) {
                    state_ = State::Waiting;
                }
                break;
            case LinkEvent::Kind::Received:
                last_heard_ = clock_.now();
                on_message(e->bytes);
                break;
        }
    }
    // What the packets showed is on the screen at once.
    if (match_) match_->reconcile();
}

void Session::on_message(const Bytes& bytes) {
    if (auto protocol = hello_protocol(bytes); protocol && *protocol != ProtocolVersion) {
        // Told in words whichever side is newer.
        refuse(options_.role == Role::Host ? protocol_refusal(ProtocolVersion, *protocol)
                                           : protocol_refusal(*protocol, ProtocolVersion));
        return;
    }
    std::string error;
    auto message = decode(bytes, &error);
    if (!message) return;  // a damaged packet is dropped; a reliable one never is
    if (auto* m = std::get_if<Hello>(&*message)) on_hello(*m, bytes);
    if (auto* m = std::get_if<Refuse>(&*message)) {
        // Words from the other machine are shown as text, control bytes and all.
        state_ = State::Refused;
        reason_ = platform::printable(m->reason, MaxRefusalChars);
    }
    if (auto* m = std::get_if<Start>(&*message)) on_start(std::move(*m));
    if (!match_) return;
    if (auto* m = std::get_if<Inputs>(&*message)) on_inputs(*m);
    if (auto* m = std::get_if<Check>(&*message)) on_check(*m);
    if (auto* m = std::get_if<Level>(&*message)) on_level(*m);
    if (auto* m = std::get_if<Desync>(&*message)) out_of_sync(m->frame);
    if (auto* m = std::get_if<ReplayFile>(&*message)) on_replay_file(*m);
    if (std::holds_alternative<Leave>(*message)) {
        if (options_.role == Role::Host && match_) {
            match_->remote_gone();
            state_ = State::Alone;
        } else {
            state_ = State::Left;
        }
    }
}

void Session::refuse(const std::string& reason) {
    send(Refuse{reason});
    state_ = State::Refused;
    reason_ = reason;
}

void Session::on_hello(const Hello& m, const Bytes&) {
    if (m.role == options_.role) {
        refuse(options_.role == Role::Host ? "Both games are hosting: one player must join."
                                           : "Both games are joining: one player must host.");
        return;
    }
    const Identity& host = options_.role == Role::Host ? options_.identity : m.identity;
    const Identity& guest = options_.role == Role::Host ? m.identity : options_.identity;
    if (std::string why = refusal(host, guest); !why.empty()) {
        refuse(why);
        return;
    }
    if (options_.role != Role::Host) return;  // the guest waits for the Start
    if (match_) {
        // The guest joins again: it plays on from the confirmed frame.
        match_->remote_back();
        Start start = match_->rejoin_start();
        start.epoch = ++epoch_;
        remote_ack_ = start.frame;
        remote_frame_ = 0;
        echo_ms_ = 0;
        send(start);
    } else if (game_) {
        match_ =
            std::make_unique<Match>(*game_, options_.match, levels_, screen_, surface_, sound_);
        remote_ack_ = game_->frame;
        send(*game_);
    } else {
        refuse("The host has no game to start.");
        return;
    }
    their_checks_.clear();
    state_ = State::Playing;
    last_heard_ = clock_.now();
}

void Session::on_start(Start m) {
    if (options_.role != Role::Guest) return;
    match_ = std::make_unique<Match>(m, options_.match, levels_, screen_, surface_, sound_);
    epoch_ = m.epoch;
    remote_ack_ = m.frame;
    remote_frame_ = 0;
    echo_ms_ = 0;
    their_checks_.clear();
    their_levels_.clear();
    own_levels_.clear();
    state_ = match_->problem().empty() ? State::Playing : State::Failed;
    if (state_ == State::Failed) reason_ = "The host's game cannot be played: " + match_->problem();
    last_heard_ = clock_.now();
}

void Session::on_inputs(const Inputs& m) {
    // Packets of the game before a player joined again are not this game's.
    if (m.epoch != epoch_) return;
    for (std::size_t i = 0; i < m.frames.size(); ++i)
        match_->remote(m.first_frame + static_cast<int>(i), m.frames[i]);
    remote_ack_ = std::max(remote_ack_, m.ack);
    match_->acked(remote_ack_);
    remote_frame_ = std::max(remote_frame_, m.frame);
    if (m.echo_ms != 0) {
        const double sample =
            static_cast<double>(now_ms() - m.echo_ms) - static_cast<double>(m.echo_hold_ms);
        if (sample >= 0 && sample < 10'000)
            round_trip_ms_ = round_trip_ms_ == 0 ? sample : 0.8 * round_trip_ms_ + 0.2 * sample;
    }
    echo_ms_ = m.sent_ms;
    echo_at_ = clock_.now();
}

void Session::on_check(const Check& m) {
    their_checks_[m.frame] = m.checksum;
    compare_checks();
}

void Session::on_level(const Level& m) {
    their_levels_[m.frame] = m.start;
}

void Session::compare_checks() {
    if (!match_ || state_ == State::OutOfSync) return;
    for (auto it = their_checks_.begin(); it != their_checks_.end();) {
        if (it->first > match_->confirmed_frame()) break;
        const auto own = match_->checksum_at(it->first);
        const int frame = it->first;
        const bool differs = own && *own != it->second;
        it = their_checks_.erase(it);
        if (differs) {
            out_of_sync(frame);
            return;
        }
    }
    // The levels the host started are the ones this side started.
    for (auto it = their_levels_.begin(); it != their_levels_.end();) {
        const auto own = own_levels_.find(it->first);
        if (own == own_levels_.end()) {
            if (it->first < match_->confirmed_frame()) {
                out_of_sync(it->first);
                return;
            }
            ++it;
            continue;
        }
        if (!(own->second.record == it->second.record) || own->second.level != it->second.level) {
            refuse("The host's level " + std::to_string(it->second.level) +
                   " differs from the guest's: both players need the same level set.");
            return;
        }
        own_levels_.erase(own);
        it = their_levels_.erase(it);
    }
}

// ---- out of sync

std::string Session::save_replay(const Bytes& bytes, Role whose, std::string* error) {
    if (options_.replays_dir.empty()) {
        *error = "no replays folder";
        return {};
    }
    if (!engine::replay_from_bytes(bytes, "", error)) return {};
    if (!platform::files::make_folder(options_.replays_dir, error)) return {};
    const std::tm when = options_.local_time ? options_.local_time() : local_now();
    char date[40];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d %02d.%02d", when.tm_year + 1900,
                  when.tm_mon + 1, when.tm_mday, when.tm_hour, when.tm_min);
    const std::string base = std::string(date) + " net desync " + role_name(whose);
    const std::string folder = platform::files::with_slash(options_.replays_dir);
    std::string name = base;
    for (int n = 2; platform::files::exists(folder + name + engine::ReplayEnding); ++n)
        name = base + " (" + std::to_string(n) + ")";
    const std::string path = folder + name + engine::ReplayEnding;
    if (!platform::files::write_atomic(path, bytes, error)) return {};
    return path;
}

void Session::out_of_sync(int frame) {
    if (state_ == State::OutOfSync || !match_) return;
    state_ = State::OutOfSync;
    out_of_sync_at_ = frame;
    send(Desync{frame});
    const Bytes bytes = engine::replay_to_bytes(match_->replay());
    std::string error;
    own_replay_ = save_replay(bytes, options_.role, &error);
    if (own_replay_.empty()) replay_problem_ = error;
    send(ReplayFile{options_.role, frame, bytes});
}

void Session::on_replay_file(const ReplayFile& m) {
    if (m.role == options_.role) return;
    out_of_sync(m.frame);
    std::string error;
    other_replay_ = save_replay(m.bytes, m.role, &error);
    if (other_replay_.empty()) replay_problem_ = error;
}

// ---- the tick

void Session::local(InputEvent e) {
    if (match_) match_->local(e);
}

bool Session::tick() {
    service();
    const double now = clock_.now();
    if (state_ == State::Playing && now - last_heard_ > options_.quiet_seconds) {
        before_waiting_ = State::Playing;
        state_ = State::Waiting;
        waiting_since_ = now;
    }
    if (state_ == State::Waiting) {
        if (last_heard_ > waiting_since_ && link_.connected() && match_) {
            state_ = before_waiting_;
        } else if (now - waiting_since_ > options_.wait_seconds) {
            if (options_.role == Role::Host && match_) {
                match_->remote_gone();
                state_ = State::Alone;
            } else {
                state_ = State::Left;
            }
        } else if (options_.role == Role::Guest && !link_.connected() &&
                   now - last_reconnect_ > 1.0) {
            last_reconnect_ = now;
            link_.reconnect();
        }
    }
    if (!match_) return false;
    bool played = false;
    if (state_ == State::Playing || state_ == State::Alone) {
        if (!match_->problem().empty()) {
            state_ = State::Failed;
            reason_ = match_->problem();
        } else if (state_ == State::Playing && behind_the_other()) {
            // Ahead of the other side: one tick is let pass, so that neither runs far ahead
            // of the other.
            ++ticks_waited_;
            ticks_since_wait_ = 0;
        } else {
            adapt_input_delay();
            played = match_->advance();
            ++ticks_since_wait_;
        }
    }
    // While the two games are telling each other who they are, the match of before says
    // nothing: the host may start another.
    if (link_.connected() &&
        (state_ == State::Playing || state_ == State::Waiting || state_ == State::OutOfSync))
        send_inputs();
    send_checks();
    compare_checks();
    return played;
}

bool Session::behind_the_other() const {
    if (remote_frame_ == 0 || ticks_since_wait_ < 2) return false;
    // Where the other side is now: its last frame heard of, plus half a round trip.
    const double their_frame =
        remote_frame_ + round_trip_ms_ / 2 / static_cast<double>(match_->tick_ms());
    return static_cast<double>(match_->frame()) - their_frame > 2.0;
}

void Session::adapt_input_delay() {
    if (!options_.adapt_delay || round_trip_ms_ <= 0) return;
    // Enough frames for an input to cross one way, and one to spare.
    const int wanted =
        static_cast<int>(std::ceil(round_trip_ms_ / 2 / static_cast<double>(match_->tick_ms()))) +
        1;
    const int delay = std::clamp(wanted, options_.match.input_delay, options_.max_input_delay);
    if (delay > match_->input_delay()) match_->raise_input_delay(delay);
}

void Session::send_inputs() {
    const InputTimeline& own = match_->local_inputs();
    Inputs m;
    const int known = own.known();
    // The oldest frames the other side lacks first, eight at most.
    m.first_frame = std::max(remote_ack_ + 1, known - MaxInputsPerPacket + 1);
    if (known - remote_ack_ > MaxInputsPerPacket) m.first_frame = remote_ack_ + 1;
    m.first_frame = std::max(m.first_frame, 1);
    for (int f = m.first_frame; f <= known && m.frames.size() < MaxInputsPerPacket; ++f)
        m.frames.push_back(own.get(f));
    m.epoch = epoch_;
    m.ack = match_->remote_inputs().known();
    m.frame = match_->frame();
    m.sent_ms = now_ms();
    if (echo_ms_ != 0) {
        m.echo_ms = echo_ms_;
        m.echo_hold_ms = static_cast<std::uint32_t>(std::llround((clock_.now() - echo_at_) * 1000));
    }
    send(m);
}

void Session::send_checks() {
    if (!match_) return;
    for (int frame : match_->take_checks_due())
        if (const auto sum = match_->checksum_at(frame)) send(Check{frame, *sum});
    for (Level& level : match_->take_confirmed_levels()) {
        if (options_.role == Role::Host)
            send(level);
        else
            own_levels_[level.frame] = level.start;
    }
}

void Session::leave() {
    if (link_.connected()) send(Leave{});
    link_.close();
    state_ = State::Left;
    reason_ = "You left the game.";
}

std::string Session::status_line() const {
    const std::string them = other_player(options_.role);
    switch (state_) {
        case State::Connecting:
            return options_.role == Role::Host ? "Waiting for player 2 to join" : "Connecting";
        case State::Handshake:
            return "Connecting";
        case State::Waiting: {
            const double left = options_.wait_seconds - (clock_.now() - waiting_since_);
            return "Waiting for " +
                   std::string(options_.role == Role::Host ? "player 2" : "player 1") + " \u2026 " +
                   std::to_string(std::max(0, static_cast<int>(std::ceil(left)))) + " s";
        }
        case State::Alone:
            return them + " left";
        case State::Left:
            return them + " left";
        case State::Refused:
        case State::Failed:
            return reason_;
        case State::OutOfSync: {
            const std::string at = "Out of sync at tick " + std::to_string(out_of_sync_at_);
            if (!own_replay_.empty() && !other_replay_.empty())
                return at + " \u2014 both replays saved";
            if (!replay_problem_.empty())
                return at + " \u2014 a replay could not be saved: " + replay_problem_;
            return at + " \u2014 saving the replays";
        }
        case State::Playing:
            break;
    }
    if (match_) {
        const Flow& flow = match_->flow();
        if (flow.paused) {
            if (flow.resume_at != 0) {
                const int frames = flow.resume_at - match_->frame();
                const int seconds = (frames * match_->tick_ms() + 999) / 1000;
                return "Playing on in " + std::to_string(std::max(1, seconds));
            }
            const int me = player_of(options_.role);
            const bool mine = flow.ready[static_cast<std::size_t>(me)];
            const bool theirs = flow.ready[static_cast<std::size_t>(1 - me)];
            if (mine && !theirs) return "Paused: waiting for " + them + " to be ready";
            if (theirs && !mine) return "Paused: " + them + " is ready; press Pause to play on";
            return "Paused: press Pause when ready";
        }
    }
    return {};
}

}  // namespace net
