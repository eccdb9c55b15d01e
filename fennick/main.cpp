/*
 * Starts the program: passes its name, version and description to the command-line handling, and
 * in the callback runs the forms library with a Tahoma font and TForm1 as main window, allowing
 * several copies at once.
 */
#include "fennick/Unit1.h"
#include "forms/application.h"
#include "forms/command_line.h"
#include "forms/run.h"

int main(int argc, char **argv) {
    const forms::About about{"fennick", fennick::kVersion,
                             "Account survival: how many losing trades an account survives at a fixed risk, "
                             "replayed on a chart."};
    return forms::application_main(argc, argv, about, [] {
        return forms::run(
            "Fennick",
            [](forms::Program &program) {
                program.setFont(forms::font("Tahoma", 11)); // the window's font, and every box's
                program.main<fennick::TForm1>();
            },
            forms::Copies::Any);
    });
}
