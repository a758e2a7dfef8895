// Any bytes as the name the player types in the map dialog. A name that passes names a file
// in the maps folder itself, which (with its temporary, for saving) the file system takes; a
// name refused for its length only is one the file system would refuse too.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "context/map_names.h"
#include "fuzz/fuzz_file.h"

namespace {

// Creates and removes a file of that name; the error of the creation, 0 when it worked.
int try_create(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return errno;
    ::close(fd);
    ::unlink(path.c_str());
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string folder = [] {
        const std::string f = fuzzing::scratch_path("maps");
        std::filesystem::create_directories(f);
        return f;
    }();
    if (size == 0) return 0;
    const auto use = data[0] % 2 == 0 ? context::MapNameUse::Save : context::MapNameUse::Open;
    const std::string name(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string problem = context::map_name_problem(name, folder, use);
    if (problem.empty() != context::is_map_name(name, folder, use)) std::abort();

    const std::string file = name + std::string(context::MapEnding);
    // What write_atomic creates beside the file before it renames it.
    const std::string created = use == context::MapNameUse::Save ? "." + file + ".AbC123" : file;
    if (problem.empty()) {
        const std::filesystem::path p = std::filesystem::path(folder) / file;
        if (p.lexically_normal().parent_path() != std::filesystem::path(folder)) std::abort();
        if (p.filename() != file) std::abort();
        if (try_create(folder + "/" + created) != 0) std::abort();
        return 0;
    }
    const bool plain = !name.empty() && name != "." && name != ".." &&
                       name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
    if (plain && try_create(folder + "/" + created) != ENAMETOOLONG) std::abort();
    return 0;
}
