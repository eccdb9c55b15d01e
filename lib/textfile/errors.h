#pragma once
// The errors of the text-file library: messages meant for the user as they stand, and file errors
// that also carry the system's error number and the file's path.
#include <stdexcept>
#include <string>

namespace textfile {

// An error whose message is meant for the user as it stands.
class Error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A file operation that failed: "The specified file was not found", "File access denied" or
// "I/O error %d: <the system's reason>" followed by the file's name.
class FileError : public Error {
  public:
    FileError(std::string message, int code, std::string path)
        : Error(std::move(message)), code_(code), path_(std::move(path)) {}
    int code() const { return code_; }
    const std::string &path() const { return path_; }

  private:
    int code_;
    std::string path_;
};

// The texts for an errno value: ENOENT/ENOTDIR, EACCES/EPERM, and "I/O error %d: <reason>" for the
// rest (a read-only file system is "I/O error 30: Read-only file system").
std::string file_error_text(int err);
// The system's reason for an errno value, in English whatever the user's language.
std::string system_reason(int err);
// The message a FileError for `path` carries: file_error_text, with the file named after the
// "I/O error" texts (the two fixed texts stay as they are).
std::string file_error_message(int err, const std::string &path);
[[noreturn]] void throw_file_error(int err, const std::string &path);

} // namespace textfile
