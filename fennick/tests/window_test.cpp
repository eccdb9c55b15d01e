/*
 * Tests the whole window through its controls: texts are typed into the fields, buttons clicked,
 * and the labels, chart points, timer interval and button states read back. Message boxes go to a
 * recorder, which lets a test check their text and kind and run code while one counts as open.
 * Most timed tests call the timer's tick themselves, so they need no waiting; one lets the real
 * timer run through the event loop. The last part covers the chart's mouse handling, its drawn
 * pixels and axis labels, minimizing, and the Return key.
 */
#include "fennick/Unit1.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include "forms/testing.h"

using namespace fennick;
using forms::testing::recorder;

namespace {

using P = std::vector<std::pair<double, double>>;
using Texts = std::vector<QString>;

// The window's number texts follow the user's locale; these tests type and read them with a point
// (and a comma between thousands) unless a test sets another locale. CTest also runs them under a
// real de_DE.UTF-8, where the C library's own locale must not get in the way.
class Window : public ::testing::Test {
  protected:
    // The locale is set before the form is made, so the form starts out with the C locale whatever
    // the user's own is.
    void SetUp() override {
        QLocale::setDefault(QLocale::c());
        form = std::make_unique<TForm1>();
        form->show();
    }
    void TearDown() override { QLocale::setDefault(savedLocale); }
    // Default construction copies the default locale of that moment. As a member it is built
    // before SetUp changes the default, so TearDown can put the right one back.
    const QLocale savedLocale;
    void inputs(const QString &balance, const QString &risk, const QString &stop) {
        form->edit_balance->setText(balance);
        form->edit_risk->setText(risk);
        form->edit_stop->setText(stop);
    }
    QStringList result_labels() const {
        return {form->lbl_balance->text(), form->lbl_steps->text(), form->lbl_end->text()};
    }
    // Visibility is checked apart from the texts, as a hidden label still returns its text.
    bool result_labels_shown() const {
        return form->lbl_balance->isVisible() && form->lbl_steps->isVisible() && form->lbl_end->isVisible();
    }
    QStringList step_labels() const { return {form->lbl_stepBalance->text(), form->lbl_stepActual->text()}; }
    std::vector<bool> replay_buttons() const {
        return {form->btn_step->isEnabled(), form->btn_startVisual->isEnabled(),
                form->btn_stopVisual->isEnabled()};
    }
    // The plotted line as pairs of trade number and balance, in series order.
    P points() const {
        P p;
        for (int i = 0; i < form->Series1->count(); ++i)
            p.emplace_back(form->Series1->x(i), form->Series1->y(i));
        return p;
    }
    // Goes through a real click on Button1, so messages and refusals happen as they do for a user.
    void build(const QString &balance, const QString &risk, const QString &stop) {
        inputs(balance, risk, stop);
        form->Button1->click();
    }
    std::unique_ptr<TForm1> form;
};

// In the order of replay_buttons: Step, Start, STOP.
const std::vector<bool> kEnabled{true, true, true}, kDisabled{false, false, false};

} // namespace

