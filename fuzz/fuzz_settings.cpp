// Any file as the settings file: every value that comes back is one the game can use, and
// saving it back leaves the file as it was.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "context/settings.h"
#include "fuzz/fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = fuzzing::scratch_path("Settings.ini");
    fuzzing::put_bytes(path, data, size);
    const auto got = context::read_settings(path);
    const auto& s = got.data.settings;
    for (const auto& r : context::setting_ranges())
        if (s[r.index] < r.lowest || s[r.index] > r.highest) std::abort();
    // The ranges the game relies on, whatever the table says.
    namespace st = context::setting;
    if (s[st::EnemySlots] < 1 || s[st::EnemySlots] > 4) std::abort();
    if (s[st::TickMs] < 5 || s[st::TickMs] > 1000 || s[st::IntroMs] < 1) std::abort();
    if (s[st::Difficulty] < 1 || s[st::Difficulty] > 3) std::abort();
    if (s[st::HighestLevel] < 1 || s[st::EnemiesPerLevel] < 1) std::abort();
    for (auto k : got.data.keys)
        if (k < 1 || k > 254) std::abort();
    // A file of both whole records, all in range, is read as it is, without a warning.
    if (size >= 40 && got.warnings.empty()) {
        const platform::Bytes again = context::encode_settings_file(got.data);
        for (std::size_t i = 0; i < again.size(); ++i)
            if (again[i] != data[i]) std::abort();
    }
    // Saving what was read changes none of the file's bytes: it only adds the fields that a
    // short file was missing.
    if (!context::write_settings_and_keys(path, got.data)) std::abort();
    const auto saved = platform::files::read_all(path);
    if (!saved || saved->size() != std::max<std::size_t>(size, 40)) std::abort();
    const std::size_t kept = size >= 40 ? size : size / 2 * 2;
    for (std::size_t i = 0; i < kept; ++i)
        if ((*saved)[i] != data[i]) std::abort();
    return 0;
}
