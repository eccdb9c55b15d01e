#include "board/file_messages.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace board {

std::string cannot_open_message(const textfile::FileError &error) {
    return "Cannot open file \"" + error.path() + "\". " + error.what() + ".";
}

std::string cannot_create_message(const textfile::FileError &error) {
    namespace fs = std::filesystem;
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
