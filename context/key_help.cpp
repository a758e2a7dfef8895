#include "context/key_help.h"

#include "platform/core/files.h"

namespace context {

// ---- the key-name table

KeyNameTable KeyNameTable::read(const std::string& path) {
    KeyNameTable t;
    t.names_.assign(Count + 1, std::string());
    std::string error;
    if (auto in = platform::ListInput::open(path, &error)) {
        int k = 1;
        for (; k <= Count && in->next_field(t.names_[static_cast<std::size_t>(k)]); ++k) {
        }
        if (k <= Count)
            t.problem_ = path + " holds " + std::to_string(k - 1) + " of the " +
                         std::to_string(Count) +
                         " key names; the keys after them have no name and cannot be bound.";
    } else {
        t.problem_ = (error.empty() ? path + " cannot be read" : error) +
                     "; no key has a name and no key can be bound.";
    }
    return t;
}

const std::string& KeyNameTable::name(int code) const {
    static const std::string none;
    if (code < 1 || code >= static_cast<int>(names_.size())) return none;
    return names_[static_cast<std::size_t>(code)];
}

std::string KeyNameTable::name_or_code(int code) const {
    const std::string& n = name(code);
    return n.empty() ? "key " + std::to_string(code) : n;
}

}  // namespace context
