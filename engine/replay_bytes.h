#pragma once
// The byte layer of replay files and of the battle's saved state: little-endian fixed-width
// numbers, LEB128 varints (zigzag for signed ones), IEEE floats by their bits, and strings
// with their length first. A writer appends to a byte vector or feeds a hash; a reader
// refuses what is cut short or overlong, keeping the first problem and where it was.
//
// Above them, values are visited: a visit (visit_settings, Battle::visit_state) lists values
// in a fixed order, each with its range and name, and a ValueWriter writes or hashes them
// while a ValueReader reads them back, holding each to its range. Integers are zigzag
// varints, floats and clock readings their IEEE bits, flags, grid cells and shop items one
// byte each.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/shop.h"
#include "engine/upgrades.h"
#include "engine/world.h"
#include "platform/core/files.h"

namespace engine::wire {

// The ranges a replay holds the battle's values to: every value a game gives lies within
// them, and no rule can go wrong on one that does.
namespace limits {
// Counters and settings that only ever grow by small steps: far beyond any game, and far
// from where adding to them could overflow.
inline constexpr int Big = 1'000'000'000;
// Clock readings: some three years either way, so that a countdown that rounds the
// difference of two still fits an int, however often a pause moves a start on. The readings
// of a replay never go back, as a steady clock's do not.
inline constexpr double MaxTime = 1e8;
// Lengths of the timed effects, in seconds.
inline constexpr float MaxLength = 1e6f;
// Tank and shot coordinates: the field is 25 x 21 cells; the rules keep every tank and shot
// within a few cells of it.
inline constexpr float MaxCoord = 64;
// Tank stats that the drawing multiplies: a few more than the most any rule gives.
inline constexpr int MaxStat = 100;
// An upgrade's name: the upgrade table is read from at most a megabyte of text.
inline constexpr std::size_t MaxName = std::size_t{1} << 20;
// A map file's name, which only the screen shows: a longer one is recorded cut short.
inline constexpr std::size_t MaxMapName = 4096;
}  // namespace limits

// Appends to a byte vector.
struct ByteSink {
    platform::Bytes& out;
    void put(std::uint8_t b) { out.push_back(b); }
};

// FNV-1a, 32 bits: the checksum of the world after a tick.
struct HashSink {
    static constexpr std::uint32_t Basis = 2166136261u;
    std::uint32_t hash = Basis;
    void put(std::uint8_t b) {
        hash ^= b;
        hash *= 16777619u;
    }
};

template <class Sink>
class Encoder {
  public:
    explicit Encoder(Sink& sink) : sink_(sink) {}

