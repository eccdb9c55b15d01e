#pragma once
// For the start-up benchmark and the tests that start programs: with NINEFOLD_QUIT_AFTER_FIRST_PAINT set
// in the environment, the program writes "painted <class of that window>" ("painted QMessageBox" for a
// box) to standard output once its first window has been painted and the frame has reached the window
// system (the X server), and ends. It measures start-up as a user feels it, from exec to a window on
// the screen. Needs only Qt, so a bare Qt program measured beside the suite's programs uses the same
// probe.
#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

namespace forms {

class FirstPaintProbe final : public QObject {
  public:
    // Installs the probe when the benchmark asks for it.
    static void install_if_asked() {
        if (qEnvironmentVariableIsEmpty("NINEFOLD_QUIT_AFTER_FIRST_PAINT"))
            return;
        static FirstPaintProbe probe;
        QCoreApplication::instance()->installEventFilter(&probe);
    }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        // The first paint of a widget in a shown window: a window whose client area is all one opaque
        // widget (a board bitmap) gets no paint event of its own.
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->window()->isVisible()) {
            QCoreApplication::instance()->removeEventFilter(this);
            const char *what = static_cast<QWidget *>(watched)->window()->metaObject()->className();
            // Queued: runs once the whole window has been painted and handed to the window system.
            // The round trip to the window system (on X, a request answered after every one before
            // it) makes sure the frame has reached the screen before the program says so.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [what] {
                    QGuiApplication::sync();
                    std::printf("painted %s\n", what);
                    std::fflush(stdout);
                    std::_Exit(0); // at once, also from inside a modal box's loop
                },
                Qt::QueuedConnection);
        }
        return false;
    }
};

} // namespace forms
