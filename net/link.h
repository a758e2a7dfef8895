#pragma once
// The link between two games: what the session sends and receives, on two channels, under it
// either ENet on real sockets (enet_link.h) or a pair of ends in memory. A LinkShaper delays,
// loses, doubles and reorders what passes one way, from a seed, so that a bad link can be
// played again exactly: the memory link shapes its messages with it, and a ShapedRelay
// (enet_link.h) shapes the datagrams of a real socket.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <queue>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/files.h"
#include "platform/core/random.h"

namespace net {

using platform::Bytes;

// Reliable: every message arrives once and in order (the handshake, level records,
// checks, replays). Unreliable: a message may be lost, doubled or overtaken (the inputs,
// which every packet repeats).
enum class Channel : std::uint8_t { Reliable = 0, Unreliable = 1 };
inline constexpr int ChannelCount = 2;

// What a link hands up.
struct LinkEvent {
    enum class Kind { Connected, Received, Disconnected };
    Kind kind = Kind::Received;
    Channel channel = Channel::Reliable;
    Bytes bytes;
};

class Link {
  public:
    virtual ~Link() = default;
    // Queued for the other end; nothing is sent while the link is not connected.
    virtual void send(Channel channel, const Bytes& bytes) = 0;
    // What has come in, oldest first; nullopt when nothing has. Also moves the link on: call
    // it often.
    virtual std::optional<LinkEvent> poll() = 0;
    virtual bool connected() const = 0;
    // Says goodbye to the other end, which hears Disconnected.
    virtual void close() = 0;
    // The joining end connects again after the link dropped; the hosting end waits for it.
    virtual void reconnect() {}
};

// How one direction of a link treats what passes through it. Times in milliseconds.
struct LinkProfile {
    double delay_ms = 0;   // one way
    double jitter_ms = 0;  // each datagram's delay moves by up to this either way
    double loss = 0;       // the share of datagrams lost, 0 to 1
    double duplicate = 0;  // the share sent twice
    double reorder = 0;    // the share held back behind the ones after them
    // "50 ms ±20 ms, 5 % loss"
    std::string describe() const;
};

// Reads "delay=100,jitter=20,loss=5,dup=1,reorder=2" (milliseconds and percents, any of
// them left out); nullopt with `error` for anything else.
std::optional<LinkProfile> parse_link_profile(const std::string& text, std::string* error);

// One direction of a simulated link: a datagram pushed is lost, or falls due once or twice
// later. A reliable shaper never loses or reorders: a datagram it would lose comes again a
// round trip later, as a resend does, and none overtakes another.
class LinkShaper {
  public:
    LinkShaper(LinkProfile profile, std::uint64_t seed, bool reliable = false);

    void set_profile(const LinkProfile& profile) { profile_ = profile; }
    const LinkProfile& profile() const { return profile_; }
    // Takes a datagram sent at `now` (seconds).
    void push(Bytes bytes, double now);
    // The next datagram due by `now`, the earliest first.
    std::optional<Bytes> pop_due(double now);
    // When the next datagram falls due; nullopt when none waits.
    std::optional<double> next_due() const;
    // Drops everything on its way.
    void clear();

    struct Counts {
        int pushed = 0;
        int lost = 0;        // unreliable: never delivered; reliable: resent
        int duplicated = 0;  // delivered twice
        int held_back = 0;   // made to fall behind later ones
        int delivered = 0;
    };
    const Counts& counts() const { return counts_; }

  private:
    struct Pending {
        double due;
        std::uint64_t order;  // ties fall due in the order pushed
        Bytes bytes;
        bool operator>(const Pending& o) const {
            return due != o.due ? due > o.due : order > o.order;
        }
    };
    double chance() { return random_.next(); }
    double delay_for_one(double now);

    LinkProfile profile_;
    platform::Pcg32Random random_;
    bool reliable_;
    double last_reliable_due_ = 0;
    std::uint64_t order_ = 0;
    std::priority_queue<Pending, std::vector<Pending>, std::greater<>> queue_;
    Counts counts_;
};

// Two ends of a link in memory, on a clock the caller moves (a test's fake clock), each way
// shaped by its own profile. The ends are connected from the start.
class MemoryLinkPair {
  public:
    MemoryLinkPair(const platform::Clock& clock, LinkProfile a_to_b, LinkProfile b_to_a,
                   std::uint64_t seed);
    ~MemoryLinkPair();
    MemoryLinkPair(const MemoryLinkPair&) = delete;
    MemoryLinkPair& operator=(const MemoryLinkPair&) = delete;

    Link& a();
    Link& b();
    // Each way's shaping from now on; loss 1 is a cable pulled out.
    void set_profiles(const LinkProfile& a_to_b, const LinkProfile& b_to_a);
    // The connection drops: both ends hear Disconnected, and what was on its way is lost.
    // A reconnect() of either end brings it back, both ends hearing Connected.
    void drop();
    const LinkShaper::Counts& counts(bool a_to_b, Channel channel) const;

  private:
    struct Shared;
    class End;
    std::unique_ptr<Shared> shared_;
    std::unique_ptr<End> ends_[2];
};

}  // namespace net
