#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

using Bytes = std::vector<std::uint8_t>;

// The folder of the running executable, with a trailing '/'. Every data path is this
// folder plus a relative path written with '/'.
std::string app_dir();
// Overrides app_dir() (tests point it at a folder of their own).
void set_app_dir(const std::string& dir);

namespace files {

// Length in bytes, or -1 when there is no such file.
std::int64_t length(const std::string& path);
bool exists(const std::string& path);
bool is_directory(const std::string& path);

// Names (without the folder) of the regular files in `folder` whose names match `pattern`
// ('*' and '?' wildcards, letter case ignored as on the original platform), in
// alphabetical order. A missing folder gives an empty list.
std::vector<std::string> list(const std::string& folder, const std::string& pattern);
bool matches_pattern(std::string_view name, std::string_view pattern);

// The whole file; nullopt (with `error` set to a sentence naming the file) when it cannot
// be read.
std::optional<Bytes> read_all(const std::string& path, std::string* error = nullptr);
// `count` bytes from `offset`; fails, without reading past the end, when the file is
// shorter.
std::optional<Bytes> read_at(const std::string& path, std::int64_t offset, std::size_t count,
                             std::string* error = nullptr);

// Replaces the whole file: written to a temporary file in the same folder, flushed,
// renamed over the old one, folder synced. On failure the old file is untouched.
bool write_atomic(const std::string& path, const Bytes& bytes, std::string* error = nullptr);
// Writes `bytes` at `offset` in place, keeping every other byte of the old file (a longer
// file keeps its tail; a shorter one is padded with zeros up to `offset`), atomically.
bool write_at(const std::string& path, std::int64_t offset, const Bytes& bytes,
              std::string* error = nullptr);

// Fixed-size records numbered from 1, as the settings file uses.
std::optional<Bytes> read_record(const std::string& path, int record_no, std::size_t record_size,
                                 std::string* error = nullptr);
bool write_record(const std::string& path, int record_no, const Bytes& record,
                  std::string* error = nullptr);

// Little-endian 16-bit fields.
std::int16_t get_i16(const Bytes& b, std::size_t offset);
void put_i16(Bytes& b, std::size_t offset, std::int16_t v);

}  // namespace files

// Reads list-input text: fields end at a comma or a line end; a field in double quotes
// keeps its commas and loses its quotes; spaces and tabs around an unquoted field are
// dropped; numbers are read as decimal integers.
class ListInput {
  public:
    explicit ListInput(std::string text);
    // Reads a text file; nullopt (with `error`) when it cannot be read.
    static std::optional<ListInput> open(const std::string& path, std::string* error = nullptr);

    // The next field; false at the end of the text (no field left).
    bool next_field(std::string& out);
    // The next field as a decimal integer; false at the end or when the field is not a
    // number (the field is consumed either way).
    bool next_int(int& out);
    bool at_end() const;

  private:
    std::string text_;
    std::size_t pos_ = 0;
};

}  // namespace platform
