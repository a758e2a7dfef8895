#include "context/game_context.h"

namespace context {

GameContext make_context(const Paths& paths) {
    GameContext ctx;
    ctx.paths = paths;
    return ctx;
}

GameContext make_context(const std::string& app_dir) {
    Paths paths;
    paths.app_dir = app_dir;
    if (paths.app_dir.empty() || paths.app_dir.back() != '/') paths.app_dir += '/';
    return make_context(paths);
}

}  // namespace context
