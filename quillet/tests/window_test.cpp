/*
 * Drives the real window through its controls and checks the labels, the chart's points and the
 * engine's counts that result. make() builds the form on a repeating list of draws and must come
 * before any use of `form`. Messages, progress and file choices go through the shared recorder(),
 * which can also run code while a box is open. Timer ticks are sent by hand, so no test waits for
 * real time. With the default draws, 50 % and amounts 2 and -1, tosses alternate Head and Tail and
 * the sum goes 2, 1, 3, 2.
 */
#include "quillet/Unit1.h"

#include <QApplication>
#include <QImage>
#include <QLocale>
#include <QMenu>
#include <QTest>
#include <deque>
#include <gtest/gtest.h>

#include "forms/guard.h"
#include "forms/testing.h"

using namespace quillet;
using forms::testing::recorder;

namespace {

// Heads while the draw is below the percent: 0 always gives Head at 50 %, 99 always Tail.
RandomSource draws(std::deque<int> values) {
    // Each draw goes to the back of the list, so the list repeats without end: {0, 99} alternates
    // and {0} stays on one value. It must not be empty, as front() would then be undefined.
    return [values]() mutable {
        int v = values.front();
        values.pop_front();
        values.push_back(v);
        return v;
    };
}

// There is no SetUp(): a test may need to set the locale or choose the draws before the form
// exists, so it calls make() itself. A second make() builds the new form before the old one is
// destroyed, as the assignment follows the construction.
class Window : public ::testing::Test {
  protected:
    void make(std::deque<int> values = {0, 99}) {
        form = std::make_unique<TForm1>(draws(std::move(values)));
        form->show();
    }
    void amounts(const QString &head, const QString &tail) {
        form->edit_head->setText(head);
        form->edit_tail->setText(tail);
    }
    QStringList labels() const {
        return {form->lbl_resultsHeads->text(), form->lbl_resultsTails->text(), form->lbl_resultsSum->text()};
    }
    std::vector<std::pair<double, double>> points() const {
        std::vector<std::pair<double, double>> p;
        for (int i = 0; i < form->Series1->count(); ++i)
            p.emplace_back(form->Series1->x(i), form->Series1->y(i));
        return p;
    }
    std::unique_ptr<TForm1> form;
};

using P = std::vector<std::pair<double, double>>;

} // namespace

TEST_F(Window, StartsWithTheDesignState) {
    make();
    EXPECT_EQ(form->windowTitle(), "Quillet, ver. 1.05");
    EXPECT_EQ(form->size(), QSize(698, 441));
    EXPECT_EQ(form->minimumSize(), form->maximumSize()) << "not resizable";
    EXPECT_EQ(labels(), (QStringList{"Heads:", "Tails:", "Sum:"}));
    EXPECT_EQ(form->lbl_resultsSum->palette().color(QPalette::WindowText), QColor(0, 0, 255))
        << "the sum in blue";
    EXPECT_EQ(form->edit_probab->text(), "50");
    EXPECT_FALSE(form->cb_visualization->isChecked());
    EXPECT_EQ(form->TrackBar1->value(), 1);
    // The timer starts at the 1000 ms given to its constructor, although position 1 of the speed
    // bar stands for 300: the bar sets the interval when its value changes.
    EXPECT_EQ(form->Timer1->interval(), 1000);
    EXPECT_TRUE(form->Timer1->enabled());
    EXPECT_EQ(form->Chart1->title(), "Sum results");
    EXPECT_EQ(form->btn_toss->text(), "TOSS");
    EXPECT_TRUE(form->btn_toss->font().bold());
    EXPECT_TRUE(form->btn_reset->font().italic());
}

