/*
 * Checks the toolkit layer from its error handling to its drawing: exceptions in handlers become
 * messages, long operations show progress and can be cancelled, dialogs give answers, and
 * captions, fonts, separators and charts come out as expected. Dialogs normally go to recorder(),
 * which notes what was asked and plays back answers queued beforehand, so nothing waits for a
 * user. Two tests pass a null seam to reach the real boxes and then put the recorder back. The
 * seam, the application font and the default locale are shared by the whole process, so tests that
 * change them set them again before they end.
 */
#include <QAbstractButton>
#include <QLocale>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressDialog>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

#include "forms/application.h"
#include "forms/chart.h"
#include "forms/controls.h"
#include "forms/dialogs.h"
#include "forms/guard.h"
#include "forms/long_operation.h"
#include "forms/testing.h"
#include "textfile/errors.h"

using forms::testing::recorder;

TEST(Guard, AnExceptionEndsTheHandlerAndShowsItsMessage) {
    // The count stays at 1 because the second increment comes after the throw: the handler is cut
    // off at the failure, and the guard returns normally to its caller.
    int steps = 0;
    forms::guard([&] {
        ++steps;
        throw textfile::Error("'x' is not a valid integer value");
        ++steps;
    });
    EXPECT_EQ(steps, 1);
    ASSERT_EQ(recorder().messages.size(), 1u);
    EXPECT_EQ(recorder().messages[0].kind, forms::MessageKind::Error);
    EXPECT_EQ(recorder().messages[0].text, "'x' is not a valid integer value");
    // A guard that has reported a failure leaves nothing behind: the next handler runs in full and
    // adds no message.
    forms::guard([&] { ++steps; });
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(recorder().messages.size(), 1u);
}

TEST(Guard, GuardedSignalHandlersReportToo) {
    QPushButton button;
    // Qt does not support exceptions passing out of a slot through its signal code, so on() has to
    // catch them before they reach the button.
    forms::on(&button, &QPushButton::clicked, &button, [] { throw std::runtime_error("boom"); });
    button.click();
    // The second click shows the message again. Unlike an error deferred from a paint, a handler's
    // failure is reported each time.
    button.click();
    EXPECT_EQ(recorder().texts(), (std::vector<QString>{"boom", "boom"}));
}

// The texts of standard library exceptions name functions and containers and mean nothing to a
// user, so fixed sentences replace them. A plain std::runtime_error carries a message meant to be
// read and is shown as it is.
TEST(Guard, StandardLibraryFailuresAreToldInPlainWords) {
    struct Case {
        std::function<void()> fail;
        QString shown;
    };
    const QString memory = "Not enough memory to complete the operation.";
    const QString internal = "The operation could not be completed because of an internal error.";
    // The types overlap: bad_array_new_length is a bad_alloc, and overflow_error is a
    // runtime_error yet counts as internal. A handler for runtime_error that came first would show
    // "bitset::to_ulong" to the user. The oversized vector throws length_error, substr(5) on two
    // characters throws out_of_range, and 42 is no std::exception at all.
    for (const Case &c : std::vector<Case>{
             {[] { throw std::bad_alloc(); }, memory},
             {[] { throw std::bad_array_new_length(); }, memory},
             {[] { std::vector<double>(std::size_t(1) << 62).push_back(1); }, internal},
             {[] { throw std::length_error("vector::_M_default_append"); }, internal},
             {[] { (void)std::string("ab").substr(5); }, internal},
             {[] { throw std::overflow_error("bitset::to_ulong"); }, internal},
             {[] { throw 42; }, internal},
             {[] { throw std::runtime_error("Prices could not be read"); }, "Prices could not be read"},
         }) {
        // The recorder gathers messages over the whole test, so it is emptied for each case to let
        // the count of one hold.
        recorder().clear();
        forms::guard(c.fail);
        ASSERT_EQ(recorder().messages.size(), 1u) << c.shown.toStdString();
        EXPECT_EQ(recorder().messages[0].text, c.shown);
        EXPECT_FALSE(recorder().messages[0].text.contains("std::"));
    }
}