    void byte(std::uint8_t b) { sink_.put(b); }
    void varint(std::uint64_t v) {
        while (v >= 0x80) {
            byte(static_cast<std::uint8_t>(v | 0x80));
            v >>= 7;
        }
        byte(static_cast<std::uint8_t>(v));
    }
    void signed_varint(std::int64_t v) {
        // Zigzag: 0, -1, 1, -2, ... as 0, 1, 2, 3, ...
        varint((static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63));
    }
    void fixed(std::uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) byte(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void u32(std::uint32_t v) { fixed(v, 4); }
    void u64(std::uint64_t v) { fixed(v, 8); }
    void f32(float v) { u32(std::bit_cast<std::uint32_t>(v)); }
    void f64(double v) { u64(std::bit_cast<std::uint64_t>(v)); }
    void text(std::string_view s) {
        varint(s.size());
        for (char c : s) byte(static_cast<std::uint8_t>(c));
    }

  private:
    Sink& sink_;
};

class Decoder {
  public:
    Decoder(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool ok() const { return error_.empty(); }
    // The first problem met, with the offset where it was met.
    const std::string& error() const { return error_; }
    std::size_t offset() const { return pos_; }
    std::size_t remaining() const { return ok() ? size_ - pos_ : 0; }
    // True at the end of the bytes, and after a problem.
    bool at_end() const { return remaining() == 0; }

    // Keeps the first problem only; every read after it gives zero.
    void fail(const std::string& why) {
        if (ok()) error_ = why + " (at byte " + std::to_string(pos_) + ")";
    }
    // The bytes ended in the middle of something: the first problem was that.
    bool cut_short() const { return cut_short_; }

    std::uint8_t byte() {
        if (!ok()) return 0;
        if (pos_ >= size_) {
            cut();
            return 0;
        }
        return data_[pos_++];
    }
    std::uint64_t varint() {
        std::uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const std::uint8_t b = byte();
            if (!ok()) return 0;
            // The tenth byte may only carry the top bit of the 64.
            if (shift == 63 && b > 1) break;
            v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
            if ((b & 0x80) == 0) return v;
        }
        fail("a number runs on past 64 bits");
        return 0;
    }
    std::int64_t signed_varint() {
        const std::uint64_t v = varint();
        return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
    }
    std::uint64_t fixed(int bytes) {
        std::uint64_t v = 0;
        for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint64_t>(byte()) << (8 * i);
        return ok() ? v : 0;
    }
    std::uint32_t u32() { return static_cast<std::uint32_t>(fixed(4)); }
    std::uint64_t u64() { return fixed(8); }
    float f32() { return std::bit_cast<float>(u32()); }
    double f64() { return std::bit_cast<double>(u64()); }
    // A string of at most `max` bytes; a longer length is refused before anything is taken.
    std::string text(std::size_t max, const char* what) {
        const std::uint64_t n = varint();
        if (!ok()) return {};
        if (n > max) {
            fail(std::string(what) + " of " + std::to_string(n) + " bytes is longer than " +
                 std::to_string(max));
            return {};
        }
        if (n > size_ - pos_) {
            cut();
            return {};
        }
        std::string s(reinterpret_cast<const char*>(data_ + pos_), static_cast<std::size_t>(n));
        pos_ += static_cast<std::size_t>(n);
        return s;
    }

    // `n` bytes as they are, refused when fewer are left.
    platform::Bytes raw(std::uint64_t n) {
        if (!ok()) return {};
        if (n > size_ - pos_) {
            cut();
            return {};
        }
        platform::Bytes out(data_ + pos_, data_ + pos_ + n);
        pos_ += static_cast<std::size_t>(n);
        return out;
    }

  private:
    // Said where the bytes end.
    void cut() {
        if (!ok()) return;
        pos_ = size_;
        fail("cut short");
        cut_short_ = true;
    }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    std::string error_;
    bool cut_short_ = false;
};

// How a visit's prices are written: a zigzag varint in the battle's state, a plain varint
// in a replay's settings event (a negative price as 0).
enum class Prices { Zigzag, Plain };

// Writes the values of a visit. `settings` false leaves out the settings (see
// Battle::visit_state).
template <class Sink>
class ValueWriter {
  public:
    explicit ValueWriter(Sink& sink, bool settings = true, Prices prices = Prices::Zigzag)
        : out_(sink), settings_(settings), prices_(prices) {}
    bool settings() const { return settings_; }
    void context(const char*, int = 0) {}
    void flag(bool v, const char*) { out_.byte(v ? 1 : 0); }
    void cell(std::int16_t v) { out_.byte(static_cast<std::uint8_t>(v)); }
    void item(ShopItem v, const char*) { out_.byte(static_cast<std::uint8_t>(v)); }
    void text(const std::string& v, std::size_t, const char*) { out_.text(v); }
    template <class T, class R>
    void number(T v, R, R, const char*) {
        if constexpr (std::is_same_v<T, float>)
            out_.f32(v);
        else if constexpr (std::is_same_v<T, double>)
            out_.f64(v);
        else
            out_.signed_varint(v);
    }
    void price(int v, const char*) {
        if (prices_ == Prices::Zigzag)
            out_.signed_varint(v);
        else
            out_.varint(static_cast<std::uint64_t>(v < 0 ? 0 : v));
    }

