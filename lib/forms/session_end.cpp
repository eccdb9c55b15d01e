#include "forms/session_end.h"

#include <QApplication>
#include <QPointer>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "textfile/error_text.h"
#include "textfile/errors.h"
#include "textfile/files.h"
#include "textfile/kept.h"

namespace forms {

namespace {

struct Registered {
    QPointer<QWidget> window;
    EndStep step;
};

std::vector<Registered> g_steps;
bool g_ran = false;          // the steps ran (or the windows are gone): never again
QPointer<QWidget> g_closing; // the main window, once a close of it began: hidden when it ended the program
QString g_program;
int g_pipe[2] = {-1, -1};
QtMessageHandler g_previousHandler = nullptr;

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

extern "C" void signal_to_pipe(int sig) {
    const int saved = errno;
    const auto byte = static_cast<unsigned char>(sig);
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

std::string notes_file(const QString &program) {
    return program.toLower().toStdString() + ".ended.txt";
}

void add_line(std::string &to, const std::string &text) {
    if (!text.empty())
        to += (to.empty() ? "" : "\r\n") + text;
}

// What the steps had to say, for the next start; added to what an earlier end left and no start took.
void leave_notes(const std::string &notes) {
    const std::string path = notes_file(g_program);
    std::string text;
    try {
        text = textfile::read_bytes(path);
    } catch (const std::exception &) {
    }
    if (text.empty())
        text = g_program.toStdString() +
               " was ended before its window was closed (by a signal, the end of the session or the loss of "
               "its display), and wrote what its windows held without asking:";
    text += "\r\n" + notes;
    try {
        textfile::save_bytes(path, text);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n%s\n", notes.c_str(), textfile::error_text(e).c_str());
    }
}

// A signal read from the pipe: the steps, then the signal's own end.
void signal_arrived(QSocketNotifier *notifier) {
    unsigned char byte = 0;
    if (::read(g_pipe[0], &byte, 1) != 1)
        return;
    notifier->setEnabled(false); // later signals wait in the pipe while the steps run
    const int sig = byte;
    session_end::run_steps();
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(sig, &dfl, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    std::fflush(nullptr);
    ::raise(sig);
    std::_Exit(128 + sig); // not reached: the default action of these signals ends the process
}

// Qt says its display connection broke just before it ends the process, on the main thread with the
// windows and what they hold still there: by exit() on X11, by _exit() or a fatal message on Wayland.
// The steps run then, before exit() takes down the process's static objects (what they use would be
// gone in an atexit handler), and the message goes where it would have gone.
bool display_lost(QtMsgType type, const QString &message) {
    return type == QtFatalMsg || message.startsWith(QLatin1String("The X11 connection broke")) ||
           message.startsWith(QLatin1String("The Wayland connection"));
}

void message_handler(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    if (display_lost(type, message))
        session_end::run_steps();
    if (g_previousHandler)
        g_previousHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

} // namespace

void on_session_end(QWidget *window, EndStep step) {
    g_steps.push_back({window, std::move(step)});
}

namespace session_end {

void install(const QString &program) {
    g_program = program;
    g_ran = false; // a new program (tests run several in one process)
    g_closing = nullptr;
    g_steps.clear();
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // A write to a display that has gone (a caret's blink, a repaint) would otherwise end the program
    // by SIGPIPE before Qt sees the broken connection, with nothing saved: ignored, the write fails,
    // and the loss of the display is handled below.
    ::signal(SIGPIPE, SIG_IGN);
    g_previousHandler = qInstallMessageHandler(message_handler);
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, qApp,
                     [](QSessionManager &) { commit_data(); });
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return; // the signals keep their default action
    auto *notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier,
                     [notifier] { signal_arrived(notifier); });
    for (int sig : kSignals) {
        struct sigaction old {};
        if (::sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN)
            continue; // ignored by whoever started the program (nohup): it stays so
        struct sigaction sa {};
        sa.sa_handler = signal_to_pipe;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART;
        ::sigaction(sig, &sa, nullptr);
    }
}

void main_window_closing(QWidget *main) {
    g_closing = main;
}

void loop_ended() {
    run_steps();
}

void windows_gone() {
    g_ran = true;
    g_steps.clear();
}

void commit_data() {
    run_steps();
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

std::string take_notes_left(const QString &program) {
    const std::string path = notes_file(program);
    std::string text;
    try {
        text = textfile::read_bytes(path);
    } catch (const std::exception &) {
        return {};
    }
    ::unlink(path.c_str());
    return text;
}

void run_steps() {
    if (g_ran || (g_closing && !g_closing->isVisible()))
        return;
    g_ran = true;
    const std::vector<Registered> steps = std::move(g_steps);
    g_steps.clear();
    std::string notes;
    for (const Registered &r : steps) {
        if (!r.window)
            continue;
        try {
            add_line(notes, r.step());
        } catch (const std::exception &e) {
            add_line(notes, textfile::error_text(e));
        } catch (...) {
            add_line(notes, "A save failed.");
        }
    }
    add_line(notes, textfile::take_all_kept_notes());
    if (!notes.empty())
        leave_notes(notes);
}

} // namespace session_end

} // namespace forms
