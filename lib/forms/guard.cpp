#include "forms/guard.h"

#include <QApplication>
#include <QStringList>
#include <QTimer>
#include <exception>

#include "forms/dialogs.h"
#include "textfile/error_text.h"

namespace forms {

namespace {

QStringList g_queue;
bool g_scheduled = false;
bool g_showing = false;
QString g_lastShown;
bool g_haveLastShown = false;
bool g_notUser = false; // the guard about to run is not for the user's doing

} // namespace

void user_event() {
    if (g_notUser) {
        g_notUser = false;
        return;
    }
    g_haveLastShown = false;
    g_lastShown.clear();
}

bool guard(const std::function<void()> &handler) {
    user_event();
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

void queue_error(const QString &message) {
    if (g_haveLastShown && message == g_lastShown)
        return; // the same failure again in a repaint: shown already
    if (g_queue.contains(message))
        return;
    g_queue.push_back(message);
    if (!g_scheduled && QCoreApplication::instance()) {
        g_scheduled = true;
        QTimer::singleShot(0, QCoreApplication::instance(), [] { show_queued_errors(); });
    }
}

bool deferred_guard(const std::function<void()> &handler) {
    try {
        handler();
        return true;
    } catch (const std::exception &e) {
        queue_error(QString::fromUtf8(e.what()));
    } catch (...) {
        queue_error(QStringLiteral("Unknown error"));
    }
    return false;
}

void show_queued_errors() {
    g_scheduled = false;
    if (g_showing)
        return; // a box shown from here is open: what comes meanwhile waits for it
    g_showing = true;
    while (!g_queue.isEmpty()) {
        const QString message = g_queue.takeFirst();
        g_lastShown = message;
        g_haveLastShown = true;
        show_error(message);
    }
    g_showing = false;
}

bool errors_queued() {
    return !g_queue.isEmpty();
}

bool guard_not_user(const std::function<void()> &handler) {
    g_notUser = true; // taken by the guard's call of user_event
    const bool ok = guard(handler);
    g_notUser = false;
    return ok;
}

} // namespace forms
