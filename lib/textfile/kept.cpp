#include "textfile/kept.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "textfile/errors.h"
#include "textfile/save_io.h"

namespace textfile {

namespace {

using detail::Fd;

constexpr int kMaxBackups = 999;

// A 64-bit hash of the bytes, the same however the bytes come in blocks; together with the size it
// tells whether a file still holds what was read or saved. Four lanes take a word each of every 32
// bytes, so the multiplications do not wait on each other (a save hashes the file it replaces and
// the bytes it writes, megabytes at a time).
class Hash {
  public:
    void add(std::string_view bytes) {
        size_ += bytes.size();
        if (pending_ != 0) { // the chunk the last block began
            const std::size_t n = std::min(bytes.size(), kChunk - pending_);
            std::memcpy(chunk_ + pending_, bytes.data(), n);
            pending_ += n;
            bytes.remove_prefix(n);
            if (pending_ < kChunk)
                return;
            mix_chunk(chunk_);
            pending_ = 0;
        }
        for (; bytes.size() >= kChunk; bytes.remove_prefix(kChunk))
            mix_chunk(bytes.data());
        std::memcpy(chunk_, bytes.data(), bytes.size());
        pending_ = bytes.size();
    }
    std::uint64_t value() const {
        std::uint64_t lanes[4] = {lanes_[0], lanes_[1], lanes_[2], lanes_[3]};
        for (std::size_t at = 0, lane = 0; at < pending_; at += 8, lane = (lane + 1) % 4)
            lanes[lane] =
                mix(lanes[lane], little_endian(chunk_ + at, std::min<std::size_t>(8, pending_ - at)));
        std::uint64_t h = mix(0xcbf29ce484222325ull, size_);
        for (std::uint64_t lane : lanes)
            h = mix(h, lane);
        return h;
    }