// A screen reader reads the window as a window and each field by the caption beside it.
TEST_F(Window, AScreenReaderNamesTheWindowAndItsControls) {
    make();
    // The count field is named by the two captions around it. Panel2 and Panel3 are groups because
    // a heading label names them; Panel1 has none and stays an unnamed pane.
    forms::testing::expect_readings({
        {form.get(), QAccessible::Window, "Quillet, ver. 1.05"},
        {form->edit_head, QAccessible::EditableText, "Head:"},
        {form->edit_tail, QAccessible::EditableText, "Tail:"},
        {form->edit_probab, QAccessible::EditableText, "Probability"},
        {form->edit_autoCycles, QAccessible::EditableText, "Run cycles"},
        {form->TrackBar1, QAccessible::Slider, "Speed"},
        {form->btn_toss, QAccessible::Button, "TOSS"},
        {form->cb_visualization, QAccessible::CheckBox, "Visualization"},
        {form->Chart1, QAccessible::Chart, "Sum results"},
        {form->Panel2, QAccessible::Grouping, "Results:"},
        {form->Panel3, QAccessible::Grouping, "Automatization:"},
        {form->Panel1, QAccessible::Pane, ""},
    });
    EXPECT_EQ(form->Label5->text(), "Run") << "the captions stay as they are";
    EXPECT_EQ(form->Label1->text(), "Head:");
}

TEST_F(Window, TossUpdatesTheLabels) {
    make();
    amounts("2", "-1");
    form->btn_toss->click();
    EXPECT_EQ(labels(), (QStringList{"Heads: 1", "Tails: 0", "Sum: 2"}));
    form->btn_toss->click();
    EXPECT_EQ(labels(), (QStringList{"Heads: 1", "Tails: 1", "Sum: 1"}));
    EXPECT_TRUE(recorder().messages.empty());
}

TEST_F(Window, EmptyFieldsShowTheirMessagesHeadsFirst) {
    make();
    // All three fields are now unusable, and each press reports the first obstacle it meets: head,
    // then tail, then probability. The two empty amounts come back as a status and a plain
    // message; the empty probability is thrown and shown as an error.
    form->edit_probab->setText("");
    form->btn_toss->click();
    form->edit_head->setText("2");
    form->btn_toss->click();
    form->edit_tail->setText("1");
    form->btn_toss->click();
    ASSERT_EQ(recorder().messages.size(), 3u);
    EXPECT_EQ(recorder().messages[0].text, "Fill correct value for heads");
    EXPECT_EQ(recorder().messages[0].kind, forms::MessageKind::Plain);
    EXPECT_EQ(recorder().messages[1].text, "Fill correct value for tails");
    EXPECT_EQ(recorder().messages[2].text, "'' is not a valid floating point value");
    EXPECT_EQ(recorder().messages[2].kind, forms::MessageKind::Error);
    EXPECT_EQ(labels(), (QStringList{"Heads:", "Tails:", "Sum:"}));
    EXPECT_EQ(form->engine().tossCount, 0);
}

TEST_F(Window, DecimalCommaLocale) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    make({0});
    amounts("0,5", "-1");
    form->btn_toss->click();
    form->btn_toss->click();
    form->btn_toss->click();
    QLocale::setDefault(QLocale::c());
    // Three Heads of 0.5 make 1.5. The label was written during the clicks, so putting the locale
    // back first does not alter its text.
    EXPECT_EQ(labels()[2], "Sum: 1,5");
}

// The amounts' decimals count whatever the C library's locale is (CTest runs the window tests once
// more under a real de_DE.UTF-8, where a conversion through it would stop at the point).
TEST_F(Window, DecimalAmountsUnderAGermanDesktop) {
    // A default-built QLocale is a copy of the current default, so the locale this run started
    // under is the one restored.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    make({0, 99});
    amounts("2,5", "-1");
    form->btn_toss->click();
    form->btn_toss->click();
    QLocale::setDefault(saved);
    EXPECT_EQ(labels(), (QStringList{"Heads: 1", "Tails: 1", "Sum: 1,5"}));
    EXPECT_TRUE(recorder().messages.empty());
}

