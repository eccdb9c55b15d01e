/*
 * Loads and saves a memo's file whole while protecting one that exists but could not be read. load
 * remembers the encoding and, after such a failure, the path; save relies on both, so its result
 * depends on the last load. Saving to the remembered path does nothing without an edit, and with
 * one it moves the old file aside before writing.
 */
#include "board/notes_file.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace board {

namespace fs = std::filesystem;

std::string cannot_open_message(const textfile::FileError &error) {
    return "Cannot open file \"" + error.path() + "\". " + error.what() + ".";
}

std::string cannot_create_message(const textfile::FileError &error) {
    const int code = error.code();
    if (code == ENOENT || code == ENOTDIR) {
        fs::path folder = fs::path(error.path()).parent_path();
        std::error_code ec;
        if (!folder.empty() && !fs::is_directory(folder, ec))
            return "Cannot create file \"" + error.path() + "\". The folder \"" + folder.string() +
                   "\" does not exist.";
    }
    return "Cannot create file \"" + error.path() + "\". " + error.what() + ".";
}

void save_keeping_unread(const std::string &path, const std::string &bytes) {
    // A folder under the file's name, or a file marked read-only, refuses as a plain save would.
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (fs::is_directory(st))
        textfile::throw_file_error(EISDIR, path);
    // Renaming needs rights on the folder, not on the file, so a read-only file would be moved
    // aside without this check. It refuses only when all three write bits are clear, as in mode
    // 0444.
    if (fs::exists(st) && (st.permissions() & (fs::perms::owner_write | fs::perms::group_write |
                                               fs::perms::others_write)) == fs::perms::none)
        textfile::throw_file_error(EACCES, path);
    const std::string bak = path + ".bak";
    // ENOENT is let through: the file has vanished since the load, so there is nothing to keep and
    // the write goes ahead.
    if (std::rename(path.c_str(), bak.c_str()) != 0 && errno != ENOENT)
        textfile::throw_file_error(errno, path);
    try {
        textfile::save_bytes(path, bytes);
    } catch (const textfile::FileError &) {
        // Put the old file back where the user expects it.
        std::rename(bak.c_str(), path.c_str());
        throw;
    }
}

std::vector<std::string> text_lines(const std::string &text) { return textfile::split_lines(text); }

std::string lines_text(const std::vector<std::string> &lines) { return textfile::join_lines(lines); }

NotesFile::Loaded NotesFile::load(const std::string &path) {
    Loaded loaded;
    unreadPath_.clear();
    try {
        textfile::WholeText whole = textfile::read_whole_text(path);
        encoding_ = whole.encoding;
        loaded.lines = text_lines(whole.text);
    } catch (const textfile::FileError &e) {
        encoding_ = textfile::Encoding::Utf8;
        loaded.error = cannot_open_message(e);
        // ENOTDIR means that a part of the path is no folder, so the file cannot exist either.
        // Neither case is remembered as unread, which leaves a later save unhindered.
        loaded.missing = e.code() == ENOENT || e.code() == ENOTDIR;
        if (!loaded.missing)
            unreadPath_ = path;
    }
    return loaded;
}

NotesFile::Saved NotesFile::save(const std::string &path, const std::vector<std::string> &lines, bool edited) {
    const std::string bytes = textfile::encode_whole({lines_text(lines), encoding_});
    if (!unreadPath_.empty() && path == unreadPath_) {
        if (!edited)
            return Saved::Kept;
        save_keeping_unread(path, bytes);
        // Reached only when the write succeeded; after an exception the path stays protected for
        // the next attempt.
        unreadPath_.clear();
        return Saved::Written;
    }
    textfile::save_bytes(path, bytes);
    return Saved::Written;
}

} // namespace board