TEST(LongOperation, ShowsNothingBeforeItsDelayThenProgressUntilCancelled) {
    {
        // A delay of an hour cannot pass during the test, so step() reports that work may go on
        // and no box is opened.
        forms::LongOperation quick("Tossing", 100, std::chrono::hours(1));
        EXPECT_TRUE(quick.step(50));
        EXPECT_FALSE(quick.shown());
    }
    EXPECT_TRUE(recorder().progressSteps.empty());

    // The recorder plays a user who cancels when progress reaches 60. With no delay the first step
    // opens the box, step(20) goes on, and step(60) returns false.
    recorder().cancelProgressAt = 60;
    {
        forms::LongOperation slow("Tossing", 100, std::chrono::milliseconds(0));
        EXPECT_TRUE(slow.step(20));
        EXPECT_TRUE(slow.shown());
        EXPECT_TRUE(recorder().progressOpen);
        EXPECT_FALSE(slow.step(60));
    }
    EXPECT_FALSE(recorder().progressOpen) << "the box closes with the operation";
    // The step that was cancelled is recorded as well: the box was told of 60 before the answer
    // came back.
    EXPECT_EQ(recorder().progressSteps, (std::vector<std::int64_t>{20, 60}));
}

TEST(LongOperation, TheToolkitsBoxShowsTheShareDoneAndItsCancelStopsTheOperation) {
    // set_seam() hands back the seam it replaces, which is kept so that the recorder can be put
    // back at the end.
    forms::DialogSeam *recording = forms::set_seam(nullptr); // the real boxes (a progress box does not block)
    // The operation does not give out its box, so the test looks for a visible progress dialog
    // among the application's top-level widgets.
    auto open_box = [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *box = qobject_cast<QProgressDialog *>(w); box && box->isVisible())
                return box;
        // The cast gives both return statements the same type, which a lambda without a declared
        // return type needs.
        return static_cast<QProgressDialog *>(nullptr);
    };
    {
        forms::LongOperation op("Tossing...", 200, std::chrono::milliseconds(0));
        EXPECT_TRUE(op.step(50));
        QProgressDialog *box = open_box();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->labelText(), "Tossing...");
        // 50 of 200 is a quarter. The box is compared with its own maximum, since its scale need
        // not be the operation's total.
        EXPECT_EQ(box->value(), box->maximum() / 4);
        EXPECT_TRUE(box->isModal());
        // Cancelling does not interrupt the work by itself. The operation learns of it at its next
        // step(), which returns false.
        box->cancel();
        EXPECT_FALSE(op.step(60));
    }
    EXPECT_EQ(open_box(), nullptr) << "closed with the operation";
    forms::set_seam(recording);
}

TEST(Dialogs, AnswersComeFromTheQueuesAndCancelWhenEmpty) {
    // One answer for two save dialogs: the first takes it, the second finds the queue empty and
    // counts as cancelled. Both are counted as asked.
    recorder().saveAnswers.push_back(QString("week1"));
    EXPECT_EQ(forms::save_file_dialog(nullptr), QString("week1"));
    EXPECT_EQ(forms::save_file_dialog(nullptr), std::nullopt);
    EXPECT_EQ(forms::open_file_dialog(nullptr), std::nullopt);
    EXPECT_EQ(recorder().saveAsked, 2);
    EXPECT_EQ(recorder().openAsked, 1);
}

TEST(Dialogs, QuestionsAreRecordedAndAnsweredCancelWhenNoAnswerIsQueued) {
    // Answers are taken from the front, in the order the questions come. Questions are kept apart
    // from messages, which stay empty.
    recorder().askAnswers = {forms::Answer::Yes, forms::Answer::No};
    EXPECT_EQ(forms::ask("Save?"), forms::Answer::Yes);
    EXPECT_EQ(forms::ask("Really?"), forms::Answer::No);
    EXPECT_EQ(forms::ask("Again?"), forms::Answer::Cancel);
    EXPECT_EQ(recorder().questions, (std::vector<QString>{"Save?", "Really?", "Again?"}));
    EXPECT_TRUE(recorder().messages.empty());
}

