#include <QApplication>

#include "forms/application.h"
#include "forms/run.h"
#include "wistrel/Unit1.h"

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    return forms::run("Wistrel", [](forms::Program &p) {
        p.setFont(forms::font("Tahoma", 11));
        p.main<wistrel::TForm1>();
    });
}
