#include "engine/replay.h"

#include <bit>
#include <cmath>
#include <limits>
#include <string_view>
#include <utility>

#include "engine/replay_bytes.h"
#include "platform/core/crc32.h"

namespace engine {

namespace {

using namespace wire::limits;
using Kind = ReplayEvent::Kind;

constexpr std::size_t MagicSize = sizeof(ReplayMagic) - 1;
constexpr std::uint8_t EndMark = 0xFF;
constexpr int LastKind = static_cast<int>(Kind::KeyTable);

// A command is recorded as the event of its own number: both enums come from one list, and
// an entry edited by hand in one of them stops the build here.
#define BULWARK_SAME_NUMBER(name, timed) \
    static_assert(static_cast<int>(Kind::name) == static_cast<int>(BattleCommand::Kind::name));
BULWARK_BATTLE_COMMANDS(BULWARK_SAME_NUMBER)
#undef BULWARK_SAME_NUMBER

bool same_bits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

struct ScratchBattle {
    platform::FakeClock clock;
    platform::Pcg32Random random;
    SilentScreen screen;
    Battle battle{clock, random, screen};
};

// Clock readings follow each other: the time forms of the file.
enum TimeForm { SameStep = 0, WholeMs = 1, Exact = 2 };

struct Readings {
    Time last = 0;
    Time step = 0;
    bool any = false;

    static std::int64_t ms(Time t) { return std::fabs(t) <= MaxTime ? std::llround(t * 1000) : 0; }

