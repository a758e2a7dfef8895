// Any file as the key-name table: always 200 codes, named by the fields of the file's first
// 64 KB in order, and a line naming the file whenever fewer than 200 are there.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "context/key_names.h"
#include "fuzz/fuzz_file.h"
#include "platform/core/files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = fuzzing::scratch_path("buttons.dat");
    fuzzing::put_bytes(path, data, size);
    const context::KeyNames table = context::read_key_names(path);
    constexpr int Count = context::KeyNames::Count;
    if (table.names.size() != Count + 1 || !table.names[0].empty()) std::abort();
    if (!table.name(0).empty() || !table.name(Count + 1).empty()) std::abort();

    // The same fields read from memory: the whole text when it fits, else its whole lines.
    const std::size_t limit = context::KeyNames::MaxFileBytes;
    std::string text(reinterpret_cast<const char*>(data), std::min(size, limit));
    if (size > limit) text.resize(text.find_last_of("\r\n") + 1);  // npos + 1 is 0
    platform::ListInput in(text);
    std::string field;
    int code = 1;
    for (; code <= Count && in.next_field(field); ++code)
        if (table.name(code) != field) std::abort();
    for (int rest = code; rest <= Count; ++rest)
        if (!table.name(rest).empty()) std::abort();
    if (table.problem.empty() != (code > Count)) std::abort();
    if (!table.problem.empty() && table.problem.find(path) == std::string::npos) std::abort();
    return 0;
}
