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
    const auto one_thing = [&line] {
        if (line.replay || line.host || line.join)
            line.error = "one of --replay, --host and --join at a time";
        return line.error.empty();
    };
    // The argument is option `name`, alone or as "NAME=VALUE".
    const auto is = [](const std::string& arg, std::string_view name) {
        return arg.starts_with(name) && (arg.size() == name.size() || arg[name.size()] == '=');
    };
    // The value of option `name` at argument `i`: what follows "NAME=", else the next argument
    // when `takes` it (`i` then moves past it); empty when there is none.
    const auto value_of = [&args](std::size_t& i, std::string_view name, auto takes) {
        if (args[i] != name) return args[i].substr(name.size() + 1);
        if (i + 1 < args.size() && takes(args[i + 1])) return args[++i];
        return std::string();
    };
    const auto anything = [](const std::string&) { return true; };
    for (std::size_t i = 0; i < args.size() && line.error.empty(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            line.help = true;
        } else if (is(arg, "--replay")) {
            const std::string file = value_of(i, "--replay", anything);
            if (file.empty())
                line.error = "--replay needs a file";
            else if (line.replay)
                line.error = "one replay at a time";
            else if (one_thing())
                line.replay = file;
        } else if (is(arg, "--host")) {
            // The port may follow, or not: the next argument is taken when it is a number.
            const bool given = arg != "--host";
            const std::string port =
                value_of(i, "--host", [](const std::string& next) { return port_of(next) != 0; });
            if (given && port_of(port) == 0)
                line.error = "--host takes a port from 1 to 65535";
            else if (one_thing())
                line.host = port.empty() ? 0 : port_of(port);
        } else if (is(arg, "--join")) {
            const std::string address = value_of(i, "--join", anything);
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
