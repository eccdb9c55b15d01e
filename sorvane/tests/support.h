#pragma once
// File helpers for sorvane's core tests: a fresh current folder per test, whole-file reads and writes.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace sorvane::testing {

inline std::string read_file(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void write_file(const std::string &path, const std::string &bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A fresh folder made the current one for the life of a test (with a "data" folder unless told not to).
class CurrentTempDir {
  public:
    explicit CurrentTempDir(bool withData = true) {
        static int counter = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("sorvane-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
        if (withData)
            std::filesystem::create_directory(path_ / "data");
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(path_);
    }
    ~CurrentTempDir() {
        std::filesystem::current_path(old_);
        std::error_code ec;
        // Folders a test made read-only are opened again so that they can be removed.
        for (auto &e : std::filesystem::recursive_directory_iterator(path_, ec))
            std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    CurrentTempDir(const CurrentTempDir &) = delete;
    CurrentTempDir &operator=(const CurrentTempDir &) = delete;
    const std::filesystem::path &path() const { return path_; }

  private:
    std::filesystem::path path_, old_;
};

// Unreadable-file tests mean nothing when run as root, who reads every file.
inline bool running_as_root() {
    return ::geteuid() == 0;
}

} // namespace sorvane::testing
