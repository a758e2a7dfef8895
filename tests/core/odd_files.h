#pragma once
// What a hostile or careless user can leave where the game expects one of its files, and a
// guard for readers that must not wait on a named pipe.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

namespace testsupport {

enum class OddFile { Folder, NamedPipe, Device, LinkToNowhere };

struct OddFileCase {
    OddFile kind;
    const char* what;
    const char* reason;  // words the reader's message holds
};

inline constexpr OddFileCase OddFiles[] = {
    {OddFile::Folder, "a folder", "folder"},
    {OddFile::NamedPipe, "a named pipe", "named pipe"},
    {OddFile::Device, "a link to a device", "device"},
    {OddFile::LinkToNowhere, "a link to nowhere", "no such file"},
};

// Puts `kind` in place of `path`, removing whatever was there.
inline void make_odd_file(const std::string& path, OddFile kind) {
    namespace fs = std::filesystem;
    fs::remove_all(path);
    switch (kind) {
        case OddFile::Folder:
            fs::create_directories(fs::path(path) / "inside");
            break;
        case OddFile::NamedPipe:
            ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0) << path;
            break;
        case OddFile::Device:
            // /dev/zero never ends: a reader that took it would read for ever.
            fs::create_symlink("/dev/zero", path);
            break;
        case OddFile::LinkToNowhere:
            fs::create_symlink(path + ".gone", path);
            break;
    }
}

// Runs `read` and gives back its result. Should the reader still wait after ten seconds
// (on a named pipe at `path` with no writer), the guard opens the pipe's other end so that
// the reader and the test end, and the test fails.
template <class Read>
auto read_without_waiting(const std::string& path, Read read) {
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    bool released = false;
    std::thread guard([&] {
        std::unique_lock lock(m);
        while (!cv.wait_for(lock, std::chrono::seconds(10), [&] { return done; })) {
            released = true;
            const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
        }
    });
    auto result = read();
    {
        std::lock_guard lock(m);
        done = true;
    }
    cv.notify_one();
    guard.join();
    EXPECT_FALSE(released) << "the reader waited on " << path;
    return result;
}

}  // namespace testsupport
