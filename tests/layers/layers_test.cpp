// The layers of the game: every #include of the tree against the table of what each folder
// may use, so that a lower layer never reaches into a higher one and SDL stays in its corner.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// What each folder may include of the project, besides itself. The order is the layers' own:
// platform/core <- engine <- net, context <- game, maps <- frontend.
const std::map<std::string, std::set<std::string>>& allowed() {
    static const std::map<std::string, std::set<std::string>> table = {
        {"platform/core", {}},
        {"platform/ui", {"platform/core"}},
        {"platform/sdl", {"platform/core", "platform/ui"}},
        {"engine", {"platform/core"}},
        {"net", {"engine", "platform/core"}},
        {"context", {"engine", "platform/core", "platform/ui"}},
        {"game", {"context", "engine", "net", "platform/core", "platform/ui"}},
        {"maps", {"context", "engine", "platform/core", "platform/ui"}},
        {"frontend", {"game", "maps", "context", "engine", "net", "platform/core", "platform/ui"}},
        {"tools", {"engine", "context", "platform/core", "platform/sdl"}},
        {"bench",
         {"engine", "context", "net", "platform/core", "platform/ui", "platform/sdl", "tests"}},
        {"fuzz",
         {"engine", "context", "game", "maps", "net", "platform/core", "platform/sdl", "tests"}},
    };
    return table;
}

// Files that stand outside their folder's rule, and why.
const std::map<std::string, std::set<std::string>>& exceptions() {
    static const std::map<std::string, std::set<std::string>> table = {
        // The program's entry: it picks the SDL backend for the whole game.
        {"frontend/main.cpp", {"platform/sdl"}},
    };
    return table;
}

// The headers that open a layer's insides, for the tests and the benchmarks alone.
const std::set<std::string>& test_only_headers() {
    static const std::set<std::string> headers = {"engine/battle_internals.h"};
    return headers;
}

// The system headers that only the SDL backend may include.
bool is_backend_header(const std::string& header) {
    return header.rfind("SDL", 0) == 0 || header.rfind("fontconfig/", 0) == 0;
}

// ENet's headers, which only the net library includes.
bool is_network_header(const std::string& header) {
    return header.rfind("enet/", 0) == 0;
}

// The project folder a header lives in ("engine", "platform/ui", ...), or "" for none.
std::string folder_of(const std::string& path) {
    for (const auto& [folder, _] : allowed())
        if (path.rfind(folder + "/", 0) == 0) return folder;
    if (path.rfind("tests/", 0) == 0) return "tests";
    return "";
}

struct Include {
    std::string header;
    bool system = false;  // <...> rather than "..."
    int line = 0;
};

std::vector<Include> includes_of(const fs::path& file) {
    std::vector<Include> out;
    std::ifstream in(file);
    std::string text;
    int line = 0;
    while (std::getline(in, text)) {
        ++line;
        const auto hash = text.find_first_not_of(" \t");
        if (hash == std::string::npos || text.compare(hash, 8, "#include") != 0) continue;
        const auto open = text.find_first_of("\"<", hash + 8);
        if (open == std::string::npos) continue;
        const char close = text[open] == '"' ? '"' : '>';
        const auto end = text.find(close, open + 1);
        if (end == std::string::npos) continue;
        out.push_back({text.substr(open + 1, end - open - 1), text[open] == '<', line});
    }
    return out;
}