TEST_F(Window, StartsWithTheDesignState) {
    EXPECT_EQ(form->windowTitle(), "Fennick, ver. 1.04");
    EXPECT_EQ(form->size(), QSize(628, 396));
    EXPECT_EQ(form->minimumSize(), form->maximumSize()) << "not resizable";
    EXPECT_EQ(
        (QStringList{form->Label1->text(), form->Label2->text(), form->Label3->text(), form->Label4->text()}),
        (QStringList{"Balance:", "Risk [in %]:", "End at:", "Visualization panel:"}));
    for (QLineEdit *e : {form->edit_balance, form->edit_risk, form->edit_stop})
        EXPECT_EQ(e->text(), "");
    EXPECT_EQ((QStringList{form->btn_calc->text(), form->Button1->text(), form->btn_step->text(),
                           form->btn_startVisual->text(), form->btn_stopVisual->text()}),
              (QStringList{"Calc", "Build", "Step", "Start", "STOP"}));
    EXPECT_TRUE(form->btn_calc->font().bold());
    EXPECT_TRUE(form->Label4->font().italic());
    EXPECT_TRUE(form->Button1->isEnabled());
    EXPECT_EQ(replay_buttons(), kDisabled);
    EXPECT_GT(form->btn_step->height(), form->btn_startVisual->height()) << "a tall Step button";
    for (QLabel *l :
         {form->lbl_balance, form->lbl_steps, form->lbl_end, form->lbl_stepBalance, form->lbl_stepActual})
        EXPECT_FALSE(l->isVisible());
    EXPECT_EQ(form->TrackBar1->minimum(), 0);
    EXPECT_EQ(form->TrackBar1->maximum(), 30);
    EXPECT_EQ(form->TrackBar1->value(), 20);
    EXPECT_EQ(form->Timer1->interval(), 500);
    // The timer is on from the beginning, before any replay exists. Its ticks have no effect until
    // Start, because Replay::tick returns at once while visualRunning is false.
    EXPECT_TRUE(form->Timer1->enabled());
    EXPECT_EQ(form->Chart1->title(), "TChart");
    EXPECT_EQ(form->Series1->count(), 0);
    EXPECT_EQ(form->Series1->color(), QColor(255, 0, 0)) << "the chart's first automatic colour";
    EXPECT_FALSE(form->replay().visualRunning);
    EXPECT_EQ(form->replay().state(), ReplayState::NotBuilt);
    const QSize c = form->Chart1->size();
    // The margins are shares of the chart's size: 1 % left, 3 % top, 2 % right and 2 % bottom,
    // rounded to whole pixels.
    EXPECT_EQ(form->Chart1->plotLayout()->margins(),
              QMargins(int(std::lround(c.width() * 0.01)), int(std::lround(c.height() * 0.03)),
                       int(std::lround(c.width() * 0.02)), int(std::lround(c.height() * 0.02))));
}

// A screen reader reads the window as a window and each field by the caption beside it.
TEST_F(Window, AScreenReaderNamesTheWindowAndItsControls) {
    // The fields and the slider show no caption of their own, so their names have to be given to
    // them; the unnamed Panel1 is expected to report an empty name.
    forms::testing::expect_readings({
        {form.get(), QAccessible::Window, "Fennick, ver. 1.04"},
        {form->edit_balance, QAccessible::EditableText, "Balance:"},
        {form->edit_risk, QAccessible::EditableText, "Risk [in %]:"},
        {form->edit_stop, QAccessible::EditableText, "End at:"},
        {form->btn_calc, QAccessible::Button, "Calc"},
        {form->TrackBar1, QAccessible::Slider, "Speed"},
        {form->Chart1, QAccessible::Chart, "TChart"},
        {form->Panel2, QAccessible::Grouping, "Visualization panel:"},
        {form->Panel1, QAccessible::Pane, ""},
    });
}

TEST_F(Window, CalcShowsTheCountAndRepeatsTheTypedTexts) {
    struct Case {
        QString balance, risk, stop;
        QStringList labels;
    };
    // The labels repeat the text as typed, not the number read from it: the last case keeps its
    // spaces and zeros, although it counts as 1000 and 500.
    for (const auto &c : std::vector<Case>{
             {"1000", "10", "500", {"Initial balance: 1000", "Steps (trades): 6", "Stopped at: 500"}},
             {"1000", "10", "900", {"Initial balance: 1000", "Steps (trades): 0", "Stopped at: 900"}},
             {"10000", "2", "5000", {"Initial balance: 10000", "Steps (trades): 34", "Stopped at: 5000"}},
             {"1000", "100", "0", {"Initial balance: 1000", "Steps (trades): 0", "Stopped at: 0"}},
             {" 1000.00 ",
              "10",
              "500.0",
              {"Initial balance:  1000.00 ", "Steps (trades): 6", "Stopped at: 500.0"}}}) {
        inputs(c.balance, c.risk, c.stop);
        form->btn_calc->click();
        EXPECT_TRUE(result_labels_shown());
        EXPECT_EQ(result_labels(), c.labels);
    }
    EXPECT_TRUE(recorder().messages.empty());
}

TEST_F(Window, CalcAtOrAboveTheEndValueShowsNothing) {
    inputs("1000", "10", "1000");
    form->btn_calc->click();
    EXPECT_FALSE(result_labels_shown());
    inputs("1000", "10", "500");
    form->btn_calc->click();
    // From here on the labels hold a good result. A calculation that gives -1 without a message
    // must leave it standing and not clear or hide it.
    const QStringList shown = result_labels();
    for (QString stop : {"1000", "1200"}) {
        inputs("1000", "10", stop);
        form->btn_calc->click();
        EXPECT_EQ(result_labels(), shown) << stop.toStdString();
    }
    EXPECT_TRUE(recorder().messages.empty());
}

