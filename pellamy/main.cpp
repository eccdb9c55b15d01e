/*
 * Hands the command line and the program's description to application_main, with a callback that
 * sets the font and then asks for TForm1.
 */
#include <QApplication>

#include "forms/application.h"
#include "forms/command_line.h"
#include "forms/run.h"
#include "pellamy/Unit1.h"

int main(int argc, char **argv) {
    const forms::About about{
        "pellamy", pellamy::kVersion,
        "Release deviation calculator: a pasted release history, its mean deviation and the "
        "coming range."};
    // The form is set up only if application_main calls this lambda; application_main's own result
    // is the exit code.
    return forms::application_main(argc, argv, about, [] {
        return forms::run("Pellamy", [](forms::Program &program) {
            program.setFont(forms::font("MS Sans Serif", 11));
            program.main<pellamy::TForm1>();
        });
    });
}
