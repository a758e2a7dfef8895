#include "context/skin_choice.h"

#include <filesystem>

#include "platform/core/files.h"
#include "platform/core/printable.h"

namespace context {

namespace {
// The file holds one short name; anything past this is not read.
constexpr std::size_t MaxFileBytes = 4096;

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}
}  // namespace

bool is_skin_name(std::string_view name) {
    if (name == "." || name == "..") return false;
    return name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

std::vector<std::string> list_skins(const Paths& paths) {
    const std::string folder = paths.skins_dir();
    std::string pattern = "*";
    pattern += SkinEnding;
    std::vector<std::string> names;
    // The pattern matches whatever the letter case; only a name that leads back to the very
    // file it came from is a skin that can be loaded and recorded.
    for (const std::string& file : platform::files::list(folder, pattern)) {
        if (file.size() <= SkinEnding.size()) continue;
        std::string name = file.substr(0, file.size() - SkinEnding.size());
        if (is_skin_name(name) && paths.skin(name) == folder + "/" + file)
            names.push_back(std::move(name));
    }
    return names;
}

SkinChoice read_skin_choice(const std::string& path) {
    SkinChoice choice;
    // Nothing at all in the file's place: no skin was ever chosen. A link to nowhere, a
    // folder or a named pipe is something, and is reported.
    std::error_code ec;
    if (std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::not_found)
        return choice;
    std::string error;
    auto in = platform::ListInput::open(path, &error, MaxFileBytes);
    if (!in) {
        choice.problem = error + "; the default skin is used.";
        return choice;
    }
    if (in->cut() && in->at_end()) {
        choice.problem = "the first line of " + path + " is longer than the " +
                         std::to_string(MaxFileBytes) +
                         " bytes read of it, more than any skin name; the default skin is used.";
        return choice;
    }
    std::string name;
    in->next_field(name);
    if (!is_skin_name(name)) {
        choice.problem = path + " names the skin \"" + platform::printable(name) +
                         "\", which is not a file name in the skins folder; the default skin "
                         "is used.";
        return choice;
    }
    choice.name = std::move(name);
    return choice;
}

std::string skin_choice_text(std::string_view name) {
    if (!is_skin_name(name)) return {};
    const bool quoted =
        name.find(',') != std::string_view::npos ||
        name.find_first_of("\r\n") != std::string_view::npos ||
        (!name.empty() && (is_blank(name.front()) || is_blank(name.back()) || name.front() == '"'));
    // Unquoted, a comma or line end would end the name and blanks round it are dropped;
    // inside quotes all of them are kept, but a quote would end the name early.
    if (!quoted) return std::string(name) + "\n";
    if (name.find('"') != std::string_view::npos) return {};
    return "\"" + std::string(name) + "\"\n";
}

bool write_skin_choice(const std::string& path, std::string_view name, std::string* error) {
    const std::string text = skin_choice_text(name);
    if (text.empty()) {
        if (error != nullptr)
            *error = "cannot write " + path + ": the skin name \"" + std::string(name) +
                     "\" cannot be stored so that it reads back the same";
        return false;
    }
    return platform::files::write_atomic(path, platform::Bytes(text.begin(), text.end()), error);
}

}  // namespace context