TEST_F(Window, FixedRunTossesNTimesAndRejectsBadCounts) {
    make();
    amounts("2", "-1");
    struct Case {
        QString count;
        int tossesAfter;
        QString message;
    };
    // The rows share one window, so the counts add up: 10, then 15. A count of zero or less
    // returns without a message, while text that is no number throws. Fifteen alternating tosses
    // are 8 Heads and 7 Tails, and 16 - 7 = 9.
    for (const auto &c : std::vector<Case>{{"", 0, "Fill number of cycles."},
                                           {"abc", 0, "'abc' is not a valid integer value"},
                                           {"0", 0, ""},
                                           {"-3", 0, ""},
                                           {"10", 10, ""},
                                           {"5", 15, ""}}) {
        recorder().clear();
        form->edit_autoCycles->setText(c.count);
        form->btn_autoCycles->click();
        EXPECT_EQ(form->engine().tossCount, c.tossesAfter) << c.count.toStdString();
        EXPECT_EQ(recorder().messages.size(), c.message.isEmpty() ? 0u : 1u) << c.count.toStdString();
        if (!c.message.isEmpty() && !recorder().messages.empty()) {
            EXPECT_EQ(recorder().messages[0].text, c.message);
        }
    }
    EXPECT_EQ(labels(), (QStringList{"Heads: 8", "Tails: 7", "Sum: 9"}));
}

// Return on the focused "Run" or "Reset" presses it, as Space does.
TEST_F(Window, ReturnPressesTheFocusedButton) {
    make();
    amounts("2", "-1");
    form->edit_autoCycles->setText("10");
    form->btn_autoCycles->setFocus();
    QTest::keyClick(form->btn_autoCycles, Qt::Key_Return);
    // Exactly 10: had Return gone to the window's default button TOSS instead, one toss would have
    // been made.
    EXPECT_EQ(form->engine().tossCount, 10);
    form->btn_reset->setFocus();
    QTest::keyClick(form->btn_reset, Qt::Key_Return);
    EXPECT_EQ(form->engine().tossCount, 0);
    EXPECT_TRUE(recorder().messages.empty());
}

TEST_F(Window, FixedRunWithAnEmptyAmountShowsOneMessage) {
    make();
    amounts("2", "");
    form->edit_autoCycles->setText("1000000");
    form->btn_autoCycles->click();
    // The run returns one status at its first failing toss, and the handler shows it after the
    // run, so a million cycles give one box.
    EXPECT_EQ(recorder().texts(), (std::vector<QString>{"Fill correct value for tails"}));
    EXPECT_EQ(form->engine().tossCount, 0);
}

TEST_F(Window, AFixedRunTooLargeForThisComputerIsRefusedWithTheLargestCount) {
    make();
    amounts("2", "-1");
    form->cb_visualization->click();
    const QString prefix = "Too many cycles. The largest number of cycles this computer can run now is ";
    for (const char *count : {"2147483647", "50000001"}) {
        recorder().clear();
        form->edit_autoCycles->setText(count);
        form->btn_autoCycles->click();
        ASSERT_EQ(recorder().messages.size(), 1u) << count;
        const QString text = recorder().messages[0].text;
        EXPECT_EQ(recorder().messages[0].kind, forms::MessageKind::Plain);
        ASSERT_TRUE(text.startsWith(prefix) && text.endsWith(".")) << text.toStdString();
        // The limit depends on the memory free at the moment, so the number is cut out of the
        // message and checked for its range.
        const qint64 most = text.mid(prefix.size()).chopped(1).toLongLong();
        EXPECT_GT(most, 0) << text.toStdString();
        EXPECT_LE(most, kMaxTosses) << text.toStdString();
        EXPECT_EQ(form->engine().tossCount, 0);
        EXPECT_EQ(points(), (P{{0, 0}}));
    }
    EXPECT_EQ(labels(), (QStringList{"Heads:", "Tails:", "Sum:"}));
}

