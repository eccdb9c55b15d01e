#include "textfile/file_messages.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace textfile {

namespace {

std::string file_message(std::string_view verb, std::string_view path, std::string_view reason) {
    if (!path.empty() && reason.find(path) != std::string_view::npos)
        return std::string(reason);
    std::string text = std::string(verb) + " file \"" + std::string(path) + "\". " + std::string(reason);
    if (text.back() != '.')
        text += '.';
    return text;
}

// The message textfile gives every FileError of this code and path (an "I/O error" one names the file
// after the reason), as opposed to a message of its own.
bool is_bare_reason(const FileError &error) {
    return error.what() == file_error_text(error.code()) ||
           error.what() == file_error_message(error.code(), error.path());
}

} // namespace

std::string cannot_open_message(std::string_view path, std::string_view reason) {
    return file_message("Cannot open", path, reason);
}

std::string cannot_create_message(std::string_view path, std::string_view reason) {
    return file_message("Cannot create", path, reason);
}

// The reason without the file's name, which the message puts in front.
std::string cannot_open_message(const FileError &error) {
    if (!is_bare_reason(error))
        return error.what();
    return file_message("Cannot open", error.path(), file_error_text(error.code()));
}

std::string cannot_create_message(const FileError &error) {
    namespace fs = std::filesystem;
    if (!is_bare_reason(error))
        return error.what();
    if (error.code() == ENOENT || error.code() == ENOTDIR) {
        const fs::path folder = fs::path(error.path()).parent_path();
        std::error_code ec;
        if (!folder.empty() && !fs::is_directory(folder, ec))
            return "Cannot create file \"" + error.path() + "\". The folder \"" + folder.string() +
                   "\" does not exist.";
    }
    return file_message("Cannot create", error.path(), file_error_text(error.code()));
}

} // namespace textfile
