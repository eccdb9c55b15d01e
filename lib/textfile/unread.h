#pragma once
// Files that exist but could not be read. A program that failed to read such a file must not replace it
// silently with what it has in memory: before the first save over it, its old bytes are kept as
// "<name>.bak" (a copy beside it; an older .bak is replaced) and the user's message says so. When even
// the copy fails, the save is refused with a FileError saying the file was left as it is. No Qt here.
#include <map>
#include <set>
#include <string>

namespace textfile {

// "<path>.bak".
std::string backup_name(const std::string &path);

class KeepUnread {
  public:
    // After a read of path failed: remembers path when something is there (a file, a folder, a link),
    // forgets it when nothing is.
    void read_failed(const std::string &path);
    // After a read of path succeeded, or once its old bytes are safe: forgets path.
    void forget(const std::string &path);
    bool unread(const std::string &path) const;

    // Call before saving over path. When path is remembered: copies its bytes to backup_name(path),
    // forgets path and returns the note for the user,
    //   The file "<path>" could not be read, so its old contents were kept as "<path>.bak".
    // Returns "" when path is not remembered. Throws FileError (and keeps remembering path) when the
    // copy fails; the file is then not to be replaced.
    std::string before_save(const std::string &path);
    // Call once the save over path has succeeded: the note of the old bytes kept by before_save since
    // the last successful save (a save that failed after the copy does not lose it), then forgotten;
    // "" when nothing was kept.
    std::string saved(const std::string &path);

  private:
    std::set<std::string> paths_;
    std::map<std::string, std::string> notes_; // kept as .bak, and no save has replaced the file since
};

} // namespace textfile
