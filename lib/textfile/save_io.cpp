/*
 * Writes a file's new contents into a locked temporary beside it and gives that a name only when
 * asked, so the old file stays whole until the caller renames. open_temp prefers an unnamed
 * O_TMPFILE file and falls back to a named one; a Temp's empty name tells link_temp and name_temp
 * which kind they hold. Failures come back as errno values, except that open_temp leaves the
 * descriptor negative and errno set. The save seam, shared by the whole process, can turn
 * O_TMPFILE off or replace fsync.
 */
#include "textfile/save_io.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "textfile/files.h"

namespace textfile {

SaveSeam &save_seam() {
    static SaveSeam seam;
    return seam;
}

namespace detail {

// The descriptor passed in must not be the one already held, which is closed first.
void Fd::reset(int fd) {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = fd;
}

// "a/b/f.txt" gives "a/b", "/f.txt" gives "/", and a bare "f.txt" gives ".", so the result can
// always be opened as a folder.
std::string folder_of(const std::string &path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string name_of(const std::string &path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

namespace {

constexpr std::string_view kTempInfix = ".save-";
constexpr std::size_t kTempRandom = 6;

std::string temp_prefix(const std::string &name) {
    return "." + name + std::string(kTempInfix);
}

// The length must match exactly: for "f.txt" the prefix has 12 characters, so only entries of 18
// can pass.
bool is_temp_of(std::string_view entry, const std::string &prefix) {
    if (entry.size() != prefix.size() + kTempRandom || entry.substr(0, prefix.size()) != prefix)
        return false;
    for (char c : entry.substr(prefix.size()))
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return false;
    return true;
}

std::string random_suffix() {
    static constexpr char kChars[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // One generator per thread, so drawing a suffix needs no lock.
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    std::string s;
    for (std::size_t i = 0; i < kTempRandom; ++i)
        s += kChars[rng() % (sizeof kChars - 1)];
    return s;
}

bool tmpfile_usable() {
    // link_temp names an unnamed file through /proc/self/fd, so without it such a file could never
    // be kept. This check is cached, while the seam is read on each call.
    static const bool usable = ::access("/proc/self/fd", X_OK) == 0;
    return usable && save_seam().tmpfile;
}

} // namespace

void remove_stale_temporaries(const std::string &folder, const std::string &name) {
    DIR *dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return;
    const std::string prefix = temp_prefix(name);
    const int dfd = ::dirfd(dir);
    while (const dirent *e = ::readdir(dir)) {
        if (!is_temp_of(e->d_name, prefix))
            continue;
        // O_NONBLOCK keeps a pipe of that name from hanging the open, and O_NOFOLLOW refuses a
        // link. The checks below use the descriptor, so they judge the file that gets locked.
        Fd fd(::openat(dfd, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat st {};
        if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(dfd, e->d_name, 0); // our lock ends with the descriptor
    }
    ::closedir(dir);
}

void Temp::drop() {
    if (!name.empty())
        ::unlink(name.c_str()); // still locked: nobody else takes it for a leftover meanwhile
    name.clear();
    fd.reset();
}

void open_temp(Temp &t, const std::string &folder, const std::string &name, mode_t mode) {
#ifdef O_TMPFILE
    if (tmpfile_usable()) {
        t.fd.reset(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
        if (t.fd.get() >= 0) {
            ::flock(t.fd.get(), LOCK_EX);
            return;
        }
        // These three mean that the kernel or file system lacks O_TMPFILE, so a named file is
        // tried instead.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return; // the folder's own error (missing, not writable) is the save's
    }
#endif
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = folder + "/" + temp_prefix(name) + random_suffix();
        t.fd.reset(::open(candidate.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600));
        if (t.fd.get() < 0) {
            if (errno != EEXIST)
                return;
            continue;
        }
        // Between the open and the lock another program's clean-up may have taken the new file for a
        // leftover and removed it: the file must still be there under its name once it is locked.
        ::flock(t.fd.get(), LOCK_EX);
        struct stat mine {};
        struct stat named {};
        // Inode and device are compared because the name may by now belong to a different file. On
        // a mismatch the next attempt's reset closes this one.
        if (::fstat(t.fd.get(), &mine) == 0 && ::lstat(candidate.c_str(), &named) == 0 &&
            mine.st_ino == named.st_ino && mine.st_dev == named.st_dev) {
            t.name = std::move(candidate);
            return;
        }
    }
    // Closing may change errno, so it is set afterwards.
    t.fd.reset();
    errno = EEXIST;
}

int link_temp(Temp &t, const std::string &to) {
    if (!t.name.empty())
        return ::link(t.name.c_str(), to.c_str()) == 0 ? 0 : errno;
    // The /proc entry is a link to the open file; AT_SYMLINK_FOLLOW makes linkat name that file
    // and not the entry itself.
    const std::string self = "/proc/self/fd/" + std::to_string(t.fd.get());
    return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, to.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
}

int name_temp(Temp &t, const std::string &folder, const std::string &name) {
    if (!t.name.empty())
        return 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = folder + "/" + temp_prefix(name) + random_suffix();
        const int err = link_temp(t, candidate);
        if (err == 0) {
            t.name = std::move(candidate);
            return 0;
        }
        if (err != EEXIST)
            return err;
    }
    return EEXIST;
}

// A write may store only part: with a 4096-byte file limit, 100000 bytes store 4096 first, and the
// next call reports EFBIG.
int write_all(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        done += std::size_t(n);
    }
    return 0;
}

int sync_fd(int fd) {
    auto sync = save_seam().sync ? save_seam().sync : ::fsync;
    return sync(fd) == 0 ? 0 : errno;
}

int sync_folder(const std::string &folder) {
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // A folder that may be written but not read cannot be opened here; that does not fail the
    // save.
    if (dir.get() < 0)
        return 0;
    const int err = sync_fd(dir.get());
    // These errors mean that the file system does not sync folders.
    return (err == EINVAL || err == EROFS || err == ENOTSUP) ? 0 : err;
}

void take_owner(int fd, uid_t uid, gid_t gid) {
    if (uid == ::geteuid() && gid == ::getegid())
        return;
    // Owner and group are tried together first; uid -1 in the second call leaves the owner alone.
    // A refusal there is ignored, so the save goes on.
    if (::fchown(fd, uid, gid) != 0 && gid != ::getegid())
        (void)!::fchown(fd, uid_t(-1), gid); // not root: the file's group where we belong to it
}

} // namespace detail
} // namespace textfile
