#include "scoregrid/session.h"

#include <cerrno>
#include <new>

#include "textfile/error_text.h"
#include "textfile/textfile.h"

namespace scoregrid {

void Session::init_titles() {
    vars.s_title = profile.title;
    vars.s_ver = profile.version;
}

std::string Session::load_settings() {
    keptSettingLines_.clear();
    std::string problem =
        load_settings_or_defaults(profile, vars.settings, profile.settingsFile, &keptSettingLines_);
    if (!problem.empty())
        textfile::read_incomplete(
            profile.settingsFile); // closing writes defaults in place of what was not read
    return problem;
}

void Session::settings_changed(std::initializer_list<Setting> changed) {
    for (Setting s : changed)
        keptSettingLines_.erase(s);
}

void Session::setup_table() {
    scoregrid::setup_table(table, profile, vars.settings);
    tableReady_ = true;
}

void Session::load_startup_data() {
    // Whatever stops the read, a file that is there is left alone at closing: only a missing file
    // may be written from the table.
    try {
        load_data(table, profile, profile.dataFile);
    } catch (const textfile::FileError &e) {
        keepDataFile_ = e.code() != ENOENT && e.code() != ENOTDIR; // there, but unreadable
        throw;
    } catch (const std::bad_alloc &) {
        keepDataFile_ = true;
        throw textfile::Error("Not enough memory to read \"" + profile.dataFile +
                              "\"; the file is left as it is");
    } catch (...) {
        keepDataFile_ = true;
        throw;
    }
    count_score(table, profile);
}

CloseResult Session::close() {
    CloseResult result;
    auto tell_kept = [&](const std::string &path) {
        if (std::string note = textfile::take_kept_note(path); !note.empty())
            result.keptNotes += (result.keptNotes.empty() ? "" : "\r\n") + note;
    };
    try {
        save_settings(profile, vars.settings, profile.settingsFile, keptSettingLines_);
        tell_kept(profile.settingsFile);
    } catch (const std::exception &e) {
        result.settingsError = textfile::error_text(e);
    }
    if (!vars.settings.saveOnAppClose || !tableReady_)
        return result;
    if (keepDataFile_) {
        result.dataFileKept = true;
    } else {
        try {
            save_data(table, profile, profile.dataFile);
            tell_kept(profile.dataFile);
            return result;
        } catch (const std::exception &e) {
            result.dataError = textfile::error_text(e);
        }
    }
    // The judgements are nowhere else: give the user one chance to save them under another name.
    if (!closeRefused_ && has_judgements(table, profile)) {
        closeRefused_ = true;
        result.keepOpen = true;
    }
    return result;
}

} // namespace scoregrid
