/*
 * Starts the program: the command line is handled by application_main, which is given the function
 * that runs TForm1 as the main window in Tahoma 11.
 */
#include <QApplication>

#include "forms/application.h"
#include "forms/command_line.h"
#include "forms/run.h"
#include "wistrel/Unit1.h"

int main(int argc, char **argv) {
    const forms::About about{
        "wistrel", "", "Market-state log: symbols with one of six market states each, coloured by state."};
    return forms::application_main(argc, argv, about, [] {
        return forms::run("Wistrel", [](forms::Program &p) {
            p.setFont(forms::font("Tahoma", 11));
            p.main<wistrel::TForm1>();
        });
    });
}
