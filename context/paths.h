#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace context {

// A skin "NAME" is the bitmap NAME.bmp in the skins folder, the ending in lower case.
inline constexpr std::string_view SkinEnding = ".bmp";

// Where the game's files are. Every path the screens use is made here, so that no screen
// puts a folder name together by hand.
//
// The game's own data (levels, pictures, sounds, skins, the maps it ships with) are read
// from `app_dir`. The player's files (the settings, the shop keys, the skin chosen, the maps
// and replays saved) are kept beside them when the game runs from a folder of its own that
// can be written, as the build's runnable folder is: data/Settings.ini, data/ShopKeys.ini,
// skins/skin.ini, maps/ and replays/. An installed game keeps them in the player's folder
// `user_dir` instead, under the same names: Settings.ini, ShopKeys.ini, skin.ini, maps/ and
// replays/.
struct Paths {
    // The folder of the game's own data, with a trailing '/': the folder of the executable,
    // or share/bulwark/ of an install.
    std::string app_dir;
    // The folder of the player's files, with a trailing '/'; empty when they are kept beside
    // the game's data.
    std::string user_dir;
    // The folder of the display settings (scale mode, the window's place and size), with a
    // trailing '/'; empty when there is none to keep them in.
    std::string config_dir;

    bool in_user_folder() const { return !user_dir.empty(); }

    std::string data(const std::string& name) const { return app_dir + "data/" + name; }
    std::string settings_file() const { return player_file("Settings.ini", data("Settings.ini")); }
    std::string shop_keys_file() const { return player_file("ShopKeys.ini", data("ShopKeys.ini")); }
    // The high-score tables, a text file the game makes when the first score is entered.
    std::string high_scores_file() const {
        return player_file("HighScores.txt", data("HighScores.txt"));
    }
    std::string levels_file() const { return data("levels.dat"); }
    std::string upgrades_file() const { return data("upgrades.dat"); }
    std::string key_names_file() const { return data("buttons.dat"); }
    // The bitmap used when no skin is selected.
    std::string default_skin() const { return data("main.bmp"); }
    // A background picture: 1 the game screen, editor and intro, 2 the menu and options,
    // 3 the map file dialog.
    std::string background(int n) const { return data("back" + std::to_string(n) + ".jpg"); }
    std::string logo() const { return data("logo.jpg"); }
    std::string icon() const { return data("icon.png"); }

    std::string sound(const std::string& name) const { return app_dir + "sound/" + name; }

    std::string skins_dir() const { return app_dir + "skins"; }
    std::string skin(const std::string& name) const {
        return skins_dir() + "/" + name + std::string(SkinEnding);
    }
    std::string skin_choice_file() const {
        return player_file("skin.ini", skins_dir() + "/skin.ini");
    }

    // Where the player's maps are saved and listed.
    std::string maps_dir() const { return player_file("maps", shipped_maps_dir()); }
    // The maps that come with the game. The same folder as maps_dir() when the player's
    // files are beside the game's data; otherwise its maps are listed with the player's,
    // a map of the player's hiding a shipped one of the same name.
    std::string shipped_maps_dir() const { return app_dir + "maps"; }
    // Where the replays the player saves are kept and listed, beside the maps folder. The game
    // ships none.
    std::string replays_dir() const { return player_file("replays", app_dir + "replays"); }

    // The display settings, in a text file of their own; empty without config_dir.
    std::string display_settings_file() const {
        return config_dir.empty() ? std::string() : config_dir + "display.ini";
    }

    // Every folder the game writes a file in, each once, without a trailing '/': the folders
    // of the settings and shop keys, of the skin choice, the maps and replays folders, and
    // the display settings' folder when there is one. The folders where a run killed in the
    // middle of a save can leave its temporary.
    std::vector<std::string> written_folders() const;

    // The shipped files the player's are first copied from: the game's own.
    std::string shipped_settings_file() const { return data("Settings.ini"); }
    std::string shipped_shop_keys_file() const { return data("ShopKeys.ini"); }
    std::string shipped_skin_choice_file() const { return skins_dir() + "/skin.ini"; }

  private:
    std::string player_file(const std::string& in_user_folder, std::string beside_game) const {
        return user_dir.empty() ? beside_game : user_dir + in_user_folder;
    }
};

}  // namespace context