    TimeForm form_for(Time t) const {
        if (same_bits(last + step, t)) return SameStep;
        if (std::fabs(t) <= MaxTime && same_bits(static_cast<double>(ms(t)) / 1000.0, t))
            return WholeMs;
        return Exact;
    }
    void take(Time t) {
        step = t - last;
        last = t;
        any = true;
    }
};

ReplayEvent mark(Kind kind) {
    ReplayEvent e;
    e.kind = kind;
    return e;
}

}  // namespace

// ---- events

bool ReplayEvent::has_time() const {
    return kind < Kind::Settings &&
           BattleCommand::reads_clock(static_cast<BattleCommand::Kind>(kind));
}

bool ReplayEvent::operator==(const ReplayEvent& o) const {
    return kind == o.kind && new_game == o.new_game && slot == o.slot && value == o.value &&
           same_bits(time, o.time) && checksum == o.checksum;
}

int Replay::tick_count() const {
    int n = 0;
    for (const ReplayEvent& e : events) n += e.kind == Kind::Tick ? 1 : 0;
    return n;
}

bool Replay::consistent() const {
    std::size_t level_starts = 0, settings_events = 0, key_table_events = 0;
    for (const ReplayEvent& e : events) {
        level_starts += e.kind == Kind::LevelStart ? 1 : 0;
        settings_events += e.kind == Kind::Settings ? 1 : 0;
        key_table_events += e.kind == Kind::KeyTable ? 1 : 0;
    }
    return level_starts == levels.size() && settings_events == settings.size() &&
           key_table_events == key_tables.size();
}

std::uint32_t replay_checksum(const Battle& battle, int version) {
    wire::HashSink hash;
    hash.hash = battle.checksum(version);
    wire::Encoder<wire::HashSink> mix(hash);
    const auto generator = [&mix](const platform::Random& random) {
        if (const auto* pcg = dynamic_cast<const platform::Pcg32Random*>(&random)) {
            mix.u64(pcg->state().state);
            mix.u64(pcg->state().inc);
        }
    };
    generator(battle.random());
    if (&battle.bonus_random() != &battle.random()) generator(battle.bonus_random());
    return hash.hash;
}

std::uint32_t replay_crc(const std::uint8_t* data, std::size_t size) {
    return platform::crc32(data, size);
}

// ---- writing

namespace {

using Writer = wire::Encoder<wire::ByteSink>;

}  // namespace

platform::Bytes replay_to_bytes(const Replay& replay) {
    platform::Bytes out;
    wire::ByteSink sink{out};
    Writer w(sink);
    for (std::size_t i = 0; i < MagicSize; ++i) w.byte(static_cast<std::uint8_t>(ReplayMagic[i]));
    w.varint(static_cast<std::uint64_t>(replay.version));
    // Version 1 gives no count of the shop's items.
    if (replay.version != 1) w.varint(static_cast<std::uint64_t>(ShopItemCount));
    w.u64(replay.random.state);
    w.u64(replay.random.inc);
    w.byte(replay.bonus_random ? 1 : 0);
    if (replay.bonus_random) {
        w.u64(replay.bonus_random->state);
        w.u64(replay.bonus_random->inc);
    }
    w.varint(replay.start_state.size());
    for (std::uint8_t b : replay.start_state) w.byte(b);

    Readings readings;
    std::size_t level = 0, settings = 0, keys = 0;
    int ticks = 0;
    for (const ReplayEvent& e : replay.events) {
        const TimeForm form = e.has_time() ? readings.form_for(e.time) : SameStep;
        w.byte(static_cast<std::uint8_t>(static_cast<int>(e.kind) * 4 + form));
        if (e.has_time()) {
            if (form == WholeMs)
                w.signed_varint(Readings::ms(e.time) - Readings::ms(readings.last));
            else if (form == Exact)
                w.f64(e.time);
            readings.take(e.time);
        }
        switch (e.kind) {
            case Kind::ResetWorld:
            case Kind::Pause:
            case Kind::Resume:
                break;
            case Kind::LevelStart: {
                // A replay short of records (never one recorded or read) gets the new map's.
                const ReplayLevel& l = level < replay.levels.size()
                                           ? replay.levels[level]
                                           : ReplayLevel{LevelRecord::new_map(), {}};
                ++level;
                w.byte(e.new_game ? 1 : 0);
                w.signed_varint(e.value);
                const platform::Bytes record = l.record.to_bytes();
                w.varint(record.size());
                for (std::uint8_t b : record) w.byte(b);
                w.text(l.map_name);
                break;
            }
            case Kind::NextLevel:
            case Kind::KeyDown:
            case Kind::KeyUp:
                w.signed_varint(e.value);
                break;
            case Kind::Tick:
                w.u32(e.checksum);
                ++ticks;
                break;
            case Kind::SelectItem:
                w.signed_varint(e.slot);
                w.byte(static_cast<std::uint8_t>(e.value));
                break;
            case Kind::SelectNext:
            case Kind::SelectPrevious:
            case Kind::Buy:
                w.signed_varint(e.slot);
                break;
            case Kind::Settings: {
                // The settings part of the battle's state, the prices as plain varints.
                wire::ValueWriter<wire::ByteSink> values(sink, true, wire::Prices::Plain);
                const BattleSettings& s = settings < replay.settings.size()
                                              ? replay.settings[settings]
                                              : BattleSettings{};
                wire::visit_settings(values, s);
                ++settings;
                break;
            }
            case Kind::KeyTable: {
                const KeyTable table =
                    keys < replay.key_tables.size() ? replay.key_tables[keys] : KeyTable{};
                ++keys;
                for (int code : table) w.signed_varint(code);
                break;
            }
        }
    }
    w.byte(EndMark);
    w.varint(static_cast<std::uint64_t>(ticks));
    w.u32(replay_crc(out.data(), out.size()));
    return out;
}

bool write_replay(const std::string& path, const Replay& replay, std::string* error) {
    return platform::files::write_atomic(path, replay_to_bytes(replay), error);
}

// ---- reading

namespace {

class ReplayReader {
  public:
    explicit ReplayReader(const platform::Bytes& bytes) : in_(bytes.data(), bytes.size()) {}

    wire::Decoder& in() { return in_; }

    // The integer and float values, each held to its range.
    wire::ValueReader& values() { return values_; }
    int integer(int lo, int hi, const char* what) {
        int v = 0;
        values_.number(v, lo, hi, what);
        return v;
    }
    int any_int(const char* what) {
        return integer(std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), what);
    }
    bool flag(const char* what) {
        bool v = false;
        values_.flag(v, what);
        return v;
    }
    platform::Pcg32Random::State generator(const char* what) {
        platform::Pcg32Random::State s;
        s.state = in_.u64();
        s.inc = in_.u64();
        if (in_.ok() && (s.inc & 1u) == 0)
            in_.fail(std::string(what) + " has an even increment, which no generator has");
        return s;
    }

