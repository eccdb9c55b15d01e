#pragma once
// Files that exist but could not be read. A program that failed to read such a file must not replace it
// silently with what it has in memory: before the first save over it, its old bytes are kept as a
// backup beside it ("<name>.bak", or the next free name: an older backup is never replaced) and the
// user's message says so. When even the copy fails, the save is refused with a FileError saying the
// file was left as it is. The same holds for a file changed on disk since it was read or saved.
// KeepUnread is a window's or session's way to the record of kept.h, which the whole process shares:
// save_bytes keeps such files on its own, and this class lets a caller keep them before it saves,
// mark a read that failed after the bytes came in, and take the notes to tell. No Qt here.
#include <string>

#include "textfile/kept.h"

namespace textfile {

class KeepUnread {
  public:
    // After a read of path failed (also one that got the bytes but could not use them): remembers
    // path when something is there (a file, a folder, a link), forgets it when nothing is.
    void read_failed(const std::string &path) { read_incomplete(path); }
    // After a read of path succeeded, or once its old bytes are safe: forgets that it was unread.
    void forget(const std::string &path) { forget_unread(path); }
    bool unread(const std::string &path) const { return is_unread(path); }

    // Call before saving over path. When path needs keeping (unread, or changed on disk): copies its
    // bytes to backup_name(path) and returns the note for the user,
    //   The file "<path>" could not be read, so its old contents were kept as "<path>.bak".
    // Returns "" when nothing needs keeping. Throws FileError (and path stays unread) when the copy
    // fails; the file is then not to be replaced.
    std::string before_save(const std::string &path) { return keep_before_save(path); }
    // Call once the save over path has succeeded: the notes of the old bytes kept since the last
    // successful save (by before_save or by the save itself; a save that failed after the copy does
    // not lose them), then forgotten; "" when nothing was kept.
    std::string saved(const std::string &path) { return take_kept_note(path); }
};

} // namespace textfile
