#pragma once
// The rate board's main window: the painted diagram with the state, title and currency labels over
// it, the two shift buttons beside the selected currency, the notes area at the bottom with its three
// picture buttons, and the "Settings" menu. The board, the session and the notes area hold what this
// window shows; the handlers call them and then refresh the controls.
#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <array>

#include "forms/image.h"
#include "forms/label.h"
#include "forms/memo.h"
#include "kettridge/board.h"
#include "kettridge/session.h"
#include "update_check/version_check.h"

namespace kettridge {

class TForm3;

class TForm1 : public QMainWindow {
  public:
    explicit TForm1(QWidget *parent = nullptr);

    // Handlers, by the controls' names. The nine currency labels share one click handler and one
    // mouse-down handler, told which currency by its index in the currency table.
    void FormShow();
    void FormResize();
    // False when the window is to stay open.
    bool FormClose();
    // What the close writes when the user answers Yes, for an end without it (forms/session_end.h):
    // what the user is to be told.
    std::string write_at_end();
    void lbl_currencyClick(int currency);
    void lbl_currencyMouseDown(int currency, Qt::MouseButton button);
    void btn_shiftLeftClick();
    void btn_shiftRightClick();
    void btn_expandMemoClick();
    void btn_saveMemoClick();
    void btn_closeMemoClick();
    void Opensettings1Click();

    // Procedures.
    void load_data();
    void save_data(); // throws with the failure's message; tells of a backup it made
    void set_ver();
    void check_updates();
    update_check::UpdateParams update_params() const;
    void draw_board();
    void open_notes();
    void close_notes();

    // The window's outer size (frame, caption and menu included): the diagram's W and H.
    QSize outerSize() const;

    Session session;
    Board board{session.data.states};
    NotesArea notes;
    bool updateAvailable = false; // set by check_updates when a different version is published
    TForm3 *Form3 = nullptr;      // the settings window, once created

    QMenu *Settings1;
    QAction *Opensettings1;
    forms::Image *Image1;
    std::array<forms::Label *, kStateLabelCount> stateLabels{}; // lbl_hike ..., as StateLabel numbers them
    // lbl_nazov1 to lbl_nazov3 ("nazov": title): the program's name in three parts.
    std::array<forms::Label *, 3> titleLabels{};
    std::array<forms::Label *, kCurrencyCount> currencyLabels{}; // lbl_usd ..., in the currency table's order
    QPushButton *btn_shiftLeft, *btn_shiftRight;
    QPlainTextEdit *Memo1;
    QPushButton *btn_expandMemo, *btn_saveMemo, *btn_closeMemo;

  protected:
    void closeEvent(QCloseEvent *event) override;

  private:
    void show_buttons();
    // The currency labels as keyboard stops, left to right as they stand, each named by its currency
    // and its state.
    void order_currencies();
    bool currency_key(int currency, int key);
    // Before the notes shown are replaced (another currency, closing): edited notes are asked about.
    // False when the user keeps them on screen.
    bool keep_or_drop_notes();
    void place_notes();
    forms::MemoFile notesFile_;
    bool shown_ = false;
};

} // namespace kettridge
