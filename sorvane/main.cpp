/*
 * Starts the application and creates its three windows: the board as the main one, the notes and
 * settings windows as secondary ones built on it.
 */
#include <QApplication>

#include "forms/application.h"
#include "forms/command_line.h"
#include "forms/run.h"
#include "sorvane/Unit1.h"
#include "sorvane/Unit2.h"
#include "sorvane/session.h"
#include "sorvane/settings.h"

int main(int argc, char **argv) {
    const forms::About about{
        "sorvane", sorvane::kVersion,
        "Economic-cycle board: a painted twelve-stage cycle, an active stage and notes per "
        "currency."};
    return forms::application_main(argc, argv, about, [] {
        return forms::run(QStringLiteral("Sorvane"), [](forms::Program &p) {
            p.setFont(forms::font(QStringLiteral("Tahoma"), 11));
            // The board must come first, as the other two take it; its Form2 and Form3 stay null
            // until assigned here.
            auto &f1 = p.main<sorvane::TForm1>();
            f1.Form2 = &p.secondary<sorvane::TForm2>(f1);
            f1.Form3 = &p.secondary<sorvane::TForm3>(f1);
        });
    });
}
