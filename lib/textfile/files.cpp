#include "textfile/files.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "textfile/errors.h"

namespace textfile {

namespace {

// A descriptor closed when it goes out of scope.
class Fd {
  public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return fd_; }
    void reset(int fd = -1) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }

  private:
    int fd_;
};

std::string size_text(std::uint64_t bytes) {
    const std::uint64_t mb = 1024 * 1024;
    return bytes >= mb ? std::to_string((bytes + mb - 1) / mb) + " MB" : std::to_string(bytes) + " bytes";
}

[[noreturn]] void throw_too_large(const std::string &path, std::uint64_t size) {
    throw FileError("The file \"" + path + "\" is too large to read (" + size_text(size) + "; at most " +
                        size_text(kMaxFileBytes) + ")",
                    EFBIG, path);
}

// ---- Where a save goes -------------------------------------------------------------------------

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

// The file a save replaces: `path` itself, or for a symbolic link the file it leads to, so that a
// file linked into a synced folder stays a link and the synced copy changes.
std::string save_target(const std::string &path) {
    struct stat lst {};
    if (::lstat(path.c_str(), &lst) != 0 || !S_ISLNK(lst.st_mode))
        return path;
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) != nullptr)
        return resolved;
    const int err = errno;
    if (err == ENOENT) {
        char link[PATH_MAX];
        const ssize_t n = ::readlink(path.c_str(), link, sizeof link - 1);
        const std::string to = n > 0 ? std::string(link, std::size_t(n)) : std::string();
        throw FileError("\"" + path + "\" is a link to \"" + to + "\", which does not exist", ENOENT, path);
    }
    throw_file_error(err, path);
}

// ---- Temporary files -----------------------------------------------------------------------------
// A save's temporary file is named ".<name>.save-XXXXXX" beside its target and locked (flock) while
// the save runs. One that nobody holds locked was left by a save that was killed: it is removed.

constexpr std::string_view kTempInfix = ".save-";
constexpr std::size_t kTempRandom = 6;

std::string temp_prefix(const std::string &name) { return "." + name + std::string(kTempInfix); }

bool is_temp_of(std::string_view entry, const std::string &prefix) {
    if (entry.size() != prefix.size() + kTempRandom || entry.substr(0, prefix.size()) != prefix)
        return false;
    for (char c : entry.substr(prefix.size()))
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return false;
    return true;
}

