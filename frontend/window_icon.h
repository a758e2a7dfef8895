#pragma once
#include <iosfwd>

#include "context/paths.h"
#include "platform/ui/app.h"

namespace frontend {

// Gives the window the game's icon (Paths::icon). A picture that is missing or cannot be
// read is told in one line on `log`, naming the file and why; the window then keeps the one
// the desktop gives it.
void set_window_icon(platform::ui::App& app, const context::Paths& paths, std::ostream& log);

}  // namespace frontend
