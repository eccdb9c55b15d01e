/*
 * Builds the sentences that tell a user why a file could not be opened or created. The overloads
 * taking a FileError pass a message through unchanged when it says more than the system's reason;
 * a bare reason is joined to the verb and the path. For creation the disk is also consulted, so
 * that an absent folder is named instead of the file.
 */
#include "board/file_messages.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace board {

namespace {

std::string file_message(std::string_view verb, std::string_view path, std::string_view reason) {
    // An empty path would be found in any reason, so it is ruled out first.
    if (!path.empty() && reason.find(path) != std::string_view::npos)
        return std::string(reason);
    std::string text = std::string(verb) + " file \"" + std::string(path) + "\". " + std::string(reason);
    if (text.back() != '.')
        text += '.';
    return text;
}

bool is_bare_reason(const textfile::FileError &error) {
    return error.what() == textfile::file_error_text(error.code());
}

} // namespace

std::string cannot_open_message(std::string_view path, std::string_view reason) {
    return file_message("Cannot open", path, reason);
}

std::string cannot_create_message(std::string_view path, std::string_view reason) {
    return file_message("Cannot create", path, reason);
}

std::string cannot_open_message(const textfile::FileError &error) {
    if (!is_bare_reason(error))
        return error.what();
    return cannot_open_message(error.path(), error.what());
}

std::string cannot_create_message(const textfile::FileError &error) {
    namespace fs = std::filesystem;
    if (!is_bare_reason(error))
        return error.what();
    if (error.code() == ENOENT || error.code() == ENOTDIR) {
        const fs::path folder = fs::path(error.path()).parent_path();
        std::error_code ec;
        // A bare file name has no parent and falls through to the plain reason. Passing ec keeps
        // is_directory from throwing.
        if (!folder.empty() && !fs::is_directory(folder, ec))
            return "Cannot create file \"" + error.path() + "\". The folder \"" + folder.string() +
                   "\" does not exist.";
    }
    return cannot_create_message(error.path(), error.what());
}

} // namespace board
