#pragma once
// The main window: three steps over the release parser and the deviation statistics. Step 1 takes
// a pasted history and saves it, step 2 shows the check listing and asks for the coming release's
// name and forecast, step 3 shows the expected range and appends it to the results history.
#include "forms/label.h"
#include "pellamy/deviation.h"
#include "textfile/files.h"
#include "update_check/update_check.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>
#include <string>
#include <vector>

namespace pellamy {

// The program's version (s_ver).
inline constexpr const char *kVersion = "1.18.1.12";

// The check listing step 2 shows: its lines each ended by "\n", and the statistics over them.
struct CheckListing {
    std::string text;
    Statistics stats;
};

class TForm1 : public QWidget {
  public:
    explicit TForm1(QWidget *parent = nullptr);

    // Controls, by their design names.
    // The three steps' captions ("1.) Create data source:", "2.) Load data, check:", "3.) Calculate:"),
    // each with its status label beside it.
    forms::Label *Label1, *lbl_createDataSourceDone, *Label6, *lbl_loadDataDone, *Label7, *lbl_calculateDone;
    forms::Label *Label3;  // "Copy & paste data here:", over Memo1
    QPlainTextEdit *Memo1; // the pasted release history, then the listing of its records
    QPushButton *btn_SaveData;
    forms::Label *lbl_newsName;
    QLineEdit *edit_newsName;
    forms::Label *lbl_forecast;
    QLineEdit *edit_forecast;
    QPushButton *btn_Calc;
    forms::Label *lbl_bigNewsName, *lbl_deviationFinal, *lbl_highReading, *lbl_lowReading, *lbl_info;
    QPlainTextEdit *Memo2; // "Results": every calculation's result lines, one after another
    QPushButton *btn_reset;
    QPushButton *btn_downloadNewVersion;

    // Program state.
    std::string s_ver; // the version the caption shows
    bool updateAvailable = false;
    std::string space;            // column separator of the last parsed table
    std::string symbolAfterValue; // unit of the last parsed table
    std::string _s;         // the second record's `actual`, its last character (the unit, ParsedTable::s)
    int pocetZaznamov = -1; // "number of records": the parser's records minus one, then N after step 2
    Statistics stats;

    // Handlers.
    void FormCreate();
    void btn_SaveDataClick();
    void btn_CalcClick();
    void btn_resetClick();
    void btn_downloadNewVersionClick();

    // Procedures.
    void set_ver();
    void step1();
    void step2(CheckListing listing);
    void step3();
    void cleanUp_data(textfile::BackgroundSave &pasted);
    void check_updates();

    update_check::UpdateParams update_params() const;

  private:
    void create_controls();
};

} // namespace pellamy
