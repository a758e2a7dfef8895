#pragma once
#include <string>
#include <vector>

namespace context {

// ---- the key-name table

// The names the screens give keys, one a line in the key-name file for codes 1 to 200.
class KeyNameTable {
  public:
    static constexpr int Count = 200;

    // Reads the file. Codes it holds no line for have no name; `problem` then says why in a
    // line for the player (empty when the file held every name).
    static KeyNameTable read(const std::string& path);

    // The name of a key code; empty for a code without one (outside 1 to 200 or unnamed).
    const std::string& name(int code) const;
    // The name, or "key <code>" for a code the table does not name.
    std::string name_or_code(int code) const;
    const std::string& problem() const { return problem_; }

  private:
    std::vector<std::string> names_;  // [0] unused
    std::string problem_;
};

}  // namespace context
