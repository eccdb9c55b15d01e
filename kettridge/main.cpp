#include <QApplication>

#include "forms/application.h"
#include "forms/run.h"
#include "kettridge/Unit1.h"
#include "kettridge/settings.h"

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    return forms::run("Kettridge", [](forms::Program &p) {
        p.setFont(forms::font("Tahoma", 11));
        auto &form1 = p.main<kettridge::TForm1>();
        form1.Form3 = &p.secondary<kettridge::TForm3>(form1);
    });
}