    Time reading(TimeForm form) {
        Time t = 0;
        if (form == SameStep) {
            t = readings_.last + readings_.step;
        } else if (form == WholeMs) {
            const std::int64_t d = in_.signed_varint();
            // Both far inside 64 bits: the last reading is within range, the step is held to
            // twice the range.
            if (in_.ok() && std::llabs(d) > 2 * static_cast<std::int64_t>(MaxTime) * 1000) {
                in_.fail("a clock step of " + std::to_string(d) + " ms is out of range");
                return 0;
            }
            t = static_cast<double>(Readings::ms(readings_.last) + d) / 1000.0;
        } else {
            t = in_.f64();
        }
        if (in_.ok() && !(std::fabs(t) <= MaxTime))
            in_.fail("a clock reading of " + std::to_string(t) + " s is out of range");
        if (in_.ok() && readings_.any && t < readings_.last)
            in_.fail("a clock reading of " + std::to_string(t) + " s comes after one of " +
                     std::to_string(readings_.last) + " s");
        if (!in_.ok()) return 0;
        readings_.take(t);
        return t;
    }

    BattleSettings settings() {
        BattleSettings s;
        wire::visit_settings(values_, s);
        return s;
    }

    std::optional<ReplayLevel> level() {
        const std::uint64_t size = in_.varint();
        if (!in_.ok()) return std::nullopt;
        if (size != LevelRecord::Size) {
            in_.fail("a level record of " + std::to_string(size) + " bytes (a level is " +
                     std::to_string(LevelRecord::Size) + ")");
            return std::nullopt;
        }
        const platform::Bytes bytes = in_.raw(size);
        if (!in_.ok()) return std::nullopt;
        std::string why;
        auto record = LevelRecord::from_bytes(bytes, "a level record", &why);
        if (!record) {
            in_.fail(why);
            return std::nullopt;
        }
        ReplayLevel l{*record, in_.text(MaxMapName, "a map file's name")};
        if (!in_.ok()) return std::nullopt;
        return l;
    }

  private:
    wire::Decoder in_;
    wire::ValueReader values_{in_, wire::Prices::Plain};
    Readings readings_;
};

}  // namespace

