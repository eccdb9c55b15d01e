#include "wistrel/session.h"

#include "textfile/textfile.h"

namespace wistrel {

void Session::load_states() {
    try {
        StatesFile file = read_states(path_);
        states = std::move(file.states);
        encoding_ = file.encoding;
        keep_.forget(path_);
    } catch (const textfile::FileError &e) {
        states = States{};
        keep_.read_failed(path_);
        if (!keep_.unread(path_))
            throw; // nothing there yet: closing creates the file
        throw textfile::Error(std::string(e.what()) + "\n\nThe file \"" + path_ +
                              "\" could not be read. It will not be replaced: before the records are saved over it, "
                              "its old contents are kept as \"" +
                              textfile::backup_name(path_) + "\".");
    }
}

CloseResult Session::save_states() {
    CloseResult result;
    try {
        result.keptNote = keep_.before_save(path_);
        write_states(path_, states, encoding_);
        return result;
    } catch (const std::exception &e) {
        result.error = e.what();
    }
    if (!closeRefused_) {
        closeRefused_ = true;
        result.keepOpen = true;
    }
    return result;
}

} // namespace wistrel