TEST_F(Window, BadInputsShowTheirMessageAndChangeNoLabel) {
    inputs("1000", "10", "500");
    form->btn_calc->click();
    const QStringList shown = result_labels();
    struct Case {
        QString balance, risk, stop, message;
        forms::MessageKind kind;
    };
    const QString fill = "Please fill all inputs -> balance, risk and stop.";
    // The two kinds tell the sources apart: a refusal returned in Count::message appears as a
    // plain box, while a text that cannot be converted throws and appears as an error.
    for (const auto &c : std::vector<Case>{
             {"", "10", "500", fill, forms::MessageKind::Plain},
             {"1000", "", "500", fill, forms::MessageKind::Plain},
             {"1000", "10", "", fill, forms::MessageKind::Plain},
             {"a lot", "10", "500", "'a lot' is not a valid floating point value", forms::MessageKind::Error},
             {"1000", "10%", "500", "'10%' is not a valid floating point value", forms::MessageKind::Error},
             {"1000", "10", "1e400", "'1e400' is not a valid floating point value",
              forms::MessageKind::Error},
             {"1000", "0", "500", kRiskNotAboveZero, forms::MessageKind::Plain},
             {"1000", "100", "-5", kEndBelowZeroAtFullRisk, forms::MessageKind::Plain},
             {"1000", "10", "0", kEndNotAboveZero, forms::MessageKind::Plain},
             {"1e300", "1e-12", "1e-300", kTooManyTrades, forms::MessageKind::Plain}}) {
        // Cleared for each case, so that exactly one message can be demanded below.
        recorder().clear();
        inputs(c.balance, c.risk, c.stop);
        form->btn_calc->click();
        ASSERT_EQ(recorder().messages.size(), 1u) << c.message.toStdString();
        EXPECT_EQ(recorder().messages[0].text, c.message);
        EXPECT_EQ(recorder().messages[0].kind, c.kind) << c.message.toStdString();
        EXPECT_EQ(result_labels(), shown) << c.message.toStdString();
    }
}

TEST_F(Window, BuildAndStepReplayToDone) {
    build("1000", "10", "500");
    // Build plots the starting balance as trade 0 and shows it without the "Balance: " prefix,
    // which comes with the first step.
    EXPECT_EQ(points(), (P{{0, 1000}}));
    EXPECT_EQ(step_labels(), (QStringList{"1000", "Step (trade): 0"}));
    EXPECT_TRUE(form->lbl_stepBalance->isVisible() && form->lbl_stepActual->isVisible());
    EXPECT_EQ(replay_buttons(), kEnabled);
    for (int i = 0; i < 6; ++i)
        form->btn_step->click();
    EXPECT_EQ(step_labels(), (QStringList{"Balance: 531.44", "Step (trade): 6"}));
    ASSERT_EQ(points().size(), 7u);
    EXPECT_EQ(points()[1], (std::pair<double, double>{1, 900}));
    EXPECT_EQ(points()[6].first, 6);
    // The point keeps the full value 531.441, while the label above rounds it to two decimals.
    EXPECT_NEAR(points()[6].second, 531.441, 1e-9);
    EXPECT_TRUE(recorder().messages.empty());
    // The seventh step finds the end: it reports "Done." and disables the buttons, but adds no
    // point and leaves both labels at trade 6.
    form->btn_step->click();
    EXPECT_EQ(recorder().texts(), (Texts{"Done."}));
    EXPECT_EQ(replay_buttons(), kDisabled);
    EXPECT_EQ(step_labels(), (QStringList{"Balance: 531.44", "Step (trade): 6"}));
    EXPECT_EQ(points().size(), 7u);
    EXPECT_EQ(form->replay().state(), ReplayState::Ended);
}

TEST_F(Window, TwoDecimalBalanceWithThousandsSeparators) {
    build("10000", "2", "5000");
    form->btn_step->click();
    // 10000 less 2 % is 9800; a step formats its balance with a thousands separator and two
    // decimals.
    EXPECT_EQ(form->lbl_stepBalance->text(), "Balance: 9,800.00");
    build("1000.5", "10", "1");
    EXPECT_EQ(form->lbl_stepBalance->text(), "1000.5") << "Build shows the bare balance";
}

