#pragma once
#include <string>

namespace context {

// Where the game's files are. Every path the screens use is made here, so that no screen
// puts a folder name together by hand.
struct Paths {
    // The folder of the running executable, with a trailing '/'.
    std::string app_dir;

    std::string data(const std::string& name) const { return app_dir + "data/" + name; }
    std::string settings_file() const { return data("Settings.ini"); }
    std::string shop_keys_file() const { return data("ShopKeys.ini"); }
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
    std::string skin(const std::string& name) const { return skins_dir() + "/" + name + ".bmp"; }
    std::string skin_choice_file() const { return skins_dir() + "/skin.ini"; }

    std::string maps_dir() const { return app_dir + "maps"; }
};

}  // namespace context
