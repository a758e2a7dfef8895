// Any text through the list-input reader: it always comes to an end and never reads past
// the text.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/core/files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::ListInput in(std::string(reinterpret_cast<const char*>(data), size));
    std::string field;
    std::size_t fields = 0;
    while (in.next_field(field)) {
        if (field.size() > size) std::abort();
        if (++fields > size + 1) std::abort();  // every field consumes at least one character
    }
    if (!in.at_end()) std::abort();
    return 0;
}
