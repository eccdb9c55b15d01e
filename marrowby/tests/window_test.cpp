/*
 * Drives the real window as a user would, by typing a streak and pressing OK, then reads back the
 * marker series, the messages and the rendered pixels. The fixture gives each test its own form,
 * with helpers to enter a text and to compare the marker with the line expected. Messages are read
 * through recorder(), which is not part of the fixture, so tests that check them step by step
 * clear it in between. Good input must move the marker, with a message if the length has one and
 * the box is checked; bad input must show an error and leave the marker alone.
 */
#include "marrowby/Unit1.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include "forms/testing.h"
#include "marrowby/streak_chart.h"

using namespace marrowby;
using forms::testing::recorder;

namespace {

using P = std::vector<std::pair<double, double>>;

class Window : public ::testing::Test {
  protected:
    // A new form for each test keeps a marker or an unchecked box from reaching the next one.
    void SetUp() override {
        form = std::make_unique<TForm1>();
        form->show();
    }
    // One complete OK: setText replaces whatever the field held, and the click runs the handler
    // before enter returns.
    void enter(const QString &text) {
        form->Edit1->setText(text);
        form->Button1->click();
    }
    // Copies all points of the series, so a comparison with standing_at also fails if an old
    // marker was left beside the new one: that would give four points, not two.
    P marker() const {
        P p;
        for (int i = 0; i < form->Series2->count(); ++i)
            p.emplace_back(form->Series2->x(i), form->Series2->y(i));
        return p;
    }
    static P standing_at(double s) { return {{s, 0}, {s, 70}}; }
    // Red pixels in the column of X = s, over the middle half of the plot's height.
    int red_in_column(const QImage &img, double s) const {
        auto *c = form->Chart1;
        // The coordinate is a fraction of a pixel, so it is rounded here, and the inner loop also
        // looks one pixel to each side.
        const int x = int(std::lround(c->xAxis->coordToPixel(s)));
        const QRect plot = c->axisRect()->rect();
        int red = 0;
        // Leaves out a quarter of the height at both ends, away from the plot's borders. With top
        // 40 and height 200, bottom() is 239, and rows 90 to 188 are scanned: 99 rows of 3 pixels.
        for (int y = plot.top() + plot.height() / 4; y < plot.bottom() - plot.height() / 4; ++y)
            for (int dx = -1; dx <= 1; ++dx) {
                // The image shows the whole form while x and y are chart coordinates. With the
                // chart at (8, 8), the point (100, 50) is read at (108, 58).
                QColor px = img.pixelColor(c->mapTo(form.get(), QPoint(x + dx, y)));
                // The condition adds 0 or 1. The curve's grey (128, 128, 128) fails on red, and
                // white (255, 255, 255) fails on green.
                red += px.red() > 200 && px.green() < 80 && px.blue() < 80;
            }
        return red;
    }
    std::unique_ptr<TForm1> form;
};

} // namespace

TEST_F(Window, StartsWithTheDesignState) {
    EXPECT_EQ(form->windowTitle(), "Marrowby, ver. 1.04");
    EXPECT_EQ(form->s_ver, "1.04");
    EXPECT_EQ(form->size(), QSize(680, 332));
    EXPECT_EQ(form->minimumSize(), form->maximumSize()) << "not resizable";
    // Leaves a margin of 8 on each side: 8 + 664 + 8 = 680 across and 8 + 316 + 8 = 332 down.
    EXPECT_EQ(form->Chart1->geometry(), QRect(8, 8, 664, 316));
    EXPECT_EQ(form->Chart1->title(), "What's the worst that can happen?");
    EXPECT_EQ(form->Label1->text(), "Your streak:");
    EXPECT_EQ(form->Edit1->text(), "");
    EXPECT_EQ(form->Button1->text(), "OK");
    EXPECT_EQ(form->CheckBox1->text(), "Messages from Halvard");
    EXPECT_TRUE(form->CheckBox1->isChecked());
    EXPECT_EQ(form->Series2->count(), 0) << "the marker starts empty";
    // An ASSERT, because the loop below reads 27 points by index.
    ASSERT_EQ(form->Series1->count(), 27);
    for (int k = 0; k < 27; ++k) {
        EXPECT_EQ(form->Series1->x(k), kCurve[std::size_t(k)].x);
        EXPECT_EQ(form->Series1->y(k), kCurve[std::size_t(k)].y);
    }
    EXPECT_EQ(form->Series1->color(), QColor(128, 128, 128));
    EXPECT_EQ(form->Chart1->series(0), form->Series1);
    EXPECT_EQ(form->Chart1->series(1), form->Series2);
    EXPECT_TRUE(recorder().messages.empty());
}

