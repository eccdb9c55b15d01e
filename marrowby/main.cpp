#include <QApplication>

#include "marrowby/Unit1.h"
#include "forms/run.h"

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    return forms::run("Marrowby", [](forms::Program &program) { program.main<marrowby::TForm1>(); });
}
