#pragma once
#include <optional>
#include <string>
#include <vector>

namespace frontend {

inline constexpr const char* Usage =
    "usage: bulwark [--replay FILE | --host [PORT] | --join ADDRESS[:PORT]]";

// What the game's command line asks for: the menu, a replay to watch, a net game to host or
// join, or the usage line.
struct CommandLine {
    bool help = false;                  // --help or -h
    std::optional<std::string> replay;  // --replay FILE or --replay=FILE
    std::optional<int> host;            // --host [PORT]: the port, 0 for the game's own
    std::optional<std::string> join;    // --join ADDRESS[:PORT]
    std::string error;                  // why the line cannot be followed; empty when it can
};

// Reads the arguments after the program's name.
CommandLine read_command_line(const std::vector<std::string>& args);

}  // namespace frontend
