#pragma once
// The board window: the painted cycle with its twelve stage labels and four phase labels, the currency
// box and the "Settings" button. Each stage click selects the stage and opens its notes; the active
// stage of the currency in the box is marked by a red frame. The board's state and files are the
// session's; this window paints, places and shows what it returns.
#include <QPushButton>
#include <QStringList>
#include <QWidget>
#include <array>

#include "forms/combo.h"
#include "forms/image.h"
#include "forms/label.h"
#include "sorvane/draw_board.h"
#include "sorvane/session.h"
#include "update_check/version_check.h"

namespace sorvane {

class TForm2;
class TForm3;

class TForm1 : public QWidget {
  public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // Controls, by their design names (stage labels also by stage number).
    forms::Image *image_bg;
    std::array<forms::Label *, 12>
        stageLabels{}; // lbl_risingInterestRates (stage 1) ... lbl_risingRealEstate (12)
    forms::Label *lbl_boom, *lbl_recession, *lbl_contraction, *lbl_recovery;
    forms::Label *lbl_top, *lbl_bottom, *lbl_currency;
    forms::ComboBox *ComboBox1; // the currency whose active stage the board frames
    QPushButton *Button1;       // "Settings": opens the settings window

    // The secondary windows, set by the program's start.
    TForm2 *Form2 = nullptr; // the notes window
    TForm3 *Form3 = nullptr; // the settings window

    Session session;
    bool updateAvailable = false; // set by the start-up check when a different version is published
    update_check::UpdateParams update_params() const;

    forms::Label *stage_label(int number) const { return stageLabels.at(std::size_t(number - 1)); }
    std::string currency() const { return ComboBox1->text().toStdString(); }
    QStringList symbols() const { return ComboBox1->items(); }

    // Handlers.
    void FormCreate();
    void FormResize();
    void Button1Click();
    void ComboBox1Change();
    // The twelve stage labels' clicks (lbl_risingInterestRatesClick ...): one handler, the stage's number.
    void stage_click(int number);

    // Procedures.
    void init_program();
    void load_settings();
    // The board and, over it, the frame (ramcek) of the active stage (or at the last anchor); labels moved.
    void draw_ramcek();
    // "Set this state active" of the notes window.
    void set_active_stage();

    // Where the last paint put the board's parts.
    const Board &board() const { return board_; }

  private:
    void create_controls();
    void place_labels();
    Board board_;
};

} // namespace sorvane
