// The chart's axis, mouse and margin options.
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include "forms/chart.h"

namespace {

// The tests set options on a shown 400 by 300 chart, let it lay itself out and compare the
// resulting ticks, ranges, margins or pixels. Tick positions and the plot rectangle are results of
// the layout, so a refresh has to come between a changed option or new data and the reading of
// them. The series is made in SetUp and belongs to the same chart that the helpers read and drag
// on.
class ChartOptions : public ::testing::Test {
  protected:
    void SetUp() override {
        chart.resize(400, 300);
        s = chart.addLineSeries("s");
        chart.show();
    }
    std::vector<double> bottomTicks() {
        chart.refresh();
        auto v = chart.xAxis->tickVector();
        return {v.begin(), v.end()};
    }
    void drag(Qt::MouseButton button, QPoint from, QPoint to) {
        QTest::mousePress(&chart, button, {}, from);
        QMouseEvent move(QEvent::MouseMove, to, chart.mapToGlobal(to), Qt::NoButton, button, {});
        QApplication::sendEvent(&chart, &move);
        QTest::mouseRelease(&chart, button, {}, to);
    }
    forms::Chart chart;
    forms::Series *s = nullptr;
};

// Both ends are included: 0 to 27 gives 28 values. Whole numbers of this size are exact in a
// double, so the vectors can be compared with ==.
std::vector<double> whole_numbers(int from, int to) {
    std::vector<double> v;
    for (int i = from; i <= to; ++i)
        v.push_back(i);
    return v;
}

} // namespace

TEST_F(ChartOptions, AFixedIncrementLabelsEveryWholeNumber) {
    chart.setFixedAxes(0, 27, 1, 70);
    // With false the increment stands as given, so all 28 labels are asked for even on this narrow
    // chart. The tests below pass true, which allows wider steps.
    chart.setBottomAxisIncrement(1, false);
    EXPECT_EQ(bottomTicks(), whole_numbers(0, 27));
}

TEST_F(ChartOptions, AWidenedIncrementKeepsWholeStepsAndThinsCrowdedLabels) {
    chart.setBottomAxisIncrement(1, true);
    for (int i = 0; i <= 6; ++i)
        s->addXY(i, 100 - i);
    EXPECT_EQ(bottomTicks(), whole_numbers(0, 6));
    // One far point stretches the range from 6 to 1000. Fewer than 30 ticks over that range means
    // a step well above 1.
    s->addXY(1000, 0);
    auto ticks = bottomTicks();
    ASSERT_GE(ticks.size(), 3u);
    EXPECT_LT(ticks.size(), 30u);
    const double step = ticks[1] - ticks[0];
    EXPECT_GT(step, 1);
    EXPECT_EQ(step, std::round(step)) << "a whole multiple of the increment";
}

TEST_F(ChartOptions, AWidenedIncrementLabelsEveryWholeNumberWhileTheLabelsFit) {
    // A chart 600 pixels wide: labels are thinned only where they would overlap.
    chart.resize(600, 272);
    chart.setBottomAxisIncrement(1, true);
    // The plot is about 540 pixels wide, which gives some 45 pixels a unit for 12, 16 for 34 and
    // under 2 for 300: ample room, a borderline case and certain crowding.
    for (int last : {12, 34, 300}) {
        s->clear();
        for (int i = 0; i <= last; ++i)
            s->addXY(i, 1000 - i);
        chart.refresh();
        const auto ticks = bottomTicks();
        ASSERT_GE(ticks.size(), 2u) << last;
        const double step = ticks[1] - ticks[0];
        const QFontMetrics fm(chart.xAxis->tickLabelFont());
        // Pixels between two labels: the step times the pixels of one unit, the axis running from
        // 0 to last. It is compared with the last number, which has the most digits.
        const double pixels = step * chart.axisRect()->width() / last;
        const int label = fm.horizontalAdvance(QString::number(last));
        EXPECT_GT(pixels, label) << last << ": labels overlap at a step of " << step;
        if (last == 12) {
            EXPECT_EQ(ticks, whole_numbers(0, 12)) << "room for every label";
        } else if (last == 34) {
            EXPECT_LE(step, 2) << "about 16 pixels a unit: every label or every second one";
        } else {
            EXPECT_GT(step, 1);
        }
    }
}

