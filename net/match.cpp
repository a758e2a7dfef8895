#include "net/match.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <optional>
#include <utility>

#include "platform/core/keycodes.h"

namespace net {

namespace vk = platform::vk;

const engine::KeyTable MatchKeys = {
    vk::Left,        vk::Right,       vk::Up,          vk::Down,        vk::Space,
    vk::letter('A'), vk::letter('D'), vk::letter('W'), vk::letter('S'), vk::Shift,
};

namespace {

double thread_seconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

int slot_of(int player) {
    return player == 0 ? 0 : -1;
}

constexpr int CaptionCount = 5;
// Checksums are kept this many frames, for the other game's checks arriving late.
constexpr int KeepChecksFrames = 3000;

// The screen of one of the match's battles. It keeps what the battle told it, so that a
// snapshot holds it too, and passes it on to the screen shown, unless it is quiet: while the
// live battle plays frames again only the end of it is shown.
class ScreenRelay : public engine::BattleScreen {
  public:
    ScreenRelay(Flow& flow, engine::BattleScreen* shown) : flow_(flow), shown_(shown) {}

    void set_caption(Caption which, const std::string& text) override {
        captions[static_cast<std::size_t>(which)] = text;
        if (telling()) shown_->set_caption(which, text);
    }
    bool next_enabled() const override { return flow_.next_on; }
    void enable_next() override {
        flow_.next_on = true;
        if (telling()) shown_->enable_next();
    }
    void stop_timer() override {
        flow_.over = true;
        if (telling()) shown_->stop_timer();
    }
    void cash_changed(int slot) override {
        if (telling()) shown_->cash_changed(slot);
    }
    // The frames played again are not heard; an engine that set off or stopped in them is
    // told once they are played, as it then stands.
    void sound_cue(engine::SoundCue cue, int slot) override {
        if (shown_ == nullptr) return;
        const bool engine =
            cue == engine::SoundCue::EngineRuns || cue == engine::SoundCue::EngineStops;
        if (!quiet)
            shown_->sound_cue(cue, slot);
        else if (engine && slot <= 0 && -slot < static_cast<int>(engines_.size()))
            engines_[static_cast<std::size_t>(-slot)] = cue;
    }

    // After playing quietly: the screen is told everything as it now stands.
    void tell_all() {
        if (shown_ == nullptr) return;
        for (std::size_t p = 0; p < engines_.size(); ++p)
            if (const auto cue = std::exchange(engines_[p], std::nullopt))
                shown_->sound_cue(*cue, -static_cast<int>(p));
        for (int c = 0; c < CaptionCount; ++c)
            if (!captions[static_cast<std::size_t>(c)].empty())
                shown_->set_caption(static_cast<Caption>(c), captions[static_cast<std::size_t>(c)]);
        shown_->cash_changed(0);
        shown_->cash_changed(-1);
        if (flow_.next_on && !shown_->next_enabled()) shown_->enable_next();
        if (flow_.over) shown_->stop_timer();
    }

    bool quiet = false;
    std::array<std::string, CaptionCount> captions;

  private:
    bool telling() const { return shown_ != nullptr && !quiet; }

