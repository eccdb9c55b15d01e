#pragma once
// One run of sorvane without its windows: the board's state (active and selected stage, the frame's
// anchor, the update preference, title and version) and the file steps of its operations, with the
// rules that keep the user's files: a currency text that cannot name a file is refused before any file
// is opened, and the symbol file is written only when it was read at start-up or the user saved the
// list in this run. The notes themselves are read and written by the notes window's memo.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sorvane/draw_board.h"
#include "textfile/textfile.h"
#include "textfile/unread.h"

namespace sorvane {

// The program's version (s_ver).
inline constexpr const char *kVersion = "1.02";

// What load_settings found.
struct StartFiles {
    std::string error;                               // "" when both files were read
    std::optional<std::vector<std::string>> symbols; // the symbol list, when it was read
    bool checkForUpdates = false;                    // run the version check now
};

// A file an operation is to use, or the plain message that refuses the operation.
struct Target {
    std::string refusal; // "" when the operation goes on
    std::string path;
};

class Session {
  public:
    // The window's state; all zero or empty until init_titles. "Ramcek" is the red frame drawn
    // around a stage's label.
    std::int32_t ramcekActive = 0;   // the active stage (1 to 12) of the chosen currency, 0 for none
    std::int32_t ramcekSelected = 0; // the stage last clicked, which "Set this state active" makes active
    std::string f_index;             // that stage's number as text, naming its notes file; "" before a click
    std::int32_t ramcekX = 0, ramcekY = 0; // the frame's anchor: top-left of the label it surrounds
    bool checkUpdates = false;
    std::string app_name;
    std::string s_ver; // the program's version, shown in the caption

    void init_titles();
    std::string caption() const { return app_name + ", v. " + s_ver; }
    std::string notes_caption() const { return app_name + ", notes:"; }
    // The notes window's caption once a stage was clicked: the caption above, then the currency and
    // the stage it holds ("Sorvane, notes: EUR, EASIER MONEY").
    std::string notes_title() const;
    // The currency of the notes shown (of the last stage click); "" before one.
    const std::string &notes_currency() const { return notesCurrency_; }
    std::string settings_caption() const { return app_name + ", settings:"; }

    // settings.sorv, then symbols.sorv. Each failure ends the step with its message.
    StartFiles load_settings();

    // The lookup at each change of the currency text: true when an active-stage file was read into
    // ramcekActive (the board is then redrawn). A text that cannot name a file, or one without an
    // active-stage file, changes nothing. Throws textfile::Error when the file cannot be read or holds
    // no number ("Invalid numeric input").
    bool currency_changed(const std::string &currency);

    // A click on stage `number` whose label is at `labelPlace`: selects the stage and anchors the frame
    // at the label; the notes file to load. An unusable currency text is refused before anything changes.
    Target stage_click(int number, Point labelPlace, const std::string &currency);

    // The notes file the last stage click opened, for saving: its currency and stage stay while the
    // notes are shown, whatever the currency box holds meanwhile.
    Target notes_target() const;

    // "Set this state active": the stage last clicked becomes the active one of the currency it was
    // clicked for (the notes window's, whatever the box holds by now) and is stored. The board's
    // ramcekActive follows only when `boardCurrency`, the box's text, is that currency. Returns a
    // refusal ("" when done); throws textfile::Error when the file cannot be written (ramcekActive has
    // then already changed). A file that could not be read, or changed on disk since, is kept as a
    // backup first (textfile::take_kept_note tells of it).
    std::string set_active(const std::string &boardCurrency);

    // The user saved the symbol list in the settings window: symbols.sorv is written at the next close.
    void symbol_list_saved() { symbolsSaved_ = true; }
    // settings.sorv, then symbols.sorv when it is to be written. Returns notes for the user about old
    // files kept as .bak ("" when none). Throws textfile::Error.
    std::string save_settings(const std::vector<std::string> &list);

    // The frame's anchor after a redraw of `board`, stored as draw_ramcek does.
    Point update_anchor(const Board &board);

  private:
    std::string notesPath_;     // of the last stage click
    std::string notesCurrency_; // the currency of that click
    textfile::Encoding symbolsEncoding_ = textfile::Encoding::Utf8;
    bool symbolsRead_ = false;
    bool symbolsSaved_ = false;
    textfile::KeepUnread unread_; // settings.sorv and symbols.sorv when they exist but could not be read
};

} // namespace sorvane
