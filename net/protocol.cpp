#include "net/protocol.h"

#include <cstdlib>
#include <string_view>
#include <type_traits>

#include "engine/replay_bytes.h"

namespace net {

namespace {

using engine::wire::ByteSink;
using engine::wire::Decoder;
using Writer = engine::wire::Encoder<ByteSink>;

constexpr std::size_t MagicSize = sizeof(ProtocolMagic) - 1;
// Far beyond any game: a frame is 50 ms, so this is some three years.
constexpr int MaxFrame = 2'000'000'000;
constexpr std::size_t MaxText = 4096;
constexpr std::size_t MaxBattleState = 1 << 20;
// The battle's clock readings stay within 1e8 s of 0; a game starts well inside that.
constexpr std::int64_t MaxStartMs = std::int64_t{50'000'000} * 1000;

// The message kinds are the variant's order, from 1.
template <class T, class... Ts>
constexpr std::uint8_t index_in(const std::variant<Ts...>*) {
    std::uint8_t i = 0;
    bool found = false;
    ((found = found || std::is_same_v<T, Ts>, i = static_cast<std::uint8_t>(i + (found ? 0 : 1))),
     ...);
    return i;
}
template <class T>
constexpr std::uint8_t kind_of() {
    return static_cast<std::uint8_t>(index_in<T>(static_cast<const Message*>(nullptr)) + 1);
}

class Reader {
  public:
    explicit Reader(const Bytes& bytes) : in_(bytes.data(), bytes.size()) {}
    Decoder& in() { return in_; }

    int integer(int lo, int hi, const char* what) {
        const std::int64_t v = in_.signed_varint();
        if (in_.ok() && (v < lo || v > hi))
            in_.fail(std::string(what) + " " + std::to_string(v) + " is out of range");
        return in_.ok() ? static_cast<int>(v) : lo;
    }
    int frame(const char* what) { return integer(0, MaxFrame, what); }
    bool flag(const char* what) {
        const std::uint8_t b = in_.byte();
        if (in_.ok() && b > 1) in_.fail(std::string(what) + " is neither 0 nor 1");
        return b == 1;
    }
    Role role() { return flag("the role") ? Role::Guest : Role::Host; }
    Bytes blob(std::size_t max, const char* what) {
        const std::uint64_t n = in_.varint();
        if (in_.ok() && n > max) in_.fail(std::string(what) + " is too long");
        return in_.raw(n);
    }

  private:
    Decoder in_;
};

void put_role(Writer& w, Role r) {
    w.byte(r == Role::Guest ? 1 : 0);
}

void put_blob(Writer& w, const Bytes& b) {
    w.varint(b.size());
    for (std::uint8_t x : b) w.byte(x);
}

void put_input(Writer& w, const FrameInput& f) {
    w.byte(f.count);
    for (int i = 0; i < f.count; ++i) {
        w.byte(static_cast<std::uint8_t>(f.events[static_cast<std::size_t>(i)].kind));
        w.byte(f.events[static_cast<std::size_t>(i)].value);
    }
}

FrameInput read_input(Reader& r) {
    FrameInput f;
    Decoder& in = r.in();
    const std::uint8_t n = in.byte();
    if (n > MaxEventsPerFrame) {
        in.fail("a frame of " + std::to_string(n) + " events");
        return f;
    }
    for (int i = 0; i < n && in.ok(); ++i) {
        InputEvent e;
        const std::uint8_t kind = in.byte();
        e.value = in.byte();
        if (kind > LastEventKind) {
            in.fail("an input of kind " + std::to_string(kind));
            break;
        }
        e.kind = static_cast<InputEvent::Kind>(kind);
        const bool control =
            e.kind == InputEvent::Kind::Press || e.kind == InputEvent::Kind::Release;
        if ((control && e.value >= ControlCount) ||
            (e.kind == InputEvent::Kind::SelectItem &&
             (e.value < 1 || e.value > engine::ShopItemCount))) {
            in.fail("an input's value " + std::to_string(e.value) + " is out of range");
            break;
        }
        f.add(e);
    }
    return f;
}

void put_level(Writer& w, const LevelStart& l) {
    w.byte(l.new_game ? 1 : 0);
    w.signed_varint(l.level);
    put_blob(w, l.record.to_bytes());
    w.text(l.map_name);
}

LevelStart read_level(Reader& r) {
    LevelStart l;
    l.new_game = r.flag("a level start's new game mark");
    l.level = r.integer(0, engine::LevelRecord::MaxLevels, "level");
    const Bytes record = r.blob(engine::LevelRecord::Size, "a level record");
    if (r.in().ok()) {
        std::string why;
        if (record.size() != engine::LevelRecord::Size)
            r.in().fail("a level record of " + std::to_string(record.size()) + " bytes");
        else if (auto rec = engine::LevelRecord::from_bytes(record, "the level record", &why))
            l.record = *rec;
        else
            r.in().fail(why);
    }
    l.map_name = r.in().text(MaxText, "a map's name");
    return l;
}

void put_flow(Writer& w, const Flow& f) {
    w.byte(static_cast<std::uint8_t>((f.paused ? 1 : 0) | (f.ready[0] ? 2 : 0) |
                                     (f.ready[1] ? 4 : 0) | (f.next_on ? 8 : 0) |
                                     (f.over ? 16 : 0)));
    w.signed_varint(f.resume_at);
}

Flow read_flow(Reader& r) {
    Flow f;
    const std::uint8_t bits = r.in().byte();
    if (bits > 31) r.in().fail("the match's flags are damaged");
    f.paused = (bits & 1) != 0;
    f.ready = {(bits & 2) != 0, (bits & 4) != 0};
    f.next_on = (bits & 8) != 0;
    f.over = (bits & 16) != 0;
    f.resume_at = r.frame("the count-in's end");
    return f;
}

struct Put {
    Writer& w;
    ByteSink& sink;