// A screen reader reads the window as a window and the streak field by the caption beside it.
TEST_F(Window, AScreenReaderNamesTheWindowAndItsControls) {
    forms::testing::expect_readings({
        {form.get(), QAccessible::Window, "Marrowby, ver. 1.04"},
        {form->Edit1, QAccessible::EditableText, "Your streak:"},
        {form->Button1, QAccessible::Button, "OK"},
        {form->CheckBox1, QAccessible::CheckBox, "Messages from Halvard"},
        {form->Chart1, QAccessible::Chart, "What's the worst that can happen?"},
    });
}

TEST_F(Window, AxesAreFixedTickedEveryWholeNumberAndNotMovedByTheMouse) {
    auto *c = form->Chart1;
    // Redraws first, so that the ranges and ticks read below are those of a finished drawing.
    c->refresh();
    EXPECT_EQ(c->xAxis->range(), QCPRange(0, 27));
    // The axis starts at 1 and ends at 70, so a marker from 0 to 70 spans the full height of the
    // plot.
    EXPECT_EQ(c->yAxis->range(), QCPRange(1, 70));
    EXPECT_FALSE(c->yAxis->visible());
    EXPECT_FALSE(c->legend->visible());
    EXPECT_FALSE(c->mouseNavigation());
    auto ticks = c->xAxis->tickVector();
    // 28 ticks, for 0 to 27 with both ends counted; the axis goes one past the curve's last X of
    // 26.
    ASSERT_EQ(ticks.size(), 28);
    for (int k = 0; k <= 27; ++k)
        EXPECT_EQ(ticks[k], k);
    // 40 is a valid number, so the marker does move there, but the axis must not stretch to follow
    // it.
    enter("40");
    c->refresh();
    EXPECT_EQ(c->xAxis->range(), QCPRange(0, 27)) << "a streak outside the axis leaves it fixed";
}

TEST_F(Window, ARightClickOpensTheChartsMenuAndTheAxesStay) {
    auto *c = form->Chart1;
    c->refresh();
    const QPoint p = c->axisRect()->rect().center();
    // Press, move and release by hand make up a right-button drag, which must neither open the
    // menu nor shift the axes.
    QTest::mousePress(c, Qt::RightButton, {}, p);
    const QPoint to = p + QPoint(80, 40);
    // A move event has no button of its own, hence NoButton, while the button still held is given
    // in the next argument.
    QMouseEvent move(QEvent::MouseMove, to, c->mapToGlobal(to), Qt::NoButton, Qt::RightButton, {});
    QApplication::sendEvent(c, &move);
    QTest::mouseRelease(c, Qt::RightButton, {}, to);
    EXPECT_FALSE(c->contextMenu()->isVisible()) << "a drag is no click";
    QTest::mouseClick(c, Qt::RightButton, {}, p);
    EXPECT_TRUE(c->contextMenu()->isVisible());
    EXPECT_EQ(c->xAxis->range(), QCPRange(0, 27));
    EXPECT_EQ(c->yAxis->range(), QCPRange(1, 70));
    // Closes the popup so that it is not left open when the form is destroyed.
    c->contextMenu()->hide();
}

