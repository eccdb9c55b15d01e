/*
 * Starts the program: application_main gets the arguments and the about text, and its callback
 * runs TForm1 as the main window.
 */
#include "forms/application.h"
#include "forms/command_line.h"
#include "forms/run.h"
#include "marrowby/Unit1.h"
#include "marrowby/streak_chart.h"

int main(int argc, char **argv) {
    const forms::About about{"marrowby", marrowby::kVersion,
                             "Losing-streak visualizer: a streak marked on a reference curve, with coaching "
                             "messages."};
    return forms::application_main(argc, argv, about, [] {
        return forms::run(
            "Marrowby",
            [](forms::Program &program) {
                // TForm1 sets the same Tahoma 11 on itself, so changing it here alone leaves that
                // window's font.
                program.setFont(forms::font("Tahoma", 11)); // the window's font, and every box's
                program.main<marrowby::TForm1>();
            },
            forms::Copies::Any);
    });
}
