#pragma once
// Reading and saving the suite's small files. Reads refuse pipes, devices and files larger than
// kMaxFileBytes; saves write a temporary file beside the file (a link's target for a symbolic
// link), then rename it into place, so that a failed or interrupted save leaves the old file whole.
// Every read and save is remembered, so that a save keeps a file changed behind the program's back,
// or one that could not be read, as a backup first (kept.h).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "textfile/encodings.h"

namespace textfile {

// The largest file any reader takes in; a larger one is refused with a message naming it.
inline constexpr std::uint64_t kMaxFileBytes = 64ull * 1024 * 1024;

// The longest file name (in bytes) save_bytes can write: its temporary file beside the target is
// named ".<name>.save-XXXXXX", 13 bytes longer, and a name holds at most 255 bytes.
inline constexpr std::size_t kMaxSavedNameBytes = 255 - 13;

// Whole file as bytes; throws FileError. The first read of a file in a process also removes the
// leftover temporary files of saves that were killed beside it (see save_io.h for the rule).
std::string read_bytes(const std::string &path);
// Writes to a temporary file in the same folder, then renames it over `path`: a failed save
// leaves the old file whole. A symbolic link is followed and its target replaced; the file's mode,
// owner and group stay (as far as the user may give them). Before anything is written, throws
// FileError and leaves the file as it is when it is not a plain file (a folder, a pipe, a device, a
// socket, or a link to one), when the user may not write it ("File access denied"; on a read-only
// file system "I/O error 30: Read-only file system"), when the bytes are more than kMaxFileBytes,
// or when it needed keeping as a backup (kept.h) and the copy failed.
void save_bytes(const std::string &path, std::string_view bytes);

// save_bytes whose wait for the disk goes on while the caller works: the checks, the backup of a file
// changed behind the program's back and the writing of the temporary file are done at once (and
// throw as save_bytes does, before anything is replaced); the flush, the rename into place and the
// folder's flush then run on a thread of their own. finish() waits for them and throws what failed
// there (the old file is whole then). The destructor waits too, so a save is never left half done;
// only finish() tells whether it succeeded.
class BackgroundSave {
  public:
    BackgroundSave(const std::string &path, std::string bytes);
    // write_lines's save.
    static BackgroundSave lines(const std::string &path, const std::vector<std::string> &lines);
    BackgroundSave(BackgroundSave &&) noexcept;
    BackgroundSave &operator=(BackgroundSave &&) = delete;
    ~BackgroundSave();
    // The bytes being saved: what the file holds once the save is done.
    const std::string &bytes() const;
    void finish();

  private:
    struct State;
    BackgroundSave(const std::string &path, std::string bytes, const std::string_view *there);
    std::unique_ptr<State> state_;
};

// The text read_text gives for a file that holds `bytes`: the bytes themselves where they are UTF-8
// (after a BOM), else their decoding, which is kept in `decoded`.
std::string_view line_text_of(std::string_view bytes, std::string &decoded);

// For tests of the saving itself. Every fsync of a save or a backup goes through `sync` (fsync
// when null); `tmpfile` false makes the temporary file named from the start, as where O_TMPFILE is
// not to be had; `before_rename` runs once the temporary has its name, just before the rename.
struct SaveSeam {
    int (*sync)(int fd) = nullptr;
    bool tmpfile = true;
    void (*before_rename)() = nullptr;
};
SaveSeam &save_seam();

// A line file's whole text (see decode_text); throws FileError, also for bytes that cannot all be
// carried into the text (text_damage: UTF-16 cut in a character), and the file then counts as unread
// (kept.h): its old bytes are kept before a save replaces it.
std::string read_text(const std::string &path);
// A line file read as text (see read_text).
std::vector<std::string> read_lines(const std::string &path);
// Lines each ended by CR LF, saved safely in the encoding of the file they replace (see
// encode_lines): a file from the Windows versions stays Windows-1252, a new file is UTF-8.
void write_lines(const std::string &path, const std::vector<std::string> &lines);

// A line file's text (as read_text gives it) with the encoding it was read in, for callers that
// split it themselves.
struct LineText {
    std::string text;
    Encoding encoding = Encoding::Utf8;
};
LineText read_line_text(const std::string &path);

// A line file with the encoding it was read in, for callers that keep it themselves.
struct LineFile {
    std::vector<std::string> lines;
    Encoding encoding = Encoding::Utf8;
};
LineFile read_line_file(const std::string &path);
void write_line_file(const std::string &path, const LineFile &file);

// Throws FileError as read_text does.
WholeText read_whole_text(const std::string &path);
void write_whole_text(const std::string &path, const WholeText &whole);

} // namespace textfile
