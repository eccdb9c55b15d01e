#include "textfile/files.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <exception>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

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
    const char *kind = S_ISFIFO(mode)                   ? "a named pipe"
                       : S_ISSOCK(mode)                 ? "a socket"
                       : S_ISCHR(mode) || S_ISBLK(mode) ? "a device"
                                                        : "not a plain file";
    const std::string what =
        target == path ? "The file \"" + path + "\" is not a plain file ("
                       : "The file \"" + path + "\" leads to \"" + target + "\", which is not a plain file (";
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

// A save from its checks to the written temporary file (prepare), then from the flush to the folder's
// flush (complete); save_bytes runs both at once, BackgroundSave the second on a thread.
struct PreparedSave {
    std::string path, target, key, folder, name;
    detail::Temp temp;
};

namespace {

// `there` is what the caller read from the file just before, or null.
void prepare(PreparedSave &p, const std::string &path, std::string_view bytes,
             const std::string_view *there) {
    p.path = path;
    p.target = save_target(path);
    mode_t mode = 0666;
    struct stat st {};
    const bool exists = ::stat(p.target.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode))
        throw_not_plain(path, p.target, st.st_mode);
    // What is saved must be readable again: no reader takes more than kMaxFileBytes.
    if (bytes.size() > kMaxFileBytes)
        throw FileError("The file \"" + path + "\" would be too large to read back (" +
                            size_text(bytes.size()) + "; at most " + size_text(kMaxFileBytes) +
                            "), so it has not been saved",
                        EFBIG, path);
    if (exists) {
        // A file marked read-only stays protected, whoever runs the program; and a file the user
        // may not write is not replaced by one of the user's own, although the folder would allow it.
        if (::faccessat(AT_FDCWD, p.target.c_str(), W_OK, AT_EACCESS) != 0)
            throw_file_error(errno == EROFS ? EROFS : EACCES, path);
        if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
            throw_file_error(EACCES, path);
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    p.key = detail::file_key(path);
    detail::keep_before_save(path, p.key, there); // a file changed behind our back, or unread, is kept first
    p.folder = folder_of(p.target);
    p.name = name_of(p.target);
    detail::remove_stale_temporaries(p.folder, p.name);

    detail::open_temp(p.temp, p.folder, p.name, mode);
    if (p.temp.fd.get() < 0)
        throw_file_error(errno, path);
    // A failure from here on leaves the old file whole; the temporary goes with `temp`.
    if (int err = detail::write_all(p.temp.fd.get(), bytes))
        throw_file_error(err, path);
    if (exists)
        detail::take_owner(p.temp.fd.get(), st.st_uid, st.st_gid);
    if (::fchmod(p.temp.fd.get(), mode) != 0)
        throw_file_error(errno, path);
}

void complete(PreparedSave &p, std::string_view bytes) {
    if (int err = detail::sync_fd(p.temp.fd.get()))
        throw_file_error(err, p.path);
    if (int err = detail::name_temp(p.temp, p.folder, p.name))
        throw_file_error(err, p.path);
    if (save_seam().before_rename)
        save_seam().before_rename();
    if (::rename(p.temp.name.c_str(), p.target.c_str()) != 0)
        throw_file_error(errno, p.path);
    p.temp.forget_name();
    p.temp.fd.reset();
    detail::remember_bytes(p.key, bytes);
    if (int err = detail::sync_folder(p.folder))
        throw_file_error(err, p.path);
}

void save_over(const std::string &path, std::string_view bytes, const std::string_view *there) {
    PreparedSave p;
    prepare(p, path, bytes, there);
    complete(p, bytes);
}

// write_lines's bytes: the lines in the encoding of the file they replace, which is read once for
// that (UTF-8 for a new or unreadable one) and to tell the save that it still holds what was read or
// saved last. `old` keeps what was read.
std::string line_bytes(const std::string &path, const std::vector<std::string> &lines,
                       std::optional<std::string> &old) {
    try {
        old = read_plain(path);
    } catch (const Error &) {
        old.reset();
    }
    return encode_lines(lines, old ? line_encoding(*old) : Encoding::Utf8);
}

} // namespace

void save_bytes(const std::string &path, std::string_view bytes) {
    save_over(path, bytes, nullptr);
}