    Flow& flow_;
    engine::BattleScreen* shown_;
    // The last engine cue of each player's tank while quiet: player 1's, then player 2's.
    std::array<std::optional<engine::SoundCue>, 2> engines_;
};

const FrameInput NoInput{};

}  // namespace

Start new_game_start(const engine::Battle& battle, const platform::Pcg32Random& random,
                     std::int64_t start_ms, int tick_ms, int level_count, LevelStart first) {
    Start s;
    s.random = random.state();
    s.battle_state = battle.save_state();
    s.settings = battle.settings();
    s.start_ms = start_ms;
    s.tick_ms = tick_ms;
    s.level_count = level_count;
    s.level_shown = first.level;
    s.map_shown = first.map_name;
    s.level = std::move(first);
    return s;
}

// ---- input timelines

bool InputTimeline::set(int frame, const FrameInput& input) {
    if (frame < base_ || frame - known_ > MaxAhead) return false;
    const auto at = static_cast<std::size_t>(frame - base_);
    if (at >= frames_.size()) frames_.resize(at + 1);
    if (frames_[at]) return false;
    frames_[at] = input;
    while (has(known_ + 1)) ++known_;
    return true;
}

bool InputTimeline::has(int frame) const {
    if (frame < base_) return false;
    const auto at = static_cast<std::size_t>(frame - base_);
    return at < frames_.size() && frames_[at].has_value();
}

const FrameInput& InputTimeline::get(int frame) const {
    return has(frame) ? *frames_[static_cast<std::size_t>(frame - base_)] : NoInput;
}

void InputTimeline::forget_before(int frame) {
    // The frames not yet all known are kept.
    frame = std::min(frame, known_ + 1);
    while (base_ < frame && !frames_.empty()) {
        frames_.pop_front();
        ++base_;
    }
}

void InputTimeline::forget_after(int frame) {
    const std::size_t keep = static_cast<std::size_t>(std::max(0, frame + 1 - base_));
    if (frames_.size() > keep) frames_.resize(keep);
    known_ = std::min(known_, std::max(frame, base_ - 1));
}

void InputTimeline::fill_empty_to(int frame) {
    while (known_ < frame) set(known_ + 1, NoInput);
}

// ---- the battles

struct Match::Sim {
    platform::FakeClock clock;
    platform::Pcg32Random random;
    Flow flow;
    ScreenRelay screen;
    engine::Battle battle;
    int frame = 0;
    int level = 0;
    std::string map_name;
    bool confirmed;

