#pragma once
// Notes and symbol lists that a memo shows and saves whole, for the board programs. A file is read
// in the encoding it came in (BOM included) and written back in it, one CR LF per line. A file that
// exists but could not be read is never replaced by the empty memo that its failed reading left:
// it is kept unless the user has edited the memo, and when it is replaced after an edit its old
// bytes are first moved aside to "<name>.bak". Also the messages for a file that cannot be opened
// or created, naming the file and the reason. No Qt here.
#include <string>
#include <vector>

#include "textfile/textfile.h"

namespace board {

// "Cannot open file "data/EUR11.dta". The specified file was not found."
std::string cannot_open_message(const textfile::FileError &error);
// "Cannot create file "data/EUR_r.dta". The folder "data" does not exist." (or the reason given by
// the system when the folder is there).
std::string cannot_create_message(const textfile::FileError &error);

// Writes bytes over a file that exists but could not be read: the old file is first renamed to
// "<path>.bak" (replacing an older .bak), so that its bytes survive. Throws textfile::FileError.
void save_keeping_unread(const std::string &path, const std::string &bytes);

// One memo's file: what was read last and whether the file it came from must be protected.
class NotesFile {
  public:
    struct Loaded {
        std::vector<std::string> lines; // empty when reading failed
        std::string error;              // "" when read; otherwise the cannot-open message
        bool missing = false;           // the file does not exist (saving creates it)
    };
    // Reads path whole. On failure the lines are empty and the encoding falls back to the ANSI one.
    Loaded load(const std::string &path);

    enum class Saved { Written, Kept };
    // Writes lines to path in the encoding of the last load. When path is the file whose reading
    // failed (for a reason other than its absence), nothing is written unless `edited`; with an
    // edit the old file is kept as "<path>.bak" first. Throws textfile::FileError.
    Saved save(const std::string &path, const std::vector<std::string> &lines, bool edited);

    textfile::Encoding encoding() const { return encoding_; }
    // The file that exists but could not be read at the last load ("" when there is none).
    const std::string &unread_path() const { return unreadPath_; }

  private:
    textfile::Encoding encoding_ = textfile::Encoding::Utf8;
    std::string unreadPath_;
};

// The lines of a whole text and back: split on CR LF or LF, each line written with CR LF.
std::vector<std::string> text_lines(const std::string &text);
std::string lines_text(const std::vector<std::string> &lines);

} // namespace board
