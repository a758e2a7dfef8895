#include "context/key_names.h"

#include "platform/core/files.h"

namespace context {

const std::string& KeyNames::name(int code) const {
    static const std::string none;
    if (code < 1 || code >= static_cast<int>(names.size())) return none;
    return names[static_cast<std::size_t>(code)];
}

std::string KeyNames::name_or_code(int code) const {
    const std::string& n = name(code);
    return n.empty() ? "key " + std::to_string(code) : n;
}

KeyNames read_key_names(const std::string& path) {
    KeyNames table;
    std::string error;
    auto in = platform::ListInput::open(path, &error, KeyNames::MaxFileBytes);
    if (!in) {
        table.problem = (error.empty() ? path + " cannot be read" : error) +
                        "; the options screen shows no key names and no key can be bound.";
        return table;
    }
    int code = 1;
    while (code <= KeyNames::Count && in->next_field(table.names[static_cast<std::size_t>(code)]))
        ++code;
    if (code <= KeyNames::Count) {
        table.problem = path + " holds " + std::to_string(code - 1) + " of the " +
                        std::to_string(KeyNames::Count) + " key names" +
                        (in->cut() ? " in its first " + std::to_string(KeyNames::MaxFileBytes) +
                                         " bytes (the rest is not read)"
                                   : "") +
                        "; the keys after them have no name and cannot be bound.";
    }
    return table;
}

}  // namespace context
