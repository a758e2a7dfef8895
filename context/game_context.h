#pragma once
#include <array>
#include <string>

#include "context/paths.h"
#include "context/settings.h"
#include "context/shop_keys.h"
#include "platform/core/image.h"

namespace context {

// Where every full-size screen stands, in twips (each moves there when it is activated).
struct ScreenPosition {
    float left = 0;
    float top = 0;
};

// What every screen shares for the whole run. Start-up makes one and hands it by reference
// to each screen; nothing of it is global.
struct GameContext {
    Paths paths;
    Record settings{};  // record 1 of the settings file
    Record keys{};      // the ten key bindings, record 2
    // Each player's keys to step through the shop and buy, from their own file.
    ShopKeys shop_keys = default_shop_keys();
    int level_count = 0;  // levels in the level set
    // The selected skin (its file name without folder and extension), empty for the default.
    std::string skin_name;
    // The tile pictures of the skin in use, shared by the game screen and the map editor.
    std::array<platform::Image, 15> tiles;
    ScreenPosition screen_position;
    // The map file picked on the main menu for the "Custom" level; the game screen's
    // Restart plays it again.
    std::string custom_map;
    // The game under way is a practice, started from the menu's Practice: it raises no
    // highest level reached and enters no high score.
    bool practice = false;
};

// The shared values of a run with `paths`, the rest as start-up finds them before reading
// anything.
GameContext make_context(const Paths& paths);
// The same for a game whose files, the player's with the rest, are in `app_dir` (a trailing
// '/' is added when missing).
GameContext make_context(const std::string& app_dir);

}  // namespace context
