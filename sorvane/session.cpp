#include "sorvane/session.h"

#include <cerrno>

#include "sorvane/state_files.h"
#include "textfile/textfile.h"

namespace sorvane {

namespace {

bool is_missing(const textfile::FileError &e) { return e.code() == ENOENT || e.code() == ENOTDIR; }

[[noreturn]] void throw_cannot_create(const textfile::FileError &e) {
    throw textfile::Error(board::cannot_create_message(e));
}

} // namespace

void Session::init_titles() {
    app_name = "Sorvane";
    s_ver = "1.02";
}

StartFiles Session::load_settings() {
    StartFiles out;
    std::string bytes;
    try {
        bytes = textfile::read_bytes(settingsFile);
    } catch (const textfile::FileError &e) {
        settingsUnread_ = !is_missing(e);
        out.error = board::cannot_open_message(e);
        return out;
    }
    try {
        checkUpdates = read_check_updates(bytes);
    } catch (const textfile::Error &e) {
        out.error = e.what();
        return out;
    }
    try {
        textfile::WholeText whole = textfile::read_whole_text(symbolsFile);
        symbolsEncoding_ = whole.encoding;
        out.symbols = board::text_lines(whole.text);
        symbolsRead_ = true;
    } catch (const textfile::FileError &e) {
        symbolsUnread_ = !is_missing(e);
        out.error = board::cannot_open_message(e);
        return out;
    }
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
        throw textfile::Error(board::cannot_open_message(e));
    }
    ramcekActive = read_active_stage(bytes);
    return true;
}

NotesOpened Session::stage_click(int number, Point labelPlace, const std::string &currency) {
    NotesOpened out;
    if (auto fault = currency_fault(currency)) {
        out.refusal = currency_fault_message(*fault);
        return out;
    }
    ramcekX = labelPlace.x;
    ramcekY = labelPlace.y;
    ramcekSelected = number;
    f_index = std::to_string(number);
    out.notes = notes_.load(notes_path(currency, f_index));
    return out;
}

std::string Session::set_active(const std::string &currency) {
    if (auto fault = currency_fault(currency))
        return currency_fault_message(*fault);
    ramcekActive = ramcekSelected;
    try {
        textfile::save_bytes(active_stage_path(currency), active_stage_text(ramcekActive));
    } catch (const textfile::FileError &e) {
        throw_cannot_create(e);
    }
    return {};
}

Session::NotesSaved Session::save_notes(const std::string &currency, const std::vector<std::string> &lines,
                                        bool edited) {
    NotesSaved out;
    if (auto fault = currency_fault(currency)) {
        out.refusal = currency_fault_message(*fault);
        return out;
    }
    if (f_index.empty()) {
        out.refusal = "Click a stage first.";
        return out;
    }
    try {
        out.kept = notes_.save(notes_path(currency, f_index), lines, edited) == board::NotesFile::Saved::Kept;
    } catch (const textfile::FileError &e) {
        throw_cannot_create(e);
    }
    return out;
}

std::string Session::kept_message() const {
    return "The notes file \"" + notes_.unread_path() +
           "\" could not be read, so it was left as it is. Type your notes to replace it.";
}

void Session::save_settings(const std::vector<std::string> &list) {
    try {
        if (settingsUnread_)
            board::save_keeping_unread(settingsFile, settings_text(checkUpdates));
        else
            textfile::save_bytes(settingsFile, settings_text(checkUpdates));
        settingsUnread_ = false;
        if (symbolsRead_ || symbolsSaved_) {
            const std::string bytes = textfile::encode_whole({board::lines_text(list), symbolsEncoding_});
            if (symbolsUnread_)
                board::save_keeping_unread(symbolsFile, bytes);
            else
                textfile::save_bytes(symbolsFile, bytes);
            symbolsUnread_ = false;
        }
    } catch (const textfile::FileError &e) {
        throw_cannot_create(e);
    }
}

Point Session::update_anchor(const Board &board) {
    const Point a = frame_anchor(ramcekActive, board, {ramcekX, ramcekY});
    ramcekX = a.x;
    ramcekY = a.y;
    return a;
}

} // namespace sorvane