    Sim(engine::BattleScreen* shown, platform::DrawSurface* surface, platform::SoundPlayer* sound,
        bool is_confirmed)
        : screen(flow, shown),
          battle(clock, random, screen, surface, sound),
          confirmed(is_confirmed) {}
};

struct Match::Snapshot {
    int frame = -1;
    platform::Bytes state;
    platform::Pcg32Random::State random;
    Flow flow;
    std::array<std::string, CaptionCount> captions;
    int level = 0;
    std::string map_name;
};

Match::Match(const Start& start, const MatchOptions& options, LevelSource levels,
             engine::BattleScreen& screen, platform::DrawSurface* surface,
             platform::SoundPlayer* sound)
    : options_(options),
      levels_(std::move(levels)),
      tick_ms_(start.tick_ms),
      start_ms_(start.start_ms),
      level_count_(start.level_count),
      delay_(std::max(0, options.input_delay)),
      live_(std::make_unique<Sim>(&screen, surface, sound, false)),
      confirmed_(std::make_unique<Sim>(nullptr, nullptr, nullptr, true)),
      local_(start.frame),
      remote_(start.frame) {
    if (options_.mode == Mode::Lockstep) options_.max_prediction = 0;
    const int depth =
        std::max(options_.max_prediction, options_.sync_test ? options_.sync_test_depth : 0);
    ring_.resize(static_cast<std::size_t>(depth + 2));
    for (Sim* sim : {live_.get(), confirmed_.get()}) {
        std::string why;
        if (!sim->random.restore(start.random)) fail("the generator's state is not one");
        if (!sim->battle.load_state(start.battle_state, &why)) fail(why);
        sim->battle.set_settings(start.settings);
        sim->flow = start.flow;
        sim->frame = start.frame;
        sim->level = start.level_shown;
        sim->map_name = start.map_shown;
        sim->clock.set(time_of(start.frame));
    }
    std::string why;
    if (problem_.empty() && !recorder_.start(confirmed_->battle, &why)) fail(why);
    if (start.level)
        for (Sim* sim : {live_.get(), confirmed_.get()}) start_level(*sim, *start.level);
    confirmed_levels_.clear();  // the first level is the Start's own
    for (int f = start.frame + 1; f <= start.frame + delay_; ++f) local_.set(f, NoInput);
    save_snapshot();
}

Match::~Match() {
    recorder_.stop();
}

engine::Time Match::time_of(int frame) const {
    return static_cast<double>(start_ms_ + static_cast<std::int64_t>(frame) * tick_ms_) / 1000.0;
}

int Match::count_in_frames() const {
    return (options_.count_in_ms + tick_ms_ - 1) / tick_ms_;
}

void Match::fail(std::string why) {
    if (problem_.empty()) problem_ = std::move(why);
}

// ---- inputs

void Match::local(InputEvent e) {
    if (overflow_.empty() && !pending_.full())
        pending_.add(e);
    else
        overflow_.push_back(e);
}

void Match::stamp_local(int frame) {
    const int target = frame + delay_;
    local_.fill_empty_to(target - 1);
    FrameInput input = std::exchange(pending_, {});
    while (!overflow_.empty() && !pending_.full()) {
        pending_.add(overflow_.front());
        overflow_.pop_front();
    }
    local_.set(target, input);
}

void Match::raise_input_delay(int frames) {
    delay_ = std::max(delay_, frames);
}

void Match::remote(int frame, const FrameInput& input) {
    if (remote_gone_ || !remote_.set(frame, input)) return;
    // The live battle guessed an empty frame: a wrong guess is played again.
    if (frame <= live_->frame && !input.empty())
        rollback_from_ = rollback_from_ == 0 ? frame : std::min(rollback_from_, frame);
    advance_confirmed();
}

void Match::remote_gone() {
    remote_gone_ = true;
}

void Match::remote_back() {
    remote_gone_ = false;
    let_go_ = false;
    // A player joining again starts from the confirmed frame; anything heard beyond it from
    // before they left is not theirs now, and the live frames played on it are played again.
    remote_.forget_after(confirmed_->frame);
    if (live_->frame > confirmed_->frame)
        rollback_from_ = rollback_from_ == 0 ? confirmed_->frame + 1
                                             : std::min(rollback_from_, confirmed_->frame + 1);
}

void Match::acked(int frame) {
    // A going back still to come may start as far back as the snapshots reach behind the
    // confirmed frame: its local inputs are kept.
    const int keep = static_cast<int>(ring_.size()) + 1;
    local_.forget_before(std::min(frame, confirmed_->frame) - keep);
}

const FrameInput& Match::input_of(int player, int frame) const {
    return player == player_of(options_.local) ? local_.get(frame) : remote_.get(frame);
}

// ---- frames

void Match::reconcile() {
    if (rollback_from_ != 0 && problem_.empty()) roll_back(rollback_from_);
}

bool Match::advance() {
    reconcile();
    if (!problem_.empty()) return false;
    const int next = live_->frame + 1;
    if (options_.last_frame != 0 && next > options_.last_frame) return false;
    if (remote_gone_ && !remote_.has(next)) {
        // Alone, the host's word that it is ready to play on is both players'.
        FrameInput fill;
        const FrameInput& own = local_.get(next);
        const int away = 1 - player_of(options_.local);
        const bool pauses =
            std::any_of(own.events.begin(), own.events.begin() + own.count,
                        [](const InputEvent& e) { return e.kind == InputEvent::Kind::Pause; });
        if (pauses && live_->flow.paused && !live_->flow.ready[static_cast<std::size_t>(away)])
            fill.add({InputEvent::Kind::Pause, 0});
        // The tank of a player gone lets go of its keys, once.
        if (!let_go_) {
            let_go_ = true;
            for (int c = 0; c < ControlCount; ++c)
                fill.add({InputEvent::Kind::Release, static_cast<std::uint8_t>(c)});
        }
        remote_.fill_empty_to(next - 1);
        remote_.set(next, fill);
    }
    // A frame whose inputs are all known is played at once; a guess only within the window.
    const bool confirmable = remote_.known() >= next;
    if (!confirmable && next - confirmed_->frame > options_.max_prediction) {
        ++stats_.stalls;
        return false;
    }
    stamp_local(next);
    if (!remote_.has(next)) ++stats_.predicted_frames;
    play_frame(*live_, next, input_of(0, next), input_of(1, next));
    save_snapshot_if_needed();
    advance_confirmed();
    if (options_.sync_test) sync_test();
    return problem_.empty();
}

void Match::play_frame(Sim& sim, int frame, const FrameInput& host, const FrameInput& guest) {
    sim.clock.set(time_of(frame));
    sim.frame = frame;
    for (int i = 0; i < host.count; ++i)
        apply(sim, 0, host.events[static_cast<std::size_t>(i)], frame);
    for (int i = 0; i < guest.count; ++i)
        apply(sim, 1, guest.events[static_cast<std::size_t>(i)], frame);
    Flow& flow = sim.flow;
    if (flow.paused && flow.resume_at == frame) {
        sim.battle.resume();
        flow.paused = false;
        flow.ready = {};
        flow.resume_at = 0;
    }
    if (!flow.paused && !flow.over) sim.battle.tick();
}

void Match::apply(Sim& sim, int player, const InputEvent& e, int frame) {
    using Kind = InputEvent::Kind;
    engine::Battle& b = sim.battle;
    Flow& flow = sim.flow;
    const int slot = slot_of(player);
    const auto key = [player, &e] {
        return MatchKeys[static_cast<std::size_t>(player * ControlCount + e.value)];
    };
    switch (e.kind) {
        case Kind::Press:
            b.key_down(MatchKeys, key());
            break;
        case Kind::Release:
            b.key_up(MatchKeys, key());
            break;
        case Kind::SelectNext:
            b.select_next_item(slot);
            break;
        case Kind::SelectPrevious:
            b.select_previous_item(slot);
            break;
        case Kind::SelectItem:
            b.select_item(slot, static_cast<engine::ShopItem>(e.value));
            break;
        case Kind::Buy:
            b.buy(slot);
            break;
        case Kind::Pause: {
            if (flow.over) break;
            if (!flow.paused) {
                b.pause();
                flow.paused = true;
                flow.ready = {};
                flow.resume_at = 0;
                break;
            }
            // Paused, the key says the player is ready to play on (or no longer is); the
            // count-in starts once both are.
            auto& ready = flow.ready[static_cast<std::size_t>(player)];
            ready = !ready;
            flow.resume_at = flow.ready[0] && flow.ready[1] ? frame + count_in_frames() : 0;
            break;
        }
        case Kind::Next: {
            if (!flow.next_on || flow.over) break;
            const engine::LevelAdvance next = b.next_level(level_count_);
            auto record = levels_ ? levels_(next.level) : std::nullopt;
            if (!record) {
                fail("Level " + std::to_string(next.level) + " of the level set cannot be read.");
                break;
            }
            LevelStart start;
            start.new_game = false;
            start.level = next.level;
            start.record = *record;
            start_level(sim, start);
            if (sim.confirmed) confirmed_levels_.push_back({frame, start});
            break;
        }
    }
}

void Match::start_level(Sim& sim, const LevelStart& level) {
    sim.battle.load_level(level.new_game, level.level, level.record, level.map_name);
    // The whole field is drawn as a level starts, on both battles alike: the drawing counts
    // the appearances on, so it is part of the game.
    sim.battle.draw_field();
    // A level start ends a pause, and Next waits for the level to be won again.
    sim.flow = Flow{};
    sim.level = level.level;
    sim.map_name = level.map_name;
    if (!sim.confirmed) level_started_ = true;
}

void Match::advance_confirmed() {
    Sim& c = *confirmed_;
    while (problem_.empty() && c.frame < live_->frame && local_.known() > c.frame &&
           remote_.known() > c.frame) {
        const int f = c.frame + 1;
        play_frame(c, f, input_of(0, f), input_of(1, f));
        if (f % CheckEvery == 0) {
            checksums_[f] = engine::replay_checksum(c.battle);
            checks_due_.push_back(f);
            while (!checksums_.empty() && checksums_.begin()->first < f - KeepChecksFrames)
                checksums_.erase(checksums_.begin());
        }
    }
}

// ---- snapshots and going back

void Match::save_snapshot() {
    const Sim& s = *live_;
    Snapshot& snap = ring_[static_cast<std::size_t>(s.frame) % ring_.size()];
    snap.frame = s.frame;
    snap.state = s.battle.save_state();
    snap.random = s.random.state();
    snap.flow = s.flow;
    snap.captions = s.screen.captions;
    snap.level = s.level;
    snap.map_name = s.map_name;
}

void Match::save_snapshot_if_needed() {
    // Only a frame played on a guess is ever gone back on: the frame before it is kept.
    if (options_.sync_test || remote_.known() <= live_->frame) save_snapshot();
}

bool Match::restore_snapshot(int frame) {
    if (frame < 0) return false;
    const Snapshot& snap = ring_[static_cast<std::size_t>(frame) % ring_.size()];
    Sim& s = *live_;
    if (snap.frame != frame) {
        // The confirmed battle is at that frame: the live one is put where it is.
        const Sim& c = *confirmed_;
        if (c.frame != frame || !s.battle.load_state(c.battle.save_state()) ||
            !s.random.restore(c.random.state()))
            return false;
        s.flow = c.flow;
        s.screen.captions = c.screen.captions;
        s.level = c.level;
        s.map_name = c.map_name;
        s.frame = frame;
        s.clock.set(time_of(frame));
        return true;
    }
    std::string why;
    if (!s.battle.load_state(snap.state, &why) || !s.random.restore(snap.random)) return false;
    s.flow = snap.flow;
    s.screen.captions = snap.captions;
    s.level = snap.level;
    s.map_name = snap.map_name;
    s.frame = frame;
    s.clock.set(time_of(frame));
    return true;
}

void Match::roll_back(int from_frame) {
    rollback_from_ = 0;
    Sim& s = *live_;
    const int last = s.frame;
    if (from_frame > last) return;
    const double cpu = thread_seconds();
    const int level_before = s.level;
    const std::string map_before = s.map_name;
    if (!restore_snapshot(from_frame - 1)) {
        fail("the game went too far on a guess to go back to frame " + std::to_string(from_frame));
        return;
    }
    const bool sound = s.battle.sound_on();
    s.battle.set_sound_on(false);
    s.screen.quiet = true;
    const bool started = level_started_;
    for (int f = from_frame; f <= last && problem_.empty(); ++f) {
        play_frame(s, f, input_of(0, f), input_of(1, f));
        save_snapshot_if_needed();
    }
    s.screen.quiet = false;
    s.battle.set_sound_on(sound);
    level_started_ = started || s.level != level_before || s.map_name != map_before;
    s.screen.tell_all();
    redraw();
    rolled_back_ = true;
    ++stats_.rollbacks;
    stats_.frames_replayed += last - from_frame + 1;
    stats_.rollback_seconds += thread_seconds() - cpu;
}

void Match::sync_test() {
    Sim& s = *live_;
    const int depth = std::min(options_.sync_test_depth, s.frame - ring_front());
    if (depth <= 0) return;
    const std::uint32_t before = engine::replay_checksum(s.battle);
    const Flow flow_before = s.flow;
    roll_back(s.frame - depth + 1);
    if (engine::replay_checksum(s.battle) != before || !(s.flow == flow_before))
        fail("frame " + std::to_string(s.frame) + " played differently after going back " +
             std::to_string(depth) + " frames");
}

int Match::ring_front() const {
    int oldest = live_->frame;
    for (const Snapshot& snap : ring_)
        if (snap.frame >= 0) oldest = std::min(oldest, snap.frame);
    return oldest;
}

// ---- views

void Match::redraw() {
    live_->battle.redraw_field();
}

int Match::frame() const {
    return live_->frame;
}

int Match::confirmed_frame() const {
    return confirmed_->frame;
}

engine::Battle& Match::battle() {
    return live_->battle;
}

const engine::Battle& Match::battle() const {
    return live_->battle;
}

const Flow& Match::flow() const {
    return live_->flow;
}

const engine::Battle& Match::confirmed_battle() const {
    return confirmed_->battle;
}

const Flow& Match::confirmed_flow() const {
    return confirmed_->flow;
}

int Match::level() const {
    return live_->level;
}

const std::string& Match::map_name() const {
    return live_->map_name;
}

bool Match::take_level_started() {
    return std::exchange(level_started_, false);
}

bool Match::take_rolled_back() {
    return std::exchange(rolled_back_, false);
}

std::optional<std::uint32_t> Match::checksum_at(int frame) const {
    const auto it = checksums_.find(frame);
    if (it == checksums_.end()) return std::nullopt;
    return it->second;
}

std::vector<int> Match::take_checks_due() {
    return std::exchange(checks_due_, {});
}

std::vector<Level> Match::take_confirmed_levels() {
    return std::exchange(confirmed_levels_, {});
}

const engine::Replay& Match::replay() const {
    return recorder_.replay();
}

Start Match::rejoin_start() const {
    const Sim& c = *confirmed_;
    Start s;
    s.frame = c.frame;
    s.rejoin = true;
    s.random = c.random.state();
    s.battle_state = c.battle.save_state();
    s.settings = c.battle.settings();
    s.tick_ms = tick_ms_;
    s.start_ms = start_ms_;
    s.level_count = level_count_;
    s.flow = c.flow;
    s.level_shown = c.level;
    s.map_shown = c.map_name;
    return s;
}

}  // namespace net
