/*
 * Carries the board's data between data/data.ktg and memory. Loading parses into data and reports
 * failures as a message, saving lets exceptions through, and both end by copying data to stored_,
 * the copy unsaved() compares with.
 */
#include "kettridge/session.h"

#include "kettridge/board.h"
#include "textfile/file_messages.h"
#include "textfile/textfile.h"

namespace kettridge {

void Session::set_ver() {
    app_name = "Kettridge";
    s_ver = kVersion;
}

LoadResult Session::load_data() {
    LoadResult result;
    try {
        read_data(textfile::read_bytes(kDataFile), data);
        unread_.forget(kDataFile);
    } catch (const textfile::FileError &e) {
        result = {false, textfile::cannot_open_message(e)};
        unread_.read_failed(kDataFile);
    } catch (const textfile::Error &e) {
        result = {false, e.what()}; // read, but not whole
        unread_.read_failed(kDataFile);
    } catch (const std::exception &) {
        result = {false, std::string("\"") + kDataFile +
                             "\" could not be read: it is too large for the memory at hand."};
        unread_.read_failed(kDataFile);
    }
    // Runs after a failed read too, so a partly read file does not count as a change.
    stored_ = data;
    return result;
}

SaveResult Session::save_data() {
    unread_.before_save(kDataFile);
    textfile::save_bytes(kDataFile, write_data(data));
    // Skipped when a step above throws, so a failed save stays unsaved.
    stored_ = data;
    return {unread_.saved(kDataFile)}; // told by the save that first replaces the file
}

} // namespace kettridge
