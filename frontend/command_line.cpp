#include "frontend/command_line.h"

#include <string_view>

namespace frontend {

CommandLine read_command_line(const std::vector<std::string>& args) {
    CommandLine line;
    constexpr std::string_view ReplayWith = "--replay=";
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
            else
                line.replay = file;
        } else {
            line.error = "unknown argument '" + arg + "'";
        }
    }
    return line;
}

}  // namespace frontend
