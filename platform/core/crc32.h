#pragma once
// CRC-32 with the zip polynomial: reflected 0xEDB88320, from all ones and finished by
// inverting them, as zip, PNG and the replay files check their bytes.
#include <array>
#include <cstddef>
#include <cstdint>

namespace platform {

inline std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
    static constexpr auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

}  // namespace platform