TEST_F(ChartOptions, AHiddenLeftAxisGivesItsRoomToThePlot) {
    chart.refresh();
    const int withAxis = chart.axisRect()->rect().left();
    chart.setLeftAxisVisible(false);
    chart.refresh();
    EXPECT_FALSE(chart.yAxis->visible());
    EXPECT_LT(chart.axisRect()->rect().left(), withAxis);
}

TEST_F(ChartOptions, WithoutMouseNavigationDragsLeaveTheAxesAlone) {
    chart.setFixedAxes(0, 27, 1, 70);
    chart.setMouseNavigation(false);
    chart.refresh();
    QRect r = chart.axisRect()->rect();
    // From near the corner to the centre is a zoom when navigation is on, as the same drag at the
    // end shows. The left drag is tried too, so both buttons are covered.
    drag(Qt::RightButton, r.topLeft() + QPoint(20, 20), r.center());
    drag(Qt::LeftButton, r.center(), r.center() + QPoint(60, 40));
    chart.refresh();
    EXPECT_FALSE(chart.zoomed());
    EXPECT_EQ(chart.xAxis->range(), QCPRange(0, 27));
    EXPECT_EQ(chart.yAxis->range(), QCPRange(1, 70));

    chart.setMouseNavigation(true);
    drag(Qt::RightButton, r.topLeft() + QPoint(20, 20), r.center());
    EXPECT_TRUE(chart.zoomed()) << "switched back on, a right-drag zooms again";
}

TEST_F(ChartOptions, MarginsArePercentsOfTheSizeAndFollowAResize) {
    chart.setMarginPercents(3, 2, 2, 1);
    // At 400 by 300 the first percent is the top (3% of 300 is 9) and the last is the left (1% of
    // 400 is 4); right and bottom take 2% each, 8 and 6. Horizontal margins follow the width,
    // vertical ones the height.
    EXPECT_EQ(chart.plotLayout()->margins(), QMargins(4, 9, 8, 6)); // left, top, right, bottom
    chart.resize(600, 400);
    EXPECT_EQ(chart.plotLayout()->margins(), QMargins(6, 12, 12, 8));
}

TEST_F(ChartOptions, ALineAtEitherEndOfAFixedAxisShowsAndOneBeyondItDoesNot) {
    chart.setFixedAxes(0, 27, 1, 70);
    chart.setLeftAxisVisible(false);
    // Without smoothing the line fills one pixel column in its exact colour, which the comparison
    // with pure red relies on.
    s->graph()->setAntialiased(false);
    auto red_at = [&](double x) {
        s->clear();
        s->addXY(x, 0);
        s->addXY(x, 70);
        QImage img = chart.grab().toImage();
        // A position beyond the axis is clamped to its nearer end: for 28 the pixels around 27 are
        // searched, where a line drawn by mistake would show.
        int px = int(std::lround(chart.xAxis->coordToPixel(std::clamp(x, 0.0, 27.0))));
        int red = 0;
        // Three columns are read to allow for a pixel of rounding. A sum of 1 also shows that the
        // line is one pixel wide.
        for (int dx = -1; dx <= 1; ++dx)
            red += img.pixelColor(px + dx, chart.axisRect()->rect().center().y()) == QColor(255, 0, 0);
        return red;
    };
    EXPECT_EQ(red_at(0), 1);
    EXPECT_EQ(red_at(27), 1);
    EXPECT_EQ(red_at(13), 1);
    EXPECT_EQ(red_at(28), 0);
    EXPECT_EQ(red_at(-1), 0);
}
