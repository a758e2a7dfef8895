#include "frontend/command_line.h"

#include <gtest/gtest.h>

namespace {

using Args = std::vector<std::string>;

TEST(CommandLine, ReadsAReplayHelpOrSaysWhatIsWrong) {
    struct Case {
        Args args;
        const char* replay;  // nullptr: none asked for
        bool help;
        const char* error;
    } cases[] = {
        {{}, nullptr, false, ""},
        {{"--replay", "my game.replay"}, "my game.replay", false, ""},
        {{"--replay=/tmp/a.replay"}, "/tmp/a.replay", false, ""},
        {{"--help"}, nullptr, true, ""},
        {{"-h", "--replay", "a"}, "a", true, ""},
        {{"--replay"}, nullptr, false, "--replay needs a file"},
        {{"--replay="}, nullptr, false, "--replay needs a file"},
        {{"--replay", "a", "--replay", "b"}, "a", false, "one replay at a time"},
        {{"--fullscreen"}, nullptr, false, "unknown argument '--fullscreen'"},
        {{"a.replay"}, nullptr, false, "unknown argument 'a.replay'"},
    };
    for (const Case& c : cases) {
        const frontend::CommandLine line = frontend::read_command_line(c.args);
        std::string shown;
        for (const std::string& a : c.args) shown += a + " ";
        EXPECT_EQ(line.error, c.error) << shown;
        EXPECT_EQ(line.help, c.help) << shown;
        EXPECT_EQ(line.replay.value_or("(none)"), c.replay ? c.replay : "(none)") << shown;
    }
}

TEST(CommandLine, ReadsANetGameToHostOrJoin) {
    struct Case {
        Args args;
        int host;          // -1: not hosting
        const char* join;  // nullptr: not joining
        const char* error;
    } cases[] = {
        {{"--host"}, 0, nullptr, ""},
        {{"--host", "6000"}, 6000, nullptr, ""},
        {{"--host=6000"}, 6000, nullptr, ""},
        {{"--host", "65535"}, 65535, nullptr, ""},
        {{"--host=0"}, -1, nullptr, "--host takes a port from 1 to 65535"},
        {{"--host=70000"}, -1, nullptr, "--host takes a port from 1 to 65535"},
        {{"--host="}, -1, nullptr, "--host takes a port from 1 to 65535"},
        // A next argument that is no port is not taken as one.
        {{"--host", "x"}, 0, nullptr, "unknown argument 'x'"},
        {{"--join", "192.168.1.20"}, -1, "192.168.1.20", ""},
        {{"--join=localhost:6000"}, -1, "localhost:6000", ""},
        {{"--join"}, -1, nullptr, "--join needs the host's address"},
        {{"--host", "--join", "a"}, 0, nullptr, "one of --replay, --host and --join at a time"},
        {{"--replay", "a", "--host"}, -1, nullptr, "one of --replay, --host and --join at a time"},
    };
    for (const Case& c : cases) {
        const frontend::CommandLine line = frontend::read_command_line(c.args);
        std::string shown;
        for (const std::string& a : c.args) shown += a + " ";
        EXPECT_EQ(line.error, c.error) << shown;
        EXPECT_EQ(line.host.value_or(-1), c.host) << shown;
        EXPECT_EQ(line.join.value_or("(none)"), c.join ? c.join : "(none)") << shown;
    }
}

}  // namespace
