// The bare baselines of the start-up benchmark: a Qt main window of oxbrind's size, nothing in it
// (or with --text one label), quitting after its first paint through the same probe as the suite's
// programs.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <cstring>

#include "forms/first_paint.h"

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    forms::FirstPaintProbe::install_if_asked();
    QMainWindow window;
    window.resize(785, 467);
    if (argc > 1 && std::strcmp(argv[1], "--text") == 0)
        window.setCentralWidget(new QLabel("Heads: 0  Tails: 0  Sum: 0"));
    window.show();
    return app.exec();
}