// Every include of `root`'s source files that breaks the table, one line each.
std::vector<std::string> violations(const fs::path& root) {
    std::vector<std::string> out;
    for (const auto& [folder, may] : allowed()) {
        const fs::path dir = root / folder;
        if (!fs::exists(dir)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            const std::string rel = fs::relative(entry.path(), root).generic_string();
            // A deeper folder with a rule of its own is checked under that rule.
            if (folder_of(rel) != folder) continue;
            const auto extra = exceptions().find(rel);
            for (const Include& inc : includes_of(entry.path())) {
                const std::string where = rel + ":" + std::to_string(inc.line) + " includes " +
                                          (inc.system ? "<" : "\"") + inc.header +
                                          (inc.system ? ">" : "\"");
                const bool backend_ok =
                    folder == "platform/sdl" ||
                    (extra != exceptions().end() && extra->second.count("platform/sdl") != 0);
                if (inc.system) {
                    if (is_backend_header(inc.header) && !backend_ok)
                        out.push_back(where + ": only platform/sdl talks to SDL");
                    if (is_network_header(inc.header) && folder != "net")
                        out.push_back(where + ": only net talks to ENet");
                    continue;
                }
                if (test_only_headers().count(inc.header) != 0 && folder != "bench") {
                    out.push_back(where + ": only the tests and benchmarks open it");
                    continue;
                }
                const std::string target = folder_of(inc.header);
                if (target.empty() || target == folder || may.count(target) != 0) continue;
                if (extra != exceptions().end() && extra->second.count(target) != 0) continue;
                out.push_back(where + ": " + folder + " may not use " + target);
            }
        }
    }
    return out;
}

TEST(Layers, EveryIncludeFollowsTheLayerTable) {
    const std::vector<std::string> bad = violations(BULWARK_SOURCE_DIR);
    std::string all;
    for (const std::string& b : bad) all += "\n  " + b;
    EXPECT_TRUE(bad.empty()) << bad.size() << " includes break the layers:" << all;
}

// The check itself, on a small tree of its own: a lower layer reaching up, a screen reaching
// SDL or ENet, and the allowed includes.
TEST(Layers, TheCheckFindsAnUpwardIncludeAndSdlOrEnetOutsideTheirLayers) {
    const fs::path root =
        fs::temp_directory_path() / ("bulwark-layers-" + std::to_string(::getpid()));
    fs::remove_all(root);
    auto put = [&](const std::string& name, const std::string& text) {
        fs::create_directories((root / name).parent_path());
        std::ofstream(root / name) << text;
    };
    put("engine/tick.cpp", "#include \"engine/battle.h\"\n#include \"game/game_screen.h\"\n");
    put("game/game_screen.cpp", "#include <SDL.h>\n#include \"context/screens.h\"\n");
    put("platform/sdl/window.cpp", "#include <SDL.h>\n#include \"platform/ui/app.h\"\n");
    put("frontend/main.cpp", "#include \"platform/sdl/backend.h\"\n");
    put("frontend/menu.cpp", "  #include \"platform/sdl/backend.h\"\n");
    put("maps/map_editor.cpp", "#include \"engine/battle_internals.h\"\n");
    put("bench/tick_bench.cpp", "#include \"engine/battle_internals.h\"\n");
    put("engine/battle_internals.h", "#include \"engine/battle.h\"\n");
    put("net/enet_link.cpp", "#include <enet/enet.h>\n#include \"engine/battle.h\"\n");
    put("tools/lobby.cpp", "#include <enet/enet.h>\n#include \"net/match.h\"\n");
    const std::vector<std::string> bad = violations(root);
    fs::remove_all(root);
    EXPECT_EQ(bad, (std::vector<std::string>{
                       "engine/tick.cpp:2 includes \"game/game_screen.h\": engine may not use game",
                       "frontend/menu.cpp:1 includes \"platform/sdl/backend.h\": frontend may "
                       "not use platform/sdl",
                       "game/game_screen.cpp:1 includes <SDL.h>: only platform/sdl talks to SDL",
                       "maps/map_editor.cpp:1 includes \"engine/battle_internals.h\": only "
                       "the tests and benchmarks open it",
                       "tools/lobby.cpp:1 includes <enet/enet.h>: only net talks to ENet",
                       "tools/lobby.cpp:2 includes \"net/match.h\": tools may not use net",
                   }));
}

}  // namespace