TEST_F(Window, DecimalCommaLocale) {
    // The form already exists at this point, so it has to follow the default locale when it reads
    // and writes numbers, not one remembered from its creation.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    build("1000,5", "10", "500");
    const QString bare = form->lbl_stepBalance->text();
    for (int i = 0; i < 6; ++i)
        form->btn_step->click();
    const QString six = form->lbl_stepBalance->text();
    build("10000", "2,5", "5000");
    form->btn_step->click();
    const QString first = form->lbl_stepBalance->text();
    EXPECT_EQ(bare, "1000,5");
    // Six trades at 10 % leave 1000.5 * 0.531441, about 531.707, shown with the German comma.
    EXPECT_EQ(six, "Balance: 531,71");
    EXPECT_EQ(first, "Balance: 9.750,00");
    EXPECT_TRUE(recorder().messages.empty());
}

TEST_F(Window, ABuildWithoutAResultKeepsTheReplay) {
    build("1000", "10", "500");
    form->btn_step->click();
    // The end value equals the balance, so the count is -1 and there is no message. The chart,
    // labels and buttons of the earlier replay stay; only targetSteps changes.
    build("1000", "10", "1000");
    EXPECT_EQ(points(), (P{{0, 1000}, {1, 900}}));
    EXPECT_EQ(step_labels(), (QStringList{"Balance: 900.00", "Step (trade): 1"}));
    EXPECT_EQ(replay_buttons(), kEnabled);
    EXPECT_EQ(form->replay().targetSteps, -1);
    // Three builds that fail in different ways: an empty field, a text that does not convert, and
    // a risk refused by the count. Each shows one message and leaves the replay alone.
    build("", "10", "1000");
    build("1000", "ten", "500");
    build("1000", "0", "500");
    EXPECT_EQ(recorder().texts(), (Texts{"Please fill all inputs -> balance, risk and stop.",
                                         "'ten' is not a valid floating point value", kRiskNotAboveZero}));
    EXPECT_EQ(points().size(), 2u);
    EXPECT_EQ(step_labels(), (QStringList{"Balance: 900.00", "Step (trade): 1"}));
    EXPECT_EQ(replay_buttons(), kEnabled);
}

TEST_F(Window, SpeedBarSetsTheInterval) {
    // Each position differs from the one before, and the first from the initial 20, because a
    // slider signals only a real change of value.
    for (auto [position, interval] :
         std::vector<std::pair<int, int>>{{0, 240}, {29, 8}, {30, 2}, {10, 160}}) {
        form->TrackBar1->setValue(position);
        EXPECT_EQ(form->Timer1->interval(), interval) << position;
    }
}

TEST_F(Window, ATimedReplaySlowsDownAndEndsWithDone) {
    build("1000", "10", "500");
    // A tick sent by hand before Start must leave the single starting point as it is.
    form->Timer1->tick();
    EXPECT_EQ(points().size(), 1u) << "no steps before Start";
    form->btn_startVisual->click();
    EXPECT_EQ(form->Timer1->interval(), 80) << "from the bar's position 20";
    EXPECT_TRUE(form->replay().visualRunning);
    std::vector<int> intervals;
    for (int i = 0; i < 6; ++i) {
        form->Timer1->tick();
        intervals.push_back(form->Timer1->interval());
    }
    // With 6 trades the interval goes to 800 at step 4. Later ticks bring no new interval, so it
    // stays there, and the 300 stage is not met at all.
    EXPECT_EQ(intervals, (std::vector<int>{80, 80, 80, 800, 800, 800}));
    EXPECT_EQ(recorder().texts(), (Texts{"Done"}));
    EXPECT_FALSE(form->replay().visualRunning);
    EXPECT_EQ(replay_buttons(), kDisabled);
    EXPECT_EQ(step_labels(), (QStringList{"Balance: 531.44", "Step (trade): 6"}));
    // The finished run has switched itself off, so a further tick must not bring up a second box.
    form->Timer1->tick();
    EXPECT_EQ(recorder().texts().size(), 1u);
}

