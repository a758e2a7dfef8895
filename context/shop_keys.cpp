#include "context/shop_keys.h"

#include "context/settings.h"
#include "platform/core/files.h"
#include "platform/core/keycodes.h"

namespace context {

namespace {
constexpr std::size_t FileBytes = 2 * 2 * ShopActionCount;
}  // namespace

ShopKeys default_shop_keys() {
    namespace vk = platform::vk;
    return {{{vk::Comma, vk::Period, vk::Slash}, {'1', '2', '3'}}};
}

std::string shop_key_name(int player, ShopAction action) {
    static const char* const actions[ShopActionCount] = {"previous item", "next item", "buy"};
    return "player " + std::to_string(player + 1) + " " + actions[static_cast<int>(action)];
}

ShopKeysLoad read_shop_keys(const std::string& path) {
    ShopKeysLoad out;
    out.keys = default_shop_keys();
    std::string error;
    // Only the six keys are read, however long the file.
    const auto bytes = platform::files::read_head(path, FileBytes, nullptr, &error);
    if (!bytes) {
        out.warnings.push_back("shop keys: " + error + "; using the default shop keys");
        return out;
    }
    if (bytes->size() < FileBytes)
        out.warnings.push_back("shop keys: " + path + " holds " + std::to_string(bytes->size()) +
                               " of " + std::to_string(FileBytes) +
                               " bytes; the missing keys use their defaults");
    for (int p = 0; p < 2; ++p)
        for (int a = 0; a < ShopActionCount; ++a) {
            const std::size_t offset = static_cast<std::size_t>(2 * (p * ShopActionCount + a));
            if (offset + 2 > bytes->size()) continue;
            const int code = platform::files::get_i16(*bytes, offset);
            auto& key = out.keys[static_cast<std::size_t>(p)][static_cast<std::size_t>(a)];
            if (is_key_code(code)) {
                key = code;
            } else {
                out.warnings.push_back("shop keys: " + path + ": " +
                                       shop_key_name(p, static_cast<ShopAction>(a)) + " is " +
                                       std::to_string(code) + "; using the default key");
            }
        }
    return out;
}

bool write_shop_keys(const std::string& path, const ShopKeys& keys, std::string* error) {
    platform::Bytes bytes(FileBytes, 0);
    for (int p = 0; p < 2; ++p)
        for (int a = 0; a < ShopActionCount; ++a)
            platform::files::put_i16(
                bytes, static_cast<std::size_t>(2 * (p * ShopActionCount + a)),
                static_cast<std::int16_t>(
                    keys[static_cast<std::size_t>(p)][static_cast<std::size_t>(a)]));
    return platform::files::write_atomic(path, bytes, error);
}

}  // namespace context
