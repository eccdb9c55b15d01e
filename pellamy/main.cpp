#include <QApplication>

#include "forms/application.h"
#include "forms/run.h"
#include "pellamy/Unit1.h"

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    return forms::run("Pellamy", [](forms::Program &program) {
        program.setFont(forms::font("MS Sans Serif", 11));
        program.main<pellamy::TForm1>();
    });
}