TEST_F(Window, ALongReplaySlowsTwiceAndTheBarReplacesTheSlowInterval) {
    build("10000", "2", "5000"); // 34 trades
    form->TrackBar1->setValue(29);
    form->btn_startVisual->click();
    EXPECT_EQ(form->Timer1->interval(), 8);
    // Step 14 is 20 before the target of 34, where the first slow-down sets 300.
    for (int i = 0; i < 14; ++i)
        form->Timer1->tick();
    EXPECT_EQ(form->Timer1->interval(), 300);
    // Moving the bar overrides the slow-down at once: 300 gives way to 2. It lasts until step 32,
    // where the second slow-down sets 800 over it.
    form->TrackBar1->setValue(30);
    EXPECT_EQ(form->Timer1->interval(), 2);
    for (int i = 14; i < 32; ++i)
        form->Timer1->tick();
    EXPECT_EQ(form->Timer1->interval(), 800);
    form->Timer1->tick();
    form->Timer1->tick();
    EXPECT_EQ(form->replay().stepCount, 34);
    EXPECT_EQ(recorder().texts(), (Texts{"Done"}));
}

TEST_F(Window, StopHaltsTheRunAndStartGoesOn) {
    build("1000", "10", "500");
    form->btn_startVisual->click();
    form->Timer1->tick();
    form->btn_stopVisual->click();
    // This tick comes after STOP and must not step; the count of 1 below proves it.
    form->Timer1->tick();
    EXPECT_EQ(form->replay().stepCount, 1);
    EXPECT_EQ(replay_buttons(), kEnabled);
    // Start goes on from the balance and count reached before, as nothing but a build sets them
    // back.
    form->btn_startVisual->click();
    form->Timer1->tick();
    EXPECT_EQ(form->replay().stepCount, 2);
}

TEST_F(Window, BuildDuringARunRestartsTheChart) {
    build("1000", "10", "500");
    form->btn_startVisual->click();
    form->Timer1->tick();
    form->Timer1->tick();
    // Build replaces the points and the balance but does not touch visualRunning, so the next tick
    // steps from 2000 without another Start.
    build("2000", "10", "500");
    EXPECT_EQ(points(), (P{{0, 2000}}));
    EXPECT_TRUE(form->replay().visualRunning);
    form->Timer1->tick();
    EXPECT_EQ(points(), (P{{0, 2000}, {1, 1800}}));
}

TEST_F(Window, OneEndShowsOneBoxWhileTicksKeepComing) {
    struct Case {
        const char *what;
        QString stop;
        int handSteps;
        QString message;
    };
    // The end is met in three ways. In the first two the tick finds no trade left and the step's
    // "Done." appears; in the third the tick takes the sixth and last trade itself and reports the
    // run's "Done". The full stop tells which path was taken.
    for (const auto &c : std::vector<Case>{{"the first trade reaches the end", "900", 0, "Done."},
                                           {"stepped by hand to the end", "500", 6, "Done."},
                                           {"the run reaches its target", "500", 5, "Done"}}) {
        recorder().clear();
        // The case before has left the buttons disabled, and this build enables them again.
        build("1000", "10", c.stop);
        for (int i = 0; i < c.handSteps; ++i)
            form->btn_step->click();
        form->btn_startVisual->click();
        int ticksDuringBox = 0;
        // Timer ticks keep arriving while a modal box is open. Five of them are played here from
        // within the message, when the run must already be off, or each would open a box of its
        // own.
        recorder().whileOpen = [&](const forms::testing::Message &) {
            for (int i = 0; i < 5; ++i, ++ticksDuringBox)
                form->Timer1->tick();
        };
        form->Timer1->tick();
        // The function refers to ticksDuringBox of this pass, so it has to be removed before that
        // variable goes out of scope.
        recorder().whileOpen = nullptr;
        for (int i = 0; i < 5; ++i)
            form->Timer1->tick(); // after the box is closed
        EXPECT_EQ(ticksDuringBox, 5) << c.what;
        EXPECT_EQ(recorder().texts(), (Texts{c.message})) << c.what;
        EXPECT_FALSE(form->replay().visualRunning) << c.what;
        EXPECT_EQ(replay_buttons(), kDisabled) << c.what;
    }
}

TEST_F(Window, AStepPressedAtTheEndDuringARunStopsTheRun) {
    build("1000", "10", "900");
    form->btn_startVisual->click();
    // 1000 less 10 % is 900, not above the end value, so this first step ends the replay and with
    // it the timed run.
    form->btn_step->click();
    EXPECT_EQ(recorder().texts(), (Texts{"Done."}));
    form->Timer1->tick();
    EXPECT_EQ(recorder().texts().size(), 1u);
    EXPECT_FALSE(form->replay().visualRunning);
}

