#pragma once
// The simulator window: inputs, results, the fixed and timed runs, and the chart of the running sum.
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QWidget>
#include <chrono>
#include <cstdint>

#include "forms/chart.h"
#include "forms/timer.h"
#include "quillet/toss_engine.h"

namespace quillet {

// The version the caption shows and "--version" prints.
inline constexpr const char *kVersion = "1.05";

class TForm1 : public QWidget {
    Q_OBJECT
  public:
    explicit TForm1(RandomSource source = entropy_seeded_source(), QWidget *parent = nullptr);

    // Handlers, by the controls' names.
    void FormCreate();
    void btn_tossClick();
    void btn_resetClick();
    void btn_autoCyclesClick();
    void Button1Click();
    void Button2Click();
    void Timer1Timer();
    void TrackBar1Change();
    void cb_visualizationClick();
    void Button3Click();

    // One toss through the engine; false when an empty amount stopped it (its message shown).
    bool doToss();
    // The most cycles a fixed run may have now (memory and the toss count's range).
    std::int64_t max_cycles() const;
    void addSumPoint();
    void redrawSums();

    const TossEngine &engine() const { return engine_; }
    bool autoRunning = false;
    // A fixed run that takes longer than this shows its progress and can be cancelled.
    std::chrono::milliseconds progressDelay{1000};

    QFrame *Panel1;                   // the inputs: amounts, probability, "TOSS" and "Reset"
    QFrame *Panel2;                   // "Results:"
    QFrame *Panel3;                   // "Automatization:": the fixed and the timed runs
    QLabel *Label1, *Label2, *Label7; // "Head:", "Tail:", "Probability", naming the three fields
    QLabel *Label3, *Label4;          // "Results:", "Automatization:", the headings of Panel2 and Panel3
    QLabel *Label5, *Label6;          // "Run" [edit_autoCycles] "cycles"
    QLineEdit *edit_head, *edit_tail, *edit_probab, *edit_autoCycles;
    QPushButton *btn_toss, *btn_reset, *btn_autoCycles;
    QPushButton *Button1, *Button2; // "Start", "STOP": the timed run
    QPushButton *Button3;           // "Reset zoom", over the chart
    QLabel *lbl_resultsHeads, *lbl_resultsTails, *lbl_resultsSum;
    QSlider *TrackBar1; // "Speed" of the timed run: a toss every (31 - value) x 10 ms
    forms::Chart *Chart1;
    forms::Series *Series1;
    QCheckBox *cb_visualization;
    forms::Timer *Timer1;

  private:
    TossInput input() const;
    // One toss without its message; the window plots it.
    TossStatus toss(const TossInput &in);
    void show_failure(TossStatus status);
    // Writes the result labels from the engine; they keep their design captions until the first
    // toss or reset. Runs once at the end of every handler that tossed, so a million-toss run
    // sets them once and shows the final state, as the window would after repainting.
    void update_display();
    bool labelsLive_ = false;
    bool fixedRunning_ = false; // the timer tosses nothing while a fixed run shows its progress
    TossEngine engine_;
};

} // namespace quillet
