/*
 * Starts the shared score-grid window over Dallowen's profile, with the about text and the
 * window's run handed to forms::application_main.
 */
#include "dallowen/profile.h"
#include "forms/command_line.h"
#include "scoregrid/Unit1.h"

int main(int argc, char **argv) {
    const forms::About about{
        "dallowen", dallowen::profile().version,
        "Bull/bear score grid: nine currencies against fourteen indicators in four groups, "
        "judgements counted into a score."};
    return forms::application_main(argc, argv, about, [] { return scoregrid::run(dallowen::profile()); });
}
