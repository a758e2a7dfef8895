#pragma once
// A file of the fuzzer's own for readers that take a path: in memory-backed /dev/shm when
// there is one, so that each run costs no disk write, and named for the process so that
// fuzzers running side by side never share one.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace fuzzing {

inline std::string scratch_folder() {
    return ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
}

inline std::string scratch_path(const std::string& name) {
    return scratch_folder() + "/bulwark-fuzz-" + std::to_string(::getpid()) + "-" + name;
}

// Replaces the file's content with the bytes (no sync: nothing here must survive a crash).
inline void put_bytes(const std::string& path, const std::uint8_t* data, std::size_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) std::abort();
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n <= 0) std::abort();
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
}

}  // namespace fuzzing
