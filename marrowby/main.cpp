#include <QApplication>

#include "forms/forms.h"
#include "marrowby/Unit1.h"

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    forms::init_application("Marrowby");
    marrowby::TForm1 form;
    form.show();
    return app.exec();
}
