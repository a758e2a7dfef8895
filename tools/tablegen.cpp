// Writes the game's tables: the shop's upgrade table, the key-name table and the shipped
// settings file (whose level count is read from the built level set) and the shipped shop keys.
#include <cstdio>
#include <string>

#include "context/settings.h"
#include "context/shop_keys.h"
#include "engine/level_record.h"
#include "platform/core/files.h"
#include "tools/tables.h"

namespace {

bool write_text(const std::string& path, const std::string& text) {
    std::string error;
    if (platform::files::write_atomic(path, platform::Bytes(text.begin(), text.end()), &error))
        return true;
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string cmd = argc > 1 ? argv[1] : "";
    if (cmd == "upgrades" && argc == 3) return write_text(argv[2], tools::upgrades_text()) ? 0 : 1;
    if (cmd == "buttons" && argc == 3) return write_text(argv[2], tools::buttons_text()) ? 0 : 1;
    if (cmd == "settings" && argc == 4) {
        const int levels = engine::level_count(argv[3]);
        if (levels < 1) {
            std::fprintf(stderr, "%s: holds no level\n", argv[3]);
            return 1;
        }
        auto data = context::default_settings();
        data.settings[context::setting::LevelCount] = static_cast<std::int16_t>(levels);
        std::string error;
        // A new file, whole: nothing of an older build's file is kept.
        if (!platform::files::write_atomic(argv[2], context::encode_settings_file(data), &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    if (cmd == "shopkeys" && argc == 3) {
        std::string error;
        if (!context::write_shop_keys(argv[2], context::default_shop_keys(), &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    std::fprintf(stderr,
                 "usage: bulwark_tablegen upgrades OUT.dat\n"
                 "       bulwark_tablegen buttons OUT.dat\n"
                 "       bulwark_tablegen settings OUT.ini LEVELS.dat\n"
                 "       bulwark_tablegen shopkeys OUT.ini\n");
    return 2;
}
