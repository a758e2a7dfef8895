#include "context/user_files.h"

#include <pwd.h>
#include <unistd.h>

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

}  // namespace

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
    if (platform::files::is_directory(maps)) return;
    if (std::string why; !platform::files::make_folder(maps, &why)) {
        log << "Your maps cannot be saved: " << maps << " cannot be made: " << why << "\n";
        return;
    }
    const std::string shipped = paths.shipped_maps_dir();
    for (const std::string& name : platform::files::list(shipped, "*.map"))
        copy_if_missing(shipped + "/" + name, maps + "/" + name, log);
}

}  // namespace context
