#pragma once
// One copy of a program per folder. A program works on the files of its current folder, and a second
// copy there would save over the first one's changes. So at start the program takes the folder's lock,
// ".<program>.lock" ("Wistrel": ".wistrel.lock"), an empty file that is never written and stays in
// place, locked with flock: the kernel drops the lock when its holder ends, also when it is killed, so a
// lock left by a crash is simply taken over. The copy that holds it listens on a local socket named
// after the program and the folder, in a folder only the user may enter (see socket_name), and answers
// only the user's own programs, as a start asks only a copy of the user's own. A second start on the same
// folder asks that copy to bring its window forward, says so in a box (and on standard error) and ends with
// kAlreadyRunningStatus without making any window of its own. Other programs, and the same program in
// another folder, run side by side.
//
// A folder where no lock can be had (read-only, or a file system without locks) is not refused: the
// socket alone then keeps a second copy on this machine out.
#include <QString>
#include <chrono>
#include <memory>

class QWidget;

namespace forms {

// The exit status of a start that found another copy running in its folder.
inline constexpr int kAlreadyRunningStatus = 1;

class SingleInstance {
  public:
    // Claims the current folder for the program of this title. A QCoreApplication must exist.
    explicit SingleInstance(const QString &title);
    ~SingleInstance(); // the lock and the socket go
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // Another copy of the program runs in this folder: this one must not open its windows.
    bool taken() const;
    // For a copy that found the folder taken: asks the running copy to bring its window forward
    // (waiting up to `wait` for its answer: one that is busy starting brings it forward later), tells
    // the user and returns kAlreadyRunningStatus.
    int hand_over(std::chrono::milliseconds wait = std::chrono::seconds(2));
    // The window that a later start brings forward; until there is one, an open box is.
    void set_window(QWidget *window);

    // The lock file's name for the program of this title.
    static QString lock_file_name(const QString &title);
    // Where the copy of the program in `folder` listens: a file in $XDG_RUNTIME_DIR/ninefold (when that
    // is the user's own folder, closed to others), else in ${TMPDIR:-/tmp}/ninefold-<uid> (made so);
    // else, where neither can be had, "@" and a name in the abstract namespace.
    static QString socket_name(const QString &title, const QString &folder);
    // Asks the copy of the program that runs in `folder` to bring its window forward and waits up to
    // `wait` for its answer, running the event loop meanwhile: true when it answered.
    static bool ask_to_come_forward(const QString &title, const QString &folder,
                                    std::chrono::milliseconds wait);

  private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

} // namespace forms
