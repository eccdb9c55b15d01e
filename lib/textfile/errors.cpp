/*
 * Turns errno values into the messages file errors carry, with throw_file_error as the step that
 * wraps message, code and path in a FileError.
 */
#include "textfile/errors.h"

#include <cerrno>
#include <cstring>

namespace textfile {

namespace {

// Must list the same codes as the fixed cases of file_error_text, or a path would be added to a
// fixed text.
bool has_fixed_text(int err) {
    return err == ENOENT || err == ENOTDIR || err == EACCES || err == EPERM;
}

} // namespace

// In English, whatever the user's language: the rest of every message is too.
std::string system_reason(int err) {
    // Null for a number the library does not know.
    if (const char *d = ::strerrordesc_np(err))
        return d;
    return "Unknown error";
}

std::string file_error_text(int err) {
    switch (err) {
    case ENOENT:
    case ENOTDIR:
        return "The specified file was not found";
    case EACCES:
    case EPERM:
        return "File access denied";
    default:
        return "I/O error " + std::to_string(err) + ": " + system_reason(err);
    }
}

std::string file_error_message(int err, const std::string &path) {
    if (has_fixed_text(err) || path.empty())
        return file_error_text(err);
    return file_error_text(err) + " (\"" + path + "\")";
}

void throw_file_error(int err, const std::string &path) {
    throw FileError(file_error_message(err, path), err, path);
}

} // namespace textfile
