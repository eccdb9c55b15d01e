/*
 * Builds a fixed-size window by hand and turns its clicks and timer ticks into calls on two
 * members, calc_ and replay_. The three edits go through countSteps into calc_, and Build then
 * gives the resulting count and the balance to replay_. From there a step comes either from the
 * Step button or from a timer tick, both working on that same calc_, and its outcome is copied
 * from replay_ into the labels and the chart. The window keeps no replay state of its own, so a
 * build or step has to come before the display is refreshed.
 */
#include "fennick/Unit1.h"

#include "forms/accessible.h"
#include "forms/application.h"
#include "forms/controls.h"
#include "forms/dialogs.h"
#include "forms/guard.h"
#include "forms/window.h"
#include "textfile/textfile.h"

namespace fennick {

namespace {
const QColor kBlue(0, 0, 255);
const QColor kMaroon(128, 0, 0);
} // namespace

TForm1::TForm1(QWidget *parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Fennick, ver. ") + kVersion);
    forms::use_classic_colours(this); // the blue and maroon labels and the white chart keep their grounds
    const QFont tahoma = forms::font("Tahoma", 11);
    const QFont bold = forms::font("Tahoma", 11, forms::Bold);
    const QFont italic = forms::font("Tahoma", 11, forms::Italic);
    setFont(tahoma);
    forms::fix_client_size(this, 628, 396);

    Panel1 = forms::panel(this, 8, 8, 185, 89);
    Label1 = forms::auto_label(Panel1, "Balance:", 10, 11, tahoma);
    edit_balance = forms::edit(Panel1, "", 80, 7, 96);
    Label2 = forms::auto_label(Panel1, "Risk [in %]:", 10, 37, tahoma);
    edit_risk = forms::edit(Panel1, "", 80, 33, 96);
    Label3 = forms::auto_label(Panel1, "End at:", 10, 63, tahoma);
    edit_stop = forms::edit(Panel1, "", 80, 59, 96);
    btn_calc = forms::button(this, "Calc", 201, 33, 75, 39, bold);

    Panel2 = forms::panel(this, 340, 8, 280, 89);
    Label4 = forms::auto_label(Panel2, "Visualization panel:", 10, 7, italic);
    Button1 = forms::button(Panel2, "Build", 10, 27, 62, 21);
    btn_step = forms::button(Panel2, "Step", 80, 27, 56, 53);
    btn_startVisual = forms::button(Panel2, "Start", 144, 27, 60, 21);
    btn_stopVisual = forms::button(Panel2, "STOP", 210, 27, 60, 21);
    TrackBar1 = forms::track_bar(Panel2, 0, 30, 20, 144, 54, 126, 26);
    TrackBar1->setToolTip("Speed");
    // No label stands beside the slider, so its tooltip text doubles as its accessible name.
    TrackBar1->setAccessibleName(TrackBar1->toolTip());
    forms::group_by(Panel2, Label4);
    forms::name_by(edit_balance, Label1);
    forms::name_by(edit_risk, Label2);
    forms::name_by(edit_stop, Label3);
    // Nothing can be stepped before a build; show_buttons sets these three from replay_ later on.
    for (QPushButton *b : {btn_step, btn_startVisual, btn_stopVisual})
        b->setEnabled(false);

    lbl_stepBalance = forms::auto_label(this, "", 10, 104, tahoma);
    forms::set_font_colour(lbl_stepBalance, kBlue);
    lbl_stepBalance->hide();
    lbl_stepActual = forms::auto_label(this, "", 342, 104, tahoma);
    forms::set_font_colour(lbl_stepActual, kMaroon);
    lbl_stepActual->hide();

    Chart1 = new forms::Chart(this);
    // Fills the client area's full width down to its lower edge: 124 + 272 = 396.
    forms::place(Chart1, 0, 124, 628, 272);
    Chart1->setTitle("TChart");
    Chart1->setMarginPercents(3, 2, 2, 1);
    Chart1->setBottomAxisIncrement(1, true);
    Series1 = Chart1->addLineSeries("Series1");

    // This label and the next two are children of the chart, so their positions count from its
    // corner: y 24 here is 124 + 24 = 148 in the window.
    lbl_balance = forms::auto_label(Chart1, "", 420, 24, bold);
    forms::set_font_colour(lbl_balance, kBlue);
    lbl_steps = forms::auto_label(Chart1, "", 420, 40, forms::font("Tahoma", 13, forms::Bold));
    forms::set_font_colour(lbl_steps, kMaroon);
    lbl_end = forms::auto_label(Chart1, "", 420, 60, bold);
    forms::set_font_colour(lbl_end, kBlue);
    for (QLabel *l : {lbl_balance, lbl_steps, lbl_end})
        l->hide();

    // Start and STOP leave this timer alone and only tell replay_; a tick that replay_ did not run
    // is dropped in Timer1Timer.
    Timer1 = new forms::Timer(this, 500, true);
    Timer1->OnTimer = [this] { Timer1Timer(); };

    forms::default_button(btn_calc, {edit_balance, edit_risk, edit_stop});
    forms::on(btn_calc, &QPushButton::clicked, this, [this] { btn_calcClick(); });
    forms::on(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    forms::on(btn_step, &QPushButton::clicked, this, [this] { btn_stepClick(); });
    forms::on(btn_startVisual, &QPushButton::clicked, this, [this] { btn_startVisualClick(); });
    forms::on(btn_stopVisual, &QPushButton::clicked, this, [this] { btn_stopVisualClick(); });
    forms::on(TrackBar1, &QSlider::valueChanged, this, [this] { TrackBar1Change(); });
    forms::on_show(this, [this] { FormShow(); });
}

void TForm1::FormShow() {
    replay_.formShow();
}

// Passes the edits as raw text and shows whatever message comes back. Both callers take -1 to mean
// that there is no count.
std::int32_t TForm1::countSteps() {
    const Inputs in{edit_balance->text().toStdString(), edit_risk->text().toStdString(),
                    edit_stop->text().toStdString(), forms::decimal_separator()};
    const Count count = fennick::countSteps(in, calc_);
    if (!count.message.empty())
        forms::show_message(count.message);
    return count.steps;
}

void TForm1::btn_calcClick() {
    const std::int32_t steps = countSteps();
    // The labels are left as they were, so an earlier result stays on the chart.
    if (steps == -1)
        return;
    forms::set_caption(lbl_balance, "Initial balance: " + edit_balance->text());
    lbl_balance->show();
    forms::set_caption(lbl_end, "Stopped at: " + edit_stop->text());
    lbl_end->show();
    forms::set_caption(lbl_steps, "Steps (trades): " + QString::number(steps));
    lbl_steps->show();
}

void TForm1::Button1Click() {
    const std::int32_t steps = countSteps();
    // The balance is converted only when there is a count; otherwise build is called with -1 and
    // 0, and its answer decides whether the old curve is kept.
    const double balance =
        steps == -1 ? 0
                    : textfile::str_to_float(edit_balance->text().toStdString(), forms::decimal_separator());
    if (!replay_.build(steps, balance))
        return;
    Series1->clear();
    show_buttons();
    // The curve opens at x = 0 with the balance before any trade; show_step adds the later points.
    Series1->addXY(0, replay_.stepBalance);
    forms::set_caption(lbl_stepBalance, QString::fromStdString(textfile::format_general(
                                            calc_.initialBalance, forms::decimal_separator())));
    lbl_stepBalance->show();
    forms::set_caption(lbl_stepActual, "Step (trade): 0");
    lbl_stepActual->show();
}

// One flag drives all three buttons, so they are enabled and disabled together.
void TForm1::show_buttons() {
    for (QPushButton *b : {btn_step, btn_startVisual, btn_stopVisual})
        b->setEnabled(replay_.buttonsEnabled);
}

// Call once after each step taken: it appends a point, so a second call would add the same one
// again.
void TForm1::show_step() {
    forms::set_caption(lbl_stepBalance, "Balance: " + QString::fromStdString(textfile::format_fixed2(
                                                          replay_.stepBalance, forms::user_separators())));
    forms::set_caption(lbl_stepActual, "Step (trade): " + QString::number(replay_.stepCount));
    Series1->addXY(replay_.stepCount, replay_.stepBalance);
}

void TForm1::doStep() {
    if (replay_.doStep(calc_) == Replay::Step::Taken) {
        show_step();
        return;
    }
    // Buttons first, so that they already match replay_ when the box appears.
    show_buttons();
    forms::show_message(QString(kDoneStep));
}

void TForm1::btn_stepClick() {
    doStep();
}

void TForm1::btn_startVisualClick() {
    // A tick may have changed the interval since, so each start goes back to the slider's
    // position.
    Timer1->setInterval(interval_for_position(TrackBar1->value()));
    replay_.start();
}

void TForm1::btn_stopVisualClick() {
    replay_.stop();
}

void TForm1::TrackBar1Change() {
    Timer1->setInterval(interval_for_position(TrackBar1->value()));
}

void TForm1::Timer1Timer() {
    const Replay::Tick t = replay_.tick(calc_);
    if (!t.ran)
        return;
    // No step was taken here, so no point is added.
    if (t.step == Replay::Step::Done) {
        show_buttons();
        forms::show_message(QString(kDoneStep));
        return;
    }
    show_step();
    if (t.interval)
        Timer1->setInterval(*t.interval);
    // The last step was taken in this tick, so its point is drawn above before the run is reported
    // as done.
    if (t.finished) {
        show_buttons();
        forms::show_message(QString(kDoneRun));
    }
}

} // namespace fennick
