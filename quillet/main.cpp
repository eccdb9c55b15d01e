#include <QApplication>

#include "forms/forms.h"
#include "forms/run.h"
#include "quillet/Unit1.h"

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    return forms::run("Quillet", [](forms::Program &program) { program.main<quillet::TForm1>(); });
}