  private:
    Encoder<Sink> out_;
    bool settings_;
    Prices prices_;
};

// Reads the values of a visit back through a Decoder, each held to the range it is given: a
// value outside it is the problem, told as "NAME VALUE is out of range (LO to HI)", after
// "WHAT INDEX: " once a context is given. A value read after a problem is zero, or a byte's
// lowest.
class ValueReader {
    static constexpr int NoIndex = -99;

  public:
    explicit ValueReader(Decoder& in, Prices prices = Prices::Zigzag) : in_(in), prices_(prices) {}
    bool settings() const { return true; }

    // What the next values belong to, named in their problems: "tank 3", "world".
    void context(const char* what, int index = NoIndex) {
        what_ = what;
        index_ = index;
    }

    void flag(bool& v, const char* name) {
        const std::uint8_t b = in_.byte();
        if (b > 1) refuse(name, std::to_string(b), "0 or 1");
        v = b == 1;
    }
    // A byte from lo to hi.
    std::uint8_t byte(std::uint8_t lo, std::uint8_t hi, const char* name) {
        const std::uint8_t b = in_.byte();
        if (b < lo || b > hi) refuse(name, std::to_string(b), range(int{lo}, int{hi}));
        return in_.ok() ? b : lo;
    }
    void cell(std::int16_t& v) { v = byte(0, 15, "grid cell"); }
    void item(ShopItem& v, const char* name) {
        v = static_cast<ShopItem>(byte(1, ShopItemCount, name));
    }
    void text(std::string& v, std::size_t max, const char* name) { v = in_.text(max, name); }
    // An integer as a signed varint, or a float or double as its bits.
    template <class T, class R>
    void number(T& v, R lo, R hi, const char* name) {
        if constexpr (std::is_floating_point_v<T>) {
            T x{};
            if constexpr (std::is_same_v<T, float>)
                x = in_.f32();
            else
                x = in_.f64();
            // Also refuses NaN, for which every comparison is false.
            if (!(x >= lo && x <= hi)) refuse(name, std::to_string(x), range(lo, hi));
            v = in_.ok() ? x : T{};
        } else {
            const std::int64_t x = in_.signed_varint();
            if (x < lo || x > hi) refuse(name, std::to_string(x), range(lo, hi));
            v = in_.ok() ? static_cast<T>(x) : T{};
        }
    }
    void price(int& v, const char* name) {
        if (prices_ == Prices::Zigzag) {
            number(v, 0, MaxPrice, name);
            return;
        }
        const std::uint64_t x = in_.varint();
        if (x > static_cast<std::uint64_t>(MaxPrice))
            refuse(name, std::to_string(x), range(0, MaxPrice));
        v = in_.ok() ? static_cast<int>(x) : 0;
    }

  private:
    template <class R>
    static std::string range(R lo, R hi) {
        return std::to_string(lo) + " to " + std::to_string(hi);
    }
    void refuse(const char* name, const std::string& value, const std::string& allowed) {
        std::string line;
        if (what_ != nullptr) {
            line = what_;
            if (index_ != NoIndex) line.append(" ").append(std::to_string(index_));
            line.append(": ");
        }
        line.append(name).append(" ").append(value);
        line.append(" is out of range (").append(allowed).append(")");
        in_.fail(line);
    }

    Decoder& in_;
    Prices prices_;
    const char* what_ = nullptr;
    int index_ = NoIndex;
};

// The settings the game gives a battle (a BattleSettings), in the order a battle's state and
// a replay's settings event both hold them.
template <class V, class Settings>
void visit_settings(V& v, Settings& s) {
    using namespace limits;
    v.number(s.lowest_player_slot, FirstSlot, 0, "lowest player slot");
    v.number(s.enemy_slots, 1, MaxEnemies, "enemy slots");
    v.number(s.quota, -Big, Big, "quota");
    v.number(s.difficulty, -Big, Big, "difficulty");
    v.number(s.fort_time, -MaxLength, MaxLength, "fortify time");
    v.number(s.freeze_time, -MaxLength, MaxLength, "freeze time");
    for (auto& upgrade : s.upgrades) {
        v.text(upgrade.name, MaxName, "an upgrade's name");
        v.price(upgrade.cost, "price");
    }
}

}  // namespace engine::wire
