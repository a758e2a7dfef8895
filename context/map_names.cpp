#include "context/map_names.h"

#include <climits>

#include "platform/core/files.h"

namespace context {

std::size_t longest_map_name(const std::string& folder, MapNameUse use) {
    std::size_t longest = platform::files::longest_written_name(folder);
    if (use == MapNameUse::Open) longest += platform::files::TemporaryNameExtra;
    return longest > MapEnding.size() ? longest - MapEnding.size() : 0;
}

std::string map_name_problem(std::string_view name, const std::string& folder, MapNameUse use) {
    if (name.empty()) return "A map needs a name.";
    if (name == "." || name == "..") return "\"" + std::string(name) + "\" cannot name a map.";
    if (name.find('/') != std::string_view::npos)
        return "A map name cannot hold \"/\": maps stay in the maps folder.";
    if (name.find('\0') != std::string_view::npos) return "A map name cannot hold a NUL.";
    const std::size_t longest = longest_map_name(folder, use);
    if (name.size() > longest)
        return "A map name can have at most " + std::to_string(longest) +
               " bytes here; this one has " + std::to_string(name.size()) + ".";
    // The whole path of the file, or of its temporary when it is saved, must fit as well.
    const std::size_t path = folder.size() + 1 + name.size() + MapEnding.size() +
                             (use == MapNameUse::Save ? platform::files::TemporaryNameExtra : 0);
    if (path >= PATH_MAX)
        return "The maps folder's path is too long for a map of a name that long.";
    return {};
}

bool is_map_name(std::string_view name, const std::string& folder, MapNameUse use) {
    return map_name_problem(name, folder, use).empty();
}

std::string trimmed_map_name(std::string_view name) {
    constexpr std::string_view Blanks = " \t\r\n\v\f";
    const std::size_t first = name.find_first_not_of(Blanks);
    if (first == std::string_view::npos) return {};
    return std::string(name.substr(first, name.find_last_not_of(Blanks) - first + 1));
}

}  // namespace context
