#pragma once
#include <string>
#include <vector>

#include "platform/core/files.h"

namespace context {

// The key-name table (data/buttons.dat): one list-input field per virtual-key code from 1,
// the name the options screen shows for that key. A key without a name cannot be bound.
struct KeyNames {
    // The table holds names for the codes 1 to this.
    static constexpr int Count = 200;
    // The most of the file that is read: a table of names is two kilobytes.
    static constexpr std::size_t MaxFileBytes = platform::files::MaxSmallFileBytes;

    // names[code] for codes 1..Count; names[0] stays empty. Always Count + 1 entries.
    std::vector<std::string> names = std::vector<std::string>(Count + 1);
    // One line naming the file when it gave fewer than Count names or none; else empty.
    std::string problem;

    // The name of `code`, empty for a code outside 1..Count or one without a name.
    const std::string& name(int code) const;
    // The name, or "key <code>" for a code the table does not name.
    std::string name_or_code(int code) const;
};

// Reads the table from `path`. A file that cannot be read (missing, a folder, a named pipe)
// gives no names; a short one the names it holds. Only the first MaxFileBytes are read.
KeyNames read_key_names(const std::string& path);

}  // namespace context
