#include <QApplication>

#include "fennick/Unit1.h"
#include "forms/run.h"

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    return forms::run("Fennick", [](forms::Program &program) { program.main<fennick::TForm1>(); });
}
