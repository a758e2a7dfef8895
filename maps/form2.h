#pragma once
#include "platform/ui/app.h"
#include "platform/ui/form.h"

namespace maps {

// The map editor: draws one level record with the mouse and keeps it as a map file through
// the map file dialog.
class Form2 : public platform::ui::Form {
  public:
    explicit Form2(platform::ui::App& app);
    ~Form2() override;

    // Starts a new map and redraws it.
    void Init();
};

}  // namespace maps
