#pragma once
// One run of sorvane without its windows: the board's state (active and selected stage, the frame's
// anchor, the update flags, title and version) and every file step the windows start, with the rules
// that keep the user's files: a currency text that cannot name a file is refused before any file is
// opened, a notes file whose reading failed is kept unless the user edited the memo, and the symbol
// file is written only when it was read at start-up or the user saved the list in this run.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "board/notes_file.h"
#include "sorvane/cycle_board.h"

namespace sorvane {

// What load_settings found.
struct StartFiles {
    std::string error;                               // "" when both files were read
    std::optional<std::vector<std::string>> symbols; // the symbol list, when it was read
    bool checkForUpdates = false;                    // run the version check now
};

// The outcome of an operation the user started. refusal is a plain message to show instead.
struct NotesOpened {
    std::string refusal;
    board::NotesFile::Loaded notes;
};

class Session {
  public:
    // The window's state; all zero or empty until init_titles.
    std::int32_t ramcekActive = 0;
    std::int32_t ramcekSelected = 0;
    std::string f_index;
    std::int32_t ramcekX = 0, ramcekY = 0;
    bool checkUpdates = false;
    bool updateAvailable = false;
    std::string app_name;
    std::string s_ver;

    void init_titles();
    std::string caption() const { return app_name + ", v. " + s_ver; }
    std::string notes_caption() const { return app_name + ", notes:"; }
    std::string settings_caption() const { return app_name + ", settings:"; }

    // settings.sorv, then symbols.sorv. Each failure ends the step with its message.
    StartFiles load_settings();

    // The lookup at each change of the currency text: true when an active-stage file was read into
    // ramcekActive (the board is then redrawn). A text that cannot name a file, or one without an
    // active-stage file, changes nothing. Throws textfile::Error when the file cannot be read or holds
    // no number.
    bool currency_changed(const std::string &currency);

    // A click on stage `number` whose label is at `labelPlace`: selects it, anchors the frame at the
    // label and reads the notes. An unusable currency text is refused before anything changes.
    NotesOpened stage_click(int number, Point labelPlace, const std::string &currency);

    // "Set this state active": the stage last clicked becomes the active one and is stored. Returns a
    // refusal ("" when done); throws textfile::Error when the file cannot be written (ramcekActive has
    // then already changed).
    std::string set_active(const std::string &currency);

    // Writes the memo's lines to the notes file of the currency and the stage clicked last. Returns a
    // refusal, or the note that an unreadable file was kept, or "" when written. Throws
    // textfile::Error when the file cannot be written.
    struct NotesSaved {
        std::string refusal;
        bool kept = false;
    };
    NotesSaved save_notes(const std::string &currency, const std::vector<std::string> &lines, bool edited);
    // The message shown when "Save data" kept a file whose reading failed.
    std::string kept_message() const;

    // The user saved the symbol list in the settings window: symbols.sorv is written at the next close.
    void symbol_list_saved() { symbolsSaved_ = true; }
    // settings.sorv, then symbols.sorv when it is to be written. Throws textfile::Error.
    void save_settings(const std::vector<std::string> &list);

    // The frame's anchor after a redraw of `board`, stored as draw_ramcek does.
    Point update_anchor(const Board &board);

    const board::NotesFile &notes() const { return notes_; }

  private:
    board::NotesFile notes_;
    textfile::Encoding symbolsEncoding_ = textfile::Encoding::Utf8;
    bool symbolsRead_ = false;
    bool symbolsSaved_ = false;
    bool symbolsUnread_ = false;  // symbols.sorv exists but could not be read
    bool settingsUnread_ = false; // settings.sorv exists but could not be read
};

} // namespace sorvane
