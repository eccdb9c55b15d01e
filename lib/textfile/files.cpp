#include "textfile/files.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "textfile/errors.h"
#include "textfile/kept.h"
#include "textfile/save_io.h"

namespace textfile {

namespace {

using detail::Fd;
using detail::folder_of;
using detail::name_of;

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

std::string read_plain(const std::string &path);

// The encoding of the line file a save replaces; UTF-8 for a new or unreadable one.
Encoding existing_line_encoding(const std::string &path) {
    try {
        return line_encoding(read_plain(path));
    } catch (const Error &) {
        return Encoding::Utf8;
    }
}

} // namespace

namespace {

std::string read_plain(const std::string &path) {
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

// What a save refuses to replace: anything but a plain file (a folder keeps its system's error).
[[noreturn]] void throw_not_plain(const std::string &path, const std::string &target, mode_t mode) {
    if (S_ISDIR(mode))
        throw_file_error(EISDIR, path);
    const char *kind = S_ISFIFO(mode)  ? "a named pipe"
                       : S_ISSOCK(mode) ? "a socket"
                       : S_ISCHR(mode) || S_ISBLK(mode) ? "a device"
                                                         : "not a plain file";
    const std::string what = target == path ? "The file \"" + path + "\" is not a plain file ("
                                             : "The file \"" + path + "\" leads to \"" + target +
                                                   "\", which is not a plain file (";
    throw FileError(what + kind + "), so it has not been replaced", EINVAL, path);
}

} // namespace

std::string read_bytes(const std::string &path) {
    // What was found is remembered, a failure too, so that a save over the file can tell whether
    // its bytes must be kept first. The first look at a file clears its killed saves' leftovers.
    const std::string key = detail::file_key(path);
    std::string data;
    try {
        data = read_plain(path);
    } catch (...) {
        if (detail::remember_failed_read(path, key))
            detail::remove_stale_temporaries(folder_of(key), name_of(key));
        throw;
    }
    if (detail::remember_bytes(key, data))
        detail::remove_stale_temporaries(folder_of(key), name_of(key));
    return data;
}

void save_bytes(const std::string &path, std::string_view bytes) {
    const std::string target = save_target(path);
    mode_t mode = 0666;
    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode))
        throw_not_plain(path, target, st.st_mode);
    // What is saved must be readable again: no reader takes more than kMaxFileBytes.
    if (bytes.size() > kMaxFileBytes)
        throw FileError("The file \"" + path + "\" would be too large to read back (" + size_text(bytes.size()) +
                            "; at most " + size_text(kMaxFileBytes) + "), so it has not been saved",
                        EFBIG, path);
    if (exists) {
        // A file marked read-only stays protected, whoever runs the program; and a file the user
        // may not write is not replaced by one of the user's own, although the folder would allow it.
        if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
            throw_file_error(errno == EROFS ? EROFS : EACCES, path);
        if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
            throw_file_error(EACCES, path);
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    const std::string key = detail::file_key(path);
    detail::keep_before_save(path, key); // a file changed behind our back, or unread, is kept first
    const std::string folder = folder_of(target), name = name_of(target);
    detail::remove_stale_temporaries(folder, name);

    detail::Temp temp;
    detail::open_temp(temp, folder, name, mode);
    if (temp.fd.get() < 0)
        throw_file_error(errno, path);
    // A failure from here on leaves the old file whole; the temporary goes with `temp`.
    if (int err = detail::write_all(temp.fd.get(), bytes))
        throw_file_error(err, path);
    if (exists)
        detail::take_owner(temp.fd.get(), st.st_uid, st.st_gid);
    if (::fchmod(temp.fd.get(), mode) != 0)
        throw_file_error(errno, path);
    if (int err = detail::sync_fd(temp.fd.get()))
        throw_file_error(err, path);
    if (int err = detail::name_temp(temp, folder, name))
        throw_file_error(err, path);
    if (save_seam().before_rename)
        save_seam().before_rename();
    if (::rename(temp.name.c_str(), target.c_str()) != 0)
        throw_file_error(errno, path);
    temp.forget_name();
    temp.fd.reset();
    detail::remember_bytes(key, bytes);
    if (int err = detail::sync_folder(folder))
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