TEST_F(Window, ControlsSitOnTheChartsTopEdge) {
    for (QWidget *w :
         std::initializer_list<QWidget *>{form->Label1, form->Edit1, form->Button1, form->CheckBox1}) {
        // As children of the chart, the controls have their geometry in chart coordinates, which
        // makes the comparison with axisRect valid.
        EXPECT_EQ(w->parentWidget(), form->Chart1);
        EXPECT_LT(w->geometry().bottom(), form->Chart1->axisRect()->rect().top()) << "above the plot";
        EXPECT_TRUE(form->Chart1->rect().contains(w->geometry()));
    }
    EXPECT_LT(form->Label1->geometry().right(), form->Edit1->x());
    EXPECT_LT(form->Edit1->geometry().right(), form->Button1->x());
    EXPECT_GT(form->CheckBox1->x(), form->Chart1->width() / 2) << "right side";
}

TEST_F(Window, OkMarksTheStreakAndShowsItsMessage) {
    struct Case {
        QString text;
        double streak;
        bool message;
    };
    // Covers lengths with and without a message, a leading blank, and 28 and -3, which lie off the
    // axis but still set the marker's points.
    for (const auto &c : std::vector<Case>{{"1", 1, true},
                                           {"3", 3, false},
                                           {" 5", 5, true},
                                           {"0", 0, false},
                                           {"27", 27, true},
                                           {"28", 28, false},
                                           {"-3", -3, false},
                                           {"26", 26, true},
                                           {"14", 14, false}}) {
        // Drops the previous case's message, so the list compared below belongs to this OK alone.
        recorder().clear();
        enter(c.text);
        EXPECT_EQ(marker(), standing_at(c.streak)) << c.text.toStdString();
        EXPECT_EQ(form->Series2->color(), QColor(255, 0, 0));
        // Stays empty for a length without a message, so the comparison also proves that nothing
        // was shown.
        std::vector<QString> expected;
        if (c.message)
            expected.push_back(QString::fromStdString(std::string(coaching_message(std::int32_t(c.streak)))));
        EXPECT_EQ(recorder().texts(), expected) << c.text.toStdString();
        // The EXPECT above does not stop the test, so the list is checked again before its first
        // element is read.
        if (c.message && !recorder().messages.empty()) {
            EXPECT_EQ(recorder().messages[0].kind, forms::MessageKind::Plain);
        }
    }
}

TEST_F(Window, TheLastMessageKeepsItsLineBreak) {
    enter("27");
    EXPECT_EQ(recorder().texts(),
              (std::vector<QString>{"Are you still trading? Why?   :-(\r\nYou should STOP NOW!"}));
}

TEST_F(Window, TheSameStreakTwiceShowsTheSameMessageAgain) {
    // The second OK changes nothing in the field, yet must act in full: one more message and still
    // a single marker line.
    enter("10");
    enter("10");
    EXPECT_EQ(recorder().texts().size(), 2u);
    EXPECT_EQ(recorder().texts()[0], recorder().texts()[1]);
    EXPECT_EQ(marker(), standing_at(10));
}

TEST_F(Window, WithTheBoxUncheckedTheMarkerMovesWithoutMessages) {
    // The box starts checked, so one click turns it off.
    form->CheckBox1->click();
    // Each of these lengths has a message, so an empty recorder can only come from the box.
    for (QString s : {"1", "2", "5", "27"}) {
        enter(s);
        EXPECT_EQ(marker(), standing_at(s.toDouble()));
    }
    EXPECT_TRUE(recorder().messages.empty());
}

// The box decides at each OK, whatever changed it: the mouse, the Space key, a screen reader's Toggle
// action, or code.
TEST_F(Window, TheMessagesFollowTheBoxHoweverItChanges) {
    // Each way of changing the box is used twice, off and on, so the next one starts from a
    // checked box again.
    for (forms::testing::BoxChange how : forms::testing::kBoxChanges) {
        const char *name = forms::testing::box_change_name(how);
        recorder().clear();
        forms::testing::change_box(form->CheckBox1, how); // off
        enter("10");
        EXPECT_TRUE(recorder().messages.empty()) << name;
        forms::testing::change_box(form->CheckBox1, how); // on again
        enter("10");
        EXPECT_EQ(recorder().messages.size(), 1u) << name;
    }
}