    void operator()(const Hello& m) {
        for (std::size_t i = 0; i < MagicSize; ++i)
            w.byte(static_cast<std::uint8_t>(ProtocolMagic[i]));
        w.varint(static_cast<std::uint64_t>(m.identity.protocol));
        w.text(m.identity.game_version);
        w.u32(m.identity.levels_crc);
        w.u32(m.identity.upgrades_crc);
        w.u32(m.identity.probe);
        put_role(w, m.role);
    }
    void operator()(const Refuse& m) { w.text(m.reason); }
    void operator()(const Start& m) {
        w.signed_varint(m.frame);
        w.byte(m.rejoin ? 1 : 0);
        w.signed_varint(m.epoch);
        w.u64(m.random.state);
        w.u64(m.random.inc);
        put_blob(w, m.battle_state);
        engine::BattleSettings s = m.settings;
        engine::wire::ValueWriter<ByteSink> values(sink, true, engine::wire::Prices::Plain);
        engine::wire::visit_settings(values, s);
        w.signed_varint(m.tick_ms);
        w.signed_varint(m.start_ms);
        w.signed_varint(m.level_count);
        put_flow(w, m.flow);
        w.byte(m.level ? 1 : 0);
        if (m.level) put_level(w, *m.level);
        w.signed_varint(m.level_shown);
        w.text(m.map_shown);
    }
    void operator()(const Level& m) {
        w.signed_varint(m.frame);
        put_level(w, m.start);
    }
    void operator()(const Inputs& m) {
        w.signed_varint(m.epoch);
        w.signed_varint(m.first_frame);
        w.byte(static_cast<std::uint8_t>(m.frames.size()));
        for (const FrameInput& f : m.frames) put_input(w, f);
        w.signed_varint(m.ack);
        w.signed_varint(m.frame);
        w.u32(m.sent_ms);
        w.u32(m.echo_ms);
        w.u32(m.echo_hold_ms);
    }
    void operator()(const Check& m) {
        w.signed_varint(m.frame);
        w.u32(m.checksum);
    }
    void operator()(const Desync& m) { w.signed_varint(m.frame); }
    void operator()(const ReplayFile& m) {
        put_role(w, m.role);
        w.signed_varint(m.frame);
        put_blob(w, m.bytes);
    }
    void operator()(const Leave&) {}
};

}  // namespace

const char* role_name(Role role) {
    return role == Role::Host ? "host" : "guest";
}

bool FrameInput::operator==(const FrameInput& o) const {
    if (count != o.count) return false;
    for (int i = 0; i < count; ++i)
        if (!(events[static_cast<std::size_t>(i)] == o.events[static_cast<std::size_t>(i)]))
            return false;
    return true;
}

Channel channel_of(const Message& message) {
    return std::holds_alternative<Inputs>(message) ? Channel::Unreliable : Channel::Reliable;
}

Bytes encode(const Message& message) {
    Bytes out;
    ByteSink sink{out};
    Writer w(sink);
    w.byte(static_cast<std::uint8_t>(message.index() + 1));
    std::visit(Put{w, sink}, message);
    return out;
}

std::optional<int> hello_protocol(const Bytes& bytes) {
    if (bytes.size() < 1 + MagicSize || bytes[0] != kind_of<Hello>()) return std::nullopt;
    if (std::string_view(reinterpret_cast<const char*>(bytes.data() + 1), MagicSize) !=
        std::string_view(ProtocolMagic, MagicSize))
        return std::nullopt;
    Decoder in(bytes.data() + 1 + MagicSize, bytes.size() - 1 - MagicSize);
    const std::uint64_t v = in.varint();
    if (!in.ok() || v > 1'000'000) return std::nullopt;
    return static_cast<int>(v);
}

std::optional<Message> decode(const Bytes& bytes, std::string* error) {
    Reader r(bytes);
    Decoder& in = r.in();
    const std::uint8_t kind = in.byte();
    std::optional<Message> out;
    switch (kind) {
        case kind_of<Hello>(): {
            Hello m;
            for (std::size_t i = 0; i < MagicSize && in.ok(); ++i)
                if (in.byte() != static_cast<std::uint8_t>(ProtocolMagic[i]))
                    in.fail("not a Bulwark game");
            m.identity.protocol = static_cast<int>(in.varint());
            if (in.ok() && m.identity.protocol != ProtocolVersion)
                in.fail("a game of network version " + std::to_string(m.identity.protocol));
            m.identity.game_version = in.text(MaxText, "a version");
            m.identity.levels_crc = in.u32();
            m.identity.upgrades_crc = in.u32();
            m.identity.probe = in.u32();
            m.role = r.role();
            out = m;
            break;
        }
        case kind_of<Refuse>():
            out = Refuse{in.text(MaxText, "a reason")};
            break;
        case kind_of<Start>(): {
            Start m;
            m.frame = r.frame("the start frame");
            m.rejoin = r.flag("the rejoin mark");
            m.epoch = r.frame("the join count");
            m.random.state = in.u64();
            m.random.inc = in.u64();
            if (in.ok() && (m.random.inc & 1) == 0) in.fail("the generator's increment is even");
            m.battle_state = r.blob(MaxBattleState, "the battle's state");
            engine::wire::ValueReader values(in, engine::wire::Prices::Plain);
            engine::wire::visit_settings(values, m.settings);
            m.tick_ms = r.integer(1, 10'000, "the tick's length");
            m.start_ms = in.signed_varint();
            if (in.ok() && std::abs(m.start_ms) > MaxStartMs)
                in.fail("the start time is out of range");
            m.level_count = r.integer(1, engine::LevelRecord::MaxLevels, "the level count");
            m.flow = read_flow(r);
            if (r.flag("the level mark")) m.level = read_level(r);
            m.level_shown = r.integer(0, engine::LevelRecord::MaxLevels, "the level shown");
            m.map_shown = in.text(MaxText, "a map's name");
            out = std::move(m);
            break;
        }
        case kind_of<Level>(): {
            Level m;
            m.frame = r.frame("the level's frame");
            m.start = read_level(r);
            out = std::move(m);
            break;
        }
        case kind_of<Inputs>(): {
            Inputs m;
            m.epoch = r.frame("the join count");
            m.first_frame = r.integer(1, MaxFrame, "the first frame");
            const std::uint8_t n = in.byte();
            if (in.ok() && n > MaxInputsPerPacket)
                in.fail("a packet of " + std::to_string(n) + " frames");
            for (int i = 0; i < n && in.ok(); ++i) m.frames.push_back(read_input(r));
            m.ack = r.frame("the ack");
            m.frame = r.frame("the sender's frame");
            m.sent_ms = in.u32();
            m.echo_ms = in.u32();
            m.echo_hold_ms = in.u32();
            out = std::move(m);
            break;
        }
        case kind_of<Check>(): {
            Check m;
            m.frame = r.frame("the checked frame");
            m.checksum = in.u32();
            out = m;
            break;
        }
        case kind_of<Desync>():
            out = Desync{r.frame("the frame out of sync")};
            break;
        case kind_of<ReplayFile>(): {
            ReplayFile m;
            m.role = r.role();
            m.frame = r.frame("the frame out of sync");
            m.bytes = r.blob(engine::MaxReplayBytes, "the replay");
            out = std::move(m);
            break;
        }
        case kind_of<Leave>():
            out = Leave{};
            break;
        default:
            in.fail("a message of kind " + std::to_string(kind));
            break;
    }
    if (in.ok() && !in.at_end())
        in.fail("the message runs on for " + std::to_string(in.remaining()) + " bytes");
    if (!in.ok()) {
        if (error != nullptr) *error = "a damaged message: " + in.error();
        return std::nullopt;
    }
    return out;
}

}  // namespace net
