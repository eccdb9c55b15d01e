#pragma once
// One run of the rate board without its windows: the program's fields (title, version, the data read
// from data/data.ktg) and the file steps of start-up and saving, with the rules that keep the user's
// data file safe: a file that is there but could not be read whole has its old bytes kept beside it
// before it is first replaced, and whether anything changed since the last read or write is known, so
// that closing the program can ask before moves are lost.
#include <string>

#include "kettridge/rates.h"
#include "textfile/unread.h"

namespace kettridge {

// The program's version (s_ver).
inline constexpr const char *kVersion = "1.02";

struct LoadResult {
    bool ok = true;
    std::string error; // the failure's message when not ok
};

struct SaveResult {
    std::string note; // for the user when the old bytes were kept as data/data.ktg.bak, else ""
};

class Session {
  public:
    // Reads data/data.ktg into data; on a failure what was read before it stays.
    LoadResult load_data();
    // Writes data/data.ktg; throws textfile::Error with the failure's message. Before the first save
    // over a file whose reading failed, its bytes are kept as data/data.ktg.bak.
    SaveResult save_data();

    // The data differs from what was last read or written (moves, the update preference).
    bool unsaved() const { return data != stored_; }

    void set_ver();
    std::string caption() const { return app_name + ", " + s_ver; }

    std::string app_name;
    std::string s_ver; // the program's version, shown in the caption
    RateData data;

  private:
    RateData stored_;
    textfile::KeepUnread unread_;
};

} // namespace kettridge
