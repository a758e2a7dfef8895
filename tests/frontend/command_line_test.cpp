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

}  // namespace
