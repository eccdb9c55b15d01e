#pragma once
// Window events (show, resize, close) for any top-level window (a QWidget or a QMainWindow), each handler run through
// the guard, and secondary (modeless) windows.
#include <QWidget>
#include <functional>

class QCloseEvent;

namespace forms {

// Each time the window is shown (not when it is restored from minimized).
void on_show(QWidget *window, std::function<void()> handler);
// Every change of the window's outer size while it is visible (a resize, or the frame that a window
// manager adds after the window is shown), and once each time it is shown, with the outer size it will
// have on the screen: its window manager's frame is asked for before the window is mapped.
void on_resize(QWidget *window, std::function<void()> handler);
// The window is being closed (by the user or by close()). An exception escaping the handler keeps the
// window open, after its message has been shown. Otherwise the window hides (the main window's close
// ends the program, see forms/run.h).
void on_close(QWidget *window, std::function<void()> handler);

// The close query of a main window that overrides closeEvent: formClose runs through the guard and
// answers whether the window may close; when it throws, its message is shown and closeWhenItFails
// decides. The event is accepted or ignored to match; true when the window closes.
bool close_query(QCloseEvent *event, const std::function<bool()> &formClose, bool closeWhenItFails);

// Makes window a secondary window of owner: a top-level window that stays above its owner and has no
// task-bar button of its own, hidden until shown. Modeless: both windows take input. Escape closes it
// as its close box does (its close handlers run), unless a control of it takes the key.
void make_secondary(QWidget *window, QWidget *owner);

// Puts a top-level window's client area at (left, top) on the screen with the given size; the window
// stays resizable (fix_client_size fixes it).
void place_window(QWidget *window, int left, int top, int clientWidth, int clientHeight);

} // namespace forms