TEST_F(Window, TheTimerRunsThroughTheMessageLoop) {
    build("1000", "10", "500");
    // Position 30 asks for 2 ms, so the first four trades pass quickly. From step 4 the interval
    // is 800, which puts the end about 1.6 seconds after that, well within the 5 seconds allowed.
    form->TrackBar1->setValue(30);
    form->btn_startVisual->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !recorder().messages.empty(); }, 5000));
    EXPECT_EQ(recorder().texts(), (Texts{"Done"}));
    EXPECT_EQ(form->replay().stepCount, 6);
}

TEST_F(Window, RightDragZoomsAndLeftDragPansTheChart) {
    build("10000", "2", "5000");
    // All 34 trades are taken so that the axis spans a known range to compare the zoom with.
    for (int i = 0; i < 34; ++i)
        form->btn_step->click();
    auto *c = form->Chart1;
    c->refresh();
    EXPECT_TRUE(c->mouseNavigation());
    QRect r = c->axisRect()->rect();
    QPoint a = r.topLeft() + QPoint(r.width() / 4, r.height() / 4), b = r.center();
    QTest::mousePress(c, Qt::RightButton, {}, a);
    // The move is built by hand because it must carry the held button: a move has no button of its
    // own, and the right one is given as the pressed state.
    QMouseEvent move(QEvent::MouseMove, b, c->mapToGlobal(b), Qt::NoButton, Qt::RightButton, {});
    QApplication::sendEvent(c, &move);
    QTest::mouseRelease(c, Qt::RightButton, {}, b);
    EXPECT_TRUE(c->zoomed());
    EXPECT_LT(c->xAxis->range().size(), 34);
    EXPECT_FALSE(c->contextMenu()->isVisible()) << "a drag opens no menu";
    const QCPRange before = c->xAxis->range();
    // The pan starts in the zoomed view, where there are earlier trades to the left to bring in.
    QTest::mousePress(c, Qt::LeftButton, {}, b);
    QPoint to = b + QPoint(60, 0);
    QMouseEvent pan(QEvent::MouseMove, to, c->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(c, &pan);
    QTest::mouseRelease(c, Qt::LeftButton, {}, to);
    EXPECT_LT(c->xAxis->range().lower, before.lower) << "dragging right shows earlier trades";
    // A pan shifts the range but keeps its width; a change here would mean that the left drag
    // zooms as well.
    EXPECT_NEAR(c->xAxis->range().size(), before.size(), 1e-9);
}

TEST_F(Window, ARightClickOpensTheChartsMenuAndLeavesTheZoomAsItIs) {
    build("1000", "10", "500");
    auto *c = form->Chart1;
    c->refresh();
    const QCPRange before = c->xAxis->range();
    const QPoint p = c->axisRect()->rect().center();
    // Press and release at the same point, so this counts as a click and not as the start of a
    // zoom.
    QTest::mouseClick(c, Qt::RightButton, {}, p);
    ASSERT_TRUE(c->contextMenu()->isVisible());
    EXPECT_FALSE(c->zoomed());
    EXPECT_EQ(c->xAxis->range(), before);
    c->contextMenu()->actions().at(0)->trigger(); // Copy
    // The copied picture has to have the size of the whole chart, not just of its plot area.
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), c->size());
    c->contextMenu()->hide();
}

