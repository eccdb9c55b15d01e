#pragma once
// The program start: the application title (caption of every box) and the windows' fonts, the main
// window (whose constructor runs its creation handler, the start-up), then the secondary windows,
// created hidden in the program's order, then the message loop until the main window is closed.
// Closing the main window ends the program whatever secondary windows are open. The other ways it
// may end (signals, the session manager, the loss of the display) run the windows' end steps
// (forms/session_end.h); what those had to tell is shown at the next start.
//
//   int main(int argc, char **argv) {
//       QApplication app(argc, argv);
//       return forms::run("Sorvane", [](forms::Program &p) {
//           auto &f1 = p.main<TForm1>();
//           f1.Form2 = &p.secondary<TForm2>(f1);
//           f1.Form3 = &p.secondary<TForm3>(f1);
//       });
//   }
#include <QFont>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "forms/controls.h"

namespace forms {

class Program {
  public:
    // A QApplication must exist.
    explicit Program(const QString &title);
    ~Program(); // the windows go, secondary ones first, in reverse order
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    // The default font of every window made after this call.
    void setFont(const QFont &font);

    // Makes the main window, W(args...). Once only.
    template <class W, class... A> W &main(A &&...args) {
        auto *w = new W(std::forward<A>(args)...);
        adopt_main(w);
        return *w;
    }
    // Makes a secondary window, W(args...), after those made before it, and keeps it hidden. The
    // window may have the main window as its parent (forms::make_secondary) or none. Its labels are
    // sized to their captions when it is first shown (forms/controls.h).
    template <class W, class... A> W &secondary(A &&...args) {
        const SizeLabelsLater later;
        auto *w = new W(std::forward<A>(args)...);
        adopt_secondary(w);
        return *w;
    }

    QWidget *mainWindow() const { return main_.get(); }

    // Shows the main window and runs the message loop until the main window is closed. The exit code.
    int exec();

  private:
    void adopt_main(QWidget *w);
    void adopt_secondary(QWidget *w);
    QString title_;
    std::unique_ptr<QWidget> main_;
    std::vector<QPointer<QWidget>> secondary_;
};

// Whether a second copy of the program may start in a folder where one runs. The programs that keep
// files run once per folder, since two copies would save over each other's changes; the simulators
// keep none, and two of them side by side (two probabilities, two risks) lose nothing.
enum class Copies { OnePerFolder, Any };

// Program(title), create(program), program.exec(). With Copies::OnePerFolder, where another copy of
// the program runs in the current folder, it is asked to come forward and kAlreadyRunningStatus is
// returned (forms/single_instance.h).
int run(const QString &title, const std::function<void(Program &)> &create,
        Copies copies = Copies::OnePerFolder);

} // namespace forms
