/*
 * Starts the program: application_main gets the name, version and description plus a callback,
 * which sets the font and builds two windows.
 */
#include <QApplication>

#include "forms/application.h"
#include "forms/command_line.h"
#include "forms/run.h"
#include "kettridge/Unit1.h"
#include "kettridge/session.h"
#include "kettridge/settings.h"

int main(int argc, char **argv) {
    const forms::About about{
        "kettridge", kettridge::kVersion,
        "Central-bank rate board: nine currencies placed on seven interest-rate states, with "
        "notes."};
    return forms::application_main(argc, argv, about, [] {
        return forms::run("Kettridge", [](forms::Program &p) {
            p.setFont(forms::font("Tahoma", 11));
            auto &form1 = p.main<kettridge::TForm1>();
            // TForm3 takes form1 by reference, so form1 is built first and gets this pointer back
            // afterwards.
            form1.Form3 = &p.secondary<kettridge::TForm3>(form1);
        });
    });
}
