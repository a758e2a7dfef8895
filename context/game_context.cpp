#include "context/game_context.h"

#include "platform/core/files.h"

namespace context {

GameContext make_context(const Paths& paths) {
    GameContext ctx;
    ctx.paths = paths;
    return ctx;
}

GameContext make_context(const std::string& app_dir) {
    Paths paths;
    paths.app_dir = platform::files::with_slash(app_dir);
    return make_context(paths);
}

}  // namespace context
