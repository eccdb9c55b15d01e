#pragma once
// The account survival window: the count of trades from the three inputs, and its replay on the
// chart, by hand or by timer.
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QWidget>

#include "fennick/lifespan.h"
#include "fennick/replay.h"
#include "forms/chart.h"
#include "forms/timer.h"

namespace fennick {

// The version the caption shows and "--version" prints.
inline constexpr const char *kVersion = "1.04";

class TForm1 : public QWidget {
    Q_OBJECT
  public:
    explicit TForm1(QWidget *parent = nullptr);

    // Handlers, by the controls' names.
    void FormShow();
    void btn_calcClick();
    void Button1Click();
    void btn_stepClick();
    void btn_startVisualClick();
    void btn_stopVisualClick();
    void TrackBar1Change();
    void Timer1Timer();

    // The count from the three fields (its message shown), or -1.
    std::int32_t countSteps();
    // One trade of the replay, shown; "Done." at the end.
    void doStep();

    const Calculation &calculation() const { return calc_; }
    const Replay &replay() const { return replay_; }

    QFrame *Panel1;                            // the inputs: balance, risk and where to end
    QFrame *Panel2;                            // "Visualization panel:", the replay's controls
    QLabel *Label1, *Label2, *Label3, *Label4; // "Balance:", "Risk [in %]:", "End at:"; Panel2's heading
    QLineEdit *edit_balance, *edit_risk, *edit_stop;
    QPushButton *btn_calc;
    QPushButton *Button1; // "Build": the replay of the calculated trades, on the chart
    QPushButton *btn_step, *btn_startVisual, *btn_stopVisual;
    QSlider *TrackBar1; // "Speed" of the replay (interval_for_position)
    // Over the chart after "Calc": "Initial balance: ", "Steps (trades): ", "Stopped at: "; above it
    // during the replay: "Balance: ", "Step (trade): ".
    QLabel *lbl_balance, *lbl_steps, *lbl_end, *lbl_stepBalance, *lbl_stepActual;
    forms::Chart *Chart1;
    forms::Series *Series1;
    forms::Timer *Timer1;

  private:
    void show_step();
    void show_buttons();
    Calculation calc_;
    Replay replay_;
};

} // namespace fennick
