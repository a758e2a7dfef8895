#include "context/paths.h"

#include <algorithm>

namespace context {

namespace {

std::string folder_of(const std::string& file) {
    const std::size_t slash = file.rfind('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash);
}

}  // namespace

std::vector<std::string> Paths::written_folders() const {
    std::vector<std::string> folders;
    const std::string display = display_settings_file();
    for (std::string folder :
         {folder_of(settings_file()), folder_of(shop_keys_file()), folder_of(skin_choice_file()),
          maps_dir(), replays_dir(), display.empty() ? std::string() : folder_of(display)}) {
        if (folder.empty() || std::find(folders.begin(), folders.end(), folder) != folders.end())
            continue;
        folders.push_back(std::move(folder));
    }
    return folders;
}

}  // namespace context
