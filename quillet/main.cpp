#include <QApplication>

#include "forms/command_line.h"
#include "forms/forms.h"
#include "quillet/Unit1.h"

int main(int argc, char **argv) {
    const forms::About about{"quillet", "",
                             "Toss simulator: wins and losses with a chosen probability, the running sum charted by "
                             "toss."};
    return forms::application_main(argc, argv, about, [] {
        forms::init_application("Quillet");
        quillet::TForm1 form;
        form.show();
        return QApplication::exec();
    });
}