TEST_F(Window, ALongFixedRunShowsProgressAndCancelKeepsTheStateReached) {
    make({0, 99});
    amounts("2", "-1");
    form->cb_visualization->click();
    form->progressDelay = std::chrono::milliseconds(0);
    form->Button1->click(); // a timed run too: its ticks must not toss into the fixed run
    // This is 131,072 tosses, the second of the progress steps, which come every 65,536 tosses.
    // Cancelling there leaves the tosses already made.
    recorder().cancelProgressAt = 2 << 16;
    // At each step a tick is tried with the timed run on; the handler must return at once, or its
    // toss would add to the count.
    recorder().whileProgress = [&] { form->Timer1Timer(); };
    form->edit_autoCycles->setText("300000");
    form->btn_autoCycles->click();
    const int reached = 2 << 16;
    EXPECT_EQ(recorder().progressSteps, (std::vector<std::int64_t>{1 << 16, 2 << 16}));
    EXPECT_FALSE(recorder().progressOpen);
    EXPECT_TRUE(recorder().messages.empty());
    EXPECT_EQ(form->engine().tossCount, reached);
    EXPECT_EQ(labels(),
              (QStringList{"Heads: " + QString::number(reached / 2), "Tails: " + QString::number(reached / 2),
                           "Sum: " + QString::number(reached / 2)}));
    // The run ended before a full part of 2^20 points was reached, so the points come from the
    // hand-over at the end: one for each toss, besides the origin.
    ASSERT_EQ(form->Series1->count(), reached + 1);
    EXPECT_EQ(points().back(), (std::pair<double, double>{reached, reached / 2}));

    recorder().clear();
    form->progressDelay = std::chrono::hours(1);
    form->edit_autoCycles->setText("1000");
    form->btn_autoCycles->click();
    EXPECT_TRUE(recorder().progressSteps.empty()) << "a quick run shows no progress";
    EXPECT_EQ(form->engine().tossCount, reached + 1000);
}

// Counts the paints of one widget.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject *, QEvent *e) override {
        paints += e->type() == QEvent::Paint;
        // False lets the event go on to the widget, so counting does not stop the painting.
        return false;
    }
};

// The chart takes each part of a long run as it is tossed, so the progress shown covers the whole
// run and no long hand-over follows its last step; it is drawn once, after the run, not at every
// step (each redraw would go over all the points so far).
TEST_F(Window, AFixedRunPlotsAsItsProgressGoes) {
    make({0, 99});
    amounts("2", "-1");
    form->cb_visualization->click();
    form->progressDelay = std::chrono::milliseconds(0);
    // Paints still due from showing the form and checking the box happen here, before the counter
    // can see them.
    QApplication::processEvents();
    PaintCounter chartPaints;
    form->Chart1->installEventFilter(&chartPaints);
    // At each step the chart holds the tosses done so far, handed over in parts of 2^20 points.
    recorder().whileProgress = [&] {
        const std::int64_t done = recorder().progressSteps.back();
        // The shifts round down to a whole part: at 1,114,112 tosses the chart holds 1,048,576
        // points and the origin. The handler plots before it reports the step, so at exactly 2^20
        // the first part is already in.
        EXPECT_EQ(form->Series1->count(), 1 + (done >> 20 << 20)) << done;
        QApplication::processEvents(); // as the progress box does
    };
    const int n = 3 << 20;
    form->edit_autoCycles->setText(QString::number(n));
    form->btn_autoCycles->click();
    // 3,145,728 tosses are 48 stretches of 65,536, and none is reported after the last, which
    // leaves 47 steps.
    EXPECT_EQ(recorder().progressSteps.size(), std::size_t(n / (1 << 16) - 1));
    // Chart updates are switched off during the run; switching them on again schedules a paint,
    // which waits for the event loop below.
    EXPECT_EQ(chartPaints.paints, 0);
    QApplication::processEvents();
    EXPECT_GT(chartPaints.paints, 0);
    ASSERT_EQ(form->Series1->count(), n + 1);
    EXPECT_EQ(points().back(), (std::pair<double, double>{n, n / 2}));
    EXPECT_EQ(labels(), (QStringList{"Heads: " + QString::number(n / 2), "Tails: " + QString::number(n / 2),
                                     "Sum: " + QString::number(n / 2)}));
}