// The real question box: three buttons, captioned with the application title, each giving its answer.
TEST(Dialogs, TheQuestionBoxAnswersByItsButtons) {
    // Passing null brings the real seam in just long enough to take a reference to it. The
    // recorder is back in place before any question is asked, and the test calls the real one
    // directly.
    forms::DialogSeam *test = forms::set_seam(nullptr);
    forms::DialogSeam &real = forms::seam();
    forms::set_seam(test);
    const struct {
        QMessageBox::StandardButton button;
        forms::Answer answer;
    } cases[] = {{QMessageBox::Yes, forms::Answer::Yes},
                 {QMessageBox::No, forms::Answer::No},
                 {QMessageBox::Cancel, forms::Answer::Cancel}};
    for (const auto &c : cases) {
        QString title;
        int buttons = 0;
        // question() blocks in an event loop of its own until a button is pressed. The timer is
        // set beforehand and fires inside that loop, where it notes the title and the number of
        // buttons and clicks one.
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            buttons = int(box->buttons().size());
            box->button(c.button)->click();
        });
        EXPECT_EQ(real.question("Save the changes?"), c.answer);
        EXPECT_EQ(title, forms::application_title());
        EXPECT_EQ(buttons, 3);
    }
}

TEST(Captions, DoubleAmpersandShowsOneAndASingleOneMarksTheAccelerator) {
    // A doubled ampersand becomes one, and a single one disappears, since it only marks the
    // accelerator key.
    EXPECT_EQ(forms::caption_text("Copy && paste data here:"), "Copy & paste data here:");
    EXPECT_EQ(forms::caption_text("&Open"), "Open");
    EXPECT_EQ(forms::caption_text("plain"), "plain");
    QWidget w;
    QLabel *l = forms::auto_label(&w, "Copy && paste", 10, 20, forms::font("Tahoma", 11));
    EXPECT_EQ(l->text(), "Copy & paste");
    EXPECT_EQ(l->pos(), QPoint(10, 20));
    EXPECT_GT(l->width(), 30);
}

// A caption is text, never markup: one that looks like HTML shows its angle brackets and takes their width.
TEST(Captions, ACaptionThatLooksLikeMarkupIsShownAsPlainText) {
    QWidget w;
    const QFont f = forms::font("Tahoma", 11);
    for (const QString caption : {"<b>EUR</b>", "1 < 2 &amp; <i>x"}) {
        QLabel *l = forms::auto_label(&w, caption, 0, 0, f);
        EXPECT_EQ(l->textFormat(), Qt::PlainText) << caption.toStdString();
        // The width is measured on caption_text(), the form in which a caption is shown, so
        // ampersand handling does not upset the comparison.
        EXPECT_GE(l->width(), QFontMetrics(f).horizontalAdvance(forms::caption_text(caption)))
            << caption.toStdString();
        // A label known to be plain text, with the same font and words, gives the expected size.
        // Had the caption been read as markup, its tags would take no room and the sizes would
        // differ.
        QLabel plain(&w);
        plain.setFont(f);
        plain.setText(forms::caption_text(caption));
        plain.setTextFormat(Qt::PlainText);
        plain.adjustSize();
        EXPECT_EQ(l->size(), plain.size()) << caption.toStdString();
    }
}

