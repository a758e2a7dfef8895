#pragma once
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "context/paths.h"

namespace context {

// Reads an environment variable: its value, or nullptr when it is not set.
using Environment = std::function<const char*(const char* name)>;
// The process's own environment.
Environment process_environment();

// The player's folders, as the XDG base directories name them: $XDG_DATA_HOME/bulwark/ and
// $XDG_CONFIG_HOME/bulwark/, or ~/.local/share/bulwark/ and ~/.config/bulwark/ when the
// variable is unset, empty or not an absolute path. The home folder is $HOME, else the
// user's entry in the password file. Each ends in '/'; empty when there is no home folder.
std::string user_data_dir(const Environment& env);
std::string user_config_dir(const Environment& env);

// Where the game's own data are, found from the folder of its executable (with a trailing
// '/'): that folder when data/ is beside the executable (the build's runnable folder, or a
// copy of it), else `data_from_bin` taken from there when it holds data/ (an install:
// ../share/bulwark from bin/ or games/).
struct GameData {
    std::string dir;  // with a trailing '/'
    bool installed = false;
};
GameData find_game_data(const std::string& exe_dir, const std::string& data_from_bin);

// The player's files can be written beside the game's data: data/, skins/ and maps/ (or the
// folder itself, to make maps/ in) can be written.
bool can_write_beside(const std::string& data_dir);

// The paths of a run. The player's files stay beside the game's data when `data` is a
// folder of the game's own that `writable` says can be written; an install keeps them in
// the player's folder even where it could write its own (run as root, say), so that the
// files a package installed stay as they were. With no player's folder (no home) they stay
// beside the data.
Paths choose_paths(const GameData& data, bool writable, const std::string& user_data,
                   const std::string& user_config);

// The paths of this run of the executable in `exe_dir` (see above).
Paths game_paths(const std::string& exe_dir, const std::string& data_from_bin,
                 const Environment& env);

// Makes the player's folder and gives it what it lacks: Settings.ini, ShopKeys.ini and
// skin.ini copied from the game's own; each map the game ships with, copied into the maps
// folder once (a later version's new map as well) and named in the list of given maps, so
// that one the player deletes stays deleted. A file the player has is never written over.
// What cannot be done is said on `log`; the game then starts from its defaults. Nothing to
// do when the player's files are beside the game's.
void set_up_user_files(const Paths& paths, std::ostream& log);

// The list of the shipped maps the player has been given, in the player's folder: a text
// file, one map's file name a line under two lines that say what it is. Empty when the
// player's files are beside the game's.
std::string given_maps_file(const Paths& paths);

// The shipped maps (file names) that the map dialog lists from the game's own folder beside
// the player's maps: those never given to the player, as when their copy could not be made
// or the list cannot be read. None when the player's maps are in the game's own folder.
std::vector<std::string> shipped_maps_to_list(const Paths& paths);

}  // namespace context
