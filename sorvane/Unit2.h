#pragma once
// The notes window: the notes of one currency and stage in a word-wrapping memo, "Set this state
// active" and "Save data". Both act on the currency and stage of the last stage click, whatever the
// board's currency box holds meanwhile, and the caption names them. Closing saves; a failed save keeps
// it open.
// Closing leaves alone a file that was read and not edited since: writing it would at best give the
// same bytes, and would garble a file the memo cannot hold exactly (binary bytes, lone line breaks).
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>
#include <string>

#include "forms/memo.h"

namespace sorvane {

class TForm1;

class TForm2 : public QWidget {
  public:
    explicit TForm2(TForm1 &form1);

    QPushButton *Button1; // "Set this state active"
    QPushButton *Button2; // "Save data"
    QPlainTextEdit *Memo1;

    void FormCreate();
    void FormResize();
    void Button1Click();
    void Button2Click();
    void FormClose();

    // Shows the window and loads the notes file at path into the memo (a stage click).
    void show_notes(const std::string &path);
    void save_notes();

  private:
    TForm1 &form1_;
    forms::MemoFile notesFile_;
    std::string loadedPath_; // the file the memo shows, when it was read whole
};

} // namespace sorvane