  private:
    static constexpr std::size_t kChunk = 32;
    // Built by shifts, so the word is the same on any byte order and p needs no alignment. The
    // cast to unsigned char stops a byte from 0x80 up from spreading its sign over the higher
    // bits.
    static std::uint64_t little_endian(const char *p, std::size_t n) {
        std::uint64_t w = 0;
        for (std::size_t i = 0; i < n; ++i)
            w |= std::uint64_t(static_cast<unsigned char>(p[i])) << (8 * i);
        return w;
    }
    // A multiplication carries changes upwards only; the shift by 29 brings the high bits back
    // down.
    static std::uint64_t mix(std::uint64_t h, std::uint64_t w) {
        h = (h ^ w) * 0x9E3779B97F4A7C15ull;
        return h ^ (h >> 29);
    }
    void mix_chunk(const char *p) {
        for (int lane = 0; lane < 4; ++lane)
            lanes_[lane] = mix(lanes_[lane], little_endian(p + 8 * lane, 8));
    }
    std::uint64_t lanes_[4] = {0x243F6A8885A308D3ull, 0x13198A2E03707344ull, 0xA4093822299F31D0ull,
                               0x082EFA98EC4E6C89ull};
    std::uint64_t size_ = 0;
    char chunk_[kChunk] = {};
    std::size_t pending_ = 0;
};

struct Seen {
    std::uint64_t size = 0, hash = 0;
    bool operator==(const Seen &) const = default;
};

Seen seen_of(std::string_view bytes) {
    Hash h;
    h.add(bytes);
    return {bytes.size(), h.value()};
}

// What the process found in a file when it last read or saved it.
struct Entry {
    enum class Kind { Absent, Bytes, Unread, Unasked } kind = Kind::Absent;
    Seen seen;
};

struct Record {
    std::mutex mutex;
    std::map<std::string, Entry> entries;
    std::map<std::string, std::string> notes;
};

Record &record() {
    static Record r;
    return r;
}

// lstat, so that a symbolic link leading nowhere still counts as a taken name.
bool something_there(const std::string &path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Reads fd from its start to its end, each block handed to `take`; 0 or the errno.
template <class Take> int read_blocks(int fd, Take &&take) {
    std::vector<char> buffer(1 << 20);
    for (;;) {
        // Reading starts at the descriptor's current offset and moves it, so a second pass over
        // the same descriptor needs a seek back first.
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return 0;
        // An error from take ends the reading and is passed on, which is how a failed write stops
        // a copy.
        if (int err = take(std::string_view(buffer.data(), std::size_t(n))))
            return err;
    }
}

// The size and hash of an open file's bytes, or the errno.
int seen_in(int fd, Seen &seen) {
    Hash h;
    std::uint64_t size = 0;
    const int err = read_blocks(fd, [&](std::string_view block) {
        h.add(block);
        size += block.size();
        return 0;
    });
    seen = {size, h.value()};
    return err;
}

// A plain file (not a link) that holds exactly these bytes.
bool holds(const std::string &path, const Seen &seen) {
    // O_NOFOLLOW makes the open fail on a link, and O_NONBLOCK keeps it from waiting on a pipe
    // that has no writer. The size test below spares hashing a file that cannot match.
    Fd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
        std::uint64_t(st.st_size) != seen.size)
        return false;
    Seen there;
    return seen_in(fd.get(), there) == 0 && there == seen;
}

std::string candidate(const std::string &path, int n) {
    return path + ".bak" + (n == 1 ? std::string() : std::to_string(n));
}

// The first backup name that is free or already holds `seen` (any free one when seen is unknown).
std::string next_backup(const std::string &path, const std::optional<Seen> &seen) {
    for (int n = 1; n <= kMaxBackups; ++n) {
        const std::string name = candidate(path, n);
        if (!something_there(name) || (seen && holds(name, *seen)))
            return name;
    }
    // Every name is taken: the last one is returned, so that messages still have a name to show.
    return candidate(path, kMaxBackups);
}

struct Failure {
    int code = 0;
    std::string reason;
};

// Copies the open file `from` (its status st) to the first backup name of path that is free, or
// finds one that holds the same bytes. Returns the backup's name, or sets failure.
std::string copy_to_backup(const std::string &path, int from, const struct stat &st, Seen &copied,
                           Failure &failure) {
    // The copy is written in full to a temporary file in the same folder and gets its backup name
    // last, so a half-written copy does not appear under a backup name.
    const std::string folder = detail::folder_of(path), name = detail::name_of(path);
    auto fail = [&](int err) {
        failure = {err, system_reason(err)};
        return std::string();
    };
    // keep_before_save may have hashed the file through this descriptor, leaving it at the end;
    // without the seek the copy would be empty.
    if (::lseek(from, 0, SEEK_SET) != 0)
        return fail(errno);
    detail::Temp temp;
    detail::open_temp(temp, folder, name, st.st_mode & 0777);
    if (temp.fd.get() < 0)
        return fail(errno);
    Hash h;
    std::uint64_t size = 0;
    int err = read_blocks(from, [&](std::string_view block) {
        h.add(block);
        size += block.size();
        return detail::write_all(temp.fd.get(), block);
    });
    // Taken from the bytes as they were copied, so it describes the backup even if the file
    // changed after an earlier check.
    copied = {size, h.value()};
    if (err)
        return fail(err);
    detail::take_owner(temp.fd.get(), st.st_uid, st.st_gid);
    if (::fchmod(temp.fd.get(), st.st_mode & 0777) != 0)
        return fail(errno);
    // The contents go to disk before the name does; otherwise a crash could leave a backup name on
    // a file without its bytes.
    if ((err = detail::sync_fd(temp.fd.get())))
        return fail(err);
    // Trying to link is itself the test for a free name, so no other process can take it in
    // between. If .bak holds other bytes and .bak2 holds these, both report EEXIST and .bak2 is
    // returned with no new backup made.
    for (int n = 1; n <= kMaxBackups; ++n) {
        const std::string bak = candidate(path, n);
        err = detail::link_temp(temp, bak);
        if (err == 0 || (err == EEXIST && holds(bak, copied))) {
            if ((err = detail::sync_folder(folder)))
                return fail(err);
            return bak;
        }
        if (err != EEXIST)
            return fail(err);
    }
    failure = {EEXIST, "there are " + std::to_string(kMaxBackups) + " backups of it already"};
    return {};
}

} // namespace

namespace detail {

// For anything but a link just the folder is resolved and the name added, so a file that does not
// exist yet gets a key too. Different spellings of one folder give the same key.
std::string file_key(const std::string &path) {
    char resolved[PATH_MAX];
    struct stat lst {};
    if (::lstat(path.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
        if (::realpath(path.c_str(), resolved) != nullptr)
            return resolved;
    } else if (::realpath(folder_of(path).c_str(), resolved) != nullptr) {
        const std::string folder = resolved;
        return (folder == "/" ? "" : folder) + "/" + name_of(path);
    }
    // Reached when the link leads nowhere or the folder cannot be resolved: the path is made
    // absolute as written, with any ".." left in it.
    if (!path.empty() && path[0] == '/')
        return path;
    char cwd[PATH_MAX];
    return ::getcwd(cwd, sizeof cwd) ? std::string(cwd) + "/" + path : path;
}

bool remember_bytes(const std::string &key, std::string_view bytes) {
    // Hashed before the lock is taken, so that other threads do not wait on a large file.
    const Seen seen = seen_of(bytes);
    Record &r = record();
    std::lock_guard lock(r.mutex);
    const bool first = r.entries.count(key) == 0;
    r.entries[key] = {Entry::Kind::Bytes, seen};
    return first;
}

bool remember_failed_read(const std::string &path, const std::string &key) {
    const bool there = something_there(path);
    Record &r = record();
    std::lock_guard lock(r.mutex);
    const bool first = r.entries.count(key) == 0;
    // Replaces an earlier Bytes entry as well: after a failed read the old hash no longer counts.
    r.entries[key] = {there ? Entry::Kind::Unread : Entry::Kind::Absent, {}};
    return first;
}

std::string keep_before_save(const std::string &path, const std::string &key, const std::string_view *there) {
    Record &r = record();
    std::unique_lock lock(r.mutex);
    const auto it = r.entries.find(key);
    if (it == r.entries.end())
        return {};
    const Entry known = it->second;
    lock.unlock();
    if (there != nullptr && known.kind == Entry::Kind::Bytes && seen_of(*there) == known.seen)
        return {};

    const bool unread = known.kind == Entry::Kind::Unread;
    const bool unasked = known.kind == Entry::Kind::Unasked;
    auto set = [&](Entry e) {
        std::lock_guard again(r.mutex);
        r.entries[key] = e;
    };
    auto refuse = [&](int code, const std::string &reason, const std::optional<Seen> &seen) {
        const std::string what =
            unread    ? "could not be read, and its old contents"
            : unasked ? "was to be saved without asking, and its previous contents"
                      : "had changed on disk since it was last read or saved, and those contents";
        throw FileError("The file \"" + path + "\" " + what + " could not be kept as \"" +
                            next_backup(path, seen) + "\" (" + reason + "), so it has not been replaced.",
                        code, path);
    };

    Fd fd(::open(key.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) {
        const int err = errno;
        // Nothing there now: nothing to keep. What was known stays until a save succeeds, so that a
        // save that fails (its folder away) leaves it as it was when the file comes back.
        if (err == ENOENT || err == ENOTDIR)
            return {};
        if (known.kind == Entry::Kind::Absent && !something_there(key))
            return {};
        refuse(err, system_reason(err), std::nullopt);
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        refuse(errno, system_reason(errno), std::nullopt);
    // A folder, a pipe or a device in the file's place: no copy can keep it, and no save replaces it.
    if (!S_ISREG(st.st_mode) && !unread)
        return {};
    if (unasked && st.st_size == 0)
        return {}; // nothing to keep
    if (!S_ISREG(st.st_mode))
        refuse(S_ISDIR(st.st_mode) ? EISDIR : EINVAL,
               S_ISDIR(st.st_mode) ? system_reason(EISDIR) : "not a plain file", std::nullopt);
    if (known.kind == Entry::Kind::Bytes && std::uint64_t(st.st_size) == known.seen.size) {
        Seen now;
        if (int err = seen_in(fd.get(), now))
            refuse(err, system_reason(err), std::nullopt);
        if (now == known.seen)
            return {}; // what was read or saved last
    }

    Seen copied;
    Failure failure;
    const std::string bak = copy_to_backup(path, fd.get(), st, copied, failure);
    if (bak.empty())
        refuse(failure.code, failure.reason, copied);
    set({Entry::Kind::Bytes, copied}); // the bytes there now are safe
    const std::string note =
        "The file \"" + path + "\" " +
        (unread ? "could not be read, so its old contents were kept as \""
         : unasked
             ? "was saved without the question its program asks at closing (the program was ended "
               "another way), so its previous contents were kept as \""
             : "had changed on disk since it was last read or saved, so those contents were kept as \"") +
        bak + "\".";
    std::lock_guard again(r.mutex);
    std::string &waiting = r.notes[key];
    if (waiting.find(note) == std::string::npos)
        waiting += (waiting.empty() ? "" : "\r\n") + note;
    return note;
}

} // namespace detail

std::string backup_name(const std::string &path) {
    std::optional<Seen> seen;
    Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    Seen now;
    // seen stays empty unless the whole file could be read; then the first free name is given,
    // without looking for a backup with equal bytes.
    if (fd.get() >= 0 && ::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode) && seen_in(fd.get(), now) == 0)
        seen = now;
    return next_backup(path, seen);
}

void read_incomplete(const std::string &path) {
    // Overwrites the entry that the read itself made, so it has to be called after that read.
    detail::remember_failed_read(path, detail::file_key(path));
}

bool is_unread(const std::string &path) {
    Record &r = record();
    std::lock_guard lock(r.mutex);
    const auto it = r.entries.find(detail::file_key(path));
    return it != r.entries.end() && it->second.kind == Entry::Kind::Unread;
}

void forget_unread(const std::string &path) {
    Record &r = record();
    std::lock_guard lock(r.mutex);
    const auto it = r.entries.find(detail::file_key(path));
    // Erasing the entry makes the file count as one not read before, so until it is remembered
    // again a save replaces it without a backup. Bytes and Absent entries stay.
    if (it != r.entries.end() && it->second.kind == Entry::Kind::Unread)
        r.entries.erase(it);
}

std::string keep_before_save(const std::string &path) {
    return detail::keep_before_save(path, detail::file_key(path));
}

std::string take_kept_note(const std::string &path) {
    Record &r = record();
    std::lock_guard lock(r.mutex);
    const auto it = r.notes.find(detail::file_key(path));
    if (it == r.notes.end())
        return {};
    std::string note = std::move(it->second);
    r.notes.erase(it);
    return note;
}

std::string take_all_kept_notes() {
    Record &r = record();
    std::lock_guard lock(r.mutex);
    std::string all;
    for (const auto &[key, note] : r.notes)
        if (!note.empty())
            all += (all.empty() ? "" : "\r\n") + note;
    r.notes.clear();
    return all;
}

void keep_on_next_save(const std::string &path) {
    const std::string key = detail::file_key(path);
    Record &r = record();
    std::lock_guard lock(r.mutex);
    Entry &e = r.entries[key];
    if (e.kind != Entry::Kind::Unread)
        e = {Entry::Kind::Unasked, {}};
}

} // namespace textfile