std::optional<Replay> replay_from_bytes(const platform::Bytes& bytes, const std::string& source,
                                        std::string* error) {
    const auto refuse = [&](const std::string& why) -> std::optional<Replay> {
        if (error != nullptr) *error = source.empty() ? why : source + ": " + why;
        return std::nullopt;
    };
    if (bytes.size() > MaxReplayBytes)
        return refuse("holds " + std::to_string(bytes.size()) + " bytes, more than a replay (" +
                      std::to_string(MaxReplayBytes) + ")");
    if (bytes.size() < MagicSize ||
        std::string_view(reinterpret_cast<const char*>(bytes.data()), MagicSize) !=
            std::string_view(ReplayMagic, MagicSize))
        return refuse("is not a Bulwark replay");

    ReplayReader reader(bytes);
    wire::Decoder& in = reader.in();
    for (std::size_t i = 0; i < MagicSize; ++i) in.byte();
    const auto damaged = [&]() {
        return refuse(in.cut_short() ? "the replay is " + in.error()
                                     : "the replay is damaged: " + in.error());
    };

    const std::uint64_t version = in.varint();
    if (!in.ok()) return damaged();
    if (version > static_cast<std::uint64_t>(ReplayVersion))
        return refuse("is a replay of version " + std::to_string(version) +
                      ", made by a newer Bulwark; this one reads version " +
                      std::to_string(ReplayVersion));
    if (version < 1) return refuse("the replay is damaged: it gives version 0");
    const std::uint64_t items =
        version == 1 ? static_cast<std::uint64_t>(ShopItemsOfVersion1) : in.varint();
    if (!in.ok()) return damaged();
    if (items != static_cast<std::uint64_t>(ShopItemCount))
        return refuse("is a replay of a shop of " + std::to_string(items) +
                      " items; this Bulwark's shop has " + std::to_string(ShopItemCount));

    Replay replay;
    replay.version = static_cast<int>(version);
    replay.random = reader.generator("the battle's generator");
    if (reader.flag("the bonus generator's mark"))
        replay.bonus_random = reader.generator("the bonus generator");
    const std::uint64_t state_size = in.varint();
    replay.start_state = in.raw(state_size);
    if (!in.ok()) return damaged();
    {
        ScratchBattle scratch;
        std::string why;
        if (!scratch.battle.load_state(replay.start_state, &why, replay.version))
            return refuse("the replay is damaged: " + why);
    }

    int ticks = 0;
    while (true) {
        const std::uint8_t head = in.byte();
        if (!in.ok()) return damaged();
        if (head == EndMark) break;
        const int kind = head >> 2;
        const auto form = static_cast<TimeForm>(head & 3);
        if (kind > LastKind) {
            in.fail("an event of kind " + std::to_string(kind) + ", which there is none of");
            return damaged();
        }
        ReplayEvent e;
        e.kind = static_cast<Kind>(kind);
        if (form > Exact || (form != SameStep && !e.has_time())) {
            in.fail("an event of kind " + std::to_string(kind) + " with time form " +
                    std::to_string(static_cast<int>(form)));
            return damaged();
        }
        if (e.has_time()) e.time = reader.reading(form);
        switch (e.kind) {
            case Kind::ResetWorld:
            case Kind::Pause:
            case Kind::Resume:
                break;
            case Kind::LevelStart: {
                e.new_game = reader.flag("a level start's new game mark");
                e.value = reader.integer(-Big, Big, "level");
                if (auto l = reader.level()) replay.levels.push_back(std::move(*l));
                break;
            }
            case Kind::NextLevel:
                e.value = reader.integer(-Big, Big, "level count");
                break;
            case Kind::Tick:
                e.checksum = in.u32();
                ++ticks;
                break;
            case Kind::KeyDown:
            case Kind::KeyUp:
                e.value = reader.any_int("key code");
                if (in.ok() && replay.key_tables.empty())
                    in.fail("a key comes before any key table");
                break;
            case Kind::SelectItem: {
                e.slot = reader.integer(FirstSlot, 0, "player slot");
                ShopItem item = ShopItem::Armour;
                reader.values().item(item, "shop item");
                e.value = static_cast<int>(item);
                break;
            }
            case Kind::SelectNext:
            case Kind::SelectPrevious:
            case Kind::Buy:
                e.slot = reader.integer(FirstSlot, 0, "player slot");
                break;
            case Kind::Settings:
                replay.settings.push_back(reader.settings());
                break;
            case Kind::KeyTable: {
                KeyTable table{};
                for (int& code : table) code = reader.any_int("key code");
                replay.key_tables.push_back(table);
                break;
            }
        }
        if (!in.ok()) return damaged();
        replay.events.push_back(e);
    }

    const std::uint64_t said = in.varint();
    const std::size_t checked = in.offset();
    const std::uint32_t crc = in.u32();
    if (!in.ok()) return damaged();
    if (said != static_cast<std::uint64_t>(ticks))
        return refuse("the replay is damaged: it ends saying " + std::to_string(said) +
                      " ticks and holds " + std::to_string(ticks));
    if (crc != replay_crc(bytes.data(), checked))
        return refuse("the replay is damaged: its check value does not match its bytes");
    if (!in.at_end())
        return refuse("the replay is damaged: it runs on for " + std::to_string(in.remaining()) +
                      " bytes past its end");
    return replay;
}

std::optional<Replay> read_replay(const std::string& path, std::string* error) {
    const auto bytes = platform::files::read_all(path, error, MaxReplayBytes);
    if (!bytes) return std::nullopt;
    return replay_from_bytes(*bytes, path, error);
}

// ---- what a list shows

ReplaySummary summarize(const Replay& replay) {
    ReplaySummary s;
    ScratchBattle scratch;
    if (scratch.battle.load_state(replay.start_state, nullptr, replay.version)) {
        s.players = 1 - scratch.battle.lowest_player_slot();
        s.difficulty = scratch.battle.difficulty();
    }
    std::size_t settings = 0, level = 0;
    std::optional<Time> last_tick;
    for (const ReplayEvent& e : replay.events) {
        switch (e.kind) {
            case Kind::Settings:
                // Settings given before the first level are those the game was played with.
                if (s.level_starts == 0 && settings < replay.settings.size()) {
                    s.players = 1 - replay.settings[settings].lowest_player_slot;
                    s.difficulty = replay.settings[settings].difficulty;
                }
                ++settings;
                break;
            case Kind::LevelStart:
                s.last_level = e.value;
                s.last_map = level < replay.levels.size() ? replay.levels[level].map_name : "";
                if (s.level_starts == 0) {
                    s.first_level = s.last_level;
                    s.first_map = s.last_map;
                }
                ++s.level_starts;
                ++level;
                break;
            case Kind::Tick:
                ++s.ticks;
                if (last_tick && e.time - *last_tick < 1.0) s.seconds += e.time - *last_tick;
                last_tick = e.time;
                break;
            default:
                break;
        }
    }
    return s;
}