TEST_F(Window, BadStreaksShowTheErrorAndLeaveTheMarker) {
    // Puts the marker at a known place first; 7 has no message of its own.
    enter("7");
    for (QString text : {"", "abc", "99999999999", "2.5"}) {
        recorder().clear();
        enter(text);
        // Stops here if the count is wrong, since the next lines read messages[0].
        ASSERT_EQ(recorder().messages.size(), 1u) << text.toStdString();
        EXPECT_EQ(recorder().messages[0].kind, forms::MessageKind::Error);
        EXPECT_EQ(recorder().messages[0].text, "'" + text + "' is not a valid integer value");
        EXPECT_EQ(marker(), standing_at(7)) << text.toStdString();
    }
}

TEST_F(Window, AGrabShowsTheRedMarkerLineOnlyAtTheStreak) {
    enter("7");
    QImage img = form->grab().toImage();
    EXPECT_GT(red_in_column(img, 7), 20) << "a red line stands at X = 7";
    // 3 and 20 lie on the curve and 13.5 at its top, so this also shows that the curve's own
    // drawing is not counted as red.
    for (double elsewhere : {3.0, 13.5, 20.0})
        EXPECT_EQ(red_in_column(img, elsewhere), 0) << elsewhere;
    // The curve's area is grey below its top at X = 13.5, white above it.
    auto *c = form->Chart1;
    // The curve is at 67 on both 13 and 14, so Y = 30 at 13.5 is well inside the filled area.
    QColor under = img.pixelColor(
        c->mapTo(form.get(), QPoint(int(c->xAxis->coordToPixel(13.5)), int(c->yAxis->coordToPixel(30)))));
    // At X = 5 the curve reaches only 11, so Y = 60 is background.
    QColor above = img.pixelColor(
        c->mapTo(form.get(), QPoint(int(c->xAxis->coordToPixel(5)), int(c->yAxis->coordToPixel(60)))));
    EXPECT_EQ(under, QColor(128, 128, 128));
    EXPECT_EQ(above, QColor(Qt::white));

    // 12 is far enough from 7 that the two scanned columns do not overlap.
    enter("12");
    img = form->grab().toImage();
    EXPECT_EQ(red_in_column(img, 7), 0) << "the old marker is gone";
    EXPECT_GT(red_in_column(img, 12), 20);
}

TEST_F(Window, MarkersAtZeroAndTwentySevenStandOnTheEdgesOfThePlot) {
    const QRect plot = form->Chart1->axisRect()->rect();
    for (auto [text, edge] : std::vector<std::pair<QString, int>>{{"0", plot.left()}, {"27", plot.right()}}) {
        enter(text);
        form->Chart1->refresh();
        // QRect::right() is left + width - 1, while the axis ends at left + width, so X = 27 may
        // differ from the edge by one pixel.
        EXPECT_NEAR(form->Chart1->xAxis->coordToPixel(text.toDouble()), edge, 1.0);
        EXPECT_GT(red_in_column(form->grab().toImage(), text.toDouble()), 20) << text.toStdString();
    }
}

TEST_F(Window, ReturnInTheStreakFieldIsOk) {
    EXPECT_TRUE(form->Button1->isDefault());
    // Sets the text without enter(), so the key press alone has to trigger the button.
    form->Edit1->setText("5");
    QTest::keyClick(form->Edit1, Qt::Key_Return);
    EXPECT_EQ(marker(), standing_at(5));
    EXPECT_EQ(recorder().texts(),
              (std::vector<QString>{QString::fromStdString(std::string(coaching_message(5)))}));
    form->Edit1->setText("x");
    // Key_Enter is the keypad's key and must work like Return.
    QTest::keyClick(form->Edit1, Qt::Key_Enter);
    EXPECT_EQ(marker(), standing_at(5));
    // Reads the last message, because the one for streak 5 is still in the recorder.
    EXPECT_EQ(recorder().messages.back().text, "'x' is not a valid integer value");
}
