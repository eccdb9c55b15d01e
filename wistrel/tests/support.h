#pragma once
// A file made unreadable for the program in wistrel's file tests, also when the tests run as root.
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace wistrel::testing {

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

} // namespace wistrel::testing
