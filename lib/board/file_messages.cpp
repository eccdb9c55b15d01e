#include "board/file_messages.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace board {

namespace {
// A FileError carrying more than the system's bare reason already says what happened to which file.
bool is_bare_reason(const textfile::FileError &error) {
    return error.what() == textfile::file_error_text(error.code());
}
} // namespace

std::string cannot_open_message(const textfile::FileError &error) {
    if (!is_bare_reason(error))
        return error.what();
    return "Cannot open file \"" + error.path() + "\". " + error.what() + ".";
}

std::string cannot_create_message(const textfile::FileError &error) {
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
    return "Cannot create file \"" + error.path() + "\". " + error.what() + ".";
}

} // namespace board
