#include "scoregrid/Unit1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QMenuBar>

#include "forms/application.h"
#include "forms/controls.h"
#include "forms/dialogs.h"
#include "forms/guard.h"
#include "forms/session_end.h"
#include "forms/window.h"
#include "scoregrid/paint.h"
#include "scoregrid/settings.h"
#include "textfile/kept.h"
#include "update_check/version_check.h"

namespace scoregrid {

namespace {

using forms::qs;

// What a screen reader calls the grid, from the words the cells are judged by: "In/out judgements".
QString table_name(const Profile &profile) {
    QString plus = qs(profile.plusWords.front()), minus = qs(profile.minusWords.front());
    return plus.left(1).toUpper() + plus.mid(1) + "/" + minus + " judgements";
}

QAction *item(QMenu *menu, const QString &caption) {
    return menu->addAction(caption);
}

} // namespace

TForm1::TForm1(const Profile &profile, QWidget *parent) : QMainWindow(parent), session(profile) {
    setFont(forms::font("Tahoma", 11));

    Data1 = menuBar()->addMenu("Data");
    Savedataas1 = item(Data1, "Save data as");
    Loaddata1 = item(Data1, "Load data");
    N1 = item(Data1, "......................");
    N1->setEnabled(false);
    Cleartable1 = item(Data1, "Clear table");
    Settings1 = menuBar()->addMenu("Settings");
    Opensettingswindow1 = item(Settings1, "Open settings window");
    Downloadnewversion1 = item(Settings1, "Download new version");
    Downloadnewversion1->setEnabled(false);

    auto *client = new QWidget(this);
    setCentralWidget(client);
    StringGrid1 = new forms::StringGrid(client);
    StringGrid1->move(16, 24);
    StringGrid1->setHeadings(0, 1); // the currency codes head the columns, the labels the rows
    StringGrid1->setAccessibleName(table_name(profile)); // no caption shows it
    StringGrid1->OnDrawCell = [this](int c, int r, const QRect &rect, forms::GridCanvas &canvas) {
        StringGrid1DrawCell(c, r, rect, canvas);
    };
    StringGrid1->OnSetEditText = [this](int c, int r, const QString &v) { StringGrid1SetEditText(c, r, v); };

    // Client area 785 x 467 below the menu bar, at 228, 118 on the screen.
    forms::place_window(this, 228, 118, 785, 467 + menuBar()->sizeHint().height());

    forms::on(Savedataas1, &QAction::triggered, this, [this] { Savedataas1Click(); });
    forms::on(Loaddata1, &QAction::triggered, this, [this] { Loaddata1Click(); });
    forms::on(Cleartable1, &QAction::triggered, this, [this] { Cleartable1Click(); });
    forms::on(Opensettingswindow1, &QAction::triggered, this, [this] { Opensettingswindow1Click(); });
    forms::on(Downloadnewversion1, &QAction::triggered, this, [this] { Downloadnewversion1Click(); });
    // Every change of the outer size: the first showing, a resize, the window manager's frame.
    forms::on_resize(this, [this] { FormResize(); });
    // The grid keeps the table current as each key is typed: the end reads no control.
    forms::on_session_end(this, [this] { return write_at_end(); });

    forms::guard([this] { FormCreate(); });
}

// ---- Start-up --------------------------------------------------------------------------------

void TForm1::FormCreate() {
    init_app();
    session.setup_table();
    refresh_grid();
    if (session.vars.settings.loadOnStartup) {
        session.load_startup_data(); // a failure is shown; the table stays as set up
        refresh_grid();
    }
}

void TForm1::init_app() {
    session.init_titles();
    setWindowTitle(qs(session.caption()));
    // A settings file that cannot be read is reported once; its reset values stand in for what is
    // missing, and the start-up goes on.
    const std::string problem = session.load_settings();
    if (!problem.empty())
        forms::show_error(problem);
    if (session.vars.settings.checkForUpdates)
        check_updates(); // a failed check ends only the check
}

update_check::UpdateParams TForm1::update_params() const {
    return {session.vars.s_ver, session.profile.checkPath, session.profile.downloadPath, ""};
}

void TForm1::check_updates() {
    update_check::startup_check(update_params(), session.vars.updateAvailable);
}

void TForm1::FormShow() {
    if (!session.vars.updateAvailable)
        return;
    for (QAction *top : menuBar()->actions()) {
        if (top->text() != "Settings" || !top->menu())
            continue;
        for (QAction *a : top->menu()->actions())
            if (a->text() == "Download new version")
                a->setEnabled(true);
    }
}

void TForm1::showEvent(QShowEvent *event) {
    QMainWindow::showEvent(event);
    forms::guard([this] { FormShow(); });
}

// ---- Resizing and closing -------------------------------------------------------------------

void TForm1::FormResize() {
    const QSize outer = forms::outer_size(this);
    StringGrid1->resize(outer.width() - 50, outer.height() - 100);
}

std::string TForm1::write_at_end() {
    const CloseResult r = session.close();
    std::string told = r.keptNotes;
    for (const std::string &failed : {r.settingsError, r.dataError})
        if (!failed.empty())
            told += (told.empty() ? "" : "\r\n") + failed;
    if (r.dataFileKept)
        told += (told.empty() ? "" : "\r\n") +
                ("\"" + session.profile.dataFile +
                 "\" could not be read at start-up, so it has been left as it was.");
    return told;
}

bool TForm1::FormClose() {
    StringGrid1->hideEditor(); // what is being typed belongs to the table
    const CloseResult r = session.close();
    if (!r.settingsError.empty())
        forms::show_error(r.settingsError);
    if (!r.keptNotes.empty())
        forms::show_message(r.keptNotes);
    const QString name = qs(session.profile.dataFile);
    const QString hint =
        "\n\nThe table has not been saved to \"" + name +
        "\". Use \"Save data as\" to keep it, or close the window again to quit without saving it.";
    if (!r.dataError.empty())
        forms::show_error(qs(r.dataError) + (r.keepOpen ? hint : QString()));
    else if (r.dataFileKept && r.keepOpen)
        forms::show_message("\"" + name + "\" could not be read at start-up, so it has been left as it was." +
                            hint);
    return !r.keepOpen;
}

void TForm1::closeEvent(QCloseEvent *event) {
    // A FormClose that throws lets the window close: the failures it knows of come back in its
    // result and are told inside it.
    if (!forms::close_query(
            event, [this] { return FormClose(); }, true))
        return;
    if (Form2)
        Form2->hide(); // the settings window goes with the program
}

// ---- Menus -----------------------------------------------------------------------------------

void TForm1::Savedataas1Click() {
    QString chosen;
    for (;;) {
        const auto name = forms::save_file_dialog(this);
        if (!name)
            return;
        // The extension is always appended, also to a name that already ends in it.
        chosen = *name + qs(session.profile.extension);
        // A saved file is replaced only when the user says so; No chooses another name. (What is
        // not a plain file is refused by the save itself.)
        if (!QFileInfo(chosen).isFile())
            break;
        const forms::Answer answer = forms::ask_to_replace(chosen);
        if (answer == forms::Answer::Yes)
            break;
        if (answer == forms::Answer::Cancel)
            return;
    }
    const std::string path = chosen.toStdString();
    save_data(session.table, session.profile, path);
    if (const std::string note = textfile::take_kept_note(path); !note.empty())
        forms::show_message(note); // the file had changed since this program read or wrote it
}

void TForm1::Loaddata1Click() {
    const auto name = forms::open_file_dialog(this);
    if (!name)
        return;
    StringGrid1->hideEditor(); // what is being typed goes in first, so the loaded texts replace it
    load_data(session.table, session.profile, name->toStdString());
    count_score(session.table, session.profile);
    refresh_grid();
}

void TForm1::Cleartable1Click() {
    StringGrid1->hideEditor();
    clear_table(session.table, session.profile);
    refresh_grid();
}

void TForm1::Opensettingswindow1Click() {
    if (!Form2)
        return;
    forms::show_in_front(Form2);
}

void TForm1::Downloadnewversion1Click() {
    update_check::download_new_version(update_params());
}

// ---- The grid --------------------------------------------------------------------------------

void TForm1::StringGrid1SetEditText(int ACol, int ARow, const QString &Value) {
    if (ACol >= session.table.cols() || ARow >= session.table.rows())
        return; // a grid not set up yet holds nothing of the table
    session.table.set_cell(ACol, ARow, Value.toStdString());
    count_score(session.table, session.profile);
    refresh_grid();
}

void TForm1::StringGrid1DrawCell(int ACol, int ARow, const QRect &Rect, forms::GridCanvas &Canvas) {
    const canvas::Rect cell{Rect.left(), Rect.top(), Rect.left() + Rect.width(), Rect.top() + Rect.height()};
    Canvas.replay(draw_cell_ops(session.profile, session.vars.settings.textOffset, StringGrid1->rowCount(),
                                ACol, ARow, cell, StringGrid1->cell(ACol, ARow).toStdString()));
}

void TForm1::refresh_grid() {
    const Table &t = session.table;
    StringGrid1->setColCount(t.cols());
    StringGrid1->setRowCount(t.rows());
    StringGrid1->setGridLineWidth(t.gridLineWidth);
    for (int c = 0; c < t.cols(); ++c)
        StringGrid1->setColWidth(c, t.colWidths[c]);
    for (int r = 0; r < t.rows(); ++r)
        StringGrid1->setRowHeight(r, t.rowHeights[r]);
    for (int c = 0; c < t.cols(); ++c)
        for (int r = 0; r < t.rows(); ++r)
            StringGrid1->setCell(c, r, qs(t.cell(c, r)));
}

// ---- Program start ---------------------------------------------------------------------------

Windows::Windows(const Profile &profile) : Form1(std::make_unique<TForm1>(profile)) {
    Form2 = new TForm2(*Form1);
    Form1->Form2 = Form2;
}

TForm1 &create_windows(forms::Program &program, const Profile &profile) {
    TForm1 &form1 = program.main<TForm1>(profile);
    form1.Form2 = &program.secondary<TForm2>(form1);
    return form1;
}

int run(const Profile &profile) {
    return forms::run(qs(profile.title), [&](forms::Program &program) {
        // The windows' font is every box's and menu's too, and the only one made before the first paint.
        program.setFont(forms::font("Tahoma", 11));
        create_windows(program, profile);
    });
}

} // namespace scoregrid
