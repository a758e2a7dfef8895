// The game's own screens for start-up.
#include "frontend/links.h"

namespace frontend {

ScreenMakers real_screens() {
    return {make_game_screen, make_map_editor, make_map_dialog};
}

}  // namespace frontend
