/*
 * Keeps the old bytes of files that could not be read before a save replaces them. read_failed
 * puts a path in paths_, before_save copies its file and trades the path for a note in notes_, and
 * saved hands out that note once the save is done.
 */
#include "textfile/unread.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "textfile/textfile.h"

namespace textfile {

namespace fs = std::filesystem;

std::string backup_name(const std::string &path) {
    return path + ".bak";
}

void KeepUnread::read_failed(const std::string &path) {
    std::error_code ec;
    // symlink_status looks at the link itself, so a dangling link still counts as something there.
    if (fs::exists(fs::symlink_status(path, ec)))
        paths_.insert(path);
    else
        paths_.erase(path);
}

void KeepUnread::forget(const std::string &path) {
    paths_.erase(path);
}

bool KeepUnread::unread(const std::string &path) const {
    return paths_.count(path) != 0;
}

std::string KeepUnread::before_save(const std::string &path) {
    if (!unread(path))
        return {};
    const std::string bak = backup_name(path);
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec); // through a link, to what it names
    if (!ec && fs::is_regular_file(st)) {
        fs::copy_file(path, bak, fs::copy_options::overwrite_existing, ec);
    } else if (!ec || ec == std::errc::no_such_file_or_directory) {
        // A folder, a device or a dangling link in the file's place: nothing that a copy could keep.
        const fs::file_type type = st.type();
        // For a folder or device status succeeds and leaves ec empty, so an error is set here;
        // without it the path would be forgotten though nothing was copied.
        ec = std::make_error_code(type == fs::file_type::directory   ? std::errc::is_a_directory
                                  : type == fs::file_type::not_found ? std::errc::no_such_file_or_directory
                                                                     : std::errc::invalid_argument);
    }
    if (ec) {
        throw FileError("The file \"" + path +
                            "\" could not be read, and its old contents could not be kept as \"" + bak +
                            "\" (" + ec.message() + "), so it has not been replaced.",
                        ec.value(), path);
    }
    // Reached only after a good copy: a throw above leaves the path unread, and the next call
    // tries again.
    paths_.erase(path);
    return notes_[path] =
               "The file \"" + path + "\" could not be read, so its old contents were kept as \"" + bak + "\".";
}

std::string KeepUnread::saved(const std::string &path) {
    const auto it = notes_.find(path);
    if (it == notes_.end())
        return {};
    // Moved out before the erase destroys it; a second call finds nothing and returns "".
    std::string note = std::move(it->second);
    notes_.erase(it);
    return note;
}

} // namespace textfile
