#include "kettridge/session.h"

#include <cerrno>

#include "textfile/textfile.h"

namespace kettridge {

namespace {

constexpr const char *kBackupFile = "data/data.ktg.bak";

// The data file's old bytes copied beside it; false when there is no file any more. Throws when they
// cannot be read or kept, so that the file is not replaced.
bool keep_old_bytes() {
    std::string old;
    try {
        old = textfile::read_bytes(kDataFile);
    } catch (const textfile::FileError &e) {
        if (e.code() == ENOENT)
            return false; // gone meanwhile: nothing left to keep
        throw textfile::Error(std::string("\"") + kDataFile + "\" could not be read, so it has not been replaced: " +
                              e.what());
    }
    textfile::save_bytes(kBackupFile, old);
    return true;
}

} // namespace

void Session::set_ver() {
    app_name = "Kettridge";
    s_ver = "1.02";
}

LoadResult Session::load_data() {
    LoadResult result;
    try {
        read_data(textfile::read_bytes(kDataFile), data);
        keepOldBytes_ = false;
    } catch (const textfile::FileError &e) {
        // A missing file holds nothing to lose; one that is there but unreadable is kept.
        keepOldBytes_ = e.code() != ENOENT && e.code() != ENOTDIR;
        result = {false, std::string("Cannot read \"") + kDataFile + "\": " + e.what()};
    } catch (const textfile::Error &e) {
        keepOldBytes_ = true; // read, but not whole
        result = {false, e.what()};
    } catch (const std::exception &) {
        keepOldBytes_ = true;
        result = {false, std::string("\"") + kDataFile + "\" could not be read: it is too large for the memory at hand."};
    }
    stored_ = data;
    return result;
}

SaveResult Session::save_data() {
    SaveResult result;
    if (keepOldBytes_ && keep_old_bytes())
        result.backup = kBackupFile;
    textfile::save_bytes(kDataFile, write_data(data));
    keepOldBytes_ = false;
    stored_ = data;
    return result;
}

std::string Session::backup_message(const SaveResult &result) {
    if (result.backup.empty())
        return "";
    return std::string("\"") + kDataFile + "\" could not be read whole at start-up. Its old content has been kept as \"" +
           result.backup + "\" before the file was saved.";
}

} // namespace kettridge
