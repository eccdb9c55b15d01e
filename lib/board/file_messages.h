#pragma once
// The messages of the board programs (sorvane, kettridge) for a file that cannot be opened or
// created, naming the file and the reason, as the user reads them in a box. No Qt here.
#include <string>

#include "textfile/textfile.h"

namespace board {

// Cannot open file "data/EUR11.dta". The specified file was not found.
std::string cannot_open_message(const textfile::FileError &error);
// Cannot create file "data/EUR_r.dta". The folder "data" does not exist.
// (or the system's reason when the folder is there: ". File access denied." ...)
std::string cannot_create_message(const textfile::FileError &error);
// A FileError whose message is more than the system's reason for its code (one that already names
// the file, as textfile::KeepUnread's refusal does) is returned by both as it stands.

} // namespace board
