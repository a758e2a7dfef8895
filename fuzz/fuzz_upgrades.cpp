// Any file as the upgrade table: every item with a price from 0 to 32767, either all from the
// file or all built in with one line naming the file.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/upgrades.h"
#include "fuzz/fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = fuzzing::scratch_path("upgrades.dat");
    static const engine::UpgradeTable built_in = engine::built_in_upgrades();
    fuzzing::put_bytes(path, data, size);
    std::string problem = "left over";
    const engine::UpgradeTable table = engine::read_upgrades(path, &problem);
    for (const auto& item : table)
        if (item.cost < 0 || item.cost > 32767) std::abort();
    if (problem.empty()) {
        // Every name was read from the file.
        for (const auto& item : table)
            if (item.name.size() > size) std::abort();
    } else {
        if (problem.rfind(path + ": ", 0) != 0 || problem.find('\n') != std::string::npos)
            std::abort();
        for (std::size_t i = 0; i < table.size(); ++i)
            if (engine::upgrade_text(table[i]) != engine::upgrade_text(built_in[i])) std::abort();
    }
    return 0;
}
