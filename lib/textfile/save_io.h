#pragma once
// The system calls behind saving a file and keeping a backup, shared by files.cpp and kept.cpp:
// descriptors, paths, the locked temporary files written beside a file, syncing. Not for callers
// outside lib/textfile.
#include <string>
#include <string_view>
#include <sys/types.h>

namespace textfile::detail {

// A descriptor closed when it goes out of scope.
class Fd {
  public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return fd_; }
    void reset(int fd = -1);

  private:
    int fd_;
};

std::string folder_of(const std::string &path);
std::string name_of(const std::string &path);

// Temporary files. A save's (and a backup's) temporary file is named ".<name>.save-XXXXXX" beside
// the file, <name> being the file's name and XXXXXX six letters or digits. It is held locked (flock,
// exclusive) by the process writing it for as long as it exists under that name, so one that a
// process can lock was left by a save that was killed between giving it its name and renaming it.
// Such leftovers are removed when a save or a program's first read of the file finds them, if they
// belong to the user running the program.
void remove_stale_temporaries(const std::string &folder, const std::string &name);

// A locked temporary file in `folder` for the file `name`. Where the file system allows it the file
// has no name until it is complete (O_TMPFILE), so that a save killed while writing leaves nothing.
struct Temp {
    Fd fd;
    std::string name; // "" while the file is unnamed
    ~Temp() { drop(); }
    void drop(); // removes a named temporary that was not renamed (a failed save) and closes it
    void forget_name() { name.clear(); }
};
// Opens t (fd < 0 and errno set on failure).
void open_temp(Temp &t, const std::string &folder, const std::string &name, mode_t mode);
// Gives an unnamed temporary file its name; 0 or the errno.
int name_temp(Temp &t, const std::string &folder, const std::string &name);
// Links the temporary under `to`, which must not exist; 0 or the errno (EEXIST when it does).
int link_temp(Temp &t, const std::string &to);

int write_all(int fd, std::string_view bytes);
// fsync through the test seam; 0 or the errno.
int sync_fd(int fd);
// After a rename the folder's entry is flushed too, so a save reported done survives a power cut.
int sync_folder(const std::string &folder);

// The temporary's owner, group and mode those of the file it replaces or copies, where the user may
// give them (root keeps another user's file theirs).
void take_owner(int fd, uid_t uid, gid_t gid);

} // namespace textfile::detail
