#pragma once
// The text a user is shown for an exception: the suite's errors carry their message for the user as
// it stands, and so do the system's reasons and plain runtime errors; a standard library failure (out
// of memory, a broken invariant) is told in plain words instead of the library's own. The forms
// layer's guard shows it in a box; the cores that report errors as texts use it as well.
#include <exception>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>
#include <typeinfo>

#include "textfile/errors.h"

namespace textfile {

inline constexpr const char *kOutOfMemoryText = "Not enough memory to complete the operation.";
inline constexpr const char *kInternalErrorText =
    "The operation could not be completed because of an internal error.";

inline std::string error_text(const std::exception &e) {
    if (dynamic_cast<const std::bad_alloc *>(&e))
        return kOutOfMemoryText;
    if (dynamic_cast<const textfile::Error *>(&e) || dynamic_cast<const std::system_error *>(&e) ||
        typeid(e) == typeid(std::runtime_error))
        return e.what();
    return kInternalErrorText;
}

} // namespace textfile
