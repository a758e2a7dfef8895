#include "frontend/window_icon.h"

#include <ostream>
#include <string>

namespace frontend {

void set_window_icon(platform::ui::App& app, const context::Paths& paths, std::ostream& log) {
    std::string error;
    if (auto icon = app.load_picture(paths.icon(), &error)) {
        app.set_icon(*icon);
        return;
    }
    if (error.empty()) error = paths.icon() + " cannot be read";
    log << "The window's icon is not used: " << error << ".\n";
}

}  // namespace frontend
