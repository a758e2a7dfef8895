#pragma once
// A fresh folder for each test, removed afterwards, with helpers to put and read files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/files.h"

namespace testsupport {

// A name that no other test uses, even one running at the same time in another process: the
// process and the running test are part of it. A parameterised test's name holds a '/', which
// would make a folder inside a folder.
inline std::string own_name() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string who = "bulwark-" + std::to_string(::getpid());
    if (test != nullptr) who += std::string("-") + test->test_suite_name() + "-" + test->name();
    for (char& c : who)
        if (c == '/') c = '_';
    return who;
}

// A path of that name in the system's temporary folder.
inline std::string own_temp_path(const std::string& name) {
    return (std::filesystem::temp_directory_path() / (own_name() + "-" + name)).string();
}

class TempDirTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / own_name();
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        // A test may have made the folder read-only.
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add);
        std::filesystem::remove_all(dir_);
    }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    void put(const std::string& name, const std::string& content) const {
        std::ofstream(path(name), std::ios::binary) << content;
    }
    void put(const std::string& name, const platform::Bytes& b) const {
        std::ofstream(path(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }
    platform::Bytes bytes_of(const std::string& name) const {
        return platform::files::read_all(path(name)).value_or(platform::Bytes{});
    }

    std::filesystem::path dir_;
};

}  // namespace testsupport
