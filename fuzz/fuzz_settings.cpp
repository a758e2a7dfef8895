// Any file as the settings file: every value that comes back is one the game can use.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "context/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = "/tmp/bulwark-fuzz-settings-" + std::to_string(::getpid());
    if (!platform::files::write_atomic(path, platform::Bytes(data, data + size))) return 0;
    const auto got = context::read_settings(path);
    const auto& s = got.data.settings;
    namespace st = context::setting;
    if (s[st::EnemySlots] < 1 || s[st::EnemySlots] > 4) std::abort();
    if (s[st::TickMs] < 1 || s[st::IntroMs] < 1) std::abort();
    if (s[st::Difficulty] < 1 || s[st::Difficulty] > 3) std::abort();
    for (auto k : got.data.keys)
        if (k < 1 || k > 254) std::abort();
    return 0;
}
