#include "frontend/command_line.h"

#include <string_view>

namespace frontend {

namespace {

// A port as typed: a whole number from 1 to 65535; 0 for anything else.
int port_of(const std::string& text) {
    if (text.empty() || text.size() > 5 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    const int port = std::stoi(text);
    return port <= 65535 ? port : 0;
}

}  // namespace

CommandLine read_command_line(const std::vector<std::string>& args) {
    CommandLine line;
    constexpr std::string_view ReplayWith = "--replay=";
    constexpr std::string_view HostWith = "--host=";
    constexpr std::string_view JoinWith = "--join=";
    const auto one_thing = [&line] {
        if (line.replay || line.host || line.join)
            line.error = "one of --replay, --host and --join at a time";
        return line.error.empty();
    };
    for (std::size_t i = 0; i < args.size() && line.error.empty(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            line.help = true;
        } else if (arg == "--replay" || arg.starts_with(ReplayWith)) {
            std::string file;
            if (arg != "--replay")
                file = arg.substr(ReplayWith.size());
            else if (i + 1 < args.size())
                file = args[++i];
            if (file.empty())
                line.error = "--replay needs a file";
            else if (line.replay)
                line.error = "one replay at a time";
            else if (one_thing())
                line.replay = file;
        } else if (arg == "--host" || arg.starts_with(HostWith)) {
            // The port may follow, or not: the next argument is taken when it is a number.
            std::string port;
            if (arg != "--host")
                port = arg.substr(HostWith.size());
            else if (i + 1 < args.size() && port_of(args[i + 1]) != 0)
                port = args[++i];
            if (arg != "--host" && port_of(port) == 0)
                line.error = "--host takes a port from 1 to 65535";
            else if (one_thing())
                line.host = port.empty() ? 0 : port_of(port);
        } else if (arg == "--join" || arg.starts_with(JoinWith)) {
            std::string address;
            if (arg != "--join")
                address = arg.substr(JoinWith.size());
            else if (i + 1 < args.size())
                address = args[++i];
            if (address.empty())
                line.error = "--join needs the host's address";
            else if (one_thing())
                line.join = address;
        } else {
            line.error = "unknown argument '" + arg + "'";
        }
    }
    return line;
}

}  // namespace frontend
