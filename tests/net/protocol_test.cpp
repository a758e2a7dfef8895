// The messages' bytes: every kind reads back as it was written, and bytes cut short, running
// on or holding a value out of range are refused without a throw.
#include <gtest/gtest.h>

#include <vector>

#include "engine/replay_bytes.h"
#include "net/protocol.h"
#include "tests/net/same_game.h"

namespace {

using namespace net;
using Kind = InputEvent::Kind;

FrameInput input_of(std::initializer_list<InputEvent> events) {
    FrameInput f;
    for (const InputEvent& e : events) f.add(e);
    return f;
}

// One of each kind, with values off their defaults.
std::vector<Message> one_of_each() {
    Hello hello{nettest::test_identity(), Role::Guest};
    Start start = nettest::new_game(4, 40, 7);
    start.frame = 321;
    start.rejoin = true;
    start.flow = {true, {true, false}, 400, true, false};
    start.level_shown = 2;
    start.map_shown = "My map.map";
    start.level->map_name = "My map.map";
    start.level->level = 0;
    Inputs inputs;
    inputs.first_frame = 90;
    inputs.frames = {input_of({}), input_of({{Kind::Press, 2}, {Kind::Buy, 0}}),
                     input_of({{Kind::SelectItem, 10}, {Kind::Next, 0}, {Kind::Release, 4}})};
    inputs.ack = 88;
    inputs.frame = 91;
    inputs.sent_ms = 123456789;
    inputs.echo_ms = 123456000;
    inputs.echo_hold_ms = 17;
    Level level{500, {false, 3, nettest::test_level(3), ""}};
    ReplayFile file{Role::Guest, 70, {1, 2, 3, 250}};
    return {hello,      Refuse{"No."}, start,  level, inputs, Check{60, 0xdeadbeef},
            Desync{70}, file,          Leave{}};
}

TEST(Protocol, EveryMessageReadsBackAsItWasWritten) {
    for (const Message& m : one_of_each()) {
        SCOPED_TRACE(m.index());
        const Bytes bytes = encode(m);
        std::string error;
        const auto read = decode(bytes, &error);
        ASSERT_TRUE(read) << error;
        EXPECT_EQ(read->index(), m.index());
        EXPECT_EQ(encode(*read), bytes);
        EXPECT_EQ(channel_of(m),
                  std::holds_alternative<Inputs>(m) ? Channel::Unreliable : Channel::Reliable);
    }
    // A few values looked at as they come back.
    const auto start = std::get<Start>(*decode(encode(one_of_each()[2])));
    EXPECT_EQ(start.frame, 321);
    EXPECT_EQ(start.tick_ms, 40);
    EXPECT_EQ(start.settings.quota, 7);
    EXPECT_EQ(start.flow.resume_at, 400);
    EXPECT_TRUE(start.flow.ready[0]);
    EXPECT_EQ(start.level->record, nettest::test_level(1));
    EXPECT_EQ(start.map_shown, "My map.map");
    const auto inputs = std::get<Inputs>(*decode(encode(one_of_each()[4])));
    ASSERT_EQ(inputs.frames.size(), 3u);
    EXPECT_EQ(inputs.frames[2],
              input_of({{Kind::SelectItem, 10}, {Kind::Next, 0}, {Kind::Release, 4}}));
    EXPECT_EQ(inputs.echo_hold_ms, 17u);
}

TEST(Protocol, BytesCutShortOrRunningOnAreRefused) {
    for (const Message& m : one_of_each()) {
        SCOPED_TRACE(m.index());
        const Bytes bytes = encode(m);
        for (std::size_t n = 0; n < bytes.size(); ++n) {
            std::string error;
            EXPECT_FALSE(decode(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(n)), &error))
                << n;
            EXPECT_FALSE(error.empty());
        }
        Bytes longer = bytes;
        longer.push_back(0);
        EXPECT_FALSE(decode(longer));
    }
    EXPECT_FALSE(decode(Bytes{0}));
    EXPECT_FALSE(decode(Bytes{200, 1, 2}));
}

TEST(Protocol, ValuesOutOfTheirRangeAreRefused) {
    const auto inputs_with = [](std::uint8_t kind, std::uint8_t value) {
        Inputs m;
        m.frames = {input_of({{static_cast<Kind>(kind), value}})};
        return encode(m);
    };
    EXPECT_TRUE(decode(inputs_with(static_cast<std::uint8_t>(Kind::Press), 4)));
    EXPECT_FALSE(decode(inputs_with(static_cast<std::uint8_t>(Kind::Press), 5)));
    EXPECT_FALSE(decode(inputs_with(static_cast<std::uint8_t>(Kind::SelectItem), 0)));
    EXPECT_FALSE(decode(inputs_with(static_cast<std::uint8_t>(Kind::SelectItem), 11)));
    EXPECT_FALSE(decode(inputs_with(LastEventKind + 1, 0)));

    Start start = nettest::new_game(1);
    start.random.inc = 2;  // no generator has an even increment
    EXPECT_FALSE(decode(encode(start)));
    start = nettest::new_game(1);
    start.tick_ms = 0;
    EXPECT_FALSE(decode(encode(start)));

    Level level{10, {true, 1, nettest::test_level(1), ""}};
    Bytes bytes = encode(level);
    ASSERT_TRUE(decode(bytes));
    ASSERT_EQ(bytes[6], 7);  // the border
    // The record's first grid cell (after the kind, frame, new game mark, level and the
    // record's two-byte length), a code above 15.
    bytes[6] = 99;
    EXPECT_FALSE(decode(bytes));
}

TEST(Protocol, AHelloOfAnotherProtocolGivesItsVersionButIsNotRead) {
    Hello hello{nettest::test_identity(), Role::Host};
    hello.identity.protocol = ProtocolVersion + 1;
    const Bytes bytes = encode(hello);
    EXPECT_EQ(hello_protocol(bytes), ProtocolVersion + 1);
    std::string error;
    EXPECT_FALSE(decode(bytes, &error));
    EXPECT_NE(error.find("network version"), std::string::npos) << error;
    EXPECT_EQ(hello_protocol(encode(Hello{nettest::test_identity(), Role::Host})), ProtocolVersion);
    EXPECT_FALSE(hello_protocol(encode(Leave{})));
}

}  // namespace
