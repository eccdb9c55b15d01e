/*
 * Starts the program: passes the command line and an about text to forms::application_main, with a
 * callback that runs the shared score grid.
 */
#include "forms/command_line.h"
#include "oxbrind/profile.h"
#include "scoregrid/Unit1.h"

int main(int argc, char **argv) {
    const forms::About about{
        "oxbrind", oxbrind::profile().version,
        "In/out score grid: nine currencies against nine indicators, judgements counted into "
        "a score."};
    return forms::application_main(argc, argv, about, [] { return scoregrid::run(oxbrind::profile()); });
}
