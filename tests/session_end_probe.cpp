// A program of the suite started as a process with its own windows and start (forms::run), which
// makes an unsaved change once its main window is shown, as a user would, and says "changed" on
// standard output; the tests then end it another way than its close box. Its message boxes print
// "message: <text>" instead of opening. Told by the environment:
//   NINEFOLD_END_PROBE         wistrel, oxbrind, kettridge or sorvane
//   NINEFOLD_END_PROBE_CHANGE  "0" for no change (a start that only shows what it is told)
//   NINEFOLD_END_PROBE_SIGNAL  a signal raised from inside the end steps, before the program's own
//   NINEFOLD_END_PROBE_COMMIT  "1": after the change, the session manager asks to save and quit
#include <QApplication>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <string>

#include "forms/application.h"
#include "forms/command_line.h"
#include "forms/dialogs.h"
#include "forms/run.h"
#include "forms/session_end.h"
#include "kettridge/Unit1.h"
#include "kettridge/settings.h"
#include "oxbrind/profile.h"
#include "scoregrid/Unit1.h"
#include "scoregrid/settings.h"
#include "sorvane/Unit1.h"
#include "sorvane/Unit2.h"
#include "sorvane/settings.h"
#include "wistrel/Unit1.h"

namespace {

class PrintingSeam : public forms::DialogSeam {
  public:
    void message(forms::MessageKind, const QString &text) override {
        std::printf("message: %s\n", text.toUtf8().constData());
        std::fflush(stdout);
    }
    std::optional<QString> open_file(QWidget *) override { return std::nullopt; }
    std::optional<QString> save_file(QWidget *, const QString &) override { return std::nullopt; }
    forms::Answer question(const QString &text) override {
        message(forms::MessageKind::Plain, text);
        return forms::Answer::Cancel;
    }
};

void changed() {
    std::printf("changed\n");
    std::fflush(stdout);
    if (qEnvironmentVariable("NINEFOLD_END_PROBE_COMMIT") == "1")
        forms::session_end::commit_data();
}

// After the main window is shown (and its start-up has run).
void later(const std::function<void()> &change) {
    if (qEnvironmentVariable("NINEFOLD_END_PROBE_CHANGE") == "0")
        return;
    QTimer::singleShot(0, qApp, [change] {
        change();
        changed();
    });
}

void raise_during_steps(forms::Program &p) {
    const int sig = qEnvironmentVariableIntValue("NINEFOLD_END_PROBE_SIGNAL");
    if (sig == 0)
        return;
    // Registered before the windows' steps, on a window of its own that lives as long as the program.
    auto &anchor = p.secondary<QWidget>();
    forms::on_session_end(&anchor, [sig] {
        ::raise(sig);
        return std::string();
    });
}

int wistrel_probe() {
    return forms::run("Wistrel", [](forms::Program &p) {
        raise_during_steps(p);
        auto &f = p.main<wistrel::TForm1>();
        later([&f] {
            f.combo_symbol->setText("EURUSD");
            f.combo_state->setText("Up trend - volatile");
            f.btn_addRecord->click();
        });
    });
}

int oxbrind_probe() {
    return forms::run("Oxbrind", [](forms::Program &p) {
        raise_during_steps(p);
        auto &f = scoregrid::create_windows(p, oxbrind::profile());
        later([&f] {
            f.StringGrid1SetEditText(2, 1, "in");
            f.Form2->cb_checkForUpdates->click();
        });
    });
}

int kettridge_probe() {
    return forms::run("Kettridge", [](forms::Program &p) {
        raise_during_steps(p);
        auto &f = p.main<kettridge::TForm1>();
        f.Form3 = &p.secondary<kettridge::TForm3>(f);
        later([&f] {
            f.lbl_currencyClick(0); // USD, one state towards Hike
            f.btn_shiftRightClick();
            f.lbl_currencyMouseDown(0, Qt::RightButton);
            f.Memo1->selectAll();
            f.Memo1->insertPlainText("new notes");
        });
    });
}

// Notes typed into the notes window of a stage and the update preference changed in the settings
// window, both windows left open.
int sorvane_probe() {
    return forms::run("Sorvane", [](forms::Program &p) {
        raise_during_steps(p);
        auto &f = p.main<sorvane::TForm1>();
        f.Form2 = &p.secondary<sorvane::TForm2>(f);
        f.Form3 = &p.secondary<sorvane::TForm3>(f);
        later([&f] {
            f.ComboBox1->setText("EUR");
            f.stage_click(1);
            f.Form2->Memo1->insertPlainText("typed");
            f.Form3->show();
            f.Form3->cb_checkUpdates->click();
        });
    });
}

} // namespace

int main(int argc, char **argv) {
    static PrintingSeam seam;
    forms::set_seam(&seam);
    const std::string program = qgetenv("NINEFOLD_END_PROBE").toStdString();
    return forms::application_main(argc, argv, {"session_end_probe", "", "A test's program."}, [&] {
        if (program == "wistrel")
            return wistrel_probe();
        if (program == "oxbrind")
            return oxbrind_probe();
        if (program == "kettridge")
            return kettridge_probe();
        if (program == "sorvane")
            return sorvane_probe();
        std::fprintf(stderr, "NINEFOLD_END_PROBE: wistrel, oxbrind, kettridge or sorvane\n");
        return 2;
    });
}
