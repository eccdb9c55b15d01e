#pragma once
// One run of a score-grid program without its windows: the globals (title, version, update flag,
// settings), the table, and the file steps of start-up and closing with the rules that keep the
// user's data file safe: closing never writes it from a table that was never set up, never over a
// file that existed but could not be read at start-up, and a table that could not be written keeps
// the window open once so that it can still be saved elsewhere.
#include <initializer_list>
#include <string>

#include "scoregrid/profile.h"
#include "scoregrid/settings_file.h"
#include "scoregrid/table.h"

namespace scoregrid {

// The program's globals.
struct Vars {
    std::string s_title; // the application title, as the profile gives it
    std::string s_ver;   // the program's version, shown in the caption
    bool updateAvailable = false;
    Settings settings;
};

// What closing did, for the window to tell.
struct CloseResult {
    std::string settingsError; // "" when the settings file was written
    std::string dataError;     // "" when the data file was written or was not to be
    bool dataFileKept = false; // the data file was left alone: it could not be read at start-up
    bool keepOpen = false;     // judgements would be lost: the window stays open this once
    std::string keptNotes;     // old bytes kept as a backup before a file was replaced, "" when none
};

class Session {
  public:
    explicit Session(const Profile &profile) : profile(profile) {}

    // s_title and s_ver.
    void init_titles();
    std::string caption() const { return vars.s_title + ", version " + vars.s_ver; }
    std::string settings_caption() const { return vars.s_title + ", settings:"; }

    // Reads the settings file; on failure the settings not read take their reset values and the
    // error's text is returned ("" when all went well). The file's lines after a bad one are
    // written back as they were at closing, each until its setting is changed; a file that is there
    // but was not read whole has its old bytes kept as a backup before closing replaces it.
    std::string load_settings();
    // The user changed these settings in the settings window: their values are written.
    void settings_changed(std::initializer_list<Setting> changed);
    void setup_table();
    // The data file into the table, then the scores. Throws textfile::Error (a FileError for the
    // file's own failures); after any failure but a missing file, the file is left alone at closing.
    void load_startup_data();

    // Writes the settings file, then (when so set) the data file.
    CloseResult close();

    bool table_ready() const { return tableReady_; }
    bool data_file_kept() const { return keepDataFile_; }

    const Profile &profile;
    Vars vars;
    Table table;

  private:
    bool tableReady_ = false;
    bool keepDataFile_ = false;
    bool closeRefused_ = false;
    KeptLines keptSettingLines_;
};

} // namespace scoregrid