TEST_F(Window, ConversionErrorEndsTheRunAndKeepsEarlierTosses) {
    make();
    amounts("2", "-1");
    form->edit_autoCycles->setText("3");
    form->btn_autoCycles->click();
    form->edit_probab->setText("half");
    form->btn_autoCycles->click();
    // The second run throws on its first toss. The handler still refreshes the window before it
    // lets the error go on, and the three earlier tosses, Head, Tail, Head, remain.
    EXPECT_EQ(recorder().texts(), (std::vector<QString>{"'half' is not a valid floating point value"}));
    EXPECT_EQ(form->engine().tossCount, 3);
    EXPECT_EQ(labels()[0], "Heads: 2");
}

TEST_F(Window, TimedRunTossesOnTicksBetweenStartAndStop) {
    make();
    form->Timer1Timer();
    EXPECT_EQ(form->engine().tossCount, 0) << "no run yet";
    form->Button1->click();
    EXPECT_EQ(recorder().texts(), (std::vector<QString>{"Fill heads and tails values."}));
    EXPECT_FALSE(form->autoRunning);
    amounts("2", "-1");
    form->Button1->click();
    form->Button1->click();
    EXPECT_TRUE(form->autoRunning);
    form->Timer1Timer();
    form->Timer1Timer();
    EXPECT_EQ(labels()[0], "Heads: 1");
    form->btn_reset->click();
    EXPECT_TRUE(form->autoRunning) << "reset leaves the run going";
    form->Timer1Timer();
    EXPECT_EQ(form->engine().tossCount, 1);
    form->Button2->click();
    form->Timer1Timer();
    EXPECT_EQ(form->engine().tossCount, 1);
}

TEST_F(Window, AFailingTimedTossShowsOneBoxEvenWhileTicksArrive) {
    make();
    amounts("2", "-1");
    form->Button1->click();
    form->edit_probab->setText("x");
    int ticksDuringBox = 0;
    recorder().whileOpen = [&](const forms::testing::Message &) {
        for (int i = 0; i < 5; ++i, ++ticksDuringBox)
            form->Timer1->tick();
    };
    // The bad probability is thrown out of the handler, which has cleared autoRunning before
    // tossing, so the flag stays false. Going through tick() matters: the handler itself shows no
    // box for a thrown error, and the five nested ticks are counted as skipped there.
    form->Timer1->tick(); // as the timer runs it
    EXPECT_EQ(ticksDuringBox, 5);
    EXPECT_EQ(form->Timer1->skippedTicks(), 5) << "the ticks that come while the box is open toss nothing";
    EXPECT_EQ(recorder().texts(), (std::vector<QString>{"'x' is not a valid floating point value"}));
    EXPECT_FALSE(form->autoRunning);
}

TEST_F(Window, AnAmountEmptiedDuringATimedRunShowsOneBox) {
    for (const char *emptied : {"head", "tail"}) {
        make();
        recorder().clear();
        amounts("2", "-1");
        form->Button1->click();
        form->Timer1Timer();
        (std::string(emptied) == "head" ? form->edit_head : form->edit_tail)->setText("");
        // Starts as true, so the check also fails if no box opens.
        bool runningWhileOpen = true;
        recorder().whileOpen = [&](const forms::testing::Message &) {
            runningWhileOpen = form->autoRunning;
            for (int i = 0; i < 5; ++i)
                form->Timer1->tick(); // the ticks that arrive while the box is open
        };
        form->Timer1->tick();
        EXPECT_FALSE(runningWhileOpen) << emptied << ": the run ends before its box opens";
        EXPECT_EQ(recorder().messages.size(), 1u) << emptied;
        EXPECT_FALSE(form->autoRunning) << emptied;
        // One toss was made before the amount was emptied; neither the failing tick nor the five
        // during the box add another.
        EXPECT_EQ(form->engine().tossCount, 1) << emptied;
        recorder().clear();
    }
}

