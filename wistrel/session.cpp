#include "wistrel/session.h"

#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>

#include "textfile/textfile.h"

namespace wistrel {

namespace {

// What the first save at closing will do with a file that is there but could not be read: its old
// bytes can be kept only when it is a plain file (through a link, what the link names) that may be
// read; anything else is left as it is, and the records are not saved over it.
std::string unread_outcome(const std::string &path) {
    namespace fs = std::filesystem;
    std::string bak = "\"";
    bak += textfile::backup_name(path);
    bak += '"';
    const std::string left = "it will not be replaced, and the records will not be saved over it.";
    std::error_code ec;
    switch (fs::status(path, ec).type()) {
    case fs::file_type::regular:
        if (::faccessat(AT_FDCWD, path.c_str(), R_OK, AT_EACCESS) == 0)
            return "It will not be replaced: before the records are saved over it, its old contents are kept "
                   "as " +
                   bak + ".";
        return "You may not read it, so its old contents cannot be kept: while that lasts, " + left +
               " Once you may read it, its old contents are kept as " + bak +
               " before the records are saved over it.";
    case fs::file_type::directory:
        return "It is a folder, not a file: " + left;
    case fs::file_type::not_found:
        return "It is a link to a file that does not exist: " + left;
    case fs::file_type::none:
    case fs::file_type::unknown:
        return "It will not be replaced unless its old contents can first be kept as " + bak +
               "; until then the records will not be saved over it.";
    default: // a pipe, a device, a socket
        return "It is not a plain file: " + left;
    }
}

} // namespace

void Session::load_states() {
    try {
        StatesFile file = read_states(path_);
        states = std::move(file.states);
        encoding_ = file.encoding;
        keep_.forget(path_);
    } catch (const textfile::FileError &e) {
        states = States{};
        keep_.read_failed(path_);
        if (!keep_.unread(path_)) // nothing there yet: closing creates the file
            throw textfile::FileError(std::string(e.what()) + ": \"" + path_ +
                                          "\". The list starts empty; closing the window creates the file.",
                                      e.code(), e.path());
        throw textfile::Error(std::string(e.what()) + "\n\nThe file \"" + path_ + "\" could not be read. " +
                              unread_outcome(path_));
    }
}

CloseResult Session::save_states() {
    CloseResult result;
    // The save itself keeps a file changed on disk first, reading it once; an unread one is kept
    // here, so that what is in its place (a folder) is refused as what could not be kept. The note of
    // a copy made is taken also when the save failed after it, so that it is told once.
    try {
        if (keep_.unread(path_))
            keep_.before_save(path_);
        write_states(path_, states, encoding_);
        result.keptNote = keep_.saved(path_);
        return result;
    } catch (const std::exception &e) {
        result.error = e.what();
    }
    result.keptNote = keep_.saved(path_);
    if (!closeRefused_) {
        closeRefused_ = true;
        result.keepOpen = true;
        result.message =
            result.error + "\n\nThe records have not been saved to \"" + path_ +
            "\". Put that right (the folder or the file) and close the window again to save them; if "
            "the save fails again, the window closes without saving them.";
    } else {
        result.message = result.error + "\n\nThe records have not been saved to \"" + path_ +
                         "\": the window closes without them.";
    }
    return result;
}

} // namespace wistrel
