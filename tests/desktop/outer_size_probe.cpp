// A window laid out from its outer size through forms::on_resize, for the desktop tier: each layout
// writes the outer size it was given ("<width> <height>") to standard output, so a test can tell
// which sizes a program that lays out from the outer size would have used.
#include <QApplication>
#include <QWidget>
#include <cstdio>

#include "forms/controls.h"
#include "forms/window.h"

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Outer size probe");
    forms::on_resize(&window, [&] {
        const QSize outer = forms::outer_size(&window);
        std::printf("%d %d\n", outer.width(), outer.height());
        std::fflush(stdout);
    });
    forms::place_window(&window, 100, 100, 400, 300);
    window.show();
    return QApplication::exec();
}
