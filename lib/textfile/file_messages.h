#pragma once
// The messages for a file that cannot be opened or created, naming the file and the reason, as the
// user reads them in a box (the board programs sorvane and kettridge show them).
#include <string>
#include <string_view>

#include "textfile/errors.h"

namespace textfile {

// Cannot open file "data/EUR11.dta". The specified file was not found.
// A reason that names the file already is the whole message.
std::string cannot_open_message(std::string_view path, std::string_view reason);
std::string cannot_create_message(std::string_view path, std::string_view reason);

// The same for a FileError (its path and message). A FileError whose message is more than the
// system's reason for its code (textfile::KeepUnread's refusal, which names the file) stands as it
// is. A file that cannot be created because its folder is missing says so:
// Cannot create file "data/EUR_r.dta". The folder "data" does not exist.
std::string cannot_open_message(const FileError &error);
std::string cannot_create_message(const FileError &error);

} // namespace textfile
