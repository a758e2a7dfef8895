// Bulwark: start-up. Shows the loading screen, reads the settings and runs the window until
// it is closed.
#include <exception>
#include <iostream>

#include "engine/level_record.h"
#include "frontend/form6.h"
#include "frontend/module1.h"
#include "frontend/settings.h"
#include "platform/core/clock.h"
#include "platform/sdl/image_io.h"
#include "platform/ui/app.h"

int main() {
    using namespace frontend;
    try {
        init_paths();
        platform::SystemClock clock;
        platform::ui::App app(clock);
        if (auto icon = platform::load_picture(AppDir + "data/icon.png")) app.set_icon(*icon);

        Form6 loading(app);
        if (!loading.logo_error().empty()) std::cerr << loading.logo_error() << "\n";
        loading.show();
        app.do_events();

        const SettingsLoad s = read_settings(AppDir + "data/Settings.ini");
        for (const std::string& w : s.warnings) std::cerr << w << "\n";
        Settings = s.data.settings;
        Keys = s.data.keys;
        GridW = engine::GridW;
        GridH = engine::GridH;
        LevelCount = static_cast<std::int16_t>(engine::level_count(AppDir + "data/levels.dat"));
        if (LevelCount == 0)
            std::cerr << AppDir << "data/levels.dat is missing or holds no whole level.\n";
        ScreenLeft =
            static_cast<float>(app.screen_width_twips() - platform::ui::FullWidthTwips) / 2;
        ScreenTop =
            static_cast<float>(app.screen_height_twips() - platform::ui::FullHeightTwips) / 2;

        app.run();
        return 0;
    } catch (const platform::ui::DisplayError& e) {
        std::cerr << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "Bulwark cannot start: " << e.what() << "\n";
        return 1;
    }
}
