#pragma once
#include <array>
#include <string>

#include "engine/shop.h"

namespace tools {

// The upgrade table file: one item of the shop table a line, name then price.
std::string upgrades_text();

// Display names of the key codes 1..200 (index 0 unused); empty for codes with no key.
std::array<std::string, 201> key_names();

// The key-name table file: 200 lines, line k the name of key code k. A name holding a comma
// or a quote is written in quotes.
std::string buttons_text();

}  // namespace tools