// ---- recording

ReplayRecorder::~ReplayRecorder() {
    stop();
}

bool ReplayRecorder::start(Battle& battle, std::string* error) {
    const auto refuse = [error](const std::string& why) {
        if (error != nullptr) *error = why;
        return false;
    };
    if (battle.replay_log() != nullptr && battle.replay_log() != this)
        return refuse("the battle is being recorded already");
    const auto* random = dynamic_cast<const platform::Pcg32Random*>(&battle.random());
    const bool own_bonus = &battle.bonus_random() != &battle.random();
    const auto* bonus =
        own_bonus ? dynamic_cast<const platform::Pcg32Random*>(&battle.bonus_random()) : nullptr;
    if (random == nullptr || (own_bonus && bonus == nullptr))
        return refuse("the battle's random numbers come from a generator that cannot be saved");
    Replay replay;
    replay.random = random->state();
    if (bonus != nullptr) replay.bonus_random = bonus->state();
    replay.start_state = battle.save_state();
    ScratchBattle scratch;
    std::string why;
    if (!scratch.battle.load_state(replay.start_state, &why))
        return refuse("the battle holds what a replay cannot: " + why);

    stop();
    replay_ = std::move(replay);
    settings_ = battle.settings();
    keys_.reset();
    battle_ = &battle;
    battle.set_replay_log(this);
    return true;
}

void ReplayRecorder::battle_gone(const Battle& battle) {
    if (&battle == battle_) battle_ = nullptr;
}

void ReplayRecorder::stop() {
    if (battle_ != nullptr && battle_->replay_log() == this) battle_->set_replay_log(nullptr);
    battle_ = nullptr;
}

void ReplayRecorder::command_done(const Battle& battle, const BattleCommand& command) {
    if (&battle != battle_) return;
    // Settings are set between commands; only a world reset changes one (the enemy slots, to
    // four), and the settings it leaves are what a replay gives before it too.
    if (battle.settings() != settings_) {
        settings_ = battle.settings();
        replay_.settings.push_back(settings_);
        replay_.events.push_back(mark(Kind::Settings));
    }
    const bool key =
        command.kind == BattleCommand::Kind::KeyDown || command.kind == BattleCommand::Kind::KeyUp;
    if (key && command.keys != nullptr && (!keys_ || *keys_ != *command.keys)) {
        keys_ = *command.keys;
        replay_.key_tables.push_back(*keys_);
        replay_.events.push_back(mark(Kind::KeyTable));
    }
    ReplayEvent e;
    e.kind = static_cast<Kind>(command.kind);
    e.new_game = command.new_game;
    e.slot = command.slot;
    e.value = command.value;
    e.time = command.time;
    if (e.kind == Kind::LevelStart && command.record != nullptr)
        replay_.levels.push_back(
            {*command.record, std::string(command.map_name.substr(0, MaxMapName))});
    if (e.kind == Kind::Tick) e.checksum = replay_checksum(battle);
    replay_.events.push_back(e);
}

// ---- playback

ReplayPlayer::ReplayPlayer(Replay replay, BattleScreen& screen, platform::DrawSurface* surface,
                           platform::SoundPlayer* sound)
    : ReplayPlayer(std::move(replay), Checked::No, screen, surface, sound) {}

