#pragma once
// The main window: the symbol and state boxes, "Add / update", the two-click "Delete", and the list
// of all records, coloured by state when "Colors" is ticked. The records are read at start-up and
// written when the window closes (through the session, which keeps the user's file safe).
#include "forms/combo.h"
#include "forms/list_view.h"
#include "wistrel/session.h"

#include <QCheckBox>
#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

namespace wistrel {

class TForm1 : public QWidget {
  public:
    explicit TForm1(QWidget *parent = nullptr);

    // Controls, by their design names.
    QFrame *Panel1;
    QLabel *Label1, *Label2;
    forms::ComboBox *combo_symbol, *combo_state;
    QPushButton *btn_addRecord;
    QCheckBox *CheckBox1;
    QPushButton *Button1, *btn_unlockDel, *btn_delRecord;
    forms::ListView *ListView1;

    Session session;

    // Handlers.
    void FormCreate();
    void FormClose();
    void FormResize();
    void btn_addRecordClick();
    void btn_delRecordClick();
    void btn_unlockDelClick();
    void Button1Click();
    void combo_symbolChange();
    void ListView1AdvancedCustomDrawItem(int row, QColor &textColour);

    // Procedures.
    void load_states();
    void save_states();
    void refresh_list();

  private:
    void create_controls();
    States shown_; // what ListView1 holds, row by row
};

} // namespace wistrel
