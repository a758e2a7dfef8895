#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

using Bytes = std::vector<std::uint8_t>;

// The folder of the running executable, with a trailing '/' ("./" when the system does not
// tell it), asked of the system each time. Start-up finds the game's folders from it and
// hands them on (context::Paths); nothing keeps it.
std::string executable_dir();

namespace files {

// `folder` with a '/' at its end, so that a file's name can be added to it ("" gives "/").
std::string with_slash(std::string folder);

// Length in bytes, or -1 when there is no such file.
std::int64_t length(const std::string& path);
bool exists(const std::string& path);
bool is_directory(const std::string& path);
// Makes the folder and the folders above it where they are missing. True when it is a folder
// now; else false, with `why` saying what stops it ("a file of that name is in the way", or
// the system's reason).
bool make_folder(const std::string& path, std::string* why = nullptr);

// Names (without the folder) of the regular files in `folder` whose names match `pattern`
// ('*' and '?' wildcards, letter case ignored as on the original platform), in
// alphabetical order. A missing folder gives an empty list.
std::vector<std::string> list(const std::string& folder, const std::string& pattern);
// The order list() gives: alphabetical with letter case ignored, then by case.
bool name_order(const std::string& a, const std::string& b);
// The two names differ at most in letter case.
bool same_name_ignoring_case(const std::string& a, const std::string& b);
bool matches_pattern(std::string_view name, std::string_view pattern);

// The most read_all takes unless told otherwise: far more than any file the game reads.
inline constexpr std::size_t MaxReadBytes = std::size_t{64} << 20;
// The most of a small text file (a list such as the key names or the upgrade table, the
// display settings) that is read: each is a few kilobytes at most.
inline constexpr std::size_t MaxSmallFileBytes = std::size_t{64} << 10;

// Opens `path` for reading when it is a regular file (a symbolic link is followed). A named
// pipe or a device is never waited on: it is refused at once, as is a folder. The open
// descriptor, or -1 with `why` set to the reason alone ("no such file", "it is a folder").
// `size` (when given) is set to the file's size in bytes as it was opened.
int open_regular(const std::string& path, std::string* why = nullptr, std::int64_t* size = nullptr);

// The whole file; nullopt (with `error` set to a sentence naming the file) when it cannot
// be read, is not a regular file or holds more than `max_bytes`.
std::optional<Bytes> read_all(const std::string& path, std::string* error = nullptr,
                              std::size_t max_bytes = MaxReadBytes);
// At most the first `max_bytes` of the file; `cut` (when given) says whether it held more.
std::optional<Bytes> read_head(const std::string& path, std::size_t max_bytes, bool* cut = nullptr,
                               std::string* error = nullptr);
// `count` bytes from `offset`; fails, without reading past the end, when the file is
// shorter.
std::optional<Bytes> read_at(const std::string& path, std::int64_t offset, std::size_t count,
                             std::string* error = nullptr);

// Replaces the whole file: written to a temporary file ".NAME.XXXXXX" in the same folder,
// flushed, renamed over the old one, folder synced. On failure the old file is untouched. A
// symbolic link at `path` is replaced by the new file; what it pointed to is left alone.
// `permissions` (the mode bits, 0644 say) are given to the new file; by default it keeps the
// old file's, or is rw-r--r-- when there was none or a link stood there.
inline constexpr int KeepPermissions = -1;
bool write_atomic(const std::string& path, const Bytes& bytes, std::string* error = nullptr,
                  int permissions = KeepPermissions);
// Writes `bytes` at `offset` in place, keeping every other byte of the old file (a longer
// file keeps its tail; a shorter one is padded with zeros up to `offset`), atomically. A
// symbolic link counts as no old file: nothing is copied from where it points.
bool write_at(const std::string& path, std::int64_t offset, const Bytes& bytes,
              std::string* error = nullptr);

// What write_atomic adds to a file's name for its temporary: "." before, ".XXXXXX" after.
inline constexpr std::size_t TemporaryNameExtra = 8;
// The longest file name, in bytes, that write_atomic can write in `folder`: the folder's
// limit on a name (255 on the usual file systems) less the temporary's additions.
std::size_t longest_written_name(const std::string& folder);
// Whether `name` has the form of write_atomic's temporaries: ".NAME.XXXXXX".
bool is_temporary_name(std::string_view name);
// Removes from `folder` the temporaries of writes that never finished (the run was killed
// between creating and renaming them): regular files of that form not changed for at least
// `min_age`, so that a write under way in another run is left alone. The names removed.
std::vector<std::string> remove_stale_temporaries(
    const std::string& folder, std::chrono::seconds min_age = std::chrono::seconds(60));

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
    // The most of a file that open() reads: every list the game reads is a few kilobytes.
    static constexpr std::size_t MaxFileBytes = files::MaxSmallFileBytes;

    explicit ListInput(std::string text);
    // Reads a text file; nullopt (with `error`) when it cannot be read. Of a file longer than
    // `max_bytes` only the whole lines in its first `max_bytes` are read, and cut() says so.
    static std::optional<ListInput> open(const std::string& path, std::string* error = nullptr,
                                         std::size_t max_bytes = MaxFileBytes);

    // The next field; false at the end of the text (no field left).
    bool next_field(std::string& out);
    // The next field as a decimal integer; false at the end or when the field is not a
    // number (the field is consumed either way).
    bool next_int(int& out);
    bool at_end() const;
    // Whether the text is the start of a longer file (see open()).
    bool cut() const { return cut_; }

  private:
    std::string text_;
    std::size_t pos_ = 0;
    bool cut_ = false;
};

}  // namespace platform
