// The level compiler: level text to the level set and map files, map files back to text, and
// the playability check over any of them.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/level_record.h"
#include "platform/core/files.h"
#include "tools/level_check.h"
#include "tools/level_text.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: bulwark_levelc build LEVELS.dat LEVEL.txt...\n"
                 "       bulwark_levelc check FILE...   (level text, .map or a level set)\n"
                 "       bulwark_levelc to-map LEVEL.txt OUT.map\n"
                 "       bulwark_levelc to-text IN.map OUT.txt [NAME]\n");
    return 2;
}

bool ends_with(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Prints every problem of one level under its name; true when there were none.
bool report(const std::string& where, const engine::LevelRecord& level) {
    const auto problems = tools::check_level(level);
    for (const auto& p : problems) std::fprintf(stderr, "%s: %s\n", where.c_str(), p.c_str());
    return problems.empty();
}

int build(const std::string& out, const std::vector<std::string>& inputs) {
    if (inputs.empty() || static_cast<int>(inputs.size()) > engine::LevelRecord::MaxLevels) {
        std::fprintf(stderr, "%s: a level set holds 1 to %d levels, not %zu\n", out.c_str(),
                     engine::LevelRecord::MaxLevels, inputs.size());
        return 1;
    }
    platform::Bytes all;
    bool ok = true;
    for (const auto& path : inputs) {
        std::string error;
        const auto level = tools::read_level_text(path, &error);
        if (!level) {
            std::fprintf(stderr, "%s\n", error.c_str());
            ok = false;
            continue;
        }
        if (!report(path, level->record)) {
            ok = false;
            continue;
        }
        const auto bytes = level->record.to_bytes();
        all.insert(all.end(), bytes.begin(), bytes.end());
    }
    if (!ok) {
        std::fprintf(stderr, "%s: not written, fix the levels above\n", out.c_str());
        return 1;
    }
    std::string error;
    if (!platform::files::write_atomic(out, all, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}

int check(const std::vector<std::string>& paths) {
    bool ok = true;
    for (const auto& path : paths) {
        std::string error;
        if (ends_with(path, ".txt")) {
            const auto level = tools::read_level_text(path, &error);
            if (!level) {
                std::fprintf(stderr, "%s\n", error.c_str());
                ok = false;
            } else {
                ok = report(path, level->record) && ok;
            }
        } else if (ends_with(path, ".map")) {
            const auto level = engine::read_map(path, &error);
            if (!level) {
                std::fprintf(stderr, "%s\n", error.c_str());
                ok = false;
            } else {
                ok = report(path, *level) && ok;
            }
        } else {
            const int count = engine::level_count(path);
            if (count < 1) {
                std::fprintf(stderr, "%s: holds no level\n", path.c_str());
                ok = false;
            }
            for (int n = 1; n <= count; ++n) {
                const auto level = engine::read_level(path, n, &error);
                const auto where = path + ", level " + std::to_string(n);
                if (!level) {
                    std::fprintf(stderr, "%s: %s\n", where.c_str(), error.c_str());
                    ok = false;
                } else {
                    ok = report(where, *level) && ok;
                }
            }
        }
    }
    return ok ? 0 : 1;
}

int to_map(const std::string& in, const std::string& out) {
    std::string error;
    const auto level = tools::read_level_text(in, &error);
    if (!level) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    report(in, level->record);  // a map being drawn may be unfinished: warn, still convert
    if (!engine::write_map(out, level->record, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}

int to_text(const std::string& in, const std::string& out, std::string name) {
    std::string error;
    const auto record = engine::read_map(in, &error);
    if (!record) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    if (name.empty()) {
        name = in.substr(in.find_last_of('/') + 1);
        if (ends_with(name, ".map")) name.resize(name.size() - 4);
    }
    const auto text = tools::level_to_text({name, "", *record}, &error);
    if (!text) {
        std::fprintf(stderr, "%s: %s\n", in.c_str(), error.c_str());
        return 1;
    }
    if (!platform::files::write_atomic(out, platform::Bytes(text->begin(), text->end()), &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string cmd = argv[1];
    std::vector<std::string> args(argv + 2, argv + argc);
    if (cmd == "build" && !args.empty())
        return build(args[0], std::vector<std::string>(args.begin() + 1, args.end()));
    if (cmd == "check" && !args.empty()) return check(args);
    if (cmd == "to-map" && args.size() == 2) return to_map(args[0], args[1]);
    if (cmd == "to-text" && (args.size() == 2 || args.size() == 3))
        return to_text(args[0], args[1], args.size() == 3 ? args[2] : "");
    return usage();
}