struct BackgroundSave::State {
    PreparedSave save;
    std::string bytes;
    std::thread worker;
    std::exception_ptr failure;
};

BackgroundSave::BackgroundSave(const std::string &path, std::string bytes, const std::string_view *there)
    : state_(std::make_unique<State>()) {
    state_->bytes = std::move(bytes);
    prepare(state_->save, path, state_->bytes, there);
    State *s = state_.get();
    s->worker = std::thread([s] {
        try {
            complete(s->save, s->bytes);
        } catch (...) {
            s->failure = std::current_exception();
            s->save.temp.drop(); // a failed save leaves no temporary, as save_bytes
        }
    });
}

BackgroundSave::BackgroundSave(const std::string &path, std::string bytes)
    : BackgroundSave(path, std::move(bytes), nullptr) {}

BackgroundSave BackgroundSave::lines(const std::string &path, const std::vector<std::string> &lines) {
    std::optional<std::string> old;
    std::string bytes = line_bytes(path, lines, old);
    const std::string_view there = old ? std::string_view(*old) : std::string_view();
    return BackgroundSave(path, std::move(bytes), old ? &there : nullptr);
}

BackgroundSave::BackgroundSave(BackgroundSave &&) noexcept = default;

BackgroundSave::~BackgroundSave() {
    if (state_ && state_->worker.joinable())
        state_->worker.join();
}

const std::string &BackgroundSave::bytes() const {
    return state_->bytes;
}

void BackgroundSave::finish() {
    if (state_->worker.joinable())
        state_->worker.join();
    if (std::exception_ptr failure = std::exchange(state_->failure, nullptr))
        std::rethrow_exception(failure);
}

namespace {

// The text of a line file's bytes read in `encoding`: a view of them where they are UTF-8 (after
// a BOM), else their decoding, kept in `decoded`.
std::string_view text_of(std::string_view bytes, Encoding encoding, std::string &decoded) {
    switch (encoding) {
    case Encoding::Utf8:
        return bytes; // the text as it stands, not copied
    case Encoding::Utf8Bom:
        return bytes.substr(3);
    default:
        decoded = decode_text(bytes);
        return decoded;
    }
}

// A read that cannot carry the file's bytes whole into its text (text_damage) counts as one that
// failed: the file is marked unread, so that its old bytes are kept before a save replaces them.
void take_in_whole(const std::string &path, std::string_view bytes) {
    const std::string damage = text_damage(bytes);
    if (damage.empty())
        return;
    read_incomplete(path);
    throw FileError("The file \"" + path + "\" is UTF-16 text that cannot be read whole: " + damage, EILSEQ,
                    path);
}

} // namespace

std::string_view line_text_of(std::string_view bytes, std::string &decoded) {
    return text_of(bytes, line_encoding(bytes), decoded);
}

LineText read_line_text(const std::string &path) {
    LineText file{read_bytes(path)};
    take_in_whole(path, file.text);
    file.encoding = line_encoding(file.text);
    std::string decoded;
    const std::string_view text = text_of(file.text, file.encoding, decoded);
    if (text.data() == decoded.data())
        file.text = std::move(decoded);
    else
        file.text.erase(0, file.text.size() - text.size()); // a view of the bytes read: only a BOM goes
    return file;
}

std::string read_text(const std::string &path) {
    return read_line_text(path).text;
}

std::vector<std::string> read_lines(const std::string &path) {
    return split_lines(read_text(path));
}

void write_lines(const std::string &path, const std::vector<std::string> &lines) {
    std::optional<std::string> old;
    const std::string bytes = line_bytes(path, lines, old);
    const std::string_view there = old ? std::string_view(*old) : std::string_view();
    save_over(path, bytes, old ? &there : nullptr);
}

LineFile read_line_file(const std::string &path) {
    const LineText file = read_line_text(path);
    return {split_lines(file.text), file.encoding};
}

void write_line_file(const std::string &path, const LineFile &file) {
    save_bytes(path, encode_lines(file.lines, file.encoding));
}

WholeText read_whole_text(const std::string &path) {
    const std::string bytes = read_bytes(path);
    take_in_whole(path, bytes);
    return decode_whole(bytes);
}

void write_whole_text(const std::string &path, const WholeText &whole) {
    save_bytes(path, encode_whole(whole));
}

} // namespace textfile
