/*
 * Runs a handler and reports whether it finished: an exception it throws is caught and shown as an
 * error, with a general text for unknown types.
 */
#include "forms/guard.h"

#include <QString>
#include <exception>

#include "forms/deferred.h"
#include "forms/dialogs.h"
#include "textfile/error_text.h"

namespace forms {

bool guard(const std::function<void()> &handler) {
    deferred_user_event();
    try {
        handler();
        return true;
    } catch (const std::exception &e) {
        show_error(QString::fromStdString(textfile::error_text(e)));
    } catch (...) {
        show_error(QString::fromLatin1(textfile::kInternalErrorText));
    }
    return false;
}

} // namespace forms
