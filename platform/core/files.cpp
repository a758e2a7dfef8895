#include "platform/core/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>

namespace platform {

namespace fs = std::filesystem;

namespace {
void set_error(std::string* error, const std::string& text) {
    if (error != nullptr) *error = text;
}

// Joins pieces by appending; g++ 12 at -O3 warns falsely on `"literal" + std::string`.
template <class... Parts>
std::string join(const Parts&... parts) {
    std::string out;
    (out.append(parts), ...);
    return out;
}

std::string sys_error() {
    return std::strerror(errno);
}
}  // namespace

std::string executable_dir() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("./") : files::with_slash(exe.parent_path().string());
}

namespace files {

std::string with_slash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

std::int64_t length(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<std::int64_t>(st.st_size);
}

bool exists(const std::string& path) {
    return length(path) >= 0;
}

bool is_directory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool make_folder(const std::string& path, std::string* why) {
    if (is_directory(path)) return true;
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (!ec && is_directory(path)) return true;
    if (why != nullptr) *why = ec ? ec.message() : "a file of that name is in the way";
    return false;
}

bool matches_pattern(std::string_view name, std::string_view pattern) {
    // Iterative wildcard match with one back-track point for the last '*'.
    std::size_t n = 0, p = 0, star = std::string_view::npos, mark = 0;
    auto same = [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    };
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || same(pattern[p], name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

bool name_order(const std::string& a, const std::string& b) {
    const auto lower = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
    const auto less_ignoring_case = [&](char x, char y) { return lower(x) < lower(y); };
    const bool less =
        std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), less_ignoring_case);
    const bool more =
        std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), less_ignoring_case);
    return less || (!more && a < b);
}

bool same_name_ignoring_case(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::vector<std::string> list(const std::string& folder, const std::string& pattern) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        std::string name = it->path().filename().string();
        if (matches_pattern(name, pattern)) names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end(), name_order);
    return names;
}

int open_regular(const std::string& path, std::string* why, std::int64_t* size) {
    // O_NONBLOCK makes the open of a named pipe return at once instead of waiting for a
    // writer; on a regular file it changes nothing.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        set_error(why, errno == ENOENT ? std::string("no such file") : sys_error());
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        set_error(why, sys_error());
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        set_error(why, S_ISDIR(st.st_mode)    ? "it is a folder, not a file"
                       : S_ISFIFO(st.st_mode) ? "it is a named pipe, not a file"
                       : S_ISSOCK(st.st_mode) ? "it is a socket, not a file"
                                              : "it is a device, not a file");
        ::close(fd);
        return -1;
    }
    if (size != nullptr) *size = std::max<std::int64_t>(st.st_size, 0);
    return fd;
}

namespace {

// Closes a descriptor when it goes out of scope.
struct Descriptor {
    int fd;
    explicit Descriptor(int f) : fd(f) {}
    Descriptor(Descriptor&& other) noexcept : fd(other.fd) { other.fd = -1; }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor& operator=(Descriptor&&) = delete;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// Opens a regular file to read and tells its size; fd -1 (and `error` set) when it cannot.
Descriptor open_to_read(const std::string& path, std::int64_t& size, std::string* error) {
    std::string why;
    Descriptor file{open_regular(path, &why, &size)};
    if (file.fd < 0) set_error(error, join("cannot open ", path, ": ", why));
    return file;
}

// Reads up to `count` bytes at the descriptor's position onto the end of `out`; fewer only
// at the end of the file. `hint` is the size expected (the file may change while it is read),
// so that a small file costs a small buffer; past it the buffer grows by half again at a
// time. False with `why` on a read error.
bool read_some(int fd, std::size_t count, Bytes& out, std::string& why, std::size_t hint = 0) {
    std::size_t left = count;
    std::size_t chunk = std::min(left, std::max<std::size_t>(hint, 1));
    while (left > 0) {
        const std::size_t done = out.size();
        out.resize(done + chunk);
        ssize_t n = 0;
        do {
            n = ::read(fd, out.data() + done, chunk);
        } while (n < 0 && errno == EINTR);
        if (n < 0) {
            why = sys_error();
            out.resize(done);
            return false;
        }
        out.resize(done + static_cast<std::size_t>(n));
        if (n == 0) break;
        left -= static_cast<std::size_t>(n);
        chunk = std::min(left, std::max<std::size_t>(4096, out.size() / 2));
    }
    return true;
}

// The first `max_bytes` of the file, and whether it held more.
std::optional<Bytes> read_prefix(const std::string& path, std::size_t max_bytes, bool& more,
                                 std::string* error) {
    std::int64_t length = 0;
    const Descriptor file = open_to_read(path, length, error);
    if (file.fd < 0) return std::nullopt;
    const auto size = static_cast<std::size_t>(length);
    std::string why;
    Bytes bytes;
    Bytes probe;
    if (!read_some(file.fd, max_bytes, bytes, why, std::min(size, max_bytes)) ||
        (bytes.size() == max_bytes && !read_some(file.fd, 1, probe, why))) {
        set_error(error, join("cannot read ", path, ": ", why));
        return std::nullopt;
    }
    more = !probe.empty();
    return bytes;
}

}  // namespace

std::optional<Bytes> read_all(const std::string& path, std::string* error, std::size_t max_bytes) {
    bool more = false;
    auto bytes = read_prefix(path, max_bytes, more, error);
    if (bytes && more) {
        set_error(error, join(path, " is larger than the ", std::to_string(max_bytes),
                              " bytes such a file can hold"));
        return std::nullopt;
    }
    return bytes;
}

std::optional<Bytes> read_head(const std::string& path, std::size_t max_bytes, bool* cut,
                               std::string* error) {
    bool more = false;
    auto bytes = read_prefix(path, max_bytes, more, error);
    if (cut != nullptr) *cut = bytes && more;
    return bytes;
}

std::optional<Bytes> read_at(const std::string& path, std::int64_t offset, std::size_t count,
                             std::string* error) {
    std::int64_t len = 0;
    const Descriptor file = open_to_read(path, len, error);
    if (file.fd < 0) return std::nullopt;
    std::string why;
    if (offset < 0 || offset + static_cast<std::int64_t>(count) > len) {
        set_error(error, join(path, " is too short: ", std::to_string(len), " bytes, need ",
                              std::to_string(offset + static_cast<std::int64_t>(count))));
        return std::nullopt;
    }
    Bytes bytes;
    if (::lseek(file.fd, static_cast<off_t>(offset), SEEK_SET) < 0 ||
        !read_some(file.fd, count, bytes, why, count)) {
        set_error(error, join("cannot read ", path, ": ", why.empty() ? sys_error() : why));
        return std::nullopt;
    }
    if (bytes.size() != count) {
        set_error(error, join("cannot read ", path, ": it became shorter while it was read"));
        return std::nullopt;
    }
    return bytes;
}

bool write_atomic(const std::string& path, const Bytes& bytes, std::string* error,
                  int permissions) {
    const fs::path target(path);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::string tmpl = (folder / join(".", target.filename().string(), ".XXXXXX")).string();
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0) {
        set_error(error, join("cannot write ", path, ": ", sys_error()));
        return false;
    }
    // Keep the old file's permissions, else the usual rw-r--r--. A link's target is not
    // the old file: the link is what gets replaced.
    struct stat st {};
    const bool had_file = ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    const mode_t mode = permissions != KeepPermissions ? static_cast<mode_t>(permissions)
                        : had_file                     ? st.st_mode
                                                       : 0644;
    ::fchmod(fd, mode & 07777);

