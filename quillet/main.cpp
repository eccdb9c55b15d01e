#include <QApplication>

#include "forms/application.h"
#include "quillet/Unit1.h"

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    forms::init_application("Quillet");
    quillet::TForm1 form;
    form.show();
    return app.exec();
}
