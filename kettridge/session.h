#pragma once
// One run of the rate board without its windows: the program's fields (title, version, update flag,
// the data read from data/data.ktg) and the file steps of start-up, of closing the settings window
// and of closing the program, with the rules that keep the user's data file safe: a file that exists
// but could not be read whole has its old bytes kept beside it before it is first replaced, and
// closing the program writes only when something changed and the user says so.
#include <string>

#include "kettridge/rates.h"

namespace kettridge {

struct LoadResult {
    bool ok = true;
    std::string error; // the failure's message when not ok
};

struct SaveResult {
    std::string backup; // the file the old bytes were kept in, "" when none was made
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

    // set_ver
    void set_ver();
    std::string caption() const { return app_name + ", " + s_ver; }

    // "The data file ... could not be read ... kept as ..." for a save that made a backup.
    static std::string backup_message(const SaveResult &result);

    std::string app_name;
    std::string s_ver;
    bool updateAvailable = false;
    RateData data;

  private:
    RateData stored_;
    bool keepOldBytes_ = false; // the file is there but was not read whole
};

} // namespace kettridge
