#include "context/user_files.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <system_error>
#include <utility>

#include "platform/core/files.h"

namespace context {

namespace {

namespace fs = std::filesystem;
using platform::files::with_slash;

std::string without_slash(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

bool set(const char* v) {
    return v != nullptr && *v != '\0';
}

std::string home_dir(const Environment& env) {
    if (const char* home = env("HOME"); set(home)) return without_slash(home);
    if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && set(pw->pw_dir))
        return without_slash(pw->pw_dir);
    return {};
}

// $var/bulwark/, or ~/`under_home`/bulwark/.
std::string xdg_dir(const Environment& env, const char* var, const char* under_home) {
    if (const char* v = env(var); set(v) && v[0] == '/') return without_slash(v) + "/bulwark/";
    const std::string home = home_dir(env);
    if (home.empty()) return {};
    return home + "/" + under_home + "/bulwark/";
}

bool can_write(const std::string& path) {
    return ::access(path.c_str(), W_OK) == 0;
}

// Copies `from` to `to` unless `to` is there already; false (said on `log`) when it could
// not be copied.
bool copy_if_missing(const std::string& from, const std::string& to, std::ostream& log) {
    std::error_code ec;
    if (fs::exists(to, ec) || !platform::files::exists(from)) return true;
    std::string error;
    const auto bytes = platform::files::read_all(from, &error);
    if (bytes && platform::files::write_atomic(to, *bytes, &error)) return true;
    log << "Could not copy " << from << " to " << to << ": " << error << "\n";
    return false;
}

// The list of given maps: a few dozen names at most.
constexpr std::size_t GivenMapsLimit = 64 * 1024;
constexpr const char* GivenMapsHeader =
    "# The maps that came with Bulwark, each copied into maps/ once.\n"
    "# A map named here is not copied again: one you delete stays deleted.\n";

struct GivenMaps {
    bool readable = true;  // false: the file is there but cannot be read
    bool missing = false;
    std::vector<std::string> names;
    std::string why;
};

GivenMaps read_given_maps(const Paths& paths) {
    GivenMaps given;
    const std::string file = given_maps_file(paths);
    // Missing only when nothing at all is there: a folder or a link to nowhere is said.
    std::error_code ec;
    if (file.empty() || !fs::exists(fs::symlink_status(file, ec))) {
        given.missing = true;
        return given;
    }
    const auto bytes = platform::files::read_all(file, &given.why, GivenMapsLimit);
    if (!bytes) {
        given.readable = false;
        return given;
    }
    std::string line;
    for (std::size_t i = 0; i <= bytes->size(); ++i) {
        const char c = i < bytes->size() ? static_cast<char>((*bytes)[i]) : '\n';
        if (c != '\n') {
            line += c;
            continue;
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The header's lines name no map.
        if (platform::files::matches_pattern(line, "*.map")) given.names.push_back(line);
        line.clear();
    }
    return given;
}

bool has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Copies into the player's maps folder each shipped map not given before, and names it in
// the list; one the player has a map of the same name for counts as given. `new_folder`: the
// maps folder was made just now.
void give_shipped_maps(const Paths& paths, bool new_folder, std::ostream& log) {
    const std::string file = given_maps_file(paths);
    GivenMaps given = read_given_maps(paths);
    if (!given.readable) {
        log << "The list of maps the game gave you cannot be read: " << given.why
            << ". The maps that come with the game are listed from its own folder.\n";
        return;
    }
    const std::string shipped = paths.shipped_maps_dir();
    const std::string maps = paths.maps_dir();
    // A maps folder made before the list was kept was given every shipped map when it was
    // made: one missing from it now was deleted.
    const bool before_list = given.missing && !new_folder;
    const std::vector<std::string> mine = platform::files::list(maps, "*.map");
    const auto held = [&](const std::string& name) {
        return std::any_of(mine.begin(), mine.end(), [&](const std::string& m) {
            return platform::files::same_name_ignoring_case(m, name);
        });
    };
    bool changed = false;
    for (const std::string& name : platform::files::list(shipped, "*.map")) {
        // A name that would break the list's lines is not kept in it.
        if (has(given.names, name) || name.find_first_of("\r\n") != std::string::npos) continue;
        if (!before_list && !held(name) &&
            !copy_if_missing(shipped + "/" + name, maps + "/" + name, log))
            continue;  // not given: the dialog lists it from the game's folder
        given.names.push_back(name);
        changed = true;
    }
    if (!changed) return;
    std::string text = GivenMapsHeader;
    for (const std::string& name : given.names) text += name + "\n";
    std::string why;
    if (!platform::files::write_atomic(file, platform::Bytes(text.begin(), text.end()), &why))
        log << "The list of maps the game gave you cannot be written: " << why
            << ". A shipped map you delete may come back.\n";
}

}  // namespace

std::string given_maps_file(const Paths& paths) {
    return paths.in_user_folder() ? paths.user_dir + "ShippedMaps.txt" : std::string();
}

std::vector<std::string> shipped_maps_to_list(const Paths& paths) {
    if (!paths.in_user_folder() || paths.maps_dir() == paths.shipped_maps_dir()) return {};
    const GivenMaps given = read_given_maps(paths);
    std::vector<std::string> listed;
    for (std::string& name : platform::files::list(paths.shipped_maps_dir(), "*.map"))
        if (!has(given.names, name)) listed.push_back(std::move(name));
    return listed;
}

Environment process_environment() {
    return [](const char* name) -> const char* { return std::getenv(name); };
}

std::string user_data_dir(const Environment& env) {
    return xdg_dir(env, "XDG_DATA_HOME", ".local/share");
}

std::string user_config_dir(const Environment& env) {
    return xdg_dir(env, "XDG_CONFIG_HOME", ".config");
}

GameData find_game_data(const std::string& exe_dir, const std::string& data_from_bin) {
    const std::string exe = with_slash(exe_dir);
    if (platform::files::is_directory(exe + "data")) return {exe, false};
    if (!data_from_bin.empty()) {
        const std::string installed =
            with_slash((fs::path(exe) / data_from_bin).lexically_normal().string());
        if (platform::files::is_directory(installed + "data")) return {installed, true};
    }
    return {exe, false};
}

bool can_write_beside(const std::string& data_dir) {
    const std::string dir = with_slash(data_dir);
    for (const char* sub : {"data", "skins", "maps"}) {
        const std::string path = dir + sub;
        if (platform::files::is_directory(path) ? !can_write(path) : !can_write(dir)) return false;
    }
    return true;
}

Paths choose_paths(const GameData& data, bool writable, const std::string& user_data,
                   const std::string& user_config) {
    Paths p;
    p.app_dir = with_slash(data.dir);
    if (!user_config.empty()) p.config_dir = with_slash(user_config);
    if ((data.installed || !writable) && !user_data.empty()) p.user_dir = with_slash(user_data);
    return p;
}

Paths game_paths(const std::string& exe_dir, const std::string& data_from_bin,
                 const Environment& env) {
    const GameData data = find_game_data(exe_dir, data_from_bin);
    const bool writable = !data.installed && can_write_beside(data.dir);
    return choose_paths(data, writable, user_data_dir(env), user_config_dir(env));
}

void set_up_user_files(const Paths& paths, std::ostream& log) {
    if (!paths.in_user_folder()) return;
    const bool first_run = !platform::files::is_directory(paths.user_dir);
    if (std::string why; !platform::files::make_folder(paths.user_dir, &why)) {
        log << "Your settings and maps cannot be kept: " << paths.user_dir
            << " cannot be made: " << why << "\n";
        return;
    }
    if (first_run) log << "Your settings and maps are kept in " << paths.user_dir << "\n";
    for (const auto& [from, to] :
         {std::pair{paths.shipped_settings_file(), paths.settings_file()},
          std::pair{paths.shipped_shop_keys_file(), paths.shop_keys_file()},
          std::pair{paths.shipped_skin_choice_file(), paths.skin_choice_file()}})
        copy_if_missing(from, to, log);

    const std::string maps = paths.maps_dir();
    const bool new_folder = !platform::files::is_directory(maps);
    if (std::string why; new_folder && !platform::files::make_folder(maps, &why)) {
        log << "Your maps cannot be saved: " << maps << " cannot be made: " << why << "\n";
        return;
    }
    give_shipped_maps(paths, new_folder, log);
}

}  // namespace context
