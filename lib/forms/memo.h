#pragma once
// Memos, the multi-line edits: the maker, a memo's lines (one per line, a soft line break starts one
// too), tab stops every 32 dialog units, and whole-text files (notes, symbol lists) loaded into
// and saved from a memo in the encoding they came in, byte-order mark included.
#include <QFont>
#include <QPlainTextEdit>
#include <optional>
#include <string>
#include <vector>

#include "textfile/textfile.h"
#include "textfile/unread.h"

namespace forms {

// AsNeeded: bars that show only when the text does not fit.
enum class ScrollBars { None, Vertical, Horizontal, Both, AsNeeded };

struct MemoOptions {
    bool wordWrap = true;
    ScrollBars scrollBars = ScrollBars::None;
    bool readOnly = false;
    bool tabChangesFocus = true; // Tab moves on to the next control (WantTabs off)
};

// A memo at its place with its tab stops set; a font where the design gives one.
QPlainTextEdit *memo(QWidget *parent, int left, int top, int width, int height,
                     const MemoOptions &options = {}, std::optional<QFont> font = std::nullopt);

// Tab stops every 32 dialog units: eight average letters of the memo's font.
void set_tab_stops(QPlainTextEdit *memo);

// A memo's lines: one per line (a soft line break starts one too), an empty last line not counted.
// set_memo_lines gives a memo whose memo_lines are the lines given, empty last lines included.
std::vector<std::string> memo_lines(const QPlainTextEdit *memo);
// A wrapping memo given a text with a run of thousands of characters without a blank breaks its rows
// anywhere (breaking at blanks first would take minutes on a run of megabytes).
void set_memo_lines(QPlainTextEdit *memo, const std::vector<std::string> &lines);
// The same for lines already joined by "\n" into one text, as set_memo_lines joins them (an empty last
// line followed by one more "\n"): a long listing made in one piece.
void set_memo_text(QPlainTextEdit *memo, const std::string &text);

// A memo's lines as a whole-text file's text: each line followed by CR LF, the last one too; an empty
// memo gives "". And a file's text shown in a memo (CR LF or LF lines), so that a file with CR LF
// after every line comes back from memo_file_text as it was, empty last lines included.
std::string memo_file_text(const QPlainTextEdit *memo);
void set_memo_file_text(QPlainTextEdit *memo, const std::string &text);

// One memo's file: load and save with the encoding of the last load, and the rule that a file that
// exists but could not be read is never replaced unless the user edited the memo since (and then its
// old bytes are kept as "<name>.bak" first).
class MemoFile {
  public:
    // Clears the memo, then fills it with the file's text and marks it unedited. A failure (a missing
    // file, one that cannot be read) leaves the memo empty, the encoding back at UTF-8, and is thrown
    // (textfile::FileError / textfile::Error with the message for the user).
    void load(QPlainTextEdit *memo, const std::string &path);

    struct Saved {
        bool written = false; // false: the file was left as it is
        std::string note;     // for the user's message, "" when there is nothing to say
    };
    // Writes the memo's lines (memo_file_text) to path, replacing it, in the encoding of the last load.
    // A file whose load failed although it exists is not replaced while the memo is unedited (written
    // false, note says why); once edited, its old bytes are kept as "<name>.bak" first (note says so).
    // Throws textfile::FileError when the file cannot be written; the memo is then marked unedited only
    // on success.
    Saved save(QPlainTextEdit *memo, const std::string &path);

    textfile::Encoding encoding() const { return encoding_; }
    void setEncoding(textfile::Encoding encoding) { encoding_ = encoding; }

  private:
    textfile::Encoding encoding_ = textfile::Encoding::Utf8;
    textfile::KeepUnread unread_;
};

} // namespace forms
