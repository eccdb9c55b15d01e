/*
 * Hands the command line and the program's name, version and description to the shared start-up
 * layer, whose result is the exit code. The callback sets the application font before it names
 * TForm1 as the main window.
 */
#include <QApplication>

#include "forms/application.h"
#include "forms/command_line.h"
#include "forms/run.h"
#include "quillet/Unit1.h"

int main(int argc, char **argv) {
    const forms::About about{
        "quillet", quillet::kVersion,
        "Toss simulator: wins and losses with a chosen probability, the running sum charted by "
        "toss."};
    return forms::application_main(argc, argv, about, [] {
        return forms::run(
            "Quillet",
            [](forms::Program &program) {
                program.setFont(forms::font("Tahoma", 11)); // the window's font, and every box's
                program.main<quillet::TForm1>();
            },
            forms::Copies::Any);
    });
}
