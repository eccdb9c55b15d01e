/*
 * Keeps the board's state between clicks and carries it to and from the files, leaving all display
 * to its callers. A stage click fixes the notes path, currency and selected stage, which
 * notes_target, notes_title and set_active use until the next accepted click, whatever
 * currency_changed does to the active stage meanwhile. Failed reads of the settings and symbol
 * files are recorded in unread_, which save_settings consults before it overwrites either.
 */
#include "sorvane/session.h"

#include <cerrno>

#include "sorvane/state_files.h"
#include "textfile/file_messages.h"

namespace sorvane {

namespace {

// ENOTDIR counts too: a part of the path is not a directory, so the file cannot exist.
bool is_missing(const textfile::FileError &e) {
    return e.code() == ENOENT || e.code() == ENOTDIR;
}

// Saves over path, first keeping a file that could not be read as its .bak; the note about that.
std::string save_keeping(textfile::KeepUnread &unread, const std::string &path, const std::string &bytes) {
    unread.before_save(path);
    textfile::save_bytes(path, bytes);
    return unread.saved(path); // also when an earlier save kept the old bytes, then failed
}

} // namespace

void Session::init_titles() {
    app_name = "Sorvane";
    s_ver = kVersion;
}

StartFiles Session::load_settings() {
    StartFiles out;
    std::string bytes;
    try {
        bytes = textfile::read_bytes(settingsFile);
    } catch (const textfile::FileError &e) {
        unread_.read_failed(settingsFile);
        unread_.read_failed(symbolsFile); // not read either: kept before a saved list replaces it
        out.error = textfile::cannot_open_message(e);
        return out;
    }
    try {
        checkUpdates = read_check_updates(bytes);
    } catch (const textfile::Error &e) {
        unread_.read_failed(settingsFile); // read, but not taken in: its bytes are kept before a save
        unread_.read_failed(symbolsFile);
        out.error = e.what();
        return out;
    }
    try {
        textfile::WholeText whole = textfile::read_whole_text(symbolsFile);
        symbolsEncoding_ = whole.encoding;
        out.symbols = textfile::split_lines(whole.text);
        // Set last, so a failed read leaves it false and does not by itself entitle save_settings
        // to write the symbol list.
        symbolsRead_ = true;
    } catch (const textfile::FileError &e) {
        unread_.read_failed(symbolsFile);
        out.error = textfile::cannot_open_message(e);
        return out;
    }
    // Reached only when both files were read; the error returns above leave the field at its
    // default.
    out.checkForUpdates = checkUpdates;
    return out;
}

bool Session::currency_changed(const std::string &currency) {
    if (currency_fault(currency))
        return false;
    const std::string path = active_stage_path(currency);
    std::string bytes;
    try {
        bytes = textfile::read_bytes(path);
    } catch (const textfile::FileError &e) {
        if (is_missing(e))
            return false;
        throw textfile::Error(textfile::cannot_open_message(e));
    }
    try {
        // Assigned only once read_active_stage returns, so contents it rejects leave the former
        // active stage in place.
        ramcekActive = read_active_stage(bytes);
    } catch (...) {
        textfile::read_incomplete(path); // its bytes are kept before "Set this state active" replaces them
        throw;
    }
    return true;
}

Target Session::stage_click(int number, Point labelPlace, const std::string &currency) {
    // Tested before any field changes: a refused click leaves the earlier selection and notes
    // target intact.
    if (auto fault = currency_fault(currency))
        return {currency_fault_message(*fault), {}};
    // The label's place becomes the anchor that update_anchor falls back on while no stage is
    // active.
    ramcekX = labelPlace.x;
    ramcekY = labelPlace.y;
    ramcekSelected = number;
    f_index = std::to_string(number);
    notesPath_ = notes_path(currency, f_index);
    notesCurrency_ = currency;
    return {{}, notesPath_};
}

std::string Session::notes_title() const {
    if (notesPath_.empty() || !is_stage(ramcekSelected))
        return notes_caption();
    return notes_caption() + " " + notesCurrency_ + ", " + stage(ramcekSelected).caption;
}

Target Session::notes_target() const {
    if (notesPath_.empty())
        return {"Click a stage first.", {}};
    return {{}, notesPath_};
}

std::string Session::set_active(const std::string &boardCurrency) {
    if (notesPath_.empty())
        return "Click a stage first.";
    // The frame belongs to the currency in the box. If that was switched after the click, the
    // clicked currency's file is still written below, but the stage shown for the other one must
    // not change.
    if (boardCurrency == notesCurrency_)
        ramcekActive = ramcekSelected;
    try {
        textfile::save_bytes(active_stage_path(notesCurrency_), active_stage_text(ramcekSelected));
    } catch (const textfile::FileError &e) {
        throw textfile::Error(textfile::cannot_create_message(e));
    }
    return {};
}

std::string Session::save_settings(const std::vector<std::string> &list) {
    std::string notes;
    // The line break goes before each note except the first, so a single note carries none.
    auto add = [&](const std::string &note) {
        if (!note.empty())
            notes += (notes.empty() ? "" : "\r\n") + note;
    };
    try {
        add(save_keeping(unread_, settingsFile, settings_text(checkUpdates)));
        if (symbolsRead_ || symbolsSaved_) {
            textfile::WholeText whole{textfile::join_lines(list), symbolsEncoding_};
            // A symbol the code page cannot hold is written as UTF-8 rather than lost.
            if (whole.encoding == textfile::Encoding::Windows1252 && !textfile::fits_windows1252(whole.text))
                whole.encoding = textfile::Encoding::Utf8;
            add(save_keeping(unread_, symbolsFile, textfile::encode_whole(whole)));
            // Taken over only after the save succeeded. Once a list has gone out as UTF-8, later
            // saves stay UTF-8, even if the symbol that forced it is removed.
            symbolsEncoding_ = whole.encoding;
        }
    } catch (const textfile::FileError &e) {
        throw textfile::Error(textfile::cannot_create_message(e));
    }
    return notes;
}

// The result is stored as well as returned, so a later paint without an active stage repeats the
// last frame's place.
Point Session::update_anchor(const Board &board) {
    const Point a = frame_anchor(ramcekActive, board, {ramcekX, ramcekY});
    ramcekX = a.x;
    ramcekY = a.y;
    return a;
}

} // namespace sorvane
