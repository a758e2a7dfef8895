// Any file as the list of shipped maps the player was given, in a player's folder of the
// fuzzer's own beside a game folder with three shipped maps: the map dialog lists from the
// game's folder only shipped maps the list does not name; setting up the player's files
// never writes over a map of the player's, keeps every name the list held and gives each
// shipped map once, so that a second start changes nothing.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "context/user_files.h"
#include "fuzz/fuzz_file.h"
#include "platform/core/files.h"

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> Shipped = {"Arena.map", "bridge.map", "Zig zag.map"};
const platform::Bytes PlayersMap = {'m', 'i', 'n', 'e'};

platform::Bytes file(const std::string& path) {
    return platform::files::read_all(path).value_or(platform::Bytes{});
}

bool has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The names of the list's lines, as the game counts them: lines ending in ".map".
std::vector<std::string> named(const platform::Bytes& list) {
    std::vector<std::string> names;
    std::string line;
    std::istringstream in(std::string(list.begin(), list.end()));
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (platform::files::matches_pattern(line, "*.map")) names.push_back(line);
    }
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string root = fuzzing::scratch_path("shipped") + "/";
    context::Paths paths;
    paths.app_dir = root + "game/";
    paths.user_dir = root + "player/";
    std::error_code ec;
    fs::remove_all(root, ec);
    if (!platform::files::make_folder(paths.shipped_maps_dir()) ||
        !platform::files::make_folder(paths.maps_dir()))
        std::abort();
    for (const std::string& name : Shipped) {
        const platform::Bytes bytes(name.begin(), name.end());
        if (!platform::files::write_atomic(paths.shipped_maps_dir() + "/" + name, bytes))
            std::abort();
    }
    // The player has a map of the name of the second shipped one, in other letter case.
    const std::string mine = paths.maps_dir() + "/BRIDGE.map";
    if (!platform::files::write_atomic(mine, PlayersMap)) std::abort();
    const std::string list = context::given_maps_file(paths);
    fuzzing::put_bytes(list, data, size);
    const std::vector<std::string> before = named(platform::Bytes(data, data + size));

    // A list too long to read names none: the dialog then lists every shipped map.
    const bool readable = size <= platform::files::MaxSmallFileBytes;
    for (const std::string& name : context::shipped_maps_to_list(paths))
        if (!has(Shipped, name) || (readable && has(before, name))) std::abort();

    std::ostringstream log;
    context::set_up_user_files(paths, log);
    if (file(mine) != PlayersMap) std::abort();
    const platform::Bytes after = file(list);
    if (!readable) {
        if (after != platform::Bytes(data, data + size) || log.str().empty()) std::abort();
        return 0;
    }
    // Every name the list held is kept, and every shipped map is given now: the dialog lists
    // none of them from the game's folder.
    const std::vector<std::string> given = named(after);
    for (const std::string& name : before)
        if (!has(given, name)) std::abort();
    for (const std::string& name : Shipped)
        if (!has(given, name)) std::abort();
    if (!context::shipped_maps_to_list(paths).empty()) std::abort();
    // A shipped map given now was copied as it ships; one given before (deleted by the
    // player, say) is not put back. The player's own map stands for the second.
    for (const std::string& name : Shipped) {
        if (name == "bridge.map") continue;
        const std::string copy = paths.maps_dir() + "/" + name;
        if (has(before, name) ? fs::exists(copy, ec)
                              : file(copy) != platform::Bytes(name.begin(), name.end()))
            std::abort();
    }
    // A second start finds nothing to do.
    context::set_up_user_files(paths, log);
    if (file(list) != after || file(mine) != PlayersMap) std::abort();
    return 0;
}