ReplayPlayer::ReplayPlayer(Replay replay, Checked checked, BattleScreen& screen,
                           platform::DrawSurface* surface, platform::SoundPlayer* sound)
    : replay_(std::move(replay)), battle_(clock_, random_, screen, surface, sound) {
    if (checked == Checked::No) {
        if (!replay_.consistent()) {
            problem_ = "its events and their records do not agree";
        } else {
            // What is played is what a file of the replay gives: every value within its range.
            std::string why;
            auto as_read = replay_from_bytes(replay_to_bytes(replay_), "", &why);
            if (as_read)
                replay_ = std::move(*as_read);
            else
                problem_ = why;
        }
    }
    tick_count_ = replay_.tick_count();
    if (problem_.empty()) {
        random_.restore(replay_.random);
        if (replay_.bonus_random) bonus_random_.restore(*replay_.bonus_random);
        battle_.load_state(replay_.start_state, nullptr, replay_.version);
    }
    if (replay_.bonus_random) battle_.set_bonus_random(bonus_random_);
    if (!problem_.empty()) next_ = replay_.events.size();
}

std::unique_ptr<ReplayPlayer> ReplayPlayer::open(const std::string& path, BattleScreen& screen,
                                                 platform::DrawSurface* surface,
                                                 platform::SoundPlayer* sound, std::string* error) {
    auto replay = read_replay(path, error);
    if (!replay) return nullptr;
    return std::unique_ptr<ReplayPlayer>(
        new ReplayPlayer(std::move(*replay), Checked::Yes, screen, surface, sound));
}

std::unique_ptr<ReplayPlayer> ReplayPlayer::from_start(BattleScreen& screen,
                                                       platform::DrawSurface* surface,
                                                       platform::SoundPlayer* sound) const {
    // A player that refused its replay refuses it again.
    const Checked checked = problem_.empty() ? Checked::Yes : Checked::No;
    return std::unique_ptr<ReplayPlayer>(
        new ReplayPlayer(replay_, checked, screen, surface, sound));
}

ReplayStep ReplayPlayer::step() {
    ReplayStep result;
    const std::size_t first = next_;
    while (next_ < replay_.events.size()) {
        const ReplayEvent& e = replay_.events[next_++];
        play(e);
        if (e.kind != Kind::Tick) continue;
        ++ticks_;
        result.ticked = true;
        result.matched = replay_checksum(battle_, replay_.version) == e.checksum;
        if (!result.matched && first_mismatch_ == 0) first_mismatch_ = ticks_;
        break;
    }
    result.events = std::span<const ReplayEvent>(replay_.events.data() + first, next_ - first);
    result.tick = ticks_;
    return result;
}

ReplayStep ReplayPlayer::play_to_next_tick() {
    ReplayStep result;
    const std::size_t first = next_;
    while (next_ < replay_.events.size() && replay_.events[next_].kind != Kind::Tick)
        play(replay_.events[next_++]);
    result.events = std::span<const ReplayEvent>(replay_.events.data() + first, next_ - first);
    result.tick = ticks_;
    return result;
}

const std::string& ReplayPlayer::level_map_name() const {
    static const std::string none;
    return next_level_ == 0 ? none : replay_.levels[next_level_ - 1].map_name;
}

void ReplayPlayer::play(const ReplayEvent& e) {
    if (e.has_time()) clock_.set(e.time);
    switch (e.kind) {
        case Kind::ResetWorld:
            battle_.reset_world();
            break;
        case Kind::LevelStart: {
            const ReplayLevel& l = replay_.levels[next_level_++];
            battle_.load_level(e.new_game, e.value, l.record, l.map_name);
            break;
        }
        case Kind::NextLevel:
            battle_.next_level(e.value);
            break;
        case Kind::Tick:
            battle_.tick();
            break;
        case Kind::KeyDown:
            battle_.key_down(keys_, e.value);
            break;
        case Kind::KeyUp:
            battle_.key_up(keys_, e.value);
            break;
        case Kind::SelectItem:
            battle_.select_item(e.slot, static_cast<ShopItem>(e.value));
            break;
        case Kind::SelectNext:
            battle_.select_next_item(e.slot);
            break;
        case Kind::SelectPrevious:
            battle_.select_previous_item(e.slot);
            break;
        case Kind::Buy:
            battle_.buy(e.slot);
            break;
        case Kind::Pause:
            battle_.pause();
            break;
        case Kind::Resume:
            battle_.resume();
            break;
        case Kind::Settings:
            battle_.set_settings(replay_.settings[next_settings_++]);
            break;
        case Kind::KeyTable:
            keys_ = replay_.key_tables[next_keys_++];
            break;
    }
}

}  // namespace engine