TEST_F(Window, SpeedBarSetsTheInterval) {
    make();
    // The interval is (31 - position) x 10 ms: 30 gives 10, 16 gives 150. The list starts at 30
    // because the bar already stands at 1, and setting the same value sends no change.
    for (auto [position, interval] : std::vector<std::pair<int, int>>{{30, 10}, {1, 300}, {16, 150}}) {
        form->TrackBar1->setValue(position);
        EXPECT_EQ(form->Timer1->interval(), interval) << position;
    }
}

TEST_F(Window, VisualizationPlotsLiveAndRedrawsFromTheHistory) {
    make();
    amounts("2", "-1");
    form->cb_visualization->click();
    EXPECT_EQ(points(), (P{{0, 0}}));
    form->btn_toss->click();
    form->btn_toss->click();
    EXPECT_EQ(points(), (P{{0, 0}, {1, 2}, {2, 1}}));
    form->cb_visualization->click();
    EXPECT_TRUE(points().empty());
    // Tossed while the box is off: not plotted, but kept in the engine's history, so checking the
    // box again brings back (3, 3) too.
    form->btn_toss->click();
    form->cb_visualization->click();
    EXPECT_EQ(points(), (P{{0, 0}, {1, 2}, {2, 1}, {3, 3}}));
    form->btn_toss->click();
    EXPECT_EQ(points().back(), (std::pair<double, double>{4, 2}));
}

// The box redraws or empties the chart whatever changes it: the mouse, the Space key, a screen
// reader's Toggle action, or code.
TEST_F(Window, VisualizationFollowsTheBoxHoweverItChanges) {
    for (forms::testing::BoxChange how : forms::testing::kBoxChanges) {
        make();
        amounts("2", "-1");
        form->btn_toss->click();
        form->btn_toss->click();
        forms::testing::change_box(form->cb_visualization, how);
        EXPECT_EQ(points(), (P{{0, 0}, {1, 2}, {2, 1}})) << forms::testing::box_change_name(how);
        forms::testing::change_box(form->cb_visualization, how);
        EXPECT_TRUE(points().empty()) << forms::testing::box_change_name(how);
        form->btn_toss->click();
        EXPECT_TRUE(points().empty()) << "unchecked: not plotted";
    }
}

TEST_F(Window, ResetEmptiesTheChartAndRestartsAtTossOne) {
    make();
    amounts("2", "-1");
    form->cb_visualization->click();
    form->edit_autoCycles->setText("4");
    form->btn_autoCycles->click();
    form->btn_reset->click();
    EXPECT_EQ(labels(), (QStringList{"Heads: 0", "Tails: 0", "Sum: 0"}));
    EXPECT_TRUE(points().empty());
    form->btn_toss->click();
    // Reset leaves the series without its origin, and a toss adds just its own point; off and on
    // again redraws from the history, origin included. The draws are not restarted: four were
    // used, so the fifth is a Head again.
    EXPECT_EQ(points(), (P{{1, 2}}));
    form->cb_visualization->click();
    form->cb_visualization->click();
    EXPECT_EQ(points(), (P{{0, 0}, {1, 2}}));
}

TEST_F(Window, ResetZoomReturnsToAutomaticAxes) {
    make();
    amounts("2", "-1");
    form->cb_visualization->click();
    form->edit_autoCycles->setText("100");
    form->btn_autoCycles->click();
    form->Chart1->xAxis->setRange(10, 20);
    form->Button3->click();
    // The automatic x axis ends at the last of the 100 tosses, so 100 shows that the range set by
    // hand is gone.
    EXPECT_DOUBLE_EQ(form->Chart1->xAxis->range().upper, 100);
}