TEST(Fonts, TahomaComesFromTheRegisteredFiles) {
    // Without the font file Qt would quietly substitute another family, so the test is skipped and
    // does not fail over a missing package.
    if (!QFile::exists("/usr/share/wine/fonts/tahoma.ttf"))
        GTEST_SKIP() << "fonts-wine not installed";
    QFont f = forms::font("Tahoma", 11, forms::Bold);
    // QFontInfo tells which font was really found, while QFont would only repeat what was asked
    // for.
    EXPECT_EQ(QFontInfo(f).family(), "Tahoma");
    EXPECT_EQ(QFontInfo(f).pixelSize(), 11);
    EXPECT_TRUE(QFontInfo(f).bold());
    // Bold is really drawn bold: the same text puts down clearly more ink than regular.
    auto ink = [](const QFont &font) {
        QImage img(200, 20, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(2, 15, "Results: EUR USD CHF");
        // Painting has to end before the image's pixels are read.
        p.end();
        int dark = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                dark += qGray(img.pixel(x, y)) < 128;
        return dark;
    };
    // Bold has to put down more than a quarter more dark pixels: if regular text gave 400, bold
    // would need over 500. This catches a font that claims to be bold but is drawn as regular.
    EXPECT_GT(ink(f), ink(forms::font("Tahoma", 11)) * 5 / 4);
    // MS Sans Serif is kept at 11 pixels, while the two larger sizes asked for here come back as
    // Tahoma.
    EXPECT_EQ(QFontInfo(forms::font("MS Sans Serif", 11)).family(), "MS Sans Serif");
    EXPECT_EQ(QFontInfo(forms::font("MS Sans Serif", 13)).family(), "Tahoma");
    EXPECT_EQ(QFontInfo(forms::font("MS Sans Serif", 19, forms::Bold)).family(), "Tahoma");
}

TEST(Fonts, EachDistinctFontIsMadeOnce) {
    const QFont tahoma = forms::font("Tahoma", 11);
    // isCopyOf() holds only for fonts that share their data, so it is stricter than equality and
    // shows that the second call did not build a new font.
    EXPECT_TRUE(forms::font("Tahoma", 11).isCopyOf(tahoma)) << "a second ask shares the first font";
    const struct {
        QFont font;
        int pixels;
        bool bold, italic;
    } others[] = {
        {forms::font("Tahoma", 11, forms::Bold), 11, true, false},
        {forms::font("Tahoma", 11, forms::Italic), 11, false, true},
        {forms::font("Tahoma", 12), 12, false, false},
        {forms::font("MS Sans Serif", 19, forms::Bold), 19, true, false},
    };
    for (const auto &o : others) {
        EXPECT_FALSE(o.font.isCopyOf(tahoma)) << o.pixels;
        EXPECT_EQ(o.font.pixelSize(), o.pixels);
        EXPECT_EQ(o.font.bold(), o.bold);
        EXPECT_EQ(o.font.italic(), o.italic);
    }
    // Styled fonts are shared too: asking again for the bold one gives the font made for the table
    // above.
    EXPECT_TRUE(forms::font("Tahoma", 11, forms::Bold).isCopyOf(others[0].font));
}

TEST(Separators, FollowTheDefaultLocale) {
    // The separators are read after each change of the default locale, so a value remembered from
    // the first call would fail the second set of checks. The default ends as the C locale, before
    // the checks run.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    auto de = forms::user_separators();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    auto en = forms::user_separators();
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(de.decimal, ',');
    EXPECT_EQ(de.thousands, ".");
    EXPECT_EQ(en.decimal, '.');
    EXPECT_EQ(en.thousands, ",");
}

// Shows a chart of 400 by 300 pixels with one line series for each test. The series is made by the
// chart and used through a plain pointer, which the fixture does not delete.
class ChartTest : public ::testing::Test {
  protected:
    void SetUp() override {
        chart.resize(400, 300);
        s = chart.addLineSeries("Sum result");
        chart.show();
    }
    forms::Chart chart;
    forms::Series *s = nullptr;
};

// The title is drawn in the chart's font, bold and a point larger, as it is measured: the application's
// font does not change it.
TEST(ChartTitle, IsTheChartsFontBoldAndAPointLargerWhateverTheApplicationsFont) {
    // Puts the application's font back when the test ends, also when an ASSERT leaves it early.
    struct Restore {
        QFont font;
        ~Restore() { QApplication::setFont(font); }
    } restore{QApplication::font()};
    std::vector<QImage> titles;
    // The two fonts differ widely in face and size, so any influence of the application's font
    // would show in the pictures.
    for (const QFont &app : {QFont("DejaVu Sans", 20), QFont("DejaVu Serif", 7)}) {
        QApplication::setFont(app);
        QWidget window;
        // The chart is to take its font from its window. At 96 dots an inch 11 pixels are 8.25
        // points, counted as 8; one more makes 9 points, which are 12 pixels.
        window.setFont(forms::font("Tahoma", 11));
        forms::Chart chart(&window);
        chart.setTitle("Sum results");
        const auto *title = qobject_cast<QCPTextElement *>(chart.plotLayout()->element(0, 0));
        ASSERT_TRUE(title);
        EXPECT_EQ(title->font().family(), "Tahoma");
        EXPECT_EQ(title->font().pixelSize(), 12) << "8 points and one: 12 pixels at 96 dots an inch";
        EXPECT_TRUE(title->font().bold());
        // The strip of the top 40 rows is where the title lies. Comparing pixels also catches a
        // font that is reported rightly but drawn differently.
        titles.push_back(chart.toPixmap(400, 300).toImage().copy(0, 0, 400, 40));
    }
    ASSERT_EQ(titles.size(), 2u);
    EXPECT_EQ(titles[0], titles[1]);
}

TEST_F(ChartTest, SeriesKeepsPointsAndClears) {
    for (int i = 0; i < 5; ++i)
        s->addXY(i, i * i);
    ASSERT_EQ(s->count(), 5);
    EXPECT_EQ(s->x(4), 4);
    EXPECT_EQ(s->y(3), 9);
    s->clear();
    EXPECT_EQ(s->count(), 0);
    // clear() removes the points only; the series keeps the colour it was given.
    EXPECT_EQ(s->color(), QColor(255, 0, 0)) << "first automatic colour";
}

TEST_F(ChartTest, RunsOfPointsAppendOrMergeInOrderOfX) {
    const double first[] = {5, 6, 7};
    // addYs() takes the first x, the values and their number, and steps x by 1. The run from 1
    // fills 1, 2 and 3, the run from 4 fills 4 and 5, and the run from 2.5 lands at 2.5 and 3.5,
    // between points already there.
    s->addYs(1, first, 3);
    const double next[] = {8, 9};
    s->addYs(4, next, 2); // right after the last point
    const double back[] = {-1, -2};
    s->addYs(2.5, back, 2); // reaching back among them
    std::vector<std::pair<double, double>> points;
    for (int i = 0; i < s->count(); ++i)
        points.emplace_back(s->x(i), s->y(i));
    EXPECT_EQ(points, (std::vector<std::pair<double, double>>{
                          {1, 5}, {2, 6}, {2.5, -1}, {3, 7}, {3.5, -2}, {4, 8}, {5, 9}}));
    chart.refresh();
    EXPECT_DOUBLE_EQ(chart.xAxis->range().upper, 5);
    EXPECT_LE(chart.yAxis->range().lower, -2);
    s->clear();
    EXPECT_EQ(s->count(), 0);
    // After clear() a run may start again at a low x: the earlier last point at 5 must have no
    // effect.
    s->addYs(1, next, 2);
    ASSERT_EQ(s->count(), 2);
    EXPECT_EQ(s->x(0), 1);
    EXPECT_EQ(s->y(1), 9);
}

TEST_F(ChartTest, AutomaticAxesFollowTheData) {
    s->addXY(0, 0);
    s->addXY(100, -50);
    chart.refresh();
    EXPECT_DOUBLE_EQ(chart.xAxis->range().lower, 0);
    EXPECT_DOUBLE_EQ(chart.xAxis->range().upper, 100);
    // The bounds are not compared for equality because the left axis leaves a margin beyond the
    // data, while the bottom axis ends exactly at it.
    EXPECT_LE(chart.yAxis->range().lower, -50);
    EXPECT_GE(chart.yAxis->range().upper, 0);
}

// The automatic range holds every series whole, whichever series holds the lowest or highest point,
// and leaves 2 % of the values' span above and below them; the bottom axis has no margin.
TEST_F(ChartTest, AutomaticAxesHoldEverySeriesWithATwoPercentMargin) {
    forms::Series *second = chart.addLineSeries("second");
    struct Case {
        std::vector<std::pair<double, double>> first, second;
        double x0, x1, y0, y1;
    };
    // In the first three cases y runs from -30 to 70, so the margin is 100 * 0.02 = 2 and the axis
    // has to reach from -32 to 72. In the last the span is 10, the margin 0.2 and the axis 9.8 to
    // 20.2.
    const Case cases[] = {
        {{{0, 10}, {10, 20}}, {{5, -30}, {20, 70}}, 0, 20, -30, 70},   // the second has both extremes
        {{{0, -30}, {10, 70}}, {{5, 10}, {20, 20}}, 0, 20, -30, 70},   // the first has both
        {{{-5, -30}, {10, 20}}, {{0, 10}, {20, 70}}, -5, 20, -30, 70}, // each has one
        {{{0, 10}, {10, 20}}, {}, 0, 10, 10, 20},                      // an empty series counts for nothing
    };
    for (const Case &c : cases) {
        // The chart is used again for each case, so both series are emptied first, or older points
        // would widen the range.
        s->clear();
        second->clear();
        for (auto [x, y] : c.first)
            s->addXY(x, y);
        for (auto [x, y] : c.second)
            second->addXY(x, y);
        chart.refresh();
        const double margin = (c.y1 - c.y0) * 0.02;
        EXPECT_DOUBLE_EQ(chart.xAxis->range().lower, c.x0);
        EXPECT_DOUBLE_EQ(chart.xAxis->range().upper, c.x1);
        EXPECT_DOUBLE_EQ(chart.yAxis->range().lower, c.y0 - margin);
        EXPECT_DOUBLE_EQ(chart.yAxis->range().upper, c.y1 + margin);
    }
}

TEST_F(ChartTest, RightDragZoomsAndResetZoomReturnsToAutomatic) {
    for (int i = 0; i <= 100; ++i)
        s->addXY(i, i);
    chart.refresh();
    QRect r = chart.axisRect()->rect();
    // The drag runs from a quarter to half of the plot's width. With x from 0 to 100 that should
    // zoom to 25 to 50, and the tolerance of 2 takes up the rounding to whole pixels.
    QPoint a = r.topLeft() + QPoint(r.width() / 4, r.height() / 4);
    QPoint b = r.topLeft() + QPoint(r.width() / 2, r.height() / 2);
    QTest::mousePress(&chart, Qt::RightButton, {}, a);
    // The event says that the right button is held during the move, which is what makes it part of
    // a drag.
    QMouseEvent move(QEvent::MouseMove, b, chart.mapToGlobal(b), Qt::NoButton, Qt::RightButton, {});
    QApplication::sendEvent(&chart, &move);
    QTest::mouseRelease(&chart, Qt::RightButton, {}, b);
    EXPECT_TRUE(chart.zoomed());
    EXPECT_NEAR(chart.xAxis->range().lower, 25, 2);
    EXPECT_NEAR(chart.xAxis->range().upper, 50, 2);
    s->addXY(1000, 1000);
    chart.refresh();
    EXPECT_LT(chart.xAxis->range().upper, 100) << "a zoom stays while points arrive";
    // The new range is read without another refresh(), so resetZoom() has to work it out at once,
    // now with the point at 1000 that the zoom had kept out.
    chart.resetZoom();
    EXPECT_FALSE(chart.zoomed());
    EXPECT_DOUBLE_EQ(chart.xAxis->range().upper, 1000);
}

// A right drag less than 3 pixels wide or less than 3 pixels tall is no rectangle to zoom into:
// the axes stay as they were, however long the drag is the other way.
TEST_F(ChartTest, ARightDragOfASliverDoesNotZoom) {
    for (int i = 0; i <= 100; ++i)
        s->addXY(i, i);
    chart.refresh();
    const QCPRange x = chart.xAxis->range(), y = chart.yAxis->range();
    const QRect r = chart.axisRect()->rect();
    const QPoint a = r.topLeft() + QPoint(r.width() / 4, r.height() / 4);
    for (const QPoint size :
         {QPoint(1, r.height() / 2), QPoint(r.width() / 2, 1)}) { // 2 pixels: both ends count
        const QPoint b = a + size;
        QTest::mousePress(&chart, Qt::RightButton, {}, a);
        QMouseEvent move(QEvent::MouseMove, b, chart.mapToGlobal(b), Qt::NoButton, Qt::RightButton, {});
        QApplication::sendEvent(&chart, &move);
        QTest::mouseRelease(&chart, Qt::RightButton, {}, b);
        // Refreshed before the comparison, so that a zoom which only took effect at the next plot
        // would be caught as well.
        chart.refresh();
        EXPECT_FALSE(chart.zoomed()) << size.x() + 1 << " x " << size.y() + 1;
        EXPECT_EQ(chart.xAxis->range(), x);
        EXPECT_EQ(chart.yAxis->range(), y);
    }
}

// A point added paints the chart once: the paint that draws the new plot asks for no second one, which
// would show the same picture again. Also a right-drag zoom paints it once at its release.
TEST_F(ChartTest, NewPointsAndAZoomPaintTheChartOnce) {
    forms::testing::PaintCount paints;
    for (int i = 0; i <= 100; ++i)
        s->addXY(i, i);
    // Lets the paints caused by showing the chart and filling it pass before the counter is
    // installed.
    QTest::qWait(50);
    chart.installEventFilter(&paints);
    s->addXY(101, 5);
    // Waits well beyond the one expected paint, so that a second paint asked for by the first has
    // time to arrive and be counted.
    QTest::qWait(300);
    EXPECT_EQ(paints.count, 1) << "a new point";

    const QRect r = chart.axisRect()->rect();
    const QPoint a = r.topLeft() + QPoint(r.width() / 4, r.height() / 4);
    const QPoint b = r.topLeft() + QPoint(r.width() / 2, r.height() / 2);
    QTest::mousePress(&chart, Qt::RightButton, {}, a);
    QMouseEvent move(QEvent::MouseMove, b, chart.mapToGlobal(b), Qt::NoButton, Qt::RightButton, {});
    QApplication::sendEvent(&chart, &move);
    QTest::qWait(50);
    // The paints made while dragging do not count; from here only those caused by the release do.
    paints.count = 0;
    QTest::mouseRelease(&chart, Qt::RightButton, {}, b);
    QTest::qWait(300);
    EXPECT_TRUE(chart.zoomed());
    EXPECT_EQ(paints.count, 1) << "the zoom's release";
    // The counter is local to this test, while the chart belongs to the fixture and lives on after
    // it, so the filter is taken off first.
    chart.removeEventFilter(&paints);
}

TEST_F(ChartTest, WheelDoesNothing) {
    for (int i = 0; i <= 10; ++i)
        s->addXY(i, i);
    chart.refresh();
    QCPRange before = chart.xAxis->range();
    QPoint p = chart.axisRect()->rect().center();
    // An angle of 120 is one notch of an ordinary mouse wheel, sent over the middle of the plot,
    // where a zoom by wheel would act.
    QWheelEvent wheel(p, chart.mapToGlobal(p), QPoint(), QPoint(0, 120), Qt::NoButton, {}, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(&chart, &wheel);
    chart.refresh();
    EXPECT_EQ(chart.xAxis->range(), before);
}

TEST_F(ChartTest, AGrabShowsTheLineInItsColour) {
    s->addXY(0, 0);
    s->addXY(10, 10);
    QImage img = chart.grab().toImage();
    // The diagonal crosses the middle of the axis rect.
    QPoint mid(chart.xAxis->coordToPixel(5), chart.yAxis->coordToPixel(5));
    bool red = false;
    // Looks at 5 by 5 pixels around the computed point, because the line is thin and rounding to
    // whole pixels can miss it by one or two.
    for (int dx = -2; dx <= 2; ++dx)
        for (int dy = -2; dy <= 2; ++dy) {
            QColor c = img.pixelColor(mid + QPoint(dx, dy));
            red |= c.red() > 200 && c.green() < 80 && c.blue() < 80;
        }
    EXPECT_TRUE(red);
}
