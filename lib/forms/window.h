#pragma once
// Window events (show, resize, close) for any top-level window (a QWidget or a QMainWindow), each handler run
// through the guard, and secondary (modeless) windows.
#include <QRect>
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

// Shows a window in front, back from minimized where it was, and asks for the focus (the desktop may
// still refuse to hand it over).
void show_in_front(QWidget *window);

// Puts a top-level window at (left, top) on the screen (its frame's top-left corner) with a client area
// of the given size; the window stays resizable (fix_client_size fixes it). When it is first shown,
// a window that does not fit the screen's work area there is moved the least that makes it fit, and
// one larger than the work area is shrunk to it where it is resizable (see fit_on_screen).
void place_window(QWidget *window, int left, int top, int clientWidth, int clientHeight);

// Where a window whose frame covers `outer` goes on a screen whose work area is `area`: where it is
// if it fits there, else moved the least that brings it inside. A resizable window wider or taller
// than the area takes the area's width or height; a fixed one keeps its size, its top-left corner
// (caption and menu) in the area.
QRect fit_on_screen(QRect outer, const QRect &area, bool resizable);

} // namespace forms
