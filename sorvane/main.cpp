#include <QApplication>

#include "forms/application.h"
#include "forms/run.h"
#include "sorvane/Unit1.h"
#include "sorvane/Unit2.h"
#include "sorvane/settings.h"

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    return forms::run(QStringLiteral("Sorvane"), [](forms::Program &p) {
        p.setFont(forms::font(QStringLiteral("Tahoma"), 11));
        auto &f1 = p.main<sorvane::TForm1>();
        f1.Form2 = &p.secondary<sorvane::TForm2>(f1);
        f1.Form3 = &p.secondary<sorvane::TForm3>(f1);
    });
}