TEST_F(Window, AGrabShowsThePlottedLineInTheChartArea) {
    make({0}); // every toss a Head: a straight rising line
    amounts("1", "-1");
    form->cb_visualization->click();
    form->edit_autoCycles->setText("20");
    form->btn_autoCycles->click();
    QImage img = form->grab().toImage();
    auto *c = form->Chart1;
    QPoint mid =
        c->mapTo(form.get(), QPoint(int(c->xAxis->coordToPixel(10)), int(c->yAxis->coordToPixel(10))));
    // With each toss adding 1, the line passes where x equals y. A block of 5 by 5 pixels is
    // searched, as rounding to whole pixels may put the line a little beside the computed point.
    int red = 0;
    for (int dx = -2; dx <= 2; ++dx)
        for (int dy = -2; dy <= 2; ++dy) {
            QColor px = img.pixelColor(mid + QPoint(dx, dy));
            red += px.red() > 200 && px.green() < 90 && px.blue() < 90;
        }
    EXPECT_GT(red, 0) << "the line passes through (10, 10)";
    // The line rises to the upper right, so the lower right corner of the axes is far from it.
    QColor corner = img.pixelColor(c->mapTo(form.get(), c->axisRect()->rect().bottomRight() - QPoint(3, 3)));
    EXPECT_EQ(corner, QColor(Qt::white)) << "away from the line the chart is blank";
}

TEST_F(Window, ReturnInAnAmountOrTheProbabilityTossesAndInTheCountRunsTheCycles) {
    make();
    amounts("2", "-1");
    EXPECT_TRUE(form->btn_toss->isDefault());
    QTest::keyClick(form->edit_head, Qt::Key_Return);
    EXPECT_EQ(labels(), (QStringList{"Heads: 1", "Tails: 0", "Sum: 2"}));
    QTest::keyClick(form->edit_tail, Qt::Key_Enter);
    QTest::keyClick(form->edit_probab, Qt::Key_Return);
    EXPECT_EQ(labels(), (QStringList{"Heads: 2", "Tails: 1", "Sum: 3"}));
    form->edit_autoCycles->setText("4");
    QTest::keyClick(form->edit_autoCycles, Qt::Key_Return);
    // Three tosses and four cycles make 7; 8 would mean that Return in the count field also
    // pressed the default button.
    EXPECT_EQ(form->engine().tossCount, 7) << "four cycles, no toss besides";
    QTest::keyClick(form->edit_head, Qt::Key_A);
    EXPECT_EQ(form->engine().tossCount, 7) << "other keys type";
    EXPECT_TRUE(recorder().messages.empty());
}

TEST_F(Window, TheChartsMenuSavesItAsAPicture) {
    ninefold::testing::CurrentTempDir dir;
    make();
    amounts("2", "-1");
    form->cb_visualization->click();
    for (int i = 0; i < 5; ++i)
        form->btn_toss->click();
    const QPoint p = form->Chart1->axisRect()->rect().center();
    QTest::mouseClick(form->Chart1, Qt::RightButton, {}, p);
    QMenu *menu = form->Chart1->contextMenu();
    ASSERT_TRUE(menu->isVisible());
    // The answer is queued before the action runs, because the file dialog takes it from the
    // recorder.
    recorder().saveAnswers.push_back(QString::fromStdString(dir.file("sums.png")));
    menu->actions().at(1)->trigger(); // Save as...
    QImage saved;
    ASSERT_TRUE(saved.load(QString::fromStdString(dir.file("sums.png"))));
    EXPECT_EQ(saved.size(), form->Chart1->size());
    EXPECT_TRUE(recorder().messages.empty());
    menu->hide();
}
