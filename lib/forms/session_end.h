#pragma once
// The other ways a session ends than the main window's close box: SIGTERM (logout, shutdown), SIGHUP
// (the terminal closed), SIGINT, a session manager's request to save and quit, the message loop told
// to quit, and the loss of the display (Qt says its connection broke, then ends the process from
// inside its event loop: exit() on X11, _exit() or a fatal message on Wayland; the steps run as it
// says so, while everything is still there). Each runs the windows' end steps once: what their closes
// would write, without asking and without the display. A signal handler only writes the signal's
// number to a pipe; the main loop reads it and runs the steps, and once they are done the signal is
// raised again with its default action, so the process ends with the status the signal gives. A
// second signal while the steps run waits in the pipe. What the steps have to tell the user (a
// backup kept, a save that failed) is left in "<program>.ended.txt" in the working folder and shown
// at the program's next start there.
#include <QString>
#include <QWidget>
#include <functional>
#include <string>

namespace forms {

// An end step: writes what its window's close would write, from what the program holds, with no
// question, no message box and no window shown or hidden (the display may be gone). Returns what the
// user is to be told at the next start ("" when nothing); a step that throws is told of the same way.
using EndStep = std::function<std::string()>;

// The step runs at an end other than the close box while window exists, after the steps of windows
// registered before it. Steps of one process run at most once, and never after the main window's
// close ended the program.
void on_session_end(QWidget *window, EndStep step);

namespace session_end {
// For forms::Program: the handlers and the pipe (once per process); the main window is being closed
// (once its close has hidden it, it wrote what it writes and no step is to run); the message loop
// ended without that close; the windows are going.
void install(const QString &program);
void main_window_closing(QWidget *main);
void loop_ended();
void windows_gone();
// The notes left by the last run that ended another way, taken (the file is removed); "" when none.
std::string take_notes_left(const QString &program);
// The session manager's request to save and quit: the steps, then the message loop ends.
void commit_data();
// Runs the steps now, once (what a signal, a lost display or the end of the loop runs).
void run_steps();
} // namespace session_end

} // namespace forms
