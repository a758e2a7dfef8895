#include "context/game_context.h"

namespace context {

GameContext make_context(const std::string& app_dir) {
    GameContext ctx;
    ctx.paths.app_dir = app_dir;
    if (ctx.paths.app_dir.empty() || ctx.paths.app_dir.back() != '/') ctx.paths.app_dir += '/';
    return ctx;
}

}  // namespace context
