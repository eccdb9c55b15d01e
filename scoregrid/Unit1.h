#pragma once
// The main window of a score-grid program: the grid with its painting and scoring, the "Data" and
// "Settings" menus, start-up, resizing and closing. The profile says which program it is; the
// session holds the table and the settings, and this window shows them.
#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <memory>
#include <string>

#include "forms/grid.h"
#include "forms/run.h"
#include "scoregrid/session.h"
#include "update_check/update_check.h"

namespace scoregrid {

class TForm2;

class TForm1 : public QMainWindow {
    Q_OBJECT
  public:
    // Builds the window and runs FormCreate (the start-up).
    explicit TForm1(const Profile &profile, QWidget *parent = nullptr);

    // Handlers, by the controls' names.
    void FormCreate();
    void FormShow();
    void FormResize();
    // False when the window is to stay open.
    bool FormClose();
    // What the close writes, for an end without it (forms/session_end.h): what the user is to be told.
    std::string write_at_end();
    void Savedataas1Click();
    void Loaddata1Click();
    void Cleartable1Click();
    void Opensettingswindow1Click();
    void Downloadnewversion1Click();
    void StringGrid1DrawCell(int ACol, int ARow, const QRect &Rect, forms::GridCanvas &Canvas);
    void StringGrid1SetEditText(int ACol, int ARow, const QString &Value);

    // The start-up steps.
    void init_app();
    void check_updates();

    // Shows the table (texts, sizes, grid lines) in the grid.
    void refresh_grid();

    update_check::UpdateParams update_params() const;

    Session session;
    TForm2 *Form2 = nullptr; // the settings window, once created

    forms::StringGrid *StringGrid1;
    QMenu *Data1, *Settings1; // "Data", "Settings"
    // The menus' items by their captions; N1 is the disabled dotted line between "Load data" and
    // "Clear table".
    QAction *Savedataas1, *Loaddata1, *N1, *Cleartable1, *Opensettingswindow1, *Downloadnewversion1;

  protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
};

// The program's windows, created in the program's order: the main window (its start-up runs),
// then the settings window, hidden.
struct Windows {
    explicit Windows(const Profile &profile);
    std::unique_ptr<TForm1> Form1;
    TForm2 *Form2; // owned by Form1
};

// The windows on a program start (forms::run), in the same order: the main window, then the settings
// window, hidden.
TForm1 &create_windows(forms::Program &program, const Profile &profile);

// The program start of a score-grid program: its title, its windows, the message loop.
int run(const Profile &profile);

} // namespace scoregrid
