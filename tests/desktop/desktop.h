#pragma once
// The desktop tier's fixture: a real X server (Xvfb) of its own with a window manager (openbox), on
// which the programs run as a user starts them, and what a user sees of their windows: the window's
// place and size, the frame the window manager put round it (_NET_FRAME_EXTENTS) and its pixels,
// read back from the X server. Each Desktop has its own display, so tests can run side by side.
// Failures are thrown (std::runtime_error) with what was seen.
#include <xcb/xcb.h>

#include <QImage>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "testing/files.h"
#include "testing/process.h"

namespace ninefold::testing::desktop {

using namespace std::chrono_literals;

class Desktop;

// A top-level window of a program, as the window manager manages it.
class Window {
  public:
    Window(Desktop &desktop, xcb_window_t id) : desktop_(&desktop), id_(id) {}

    xcb_window_t id() const { return id_; }
    bool operator==(const Window &other) const { return id_ == other.id_; }

    // The client area on the screen (the program's own window, without the frame).
    QRect client() const;
    // The frame round the client area: left, top (the caption bar), right, bottom.
    QMargins frame() const;
    QSize outer() const { return client().size().grownBy(frame()); }
    std::string title() const;
    // The window says it is a dialog (a message box, say), not a main window (_NET_WM_WINDOW_TYPE).
    bool dialog() const;

    // The client area's pixels as the X server shows them now.
    QImage grab() const;
    // The client area once it has stopped changing (a blinking caret aside): grabbed until three
    // grabs in a row differ from the one before in at most a few pixels.
    QImage settled(std::chrono::milliseconds timeout = 15s) const;

    // Drags the frame's bottom-right corner by (dx, dy) with the mouse, as a user resizes a window.
    void drag_corner_by(int dx, int dy) const;
    // Moves the window (its frame) to a place on the screen, as a user drags it by its caption.
    void move_to(QPoint place) const;
    // Asks the window manager to take the window's decorations (caption bar, handle) away, as its
    // window menu's "Un/Decorate" does: the frame changes while the client area keeps its size.
    void undecorate() const;

  private:
    Desktop *desktop_;
    xcb_window_t id_;
};

// A program started on the desktop in a folder.
class Program {
  public:
    Program(Desktop &desktop, const std::string &name, const std::string &path,
            const std::filesystem::path &folder);

    // The program's first window that is shown and framed, waiting for it at most `timeout`.
    Window main_window(std::chrono::milliseconds timeout = 15s);
    const std::filesystem::path &folder() const { return folder_; }
    pid_t pid() const { return process_->pid(); }
    // The exit status once the program has ended, waiting for that at most `timeout`.
    std::optional<int> exit_status(std::chrono::milliseconds timeout) { return process_->wait(timeout); }
    // What the program wrote to standard output and standard error so far.
    std::string output() const;
    std::string errors() const;

  private:
    Desktop &desktop_;
    std::string name_;
    std::filesystem::path folder_, log_;
    std::unique_ptr<ninefold::testing::Process> process_;
};

class Desktop {
  public:
    // Starts Xvfb on a free display with a screen of that size and openbox on it, and waits until
    // openbox manages the screen.
    explicit Desktop(QSize screen = QSize(1280, 1024));
    ~Desktop();
    Desktop(const Desktop &) = delete;
    Desktop &operator=(const Desktop &) = delete;

    // A program's folder in the desktop's home (named after the program unless named here), seeded
    // with the program's shipped files when it is new, as ninefold-launch seeds it.
    std::filesystem::path folder(const std::string &program, const std::string &name = {}) const;
    // One of the suite's programs, in that folder.
    Program start(const std::string &program, const std::string &folderName = {});
    // Any other program, by its path, in an empty folder.
    Program start_path(const std::string &name, const std::string &path) {
        return Program(*this, name, path, home() / name);
    }

    // ":<n>"
    const std::string &display() const { return display_; }
    xcb_connection_t *connection() const { return connection_.get(); }
    xcb_window_t root() const { return root_; }
    xcb_atom_t atom(const char *name) const;
    const std::filesystem::path &home() const { return home_.path(); }
    // The environment of a program started on this desktop: its display, and a home and XDG folders
    // of its own, so that nothing of the user's is read or changed (no session bus either, unless one
    // is set here).
    std::vector<std::string> environment() const;
    // A variable for every program started from now on.
    void set_environment(const std::string &name, const std::string &value) {
        extraEnvironment_[name] = value;
    }
    // The managed windows from the bottom to the top of the stack, and the one with the focus (0 for
    // none), as the window manager tells them.
    std::vector<xcb_window_t> stacking() const;
    xcb_window_t active_window() const;
    // The window is mapped and shown (not minimized, say).
    bool viewable(xcb_window_t window) const;
    // Runs xdotool with the arguments on this display, to its end.
    void xdotool(const std::vector<std::string> &args) const;

    // The X server goes, as at a display manager's restart: every program on it loses its display.
    // Nothing of the desktop can be used afterwards.
    void stop_server();

    // Saves an image for a failing test to look at; the path it was saved as.
    std::string keep(const QImage &image, const std::string &name) const;

  private:
    ninefold::testing::TempDir home_;
    std::unique_ptr<ninefold::testing::Process> server_, windowManager_;
    std::string display_;
    struct Disconnect {
        void operator()(xcb_connection_t *c) const { xcb_disconnect(c); }
    };
    std::unique_ptr<xcb_connection_t, Disconnect> connection_; // goes before the server
    xcb_window_t root_ = 0;
    std::map<std::string, std::string> extraEnvironment_;
    int started_ = 0; // programs started, for their log files' names
    friend class Program;
};

// Polls `ready` until it gives true, at most `timeout`.
template <class F> bool eventually(std::chrono::milliseconds timeout, F ready) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (ready())
            return true;
        if (std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(20ms);
    }
}

// A line a process writes to the descriptor (without its newline), waiting for it at most `timeout`;
// empty when none came.
std::string read_line(int fd, std::chrono::milliseconds timeout);

// Rounding to the nearest integer with halves to the even neighbour, as the layouts round.
int round_even(double value);

} // namespace ninefold::testing::desktop
