// Any bytes as a level record: refused with a message or read into a grid whose markers
// lie on the field, never a crash.
#include <cstdint>
#include <cstdlib>

#include "engine/level_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const platform::Bytes bytes(data, data + size);
    std::string error;
    const auto record = engine::LevelRecord::from_bytes(bytes, "fuzz", &error);
    if (!record) {
        if (error.empty()) std::abort();
        return 0;
    }
    for (const auto& m : {record->base, record->start[0], record->start[1], record->spawn[0],
                          record->spawn[1], record->spawn[2]})
        if (!engine::Grid::visible(m.x, m.y)) std::abort();
    // Writing it back gives the bytes that were read.
    const platform::Bytes again = record->to_bytes();
    for (std::size_t i = 0; i < engine::LevelRecord::Size; ++i)
        if (again[i] != bytes[i]) std::abort();
    return 0;
}
