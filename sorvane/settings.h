#pragma once
// The settings window: the "Internet settings:" panel (update preference, "Download new version")
// and the symbol list offered by the board window's currency box. It copies the preference and the
// list in when it opens and back when its controls are used; closing it writes the files.
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>
#include <string>

#include "update_check/version_check.h"

namespace sorvane {

class TForm1;

class TForm3 : public QWidget {
  public:
    explicit TForm3(TForm1 &form1);

    QFrame *Panel1; // "Internet settings:", the version check's panel
    QLabel *Label1; // its heading
    QCheckBox *cb_checkUpdates;
    QPushButton *btn_downloadNewVersion;
    QFrame *Panel3;        // "Data:"
    QLabel *Label6;        // its heading
    QLabel *Label7;        // "Symbol management:", over Memo1
    QPlainTextEdit *Memo1; // the symbols, one a line
    QPushButton *btn_saveSymbolList;

    void FormCreate();
    void FormShow();
    void cb_checkUpdatesClick();
    void btn_saveSymbolListClick();
    void btn_downloadNewVersionClick();
    void FormClose();
    void save_settings();
    std::string write_settings(); // save_settings without a message: the notes for the user

  private:
    TForm1 &form1_;
};

} // namespace sorvane