void remove_stale_temporaries(const std::string &folder, const std::string &name) {
    DIR *dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return;
    const std::string prefix = temp_prefix(name);
    const int dfd = ::dirfd(dir);
    while (const dirent *e = ::readdir(dir)) {
        if (!is_temp_of(e->d_name, prefix))
            continue;
        Fd fd(::openat(dfd, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat st {};
        if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(dfd, e->d_name, 0); // our lock ends with the descriptor
    }
    ::closedir(dir);
}

std::string random_suffix() {
    static constexpr char kChars[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    std::string s;
    for (std::size_t i = 0; i < kTempRandom; ++i)
        s += kChars[rng() % (sizeof kChars - 1)];
    return s;
}

// A locked temporary file in `folder`. Where the file system allows it the file has no name until
// it is complete (O_TMPFILE), so that a save killed while writing leaves nothing behind.
struct Temp {
    Fd fd;
    std::string name; // "" while the file is unnamed
};

bool tmpfile_usable() {
    static const bool usable = ::access("/proc/self/fd", X_OK) == 0;
    return usable;
}

void open_temp(Temp &t, const std::string &folder, const std::string &name, mode_t mode) {
#ifdef O_TMPFILE
    if (tmpfile_usable()) {
        t.fd.reset(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
        if (t.fd.get() >= 0) {
            ::flock(t.fd.get(), LOCK_EX);
            return;
        }
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return; // the folder's own error (missing, not writable) is the save's
    }
#endif
    for (int attempt = 0; attempt < 100; ++attempt) {
        t.name = folder + "/" + temp_prefix(name) + random_suffix();
        t.fd.reset(::open(t.name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600));
        if (t.fd.get() >= 0) {
            ::flock(t.fd.get(), LOCK_EX);
            return;
        }
        if (errno != EEXIST)
            break;
    }
    t.name.clear();
}

// Gives an unnamed temporary file its name, just before it is renamed over the target.
int name_temp(Temp &t, const std::string &folder, const std::string &name) {
    if (!t.name.empty())
        return 0;
    const std::string self = "/proc/self/fd/" + std::to_string(t.fd.get());
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = folder + "/" + temp_prefix(name) + random_suffix();
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            t.name = std::move(candidate);
            return 0;
        }
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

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

// After the rename the folder's entry is flushed too, so a save reported done survives a power cut.
int sync_folder(const std::string &folder) {
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0 || ::fsync(dir.get()) == 0)
        return 0;
    return (errno == EINVAL || errno == EROFS || errno == ENOTSUP) ? 0 : errno;
}

// The encoding of the line file a save replaces; UTF-8 for a new or unreadable one.
Encoding existing_line_encoding(const std::string &path) {
    try {
        return line_encoding(read_bytes(path));
    } catch (const Error &) {
        return Encoding::Utf8;
    }
}

} // namespace

std::string read_bytes(const std::string &path) {
    // Opened without blocking and checked to be a plain file, so that a pipe or device under a
    // data file's name gives an error instead of hanging the program.
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0)
        throw_file_error(errno, path);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        throw_file_error(errno, path);
    if (S_ISDIR(st.st_mode))
        throw_file_error(EISDIR, path);
    if (!S_ISREG(st.st_mode))
        throw FileError("The file \"" + path + "\" is not a plain file (a pipe or a device) and is not read",
                        EINVAL, path);
    if (std::uint64_t(st.st_size) > kMaxFileBytes)
        throw_too_large(path, std::uint64_t(st.st_size));
    // Read straight into the text, one byte more than the file's size so that the end is seen at
    // once; a file that grows while being read is followed up to the limit.
    std::string data(std::size_t(st.st_size) + 1, '\0');
    std::size_t size = 0;
    for (;;) {
        if (size == data.size())
            data.resize(std::min<std::size_t>(data.size() * 2, kMaxFileBytes + 1));
        const ssize_t n = ::read(fd.get(), data.data() + size, data.size() - size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw_file_error(errno, path);
        }
        if (n == 0)
            break;
        size += std::size_t(n);
        if (size > kMaxFileBytes) // grown while being read
            throw_too_large(path, size);
    }
    data.resize(size);
    return data;
}

void save_bytes(const std::string &path, std::string_view bytes) {
    const std::string target = save_target(path);
    mode_t mode = 0666;
    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists) {
        if (S_ISDIR(st.st_mode))
            throw_file_error(EISDIR, path);
        // A file marked read-only stays protected, whoever runs the program; and a file the user
        // may not write is not replaced by one of the user's own, although the folder would allow it.
        if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
            ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
            throw_file_error(EACCES, path);
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    const std::string folder = folder_of(target), name = name_of(target);
    remove_stale_temporaries(folder, name);

    Temp temp;
    open_temp(temp, folder, name, mode);
    if (temp.fd.get() < 0)
        throw_file_error(errno, path);
    auto fail = [&](int err) {
        if (!temp.name.empty())
            ::unlink(temp.name.c_str());
        throw_file_error(err, path);
    };
    if (int err = write_all(temp.fd.get(), bytes))
        fail(err);
    if (exists && st.st_gid != ::getegid())
        (void)!::fchown(temp.fd.get(), uid_t(-1), st.st_gid); // the file's group where we may keep it
    if (::fchmod(temp.fd.get(), mode) != 0 || ::fsync(temp.fd.get()) != 0)
        fail(errno);
    if (int err = name_temp(temp, folder, name))
        fail(err);
    if (::rename(temp.name.c_str(), target.c_str()) != 0)
        fail(errno);
    temp.fd.reset();
    if (int err = sync_folder(folder))
        throw_file_error(err, path);
}

LineText read_line_text(const std::string &path) {
    LineText file{read_bytes(path)};
    file.encoding = line_encoding(file.text);
    switch (file.encoding) {
    case Encoding::Utf8:
        break; // the text as read, not copied
    case Encoding::Utf8Bom:
        file.text.erase(0, 3);
        break;
    default:
        file.text = decode_ansi(file.text);
    }
    return file;
}

std::string read_text(const std::string &path) {
    return read_line_text(path).text;
}

std::vector<std::string> read_lines(const std::string &path) { return split_lines(read_text(path)); }

void write_lines(const std::string &path, const std::vector<std::string> &lines) {
    save_bytes(path, encode_lines(lines, existing_line_encoding(path)));
}

LineFile read_line_file(const std::string &path) {
    const LineText file = read_line_text(path);
    return {split_lines(file.text), file.encoding};
}

void write_line_file(const std::string &path, const LineFile &file) {
    save_bytes(path, encode_lines(file.lines, file.encoding));
}

WholeText read_whole_text(const std::string &path) { return decode_whole(read_bytes(path)); }

void write_whole_text(const std::string &path, const WholeText &whole) { save_bytes(path, encode_whole(whole)); }

} // namespace textfile
