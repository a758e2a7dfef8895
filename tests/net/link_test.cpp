// The simulated link: each profile of the table delays, loses and reorders as it says, from
// its seed, and the reliable channel never loses or reorders; the memory link's two ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "net/link.h"
#include "platform/core/clock.h"

namespace {

using namespace net;

// The links the net code is tested on: 0, 50 and 150 ms one way, 0, 5 and 20 % loss, with
// and without ±20 ms of jitter.
std::vector<LinkProfile> link_table() {
    std::vector<LinkProfile> table;
    for (double delay : {0.0, 50.0, 150.0})
        for (double loss : {0.0, 0.05, 0.20})
            for (double jitter : {0.0, 20.0}) table.push_back({delay, jitter, loss, 0, 0});
    return table;
}

struct Arrival {
    int index;
    double delay_ms;
};

// Pushes `count` numbered datagrams, one every 10 ms, and takes them as they fall due,
// a millisecond at a time.
std::vector<Arrival> send_through(LinkShaper& shaper, int count) {
    std::vector<Arrival> out;
    double now = 0;
    int sent = 0;
    for (int ms = 0; sent < count || shaper.next_due(); ++ms) {
        now = ms / 1000.0;
        if (ms % 10 == 0 && sent < count) {
            Bytes b(sizeof(int));
            std::memcpy(b.data(), &sent, sizeof(int));
            shaper.push(b, now);
            ++sent;
        }
        while (auto b = shaper.pop_due(now)) {
            int index = 0;
            std::memcpy(&index, b->data(), sizeof(int));
            out.push_back({index, (now - index * 0.010) * 1000});
        }
    }
    return out;
}

int overtaken(const std::vector<Arrival>& arrivals) {
    int n = 0;
    for (std::size_t i = 1; i < arrivals.size(); ++i)
        n += arrivals[i].index < arrivals[i - 1].index ? 1 : 0;
    return n;
}

constexpr int Datagrams = 2000;

TEST(LinkShaper, EachLinkOfTheTableDelaysLosesAndReordersAsItSays) {
    for (const LinkProfile& p : link_table()) {
        SCOPED_TRACE(p.describe());
        LinkShaper shaper(p, 7);
        const std::vector<Arrival> got = send_through(shaper, Datagrams);
        const double lost = 1.0 - static_cast<double>(got.size()) / Datagrams;
        EXPECT_NEAR(lost, p.loss, 0.03);
        EXPECT_EQ(shaper.counts().lost, Datagrams - static_cast<int>(got.size()));
        double lowest = 1e9, highest = -1e9;
        for (const Arrival& a : got) {
            lowest = std::min(lowest, a.delay_ms);
            highest = std::max(highest, a.delay_ms);
        }
        // Taken a millisecond at a time: a datagram is seen up to 1 ms after it falls due.
        EXPECT_GE(lowest, std::max(0.0, p.delay_ms - p.jitter_ms) - 1e-6);
        EXPECT_LE(highest, p.delay_ms + p.jitter_ms + 1.0 + 1e-6);
        if (p.jitter_ms > 0) {
            EXPECT_GT(highest - lowest, p.jitter_ms);  // the jitter is used, not just allowed
            // Datagrams 10 ms apart with ±20 ms each overtake one another now and then.
            EXPECT_GT(overtaken(got), 0);
        } else {
            EXPECT_EQ(overtaken(got), 0);
            EXPECT_LE(highest - lowest, 1.0 + 1e-6);
        }
    }
}

TEST(LinkShaper, TheReliableChannelDeliversEverythingInOrderAndPaysForLossInTime) {
    for (const LinkProfile& p : link_table()) {
        SCOPED_TRACE(p.describe());
        LinkShaper shaper(p, 9, true);
        const std::vector<Arrival> got = send_through(shaper, Datagrams);
        ASSERT_EQ(got.size(), static_cast<std::size_t>(Datagrams));
        EXPECT_EQ(overtaken(got), 0);
        double highest = 0;
        for (const Arrival& a : got) highest = std::max(highest, a.delay_ms);
        // A lost try comes again a round trip (and some) later.
        if (p.loss > 0)
            EXPECT_GE(highest, p.delay_ms + 2 * p.delay_ms + 50 - p.jitter_ms);
        else
            EXPECT_LE(highest, p.delay_ms + p.jitter_ms + 1.0 + 1e-6);
    }
}

TEST(LinkShaper, DoublesAndHoldsBackTheShareItIsGiven) {
    LinkProfile p{30, 0, 0, 0.10, 0.10};
    LinkShaper shaper(p, 3);
    const std::vector<Arrival> got = send_through(shaper, Datagrams);
    EXPECT_NEAR(static_cast<double>(got.size() - Datagrams) / Datagrams, 0.10, 0.03);
    EXPECT_NEAR(static_cast<double>(shaper.counts().held_back) / Datagrams, 0.10, 0.03);
    // Without jitter only a datagram held back is overtaken.
    EXPECT_GT(overtaken(got), 0);
    EXPECT_LE(overtaken(got), shaper.counts().held_back + shaper.counts().duplicated);
}

TEST(LinkShaper, TheSameSeedGivesTheSameLinkAndAnotherSeedAnother) {
    const LinkProfile p{50, 20, 0.05, 0.01, 0.02};
    const auto run = [&p](std::uint64_t seed) {
        LinkShaper shaper(p, seed);
        std::vector<std::pair<int, double>> out;
        for (const Arrival& a : send_through(shaper, 500)) out.emplace_back(a.index, a.delay_ms);
        return out;
    };
    EXPECT_EQ(run(1), run(1));
    EXPECT_NE(run(1), run(2));
}

TEST(LinkProfile, ReadsTheOptionsTextAndRefusesWhatItCannotRead) {
    std::string error;
    const auto p = parse_link_profile("delay=100,jitter=20,loss=5,dup=1,reorder=2", &error);
    ASSERT_TRUE(p) << error;
    EXPECT_EQ(p->delay_ms, 100);
    EXPECT_EQ(p->jitter_ms, 20);
    EXPECT_DOUBLE_EQ(p->loss, 0.05);
    EXPECT_DOUBLE_EQ(p->duplicate, 0.01);
    EXPECT_DOUBLE_EQ(p->reorder, 0.02);
    EXPECT_EQ(p->describe(), "100 ms \u00b120 ms, 5 % loss, 1 % doubled, 2 % reordered");
    ASSERT_TRUE(parse_link_profile("", &error));
    for (const char* bad : {"delay", "delay=x", "loss=101", "delay=-5", "speed=3", "delay=5ms"}) {
        SCOPED_TRACE(bad);
        error.clear();
        EXPECT_FALSE(parse_link_profile(bad, &error));
        EXPECT_FALSE(error.empty());
    }
}

// ---- two ends in memory

std::vector<LinkEvent> drain(Link& link) {
    std::vector<LinkEvent> out;
    while (auto e = link.poll()) out.push_back(*e);
    return out;
}

TEST(MemoryLink, CarriesBothChannelsBothWaysAfterTheirDelays) {
    platform::FakeClock clock(0);
    MemoryLinkPair pair(clock, {40, 0, 0, 0, 0}, {10, 0, 0, 0, 0}, 5);
    ASSERT_EQ(drain(pair.a()).size(), 1u);  // Connected
    ASSERT_EQ(drain(pair.b()).size(), 1u);
    pair.a().send(Channel::Reliable, {1});
    pair.a().send(Channel::Unreliable, {2});
    pair.b().send(Channel::Unreliable, {3});
    clock.advance(0.011);
    EXPECT_TRUE(drain(pair.b()).empty());
    const auto at_a = drain(pair.a());
    ASSERT_EQ(at_a.size(), 1u);
    EXPECT_EQ(at_a[0].bytes, Bytes{3});
    EXPECT_EQ(at_a[0].channel, Channel::Unreliable);
    clock.advance(0.030);
    const auto at_b = drain(pair.b());
    ASSERT_EQ(at_b.size(), 2u);
    EXPECT_EQ(at_b[0].channel, Channel::Reliable);
    EXPECT_EQ(at_b[1].bytes, Bytes{2});
}

TEST(MemoryLink, ADroppedConnectionLosesWhatWasOnItsWayUntilAnEndReconnects) {
    platform::FakeClock clock(0);
    MemoryLinkPair pair(clock, {20, 0, 0, 0, 0}, {20, 0, 0, 0, 0}, 5);
    drain(pair.a());
    drain(pair.b());
    pair.a().send(Channel::Reliable, {1});
    pair.drop();
    pair.a().send(Channel::Reliable, {2});
    clock.advance(0.1);
    for (Link* end : {&pair.a(), &pair.b()}) {
        const auto events = drain(*end);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].kind, LinkEvent::Kind::Disconnected);
        EXPECT_FALSE(end->connected());
    }
    pair.b().reconnect();
    for (Link* end : {&pair.a(), &pair.b()}) {
        const auto events = drain(*end);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].kind, LinkEvent::Kind::Connected);
    }
    pair.a().send(Channel::Reliable, {3});
    clock.advance(0.021);
    const auto got = drain(pair.b());
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].bytes, Bytes{3});
}

}  // namespace
