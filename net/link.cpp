#include "net/link.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <deque>
#include <sstream>

namespace net {

namespace {

std::string figure(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

}  // namespace

std::string LinkProfile::describe() const {
    std::string s = figure(delay_ms) + " ms";
    if (jitter_ms > 0) s += " \u00b1" + figure(jitter_ms) + " ms";
    if (loss > 0) s += ", " + figure(loss * 100) + " % loss";
    if (duplicate > 0) s += ", " + figure(duplicate * 100) + " % doubled";
    if (reorder > 0) s += ", " + figure(reorder * 100) + " % reordered";
    return s;
}

std::optional<LinkProfile> parse_link_profile(const std::string& text, std::string* error) {
    LinkProfile p;
    std::stringstream in(text);
    std::string part;
    const auto fail = [&](const std::string& why) -> std::optional<LinkProfile> {
        if (error != nullptr) *error = why;
        return std::nullopt;
    };
    while (std::getline(in, part, ',')) {
        if (part.empty()) continue;
        const auto eq = part.find('=');
        if (eq == std::string::npos) return fail("\"" + part + "\" is not NAME=NUMBER");
        const std::string name = part.substr(0, eq);
        const std::string number = part.substr(eq + 1);
        char* end = nullptr;
        const double v = std::strtod(number.c_str(), &end);
        if (number.empty() || end == nullptr || *end != '\0' || !std::isfinite(v) || v < 0)
            return fail("\"" + number + "\" is not a number of 0 or more, in \"" + part + "\"");
        const bool percent = name == "loss" || name == "dup" || name == "reorder";
        if (percent && v > 100) return fail("\"" + part + "\" is over 100 %");
        if (name == "delay")
            p.delay_ms = v;
        else if (name == "jitter")
            p.jitter_ms = v;
        else if (name == "loss")
            p.loss = v / 100;
        else if (name == "dup")
            p.duplicate = v / 100;
        else if (name == "reorder")
            p.reorder = v / 100;
        else
            return fail("\"" + name + "\" is none of delay, jitter, loss, dup, reorder");
    }
    return p;
}

// ---- one direction

LinkShaper::LinkShaper(LinkProfile profile, std::uint64_t seed, bool reliable)
    : profile_(profile), random_(seed), reliable_(reliable) {}

double LinkShaper::delay_for_one(double now) {
    const double jitter = (chance() * 2 - 1) * profile_.jitter_ms;
    return now + std::max(0.0, profile_.delay_ms + jitter) / 1000.0;
}

void LinkShaper::push(Bytes bytes, double now) {
    ++counts_.pushed;
    if (reliable_ && profile_.loss >= 1) {
        // Nothing gets through at all: a cable pulled out.
        ++counts_.lost;
        return;
    }
    if (reliable_) {
        // Each loss costs a resend a round trip later; the order is kept, as a reliable
        // channel holds back what comes after a message until it has arrived.
        double due = delay_for_one(now);
        const double resend = (2 * profile_.delay_ms + 50) / 1000.0;
        for (int tries = 0; tries < 50 && chance() < profile_.loss; ++tries) {
            ++counts_.lost;
            due += resend;
        }
        due = std::max(due, last_reliable_due_);
        last_reliable_due_ = due;
        queue_.push({due, order_++, std::move(bytes)});
        return;
    }
    if (chance() < profile_.loss) {
        ++counts_.lost;
        return;
    }
    double due = delay_for_one(now);
    if (chance() < profile_.reorder) {
        ++counts_.held_back;
        due += (1.5 * profile_.jitter_ms + 10) / 1000.0;
    }
    if (chance() < profile_.duplicate) {
        ++counts_.duplicated;
        queue_.push({delay_for_one(now), order_++, bytes});
    }
    queue_.push({due, order_++, std::move(bytes)});
}

std::optional<Bytes> LinkShaper::pop_due(double now) {
    if (queue_.empty() || queue_.top().due > now) return std::nullopt;
    Bytes out = std::move(const_cast<Pending&>(queue_.top()).bytes);
    queue_.pop();
    ++counts_.delivered;
    return out;
}

std::optional<double> LinkShaper::next_due() const {
    if (queue_.empty()) return std::nullopt;
    return queue_.top().due;
}

void LinkShaper::clear() {
    queue_ = {};
    last_reliable_due_ = 0;
}

// ---- two ends in memory

struct MemoryLinkPair::Shared {
    const platform::Clock& clock;
    // [0] a to b, [1] b to a; each with a shaper per channel.
    std::array<std::array<LinkShaper, ChannelCount>, 2> ways;
    std::array<std::deque<LinkEvent::Kind>, 2> notices;  // for end 0 (a) and end 1 (b)
    // An end that closed: the other hears Disconnected once what was on its way is in.
    std::array<bool, 2> disconnect_when_drained{};
    bool connected = true;

