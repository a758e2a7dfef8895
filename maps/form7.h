#pragma once
#include <string>

#include "platform/ui/app.h"
#include "platform/ui/form.h"

namespace maps {

// The map file dialog: lists the maps folder, lets the user pick or type a name, and
// returns a full path (or nothing after Cancel). It never reads or writes a map itself.
// Callers set Label1's caption and IsSave, show it modally and read FileName when it hides.
class Form7 : public platform::ui::Form {
  public:
    explicit Form7(platform::ui::App& app);
    ~Form7() override;

    platform::ui::Label* Label1 = nullptr;  // the title, "Save Map" or "Open Map"
    bool IsSave = true;
    std::string FileName;  // the chosen map file's full path; empty after Cancel
};

}  // namespace maps
