#pragma once
// The settings window: the update preference and "Download new version" on the shared "Internet
// settings:" panel. It keeps no state of its own; closing it writes the data file, and a failed write
// keeps it open.
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

namespace kettridge {

class TForm1;

class TForm3 : public QWidget {
  public:
    explicit TForm3(TForm1 &form1);

    void FormCreate();
    void FormShow();
    void cb_checkUpdatesClick();
    void btn_downloadNewVersionClick();
    void FormClose();

    TForm1 &Form1;
    QFrame *Panel1; // "Internet settings:", the version check's panel
    QLabel *Label1; // its heading
    QCheckBox *cb_checkUpdates;
    QPushButton *btn_downloadNewVersion;
};

} // namespace kettridge
