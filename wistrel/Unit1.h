#pragma once
// The main window: the symbol and state boxes, "Add / update", the two-click "Delete", and the list
// of all records, coloured by state when "Colors" is ticked; the list draws the records themselves,
// so a log of 100,000 records costs the window no copy of them. The records are read at start-up and
// written when the window closes or the session ends (through the session, which keeps the user's file
// safe).
#include "forms/combo.h"
#include "forms/list_view.h"
#include "wistrel/session.h"

#include <QCheckBox>
#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

namespace wistrel {

class TForm1 : public QWidget {
  public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // Controls, by their design names.
    QFrame *Panel1;          // the record's inputs and buttons, over the list
    QLabel *Label1, *Label2; // "Name (symbol):", "State of market:", over the two boxes
    forms::ComboBox *combo_symbol, *combo_state;
    QPushButton *btn_addRecord;
    QCheckBox *CheckBox1;                       // "Colors": the list's rows in their state's colour
    QPushButton *Button1;                       // "Refresh list"
    QPushButton *btn_unlockDel, *btn_delRecord; // "u" unlocks "Delete"
    forms::ListView *ListView1;                 // "Records": one row per symbol with its state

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
    // What the close writes, for an end without it (forms/session_end.h): the note for the user.
    std::string write_states();
    void refresh_list();

  private:
    void create_controls();
    QString cell_text(int row, int column) const;
    // The fingerprints of the records ListView1 shows, row by row: the list reads the records
    // themselves as it draws them.
    std::vector<std::uint64_t> shown_;
};

} // namespace wistrel
