// Any file as the sound levels: every level read lies from 0 to 100, each warning is one
// line naming the file with nothing in it that a terminal obeys, and the levels read are
// written and read back as they are, without a word.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "context/setting_lines.h"
#include "context/sound_settings.h"
#include "fuzz/fuzz_file.h"
#include "platform/core/files.h"

namespace {

bool in_range(int level) {
    return level >= 0 && level <= platform::SoundLevels::Highest;
}

// No control byte (ESC above all) and no line break: one line of plain text.
bool one_plain_line(const std::string& s) {
    for (const char c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = fuzzing::scratch_path("Sound.ini");
    fuzzing::put_bytes(path, data, size);
    const context::SoundSettingsLoad got = context::read_sound_settings(path);
    const platform::SoundLevels& s = got.levels;
    if (!in_range(s.master) || !in_range(s.effects) || !in_range(s.music)) std::abort();
    // The lines named one by one, one line counting the rest, and nothing more.
    if (got.warnings.size() > static_cast<std::size_t>(context::MaxLinesNamed) + 1) std::abort();
    for (const std::string& w : got.warnings)
        if (!one_plain_line(w) || w.find(path) == std::string::npos) std::abort();

    // The same text read from memory gives the same levels and words (a file over the
    // limit is refused whole instead).
    if (size <= platform::files::MaxSmallFileBytes) {
        const std::string_view text(reinterpret_cast<const char*>(data), size);
        const context::SoundSettingsLoad parsed = context::parse_sound_settings(text, path);
        if (!(parsed.levels == s) || parsed.warnings != got.warnings) std::abort();
    }

    // Kept for the next run, they come back as they are.
    if (!context::write_sound_settings(path, s)) std::abort();
    const context::SoundSettingsLoad again = context::read_sound_settings(path);
    if (!(again.levels == s) || !again.warnings.empty()) std::abort();
    return 0;
}
