#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "context/paths.h"

namespace context {

// The skin choice file (skins/skin.ini): one list-input field, the name of the chosen skin
// bitmap in skins/ without its ".bmp"; empty for the default skin.

// Whether `name` can name a skin: a file name of the skins folder, so no "/" (no way out of
// the folder), no NUL and neither "." nor "..". The empty name (the default skin) is one.
bool is_skin_name(std::string_view name);

// The skins there are to choose, by name, in the order platform::files::list gives: each
// bitmap of the skins folder that Paths::skin() names again from its name. A file whose
// ending is not ".bmp" exactly ("Foo.BMP") is left out, as is one named ".bmp" alone (its
// name would be the default skin's).
std::vector<std::string> list_skins(const Paths& paths);

struct SkinChoice {
    // The chosen skin, or empty for the default skin.
    std::string name;
    // One line naming the file when it could not be used (and the default skin applies);
    // empty when it was read or is missing (no choice made yet).
    std::string problem;
};

// Reads the choice from `path`. A name that is_skin_name refuses, or a file that is not a
// regular file, gives the default skin with a problem.
SkinChoice read_skin_choice(const std::string& path);

// The file's text for `name`: the name and a line end, in double quotes when it has a
// comma, begins or ends with a space or tab, or begins with a quote, so that it reads back
// as the same name. Empty when no text can do that (a name refused by is_skin_name, or one
// that needs the quotes and holds a quote or a line end itself).
std::string skin_choice_text(std::string_view name);

// Writes `name` to `path` atomically. False with `error` (naming the file) when the name
// cannot be written so that it reads back (see skin_choice_text) or the write fails.
bool write_skin_choice(const std::string& path, std::string_view name,
                       std::string* error = nullptr);

}  // namespace context
