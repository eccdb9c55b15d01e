#pragma once
// Test helpers for wistrel's file tests: whole files put and read back as bytes, and a file made
// unreadable for the program also when the tests run as root.
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace wistrel_test {

inline void put(const std::string &path, const std::string &bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string get(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// While it lives, the file in the current directory cannot be read: as root, by taking an ordinary
// user's rights (root reads every file), otherwise by its permissions.
class Unreadable {
  public:
    explicit Unreadable(std::string path) : path_(std::move(path)) {
        if (::geteuid() == 0) {
            ::chmod(".", 0755);
            ::chmod(path_.c_str(), 0600);
            root_ = ::seteuid(65534) == 0;
        } else {
            ::chmod(path_.c_str(), 0);
        }
    }
    // The user puts the permission right again.
    void mend() {
        if (root_ && ::seteuid(0) == 0)
            root_ = false;
        ::chmod(path_.c_str(), 0644);
    }
    ~Unreadable() { mend(); }
    Unreadable(const Unreadable &) = delete;
    Unreadable &operator=(const Unreadable &) = delete;

  private:
    std::string path_;
    bool root_ = false;
};

} // namespace wistrel_test
