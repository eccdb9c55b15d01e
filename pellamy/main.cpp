#include <QApplication>

#include "forms/forms.h"
#include "pellamy/Unit1.h"

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    forms::init_application("Pellamy");
    QApplication::setFont(forms::font("MS Sans Serif", 11));
    pellamy::TForm1 form;
    form.show();
    return app.exec();
}