TEST_F(Window, AGrabShowsTheFallingLineAndTheResultLabels) {
    // Both actions are needed: Calc shows the result labels checked further down, and Button1
    // starts the replay that draws the line.
    inputs("1000", "10", "500");
    form->btn_calc->click();
    form->Button1->click();
    for (int i = 0; i < 6; ++i)
        form->btn_step->click();
    QImage img = form->grab().toImage();
    auto *c = form->Chart1;
    // Counts the red pixels in a 5 by 5 square around a chart coordinate, translated first to
    // chart pixels and then to the form's. The margin of two pixels allows for rounding and soft
    // line edges.
    auto red_near = [&](double x, double y) {
        QPoint p =
            c->mapTo(form.get(), QPoint(int(c->xAxis->coordToPixel(x)), int(c->yAxis->coordToPixel(y))));
        int red = 0;
        for (int dx = -2; dx <= 2; ++dx)
            for (int dy = -2; dy <= 2; ++dy) {
                QColor px = img.pixelColor(p + QPoint(dx, dy));
                red += px.red() > 200 && px.green() < 90 && px.blue() < 90;
            }
        return red;
    };
    // Halfway between trade 0 at 1000 and trade 1 at 900, so red here shows a connecting line and
    // not just marked points.
    EXPECT_GT(red_near(0.5, 950), 0);
    EXPECT_GT(red_near(3, 729), 0);
    EXPECT_GT(red_near(5.5, (590.49 + 531.441) / 2), 0);
    EXPECT_EQ(red_near(1, 600), 0) << "away from the line";
    // The result labels sit in the chart's upper right, blue text on white, clear of its title.
    for (QLabel *l : {form->lbl_balance, form->lbl_steps, form->lbl_end}) {
        QRect g(l->mapTo(form.get(), QPoint(0, 0)), l->size());
        EXPECT_TRUE(form->Chart1->geometry().contains(g));
        // The left edge lies beyond the middle of the form, which puts the whole label in the
        // right half.
        EXPECT_GT(g.left(), form->width() / 2);
    }
    QRect g(form->lbl_balance->mapTo(form.get(), QPoint(0, 0)), form->lbl_balance->size());
    // Counts clearly blue pixels inside the label; more than 20 shows that its text is really
    // drawn and not covered by the chart.
    int blue = 0;
    for (int x = g.left(); x <= g.right(); ++x)
        for (int y = g.top(); y <= g.bottom(); ++y) {
            QColor px = img.pixelColor(x, y);
            blue += px.blue() > 200 && px.red() < 80 && px.green() < 80;
        }
    EXPECT_GT(blue, 20);
}

TEST_F(Window, TheBottomAxisLabelsEveryTradeWhereTheLabelsFit) {
    build("1000", "2.5", "500"); // 27 trades
    for (int i = 0; i < 27; ++i)
        form->btn_step->click();
    ASSERT_EQ(form->replay().stepCount, 27);
    form->Chart1->refresh();
    std::vector<double> ticks;
    for (double t : form->Chart1->xAxis->tickVector())
        ticks.push_back(t);
    std::vector<double> every;
    // The wanted ticks are 0 to 27, 28 in all, as the starting balance has its place on the axis
    // too.
    for (int i = 0; i <= 27; ++i)
        every.push_back(i);
    EXPECT_EQ(ticks, every);
    // The pixels per trade must exceed the width of "27", a two-digit label, or neighbouring
    // labels would run into each other.
    const double perTrade = form->Chart1->axisRect()->width() / 27.0;
    EXPECT_GT(perTrade, QFontMetrics(form->Chart1->xAxis->tickLabelFont()).horizontalAdvance("27"))
        << "the labels do not overlap";
}

TEST_F(Window, RestoringTheMinimizedWindowKeepsTheReplayRunning) {
    build("1000", "10", "500");
    form->btn_startVisual->click();
    // Replay::formShow switches a timed run off, so a restore must not pass for a first showing.
    // The short waits let the window events be handled and are far too brief for the six trades to
    // finish.
    form->showMinimized();
    QTest::qWait(20);
    form->showNormal();
    QTest::qWait(20);
    EXPECT_TRUE(form->replay().visualRunning);
}

TEST_F(Window, ReturnInAnyFieldCalculates) {
    // A default button answers Return by itself only inside a QDialog. This form is a plain
    // QWidget, so the key presses below are tested as well as the property.
    EXPECT_TRUE(form->btn_calc->isDefault());
    for (QLineEdit *field : {form->edit_balance, form->edit_risk, form->edit_stop}) {
        // Hidden before each key press, so that seeing the labels again proves a new calculation
        // and not the one from the field before.
        form->lbl_steps->hide();
        inputs("1000", "10", "500");
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_TRUE(result_labels_shown());
        EXPECT_EQ(result_labels(),
                  (QStringList{"Initial balance: 1000", "Steps (trades): 6", "Stopped at: 500"}));
    }
    inputs("", "10", "500");
    // Key_Enter is the key on the number pad, which Qt reports apart from Key_Return; both have to
    // calculate.
    QTest::keyClick(form->edit_balance, Qt::Key_Enter);
    EXPECT_EQ(recorder().messages.size(), 1u) << "Calc's own message for the empty field";
    EXPECT_FALSE(form->btn_step->isEnabled()) << "Return calculates only; it builds no replay";
}
