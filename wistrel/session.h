#pragma once
// One run of wistrel without its window: the records from start-up to closing, and the file steps
// with the rules that keep the user's records safe. A "state.dta" that is there but could not be read
// is never written over: its old bytes are kept as "state.dta.bak" before the first save (and when
// even that fails, the file is left as it is); the start-up message says which of the two the close
// will do. A save that fails keeps the window open once, so the user can mend the folder and close
// again; the second close quits, saying the records are lost. The file keeps the encoding it was read
// in.
#include <string>

#include "textfile/unread.h"
#include "wistrel/state_log.h"

namespace wistrel {

// What the save at closing did, for the window to tell.
struct CloseResult {
    std::string error;     // "" when the file was written
    std::string keptNote;  // "" unless the old bytes of a file unread or changed on disk were kept
    bool keepOpen = false; // the records are nowhere else: the window stays open this once
    std::string message;   // for the user when the save failed: the error and what becomes of the records
};

class Session {
  public:
    explicit Session(std::string path = stateFileName) : path_(std::move(path)) {}

    // The file into the records. Throws textfile::Error with the file error's text and the file's
    // name; for a file that is there but could not be read, the text also says what the close will do
    // with it (keep it as .bak, or leave it and not save the records).
    void load_states();
    // Rewrites the file from the records at closing, by the rules above.
    CloseResult save_states();

    const std::string &path() const { return path_; }
    // The file was there at start-up, could not be read, and has not been put aside yet.
    bool file_unread() const { return keep_.unread(path_); }

    States states;

  private:
    std::string path_;
    textfile::Encoding encoding_ = textfile::Encoding::Utf8; // of the file read, kept on save
    textfile::KeepUnread keep_;
    bool closeRefused_ = false;
};

} // namespace wistrel
