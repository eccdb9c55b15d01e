#pragma once
// Old bytes kept before a save replaces them. The process remembers, for each file it read or saved
// (by its full path; for a symbolic link, the file it leads to), what it found there: the bytes' size
// and hash, that nothing was there, or that the file could not be read. Just before save_bytes
// replaces a file it checks the file against that: a file that could not be read, or whose bytes are
// no longer those read or saved last (another copy of the program, an editor or a sync tool changed
// it), is first copied to a backup beside it, and a note for the user waits until taken. When the
// copy fails, the save is refused and the file left as it is. A file the process never read nor saved
// is replaced as it stands. No Qt here.
//
// Backups are "<path>.bak", then "<path>.bak2", "<path>.bak3" ... "<path>.bak999": the first of
// these names that is free, or that already holds the same bytes. An older backup is never
// overwritten.
#include <string>
#include <string_view>

namespace textfile {

// The name the next backup of path takes.
std::string backup_name(const std::string &path);

// The read of path got its bytes but could not take them in whole (a bad line, a value that is not
// one): the file counts as unread until its bytes are kept. When nothing is there, nothing is kept.
void read_incomplete(const std::string &path);
// The last read of path failed (or was incomplete) and its bytes have not been kept since.
bool is_unread(const std::string &path);
// Clears an unread mark (a later read succeeded, or the caller keeps the bytes safe otherwise).
void forget_unread(const std::string &path);

// What save_bytes does first: when the file needs keeping (see above), copies it to its backup and
// returns the note for the user,
//   The file "<path>" could not be read, so its old contents were kept as "<backup>".
//   The file "<path>" had changed on disk since it was last read or saved, so those contents were
//   kept as "<backup>".
// which also waits for take_kept_note. Returns "" when nothing needed keeping. Throws FileError
// ("..., so it has not been replaced.") when the copy fails.
std::string keep_before_save(const std::string &path);
// The notes of the backups made for path since they were last taken, then forgotten; "" when none.
std::string take_kept_note(const std::string &path);
// The notes of every file's backups not taken yet, one a line, then forgotten; "" when none.
std::string take_all_kept_notes();

// The next save of path is one the user was not asked about (the program was ended by a signal or
// the loss of its display where its close would ask): whatever the file holds is first kept as its
// backup, with the note
//   The file "<path>" was saved without the question its program asks at closing (the program was
//   ended another way), so its previous contents were kept as "<backup>".
// A file that could not be read keeps its own rule and note.
void keep_on_next_save(const std::string &path);

namespace detail {
// The file's full path (for a link, the file it leads to), as the record knows it.
std::string file_key(const std::string &path);
// What the readers and save_bytes found; each returns true when the file is new to this process.
bool remember_bytes(const std::string &key, std::string_view bytes);
bool remember_failed_read(const std::string &path, const std::string &key);
// `there`, when given, is what the caller read from the file just now: when it is what was read or
// saved last, the file is not read once more.
std::string keep_before_save(const std::string &path, const std::string &key,
                             const std::string_view *there = nullptr);
} // namespace detail

} // namespace textfile
