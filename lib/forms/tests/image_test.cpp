// The image control: each paint makes a new bitmap of the control's size from the canvas operations;
// labels over it show the board through; a failing drawing shows its box after the paint.
#include <QPainter>
#include <gtest/gtest.h>
#include <stdexcept>

#include "forms/image.h"
#include "forms/label.h"
#include "forms/testing.h"

using forms::testing::recorder;
namespace cv = canvas;

namespace {

QRgb px(const QImage &image, int x, int y) {
    return image.pixel(x, y) & 0xFFFFFF;
}
constexpr QRgb kWhite = 0xFFFFFF;

TEST(Board, LinesLeaveOutTheirEndPixel) {
    cv::Canvas c;
    c.setPen(cv::rgb(200, 0, 0));
    c.hline(0, 10, 2);      // pixels 0..9 of row 2
    c.vline(3, 5, 9);       // pixels 5..8 of column 3
    c.line(20, 20, 24, 24); // a diagonal: 20..23
    const QImage img = forms::render(c.ops(), 30, 30);
    EXPECT_EQ(px(img, 0, 2), 0xC80000u);
    EXPECT_EQ(px(img, 9, 2), 0xC80000u);
    EXPECT_EQ(px(img, 10, 2), kWhite);
    EXPECT_EQ(px(img, 3, 5), 0xC80000u);
    EXPECT_EQ(px(img, 3, 8), 0xC80000u);
    EXPECT_EQ(px(img, 3, 9), kWhite);
    EXPECT_EQ(px(img, 23, 23), 0xC80000u);
    EXPECT_EQ(px(img, 24, 24), kWhite);
}

// Rows and columns in either direction, and partly outside the bitmap, colour their start pixel and
// not their end pixel (Qt's own line drawn right to left left out its start pixel instead).
TEST(Board, RowsAndColumnsInEitherDirection) {
    cv::Canvas c;
    c.setPen(cv::rgb(10, 20, 30));
    c.line(0, 1, 30, 1);    // 0..29
    c.line(29, 3, 2, 3);    // 29 down to 3
    c.line(-5, 5, 40, 5);   // the whole row
    c.line(4, 0, 4, 20);    // 0..19
    c.line(6, 19, 6, 2);    // 19 up to 3
    c.line(8, -3, 8, 40);   // the whole column
    c.line(10, 10, 11, 10); // one pixel
    const QImage img = forms::render(c.ops(), 32, 24);
    const QRgb ink = 0x0A141Eu;
    auto row = [&](int y, int from, int to) { // inked from..to, white just outside
        for (int x = from; x <= to; ++x) {
            ASSERT_EQ(px(img, x, y), ink) << x << "," << y;
        }
        if (from > 0) {
            EXPECT_EQ(px(img, from - 1, y), kWhite) << y;
        }
        if (to < 31) {
            EXPECT_EQ(px(img, to + 1, y), kWhite) << y;
        }
    };
    row(1, 0, 29);
    row(3, 3, 29);
    row(5, 0, 31);
    EXPECT_EQ(px(img, 10, 10), ink);
    EXPECT_EQ(px(img, 11, 10), kWhite);
    auto column = [&](int x, int from, int to) {
        for (int y = from; y <= to; ++y) {
            ASSERT_EQ(px(img, x, y), ink) << x << "," << y;
        }
        if (from > 0) {
            EXPECT_EQ(px(img, x, from - 1), from - 1 == 1 || from - 1 == 3 ? ink : kWhite) << x;
        }
        if (to < 23) {
            EXPECT_EQ(px(img, x, to + 1), kWhite) << x;
        }
    };
    column(4, 0, 19);
    column(6, 3, 19);
    column(8, 0, 23);
}

TEST(Board, BevelledRowsAndFilledRectangles) {
    cv::Canvas c;
    c.setPen(cv::rgb(155, 193, 74));
    c.fillRows(10, 10, 80, cv::bevel_insets(29, {8, 6, 4, 2}));
    c.fillRect({0, 50, 4, 52}, cv::rgb(0, 0, 255));
    const QImage img = forms::render(c.ops(), 100, 60);
    const QRgb green = 0x9BC14Au;
    EXPECT_EQ(px(img, 17, 10), kWhite); // the top row starts 8 in
    EXPECT_EQ(px(img, 18, 10), green);
    EXPECT_EQ(px(img, 81, 10), green); // and ends at X + 79 - 8
    EXPECT_EQ(px(img, 82, 10), kWhite);
    EXPECT_EQ(px(img, 10, 14), green); // a middle row is whole
    EXPECT_EQ(px(img, 89, 14), green);
    EXPECT_EQ(px(img, 90, 14), kWhite);
    EXPECT_EQ(px(img, 18, 38), green); // the bottom row mirrors the top
    EXPECT_EQ(px(img, 17, 38), kWhite);
    EXPECT_EQ(px(img, 50, 39), kWhite);
    EXPECT_EQ(px(img, 3, 51), 0x0000FFu);
    EXPECT_EQ(px(img, 4, 51), kWhite);
    EXPECT_EQ(px(img, 3, 52), kWhite);
}

TEST(Board, ArcsAndEllipsesAreOutlinesInThePen) {
    cv::Canvas c;
    c.setPen(cv::rgb(128, 128, 128));
    c.arc({10, 10, 51, 51}, {30, 10}, {30, 10}); // the whole circle, from its top
    c.setPen(cv::black);
    c.arc({60, 0, 101, 41}, {60, 20}, {100, 20}); // from the left end down to the right end: the lower half
    const QImage img = forms::render(c.ops(), 110, 60);
    EXPECT_EQ(px(img, 30, 30), kWhite); // not filled
    EXPECT_EQ(px(img, 30, 10), 0x808080u);
    EXPECT_EQ(px(img, 30, 50), 0x808080u);
    EXPECT_EQ(px(img, 10, 30), 0x808080u);
    EXPECT_EQ(px(img, 80, 40), 0x000000u); // bottom of the lower half drawn
    EXPECT_EQ(px(img, 80, 0), kWhite);     // its top not
}

// An outline fills its box, whose right and bottom edges are left out: it runs along the box's first
// and last pixel columns and rows, each side alike, and a half circle's arc lights its two end pixels.
TEST(Board, OutlinesRunAlongTheFirstAndLastColumnsAndRowsOfTheirBox) {
    struct Case {
        const char *what;
        bool arc;
    };
    for (const Case &k : {Case{"ellipse", false}, Case{"arc", true}}) {
        cv::Canvas c;
        if (k.arc)
            c.arc({10, 10, 51, 51}, {30, 10}, {30, 10});
        else
            c.ellipse({10, 10, 51, 51});
        const QImage img = forms::render(c.ops(), 60, 60);
        for (int d = -3; d <= 3; ++d) {
            EXPECT_EQ(px(img, 10, 30 + d), 0u) << k.what << " left side " << d;
            EXPECT_EQ(px(img, 50, 30 + d), 0u) << k.what << " right side " << d;
            EXPECT_EQ(px(img, 30 + d, 10), 0u) << k.what << " top " << d;
            EXPECT_EQ(px(img, 30 + d, 50), 0u) << k.what << " bottom " << d;
        }
        EXPECT_EQ(px(img, 9, 30), kWhite) << k.what;
        EXPECT_EQ(px(img, 51, 30), kWhite) << k.what;
        EXPECT_EQ(px(img, 30, 9), kWhite) << k.what;
        EXPECT_EQ(px(img, 30, 51), kWhite) << k.what;
    }

    cv::Canvas c;
    c.arc({60, 0, 101, 41}, {60, 20}, {100, 20}); // the lower half, its ends on row 20
    const QImage img = forms::render(c.ops(), 110, 60);
    EXPECT_EQ(px(img, 60, 20), 0u);
    EXPECT_EQ(px(img, 100, 20), 0u);
    EXPECT_EQ(px(img, 60, 19), kWhite);
    EXPECT_EQ(px(img, 100, 19), kWhite);
}

// Pixels of img inside and outside area that satisfy is.
template <class Is> std::pair<int, int> count_in_and_out(const QImage &img, const QRect &area, Is is) {
    int in = 0, out = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (is(px(img, x, y)))
                ++(area.contains(x, y) ? in : out);
    return {in, out};
}

// A text is painted in the font colour on the fill colour, left and top aligned and clipped to its
// rectangle; the colours and style stay in force for later texts; an empty text paints nothing.
TEST(Board, TextsArePaintedInTheirRectangleOnTheFillColour) {
    const QRgb yellow = 0xF1EA8D, blue = 0x0000FF;
    const QRect box(10, 10, 30, 20); // canvas {10, 10, 40, 30}
    cv::Canvas c;
    c.setFill(yellow);
    c.setFontColour(blue);
    c.setFontStyle(true, false);
    c.textRect({10, 10, 40, 30}, "WWWWWWWWWW"); // wider than its rectangle
    c.textRect({50, 10, 80, 30}, "");
    const QImage img = forms::render(c.ops(), 90, 40);
    const auto [yellowIn, yellowOut] = count_in_and_out(img, box, [&](QRgb p) { return p == yellow; });
    const auto [blueIn, blueOut] =
        count_in_and_out(img, box, [&](QRgb p) { return qBlue(p) > 200 && qRed(p) < 100; });
    EXPECT_GT(yellowIn, 0);
    EXPECT_GT(blueIn, 0);
    EXPECT_EQ(yellowOut, 0);
    EXPECT_EQ(blueOut, 0);
    EXPECT_NE(px(img, 39, 12), kWhite); // the text and its ground reach the rectangle's last column
    EXPECT_EQ(px(img, 40, 12), kWhite);

    // Without the style the same text paints other pixels; without colours, black on white.
    cv::Canvas regular;
    regular.setFill(yellow);
    regular.setFontColour(blue);
    regular.textRect({10, 10, 40, 30}, "WWWWWWWWWW");
    EXPECT_NE(forms::render(regular.ops(), 90, 40), img);
    cv::Canvas plain;
    plain.textRect({10, 10, 40, 30}, "W");
    const QImage black = forms::render(plain.ops(), 90, 40);
    EXPECT_GT(count_in_and_out(black, box, [](QRgb p) { return p == 0; }).first, 0);
    EXPECT_EQ(count_in_and_out(black, box, [](QRgb p) { return p != kWhite; }).second, 0);
}

TEST(Board, EachPaintMakesANewBitmapOfTheControlsSize) {
    QWidget window;
    window.resize(200, 100);
    forms::Image image(&window, 0, 0, 120, 80);
    cv::Canvas c;
    c.setPen(cv::rgb(255, 0, 0), 2);
    c.polyline({{10, 10}, {50, 10}, {50, 40}, {10, 40}, {10, 10}});
    image.paint(c.ops());
    EXPECT_EQ(image.bitmap().size(), QSize(120, 80));
    EXPECT_EQ(px(image.bitmap(), 30, 10), 0xFF0000u);

    image.resize(150, 90);
    image.paint(cv::Ops{}); // nothing of the last paint, its frame included, survives
    EXPECT_EQ(image.bitmap().size(), QSize(150, 90));
    EXPECT_EQ(px(image.bitmap(), 30, 10), kWhite);
}

TEST(Board, LabelsOverTheBoardLetItShowThrough) {
    QWidget window;
    window.resize(200, 100);
    forms::Image image(&window, 0, 0, 200, 100);
    forms::Label label(&window, "BOOM", 20, 20, QFont("DejaVu Sans", 8), QColor(255, 255, 255));
    image.paint([](cv::Canvas &c) {
        c.setPen(cv::rgb(0, 100, 0));
        for (int y = 0; y < 100; ++y)
            c.hline(0, 200, y);
    });
    window.show();
    const QImage shot = window.grab().toImage();
    // A corner of the label's own rectangle, where no letter is, shows the board.
    EXPECT_EQ(px(shot, label.x(), label.y()), 0x006400u);
    EXPECT_EQ(px(shot, label.x() + label.width() - 1, label.y() + label.height() - 1), 0x006400u);
}

TEST(Board, ADrawingThatFailsShowsOneBoxAfterThePaint) {
    QWidget window;
    forms::Image image(&window, 0, 0, 50, 50);
    image.paint([](cv::Canvas &c) {
        c.setPen(cv::rgb(0, 0, 255));
        c.hline(0, 50, 0);
        throw std::runtime_error("board failed");
    });
    EXPECT_TRUE(recorder().messages.empty());        // nothing inside the paint
    EXPECT_EQ(px(image.bitmap(), 10, 0), 0x0000FFu); // what was drawn stays
    image.paint([](cv::Canvas &) { throw std::runtime_error("board failed"); });
    forms::testing::process_events();
    EXPECT_EQ(recorder().texts(), (std::vector<QString>{"board failed"}));
}

} // namespace