    bool ok = true;
    std::string why;
    std::size_t done = 0;
    while (ok && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            why = sys_error();
        } else {
            done += static_cast<std::size_t>(n);
        }
    }
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        why = sys_error();
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        why = sys_error();
    }
    if (ok && ::rename(tmpl.c_str(), path.c_str()) != 0) {
        ok = false;
        why = sys_error();
    }
    if (!ok) {
        ::unlink(tmpl.c_str());
        set_error(error, join("cannot write ", path, ": ", why));
        return false;
    }
    const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

bool write_at(const std::string& path, std::int64_t offset, const Bytes& bytes,
              std::string* error) {
    Bytes content;
    // Only a regular file of its own is kept around the new bytes: a symbolic link is
    // replaced, and what it points to (anywhere on the disk) is never copied in.
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        auto old = read_all(path, error);
        if (!old) return false;
        content = std::move(*old);
    }
    const std::size_t end = static_cast<std::size_t>(offset) + bytes.size();
    if (content.size() < end) content.resize(end, 0);
    std::copy(bytes.begin(), bytes.end(), content.begin() + offset);
    return write_atomic(path, content, error);
}

std::size_t longest_written_name(const std::string& folder) {
    const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    // No answer (a missing folder, or no limit at all) leaves the usual limit.
    const std::size_t name_max = limit > 0 ? static_cast<std::size_t>(limit) : NAME_MAX;
    return name_max > TemporaryNameExtra ? name_max - TemporaryNameExtra : 0;
}

bool is_temporary_name(std::string_view name) {
    // "." + NAME + "." + six letters or digits, as mkstemp fills them in.
    constexpr std::size_t Suffix = 6;
    if (name.size() < TemporaryNameExtra + 1 || name[0] != '.') return false;
    if (name[name.size() - Suffix - 1] != '.') return false;
    return std::all_of(name.end() - Suffix, name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

std::vector<std::string> remove_stale_temporaries(const std::string& folder,
                                                  std::chrono::seconds min_age) {
    std::vector<std::string> removed;
    const auto now = fs::file_time_type::clock::now();
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!is_temporary_name(name)) continue;
        std::error_code entry_ec;
        if (!it->is_regular_file(entry_ec) || it->is_symlink(entry_ec)) continue;
        const auto changed = fs::last_write_time(it->path(), entry_ec);
        if (entry_ec || now - changed < min_age) continue;
        if (fs::remove(it->path(), entry_ec)) removed.push_back(name);
    }
    std::sort(removed.begin(), removed.end());
    return removed;
}

std::optional<Bytes> read_record(const std::string& path, int record_no, std::size_t record_size,
                                 std::string* error) {
    return read_at(
        path, static_cast<std::int64_t>(record_no - 1) * static_cast<std::int64_t>(record_size),
        record_size, error);
}

bool write_record(const std::string& path, int record_no, const Bytes& record, std::string* error) {
    return write_at(
        path, static_cast<std::int64_t>(record_no - 1) * static_cast<std::int64_t>(record.size()),
        record, error);
}

std::int16_t get_i16(const Bytes& b, std::size_t offset) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(b.at(offset)) |
                                     static_cast<std::uint16_t>(b.at(offset + 1)) << 8);
}

void put_i16(Bytes& b, std::size_t offset, std::int16_t v) {
    const auto u = static_cast<std::uint16_t>(v);
    b.at(offset) = static_cast<std::uint8_t>(u & 0xFF);
    b.at(offset + 1) = static_cast<std::uint8_t>(u >> 8);
}

}  // namespace files
}  // namespace platform
