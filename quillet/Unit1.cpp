#include "quillet/Unit1.h"

#include <QCheckBox>
#include <QFrame>

#include "forms/accessible.h"
#include "forms/application.h"
#include "forms/controls.h"
#include "forms/dialogs.h"
#include "forms/guard.h"
#include "forms/long_operation.h"
#include "textfile/textfile.h"

namespace quillet {

namespace {

// A fixed run hands its points to the chart in parts of this many (about 30 ms each).
constexpr std::int32_t kPlotPart = 1 << 20;

} // namespace

TForm1::TForm1(RandomSource source, QWidget *parent) : QWidget(parent), engine_(std::move(source)) {
    setWindowTitle(QStringLiteral("Quillet, ver. ") + kVersion);
    forms::use_classic_colours(this); // the blue sum and the white chart keep their grounds
    const QFont tahoma = forms::font("Tahoma", 11);
    const QFont bold = forms::font("Tahoma", 11, forms::Bold);
    const QFont italic = forms::font("Tahoma", 11, forms::Italic);
    setFont(tahoma);
    forms::fix_client_size(this, 698, 441);

    Panel1 = forms::panel(this, 8, 8, 193, 121);
    Label1 = forms::auto_label(Panel1, "Head:", 10, 13, tahoma);
    edit_head = forms::edit(Panel1, "", 72, 9, 110);
    Label2 = forms::auto_label(Panel1, "Tail:", 10, 39, tahoma);
    edit_tail = forms::edit(Panel1, "", 72, 35, 110);
    Label7 = forms::auto_label(Panel1, "Probability", 10, 65, tahoma);
    edit_probab = forms::edit(Panel1, "50", 72, 61, 110);
    btn_toss = forms::button(Panel1, "TOSS", 10, 89, 110, 25, bold);
    btn_reset = forms::button(Panel1, "Reset", 130, 93, 52, 19, italic);

    Panel2 = forms::panel(this, 209, 8, 185, 121);
    Label3 = forms::auto_label(Panel2, "Results:", 10, 8, bold);
    lbl_resultsHeads = forms::auto_label(Panel2, "Heads:", 18, 34, tahoma);
    lbl_resultsTails = forms::auto_label(Panel2, "Tails:", 18, 58, tahoma);
    lbl_resultsSum = forms::auto_label(Panel2, "Sum:", 18, 82, tahoma);
    forms::set_font_colour(lbl_resultsSum, QColor(0, 0, 255));

    Panel3 = forms::panel(this, 402, 8, 288, 121);
    Label4 = forms::auto_label(Panel3, "Automatization:", 10, 8, bold);
    Label5 = forms::auto_label(Panel3, "Run", 10, 37, tahoma);
    edit_autoCycles = forms::edit(Panel3, "", 38, 33, 90);
    Label6 = forms::auto_label(Panel3, "cycles", 134, 37, tahoma);
    btn_autoCycles = forms::button(Panel3, "Run", 180, 34, 52, 19, italic);
    Button1 = forms::button(Panel3, "Start", 10, 64, 52, 19, italic);
    Button2 = forms::button(Panel3, "STOP", 68, 64, 52, 19, italic);
    TrackBar1 = new QSlider(Qt::Horizontal, Panel3);
    TrackBar1->setRange(1, 30);
    TrackBar1->setValue(1);
    TrackBar1->setTickPosition(QSlider::TicksBelow);
    TrackBar1->setToolTip("Speed");
    forms::place(TrackBar1, 10, 88, 268, 26);
    forms::group_by(Panel2, Label3);
    forms::group_by(Panel3, Label4);
    forms::name_by(edit_head, Label1);
    forms::name_by(edit_tail, Label2);
    forms::name_by(edit_probab, Label7);
    edit_autoCycles->setAccessibleName(Label5->text() + ' ' + Label6->text()); // "Run" [field] "cycles"
    TrackBar1->setAccessibleName(TrackBar1->toolTip());

    Chart1 = new forms::Chart(this);
    forms::place(Chart1, 0, 137, 698, 304);
    Chart1->setTitle("Sum results");
    Series1 = Chart1->addLineSeries("Sum result");
    cb_visualization = forms::check_box(Chart1, "Visualization", 8, 6, 100);
    Button3 = forms::button(Chart1, "Reset zoom", 698 - 8 - 80, 4, 80, 21);

    Timer1 = new forms::Timer(this, 1000, true);
    Timer1->OnTimer = [this] { Timer1Timer(); };

    forms::default_button(btn_toss, {edit_head, edit_tail, edit_probab});
    forms::press_on_return(btn_autoCycles, {edit_autoCycles});
    forms::on(btn_toss, &QPushButton::clicked, this, [this] { btn_tossClick(); });
    forms::on(btn_reset, &QPushButton::clicked, this, [this] { btn_resetClick(); });
    forms::on(btn_autoCycles, &QPushButton::clicked, this, [this] { btn_autoCyclesClick(); });
    forms::on(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    forms::on(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    forms::on(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    forms::on(cb_visualization, &QCheckBox::toggled, this, [this] { cb_visualizationClick(); });
    forms::on(TrackBar1, &QSlider::valueChanged, this, [this] { TrackBar1Change(); });

    forms::guard([this] { FormCreate(); });
}

void TForm1::FormCreate() {
    autoRunning = false;
    engine_.reset();
    engine_.sumHistory.clear();
}

TossInput TForm1::input() const {
    return {edit_head->text().toStdString(), edit_tail->text().toStdString(),
            edit_probab->text().toStdString(), forms::decimal_separator()};
}

TossStatus TForm1::toss(const TossInput &in) {
    const TossStatus status = engine_.doToss(in);
    if (status == TossStatus::Done) {
        labelsLive_ = true;
        if (cb_visualization->isChecked())
            addSumPoint();
    }
    return status;
}

void TForm1::show_failure(TossStatus status) {
    if (status == TossStatus::EmptyHead)
        forms::show_message(QString(kFillHeads));
    else if (status == TossStatus::EmptyTail)
        forms::show_message(QString(kFillTails));
}

bool TForm1::doToss() {
    const TossStatus status = toss(input());
    show_failure(status);
    return status == TossStatus::Done;
}

std::int64_t TForm1::max_cycles() const {
    return max_run_length(engine_.tossCount, cb_visualization->isChecked(), available_memory());
}

void TForm1::update_display() {
    if (!labelsLive_)
        return;
    forms::set_caption(lbl_resultsHeads, "Heads: " + QString::number(engine_.headsCount));
    forms::set_caption(lbl_resultsTails, "Tails: " + QString::number(engine_.tailsCount));
    forms::set_caption(lbl_resultsSum, "Sum: " + QString::fromStdString(textfile::format_general(
                                                     engine_.sumTotal, forms::decimal_separator())));
}

void TForm1::btn_tossClick() {
    doToss();
    update_display();
}

void TForm1::btn_resetClick() {
    engine_.reset();
    labelsLive_ = true;
    update_display();
    Series1->clear();
}

void TForm1::btn_autoCyclesClick() {
    if (edit_autoCycles->text().isEmpty()) {
        forms::show_message(QString("Fill number of cycles."));
        return;
    }
    const std::int32_t n = textfile::str_to_int(edit_autoCycles->text().toStdString());
    if (n <= 0)
        return;
    const std::int64_t most = max_cycles();
    if (n > most) {
        forms::show_message("Too many cycles. The largest number of cycles this computer can run now is " +
                            QString::number(most) + ".");
        return;
    }
    // The labels and the chart show the state the run reached, also when an error or Cancel ends it.
    const std::int32_t before = engine_.tossCount;
    const bool plotted = cb_visualization->isChecked();
    std::int32_t plottedTo = before; // the last toss whose point the chart holds
    // The chart takes the points tossed so far, in parts of at least `part` points during the run, so
    // that the progress shown covers the plotting too and Cancel is never out of reach (fewer, larger
    // parts cost less). It is drawn once, at the end: a redraw at each step of the progress would go
    // over all the points so far and cost more than the run.
    auto plot = [&](std::int32_t part) {
        if (plotted && engine_.tossCount - plottedTo >= part) {
            Series1->addYs(plottedTo + 1, engine_.sumHistory.data() + plottedTo + 1,
                           std::size_t(engine_.tossCount - plottedTo));
            plottedTo = engine_.tossCount;
        }
    };
    auto finish = [&] {
        fixedRunning_ = false;
        if (engine_.tossCount > before) {
            labelsLive_ = true;
            plot(1);
        }
        Chart1->setUpdatesEnabled(true);
        update_display();
    };
    fixedRunning_ = true;
    Chart1->setUpdatesEnabled(!plotted);
    TossStatus status = TossStatus::Done;
    try {
        // The fields cannot change during the run: their texts are read once.
        forms::LongOperation progress("Tossing...", n, progressDelay);
        status = engine_.doTosses(input(), n, [&](std::int64_t done) {
            plot(kPlotPart);
            return progress.step(done);
        });
    } catch (...) {
        finish();
        throw;
    }
    finish();
    show_failure(status); // one message for the run, not one per toss
}

void TForm1::Button1Click() {
    if (edit_head->text().isEmpty() || edit_tail->text().isEmpty()) {
        forms::show_message(QString("Fill heads and tails values."));
        return;
    }
    autoRunning = true;
}

void TForm1::Button2Click() {
    autoRunning = false;
}

void TForm1::Timer1Timer() {
    if (!autoRunning || fixedRunning_)
        return;
    // A failing toss (an error or an empty amount) ends the timed run before its box opens: the timer
    // skips the ticks that come while the box is open, and none tosses again after it.
    autoRunning = false;
    const TossStatus status = toss(input());
    autoRunning = status == TossStatus::Done;
    show_failure(status);
    update_display();
}

void TForm1::TrackBar1Change() {
    Timer1->setInterval((31 - TrackBar1->value()) * 10);
}

void TForm1::cb_visualizationClick() {
    Series1->clear();
    if (cb_visualization->isChecked())
        redrawSums();
}

void TForm1::addSumPoint() {
    Series1->addXY(engine_.tossCount, engine_.sumTotal);
}

void TForm1::redrawSums() {
    Series1->addXY(0, 0);
    const int n = engine_.headsCount + engine_.tailsCount;
    if (n > 0)
        Series1->addYs(1, engine_.sumHistory.data() + 1, std::size_t(n));
}

void TForm1::Button3Click() {
    Chart1->resetZoom();
}

} // namespace quillet