    Shared(const platform::Clock& c, LinkProfile ab, LinkProfile ba, std::uint64_t seed)
        : clock(c),
          ways{{{LinkShaper(ab, seed * 4 + 1, true), LinkShaper(ab, seed * 4 + 2)},
                {LinkShaper(ba, seed * 4 + 3, true), LinkShaper(ba, seed * 4 + 4)}}} {}

    void notify_both(LinkEvent::Kind kind) {
        for (auto& n : notices) n.push_back(kind);
    }
    void close_from(int side) {
        if (!connected) return;
        connected = false;
        disconnect_when_drained[static_cast<std::size_t>(1 - side)] = true;
    }
    void drop() {
        if (!connected) return;
        connected = false;
        disconnect_when_drained = {};
        for (auto& way : ways)
            for (auto& shaper : way) shaper.clear();
        notify_both(LinkEvent::Kind::Disconnected);
    }
};

class MemoryLinkPair::End : public Link {
  public:
    End(Shared& shared, int side) : shared_(shared), side_(side) {}

    void send(Channel channel, const Bytes& bytes) override {
        if (!shared_.connected) return;
        shared_.ways[static_cast<std::size_t>(side_)][static_cast<std::size_t>(channel)].push(
            bytes, shared_.clock.now());
    }

    std::optional<LinkEvent> poll() override {
        auto& notices = shared_.notices[static_cast<std::size_t>(side_)];
        if (!notices.empty()) {
            LinkEvent e;
            e.kind = notices.front();
            notices.pop_front();
            return e;
        }
        auto& inbound = shared_.ways[static_cast<std::size_t>(1 - side_)];
        const double now = shared_.clock.now();
        // The earlier of the two channels' next messages.
        int pick = -1;
        double best = 0;
        for (int c = 0; c < ChannelCount; ++c) {
            const auto due = inbound[static_cast<std::size_t>(c)].next_due();
            if (due && *due <= now && (pick < 0 || *due < best)) {
                pick = c;
                best = *due;
            }
        }
        if (pick < 0) {
            bool& closing = shared_.disconnect_when_drained[static_cast<std::size_t>(side_)];
            if (!closing || inbound[0].next_due() || inbound[1].next_due()) return std::nullopt;
            closing = false;
            LinkEvent e;
            e.kind = LinkEvent::Kind::Disconnected;
            return e;
        }
        LinkEvent e;
        e.channel = static_cast<Channel>(pick);
        e.bytes = *inbound[static_cast<std::size_t>(pick)].pop_due(now);
        return e;
    }

    bool connected() const override { return shared_.connected; }
    void close() override { shared_.close_from(side_); }
    void reconnect() override {
        if (shared_.connected) return;
        shared_.connected = true;
        shared_.disconnect_when_drained = {};
        shared_.notify_both(LinkEvent::Kind::Connected);
    }

  private:
    Shared& shared_;
    int side_;
};

MemoryLinkPair::MemoryLinkPair(const platform::Clock& clock, LinkProfile a_to_b, LinkProfile b_to_a,
                               std::uint64_t seed)
    : shared_(std::make_unique<Shared>(clock, a_to_b, b_to_a, seed)) {
    ends_[0] = std::make_unique<End>(*shared_, 0);
    ends_[1] = std::make_unique<End>(*shared_, 1);
    shared_->notify_both(LinkEvent::Kind::Connected);
}

MemoryLinkPair::~MemoryLinkPair() = default;

Link& MemoryLinkPair::a() {
    return *ends_[0];
}

Link& MemoryLinkPair::b() {
    return *ends_[1];
}

void MemoryLinkPair::set_profiles(const LinkProfile& a_to_b, const LinkProfile& b_to_a) {
    for (auto& shaper : shared_->ways[0]) shaper.set_profile(a_to_b);
    for (auto& shaper : shared_->ways[1]) shaper.set_profile(b_to_a);
}

void MemoryLinkPair::drop() {
    shared_->drop();
}

const LinkShaper::Counts& MemoryLinkPair::counts(bool a_to_b, Channel channel) const {
    return shared_->ways[a_to_b ? 0 : 1][static_cast<std::size_t>(channel)].counts();
}

}  // namespace net
