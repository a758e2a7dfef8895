#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace context {

// The names the player gives map files: a map "NAME" is the file NAME.map in the maps
// folder, so a name is a file name of that folder less its ending.
inline constexpr std::string_view MapEnding = ".map";

enum class MapNameUse {
    Save,  // the file is written (through a temporary beside it)
    Open,  // the file is only read
};

// The longest name, in bytes, that can be used in `folder`: the folder's limit on a file
// name less the ending, and for saving less the temporary's additions as well (243 bytes
// on the usual file systems; 251 for opening).
std::size_t longest_map_name(const std::string& folder, MapNameUse use);

// Why `name` cannot name a map file in `folder`, as one sentence; empty when it can. Refused:
// an empty name, "." and "..", a "/" (the file would lie outside the maps folder), a NUL,
// and a name too long for the file (or its path) to be written or opened.
std::string map_name_problem(std::string_view name, const std::string& folder, MapNameUse use);
bool is_map_name(std::string_view name, const std::string& folder, MapNameUse use);

// A typed name as a map is saved under: without the blanks (spaces, tabs, line ends) at
// either end, which the player cannot see in the box and would not type again to open it.
std::string trimmed_map_name(std::string_view name);

}  // namespace context
