#pragma once
#include <array>
#include <string>
#include <vector>

namespace context {

// What a shop key does: step back or on through the shop's items (engine::shop_items()), or
// buy the one shown.
enum class ShopAction { Previous = 0, Next = 1, Buy = 2 };
inline constexpr int ShopActionCount = 3;

// Each player's three shop keys (virtual-key codes), indexed [player][action]. They are kept
// in a small file of their own beside the settings, so the settings file keeps its format.
using ShopKeys = std::array<std::array<int, ShopActionCount>, 2>;

// Player 1 on "," "." "/" beside the arrows, player 2 on "1" "2" "3" above W A S D: none of
// them is a movement, fire or pause key of the shipped bindings.
ShopKeys default_shop_keys();

struct ShopKeysLoad {
    ShopKeys keys{};
    // One line per key that was missing or out of range and got its default.
    std::vector<std::string> warnings;
};

// Reads the file: six little-endian 16-bit key codes, player 1's previous, next and buy, then
// player 2's. A missing or short file gives the defaults for what is missing and a code
// that is_key_code refuses its default, each with a warning naming the file. Bytes after the
// six keys are not read.
ShopKeysLoad read_shop_keys(const std::string& path);

// Writes all six keys atomically: a failed write leaves the old file whole. False with
// `error` set on failure.
bool write_shop_keys(const std::string& path, const ShopKeys& keys, std::string* error = nullptr);

// "player 1 buy", "player 2 previous item", ...: how a message names one key.
std::string shop_key_name(int player, ShopAction action);

}  // namespace context
