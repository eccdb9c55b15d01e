// The programs that lay their content out for the window's outer size (client area, caption bar and
// borders), seen on the screen under openbox, which adds its frame once the window is mapped: what the
// window shows at its start is laid out for its real outer size, and so is its first resize.
#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <optional>
#include <ostream>
#include <sstream>
#include <thread>

#include "desktop.h"

// Sizes and points as a person reads them in a failure.
void PrintTo(const QSize &s, std::ostream *os) {
    *os << s.width() << " x " << s.height();
}
void PrintTo(const QPoint &p, std::ostream *os) {
    *os << "(" << p.x() << ", " << p.y() << ")";
}

namespace desktop = ninefold::testing::desktop;

namespace {

using desktop::round_even;

bool black(QRgb c) {
    return (c & 0xFFFFFF) == 0;
}

// The first row from `from` down, in column x, whose pixel passes `test`; nothing when none does.
std::optional<int> first_row(const QImage &img, int x, int from, const std::function<bool(QRgb)> &test) {
    for (int y = from; y < img.height(); ++y)
        if (test(img.pixel(x, y)))
            return y;
    return std::nullopt;
}

// The first and last column of the first run of at least `length` black pixels in the row, left of
// column `end`.
std::optional<std::pair<int, int>> black_run(const QImage &img, int y, int end, int length) {
    for (int x = 0; x < end; ++x) {
        int last = x;
        while (last < end && black(img.pixel(last, y)))
            ++last;
        if (last - x >= length)
            return std::pair(x, last - 1);
        x = last;
    }
    return std::nullopt;
}

// The rectangle whose 1-pixel frame passes through `onLeftEdge`: the frame's colour runs up and down
// the left edge and along the bottom edge to the right.
QRect framed(const QImage &img, QPoint onLeftEdge) {
    const QRgb c = img.pixel(onLeftEdge);
    int top = onLeftEdge.y(), bottom = onLeftEdge.y(), right = onLeftEdge.x();
    while (top > 0 && img.pixel(onLeftEdge.x(), top - 1) == c)
        --top;
    while (bottom + 1 < img.height() && img.pixel(onLeftEdge.x(), bottom + 1) == c)
        ++bottom;
    while (right + 1 < img.width() && img.pixel(right + 1, bottom) == c)
        ++right;
    return QRect(QPoint(onLeftEdge.x(), top), QPoint(right, bottom));
}

class OuterSize : public ::testing::Test {
  protected:
    // The program's main window, shown, framed and painted, with the picture it shows.
    desktop::Window open(const std::string &program) {
        started.emplace(desk.start(program));
        desktop::Window w = started->main_window();
        shot = w.settled();
        // The tier means something only where the window manager adds a frame.
        EXPECT_GT(w.frame().top(), 0) << "no caption bar: is the window manager running?";
        return w;
    }
    void TearDown() override {
        if (started) {
            // Under the sanitizers a fault is reported on the program's standard error.
            const std::string errors = started->errors();
            EXPECT_EQ(errors.find("Sanitizer"), std::string::npos) << errors;
            EXPECT_EQ(errors.find("runtime error:"), std::string::npos) << errors;
        }
        if (HasFailure() && !shot.isNull())
            std::cout << "what the window showed: "
                      << desk.keep(shot, ::testing::UnitTest::GetInstance()->current_test_info()->name())
                      << "\n";
    }

    desktop::Desktop desk;
    std::optional<desktop::Program> started;
    QImage shot;
};

// A window that lays itself out from its outer size through forms::on_resize is laid out for the
// outer size it has on the screen from its first layout on: no layout for the client size alone
// comes before the frame is known.
TEST_F(OuterSize, FirstLayoutHasTheFrameTheWindowManagerAddsLater) {
    desktop::Program probe = desk.start_path("outer_size_probe", NINEFOLD_OUTER_SIZE_PROBE);
    const desktop::Window w = probe.main_window();
    w.settled();
    ASSERT_GT(w.frame().top(), 0);
    const std::string real = std::to_string(w.outer().width()) + " " + std::to_string(w.outer().height());
    std::istringstream layouts(probe.output());
    int count = 0;
    for (std::string line; std::getline(layouts, line); ++count)
        EXPECT_EQ(line, real) << "layout " << count + 1 << " of: " << probe.output();
    EXPECT_GE(count, 1);
}

// When the window manager changes the frame of a shown window (its window menu takes the caption bar
// away), the client area keeps its size, and the layout follows the new outer size.
TEST_F(OuterSize, WistrelListFollowsAFrameThatChanges) {
    const desktop::Window w = open("wistrel");
    const QMargins before = w.frame();
    EXPECT_EQ(framed(shot, QPoint(8, 79 + 50)).size(), w.outer() - QSize(32, 133)) << "framed";
    w.undecorate();
    for (int i = 0; i < 200 && w.frame() == before; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_NE(w.frame(), before) << "openbox kept the frame";
    shot = w.settled();
    EXPECT_EQ(framed(shot, QPoint(8, 79 + 50)).size(), w.outer() - QSize(32, 133))
        << "undecorated, outer " << w.outer().width() << " x " << w.outer().height();
}

// Sorvane's board bitmap has the window's outer size, so its lower part lies under the window's
// bottom border. Openbox's frame of 1, 20, 1, 5 makes the board 776 x 510 round the client area
// 774 x 485.
TEST_F(OuterSize, SorvaneBoardIsPaintedForTheOuterSizeFromTheStart) {
    const desktop::Window w = open("sorvane");
    const int W = w.outer().width(), H = w.outer().height();
    // The dark red band at the bottom starts 72 rows above the board's bottom edge (the right end of
    // the window: no label there).
    EXPECT_EQ(
        first_row(shot, shot.width() - 10, 40,
                  [](QRgb c) { return qRed(c) > 0 && qRed(c) < 200 && qGreen(c) == 0 && qBlue(c) == 0; }),
        H - 72)
        << "outer " << W << " x " << H;
    // The grey circle: centre (Round(W / 2), Round(H / 2) - 20), radius Round(H / 4).
    const int cx = round_even(W / 2.0), cy = round_even(H / 2.0) - 20, R = round_even(H / 4.0);
    const auto grey = [](QRgb c) { return (c & 0xFFFFFF) == 0x808080; };
    const std::optional<int> top = first_row(shot, cx, 40, grey);
    ASSERT_TRUE(top);
    EXPECT_NEAR(*top, cy - R, 1);
    int left = 0;
    while (left < cx && !grey(shot.pixel(left, cy)))
        ++left;
    EXPECT_NEAR(left, cx - R, 1);
}

// The smallest size is an outer size: the first resize below it stops there, frame included.
TEST_F(OuterSize, SorvaneFirstResizeBelowTheSmallestStopsAtTheSmallestOuterSize) {
    const desktop::Window w = open("sorvane");
    w.drag_corner_by(-400, -300);
    shot = w.settled();
    EXPECT_EQ(w.outer(), QSize(655, 363)) << "client " << w.client().width() << " x " << w.client().height();
    EXPECT_EQ(
        first_row(shot, shot.width() - 10, 40,
                  [](QRgb c) { return qRed(c) > 0 && qRed(c) < 200 && qGreen(c) == 0 && qBlue(c) == 0; }),
        363 - 72);
}

// Kettridge's diagram (Image1) has the window's outer size, menu bar included: the half circle
// hangs from the row Round(H / 7) of the diagram, with radius Round(H x 1.1 / 3).
TEST_F(OuterSize, KettridgeDiagramIsPaintedForTheOuterSizeFromTheStart) {
    const desktop::Window w = open("kettridge");
    const int W = w.outer().width(), H = w.outer().height();
    // The diagram starts below the menu bar; its background has blue 90 in every column.
    const std::optional<int> diagramTop = first_row(shot, 2, 0, [](QRgb c) { return qBlue(c) == 90; });
    ASSERT_TRUE(diagramTop);
    const int cx = round_even(W / 2.0), cy = round_even(H / 7.0), R = round_even(H * 1.1 / 3);
    // The tick of state 0: a black line of 20 pixels across the half circle's left end (cx - R, cy),
    // the first long black run left of the title.
    std::optional<int> row;
    std::pair<int, int> tick;
    for (int y = *diagramTop; y < shot.height() && !row; ++y)
        if (const auto run = black_run(shot, y, cx - 40, 15)) {
            row = y;
            tick = *run;
        }
    ASSERT_TRUE(row) << "no tick found";
    EXPECT_EQ(*row - *diagramTop, cy) << "outer " << W << " x " << H;
    EXPECT_NEAR((tick.first + tick.second) / 2.0, cx - R, 1) << "outer " << W << " x " << H;
}

// Wistrel's list runs from (8, 79) to 24 pixels short of the window's outer right edge and 54 short
// of its outer bottom edge: W - 32 by H - 133.
TEST_F(OuterSize, WistrelListFillsTheWindowFromTheStart) {
    const desktop::Window w = open("wistrel");
    const QRect list = framed(shot, QPoint(8, 79 + 50));
    EXPECT_EQ(list.topLeft(), QPoint(8, 79));
    EXPECT_EQ(list.size(), w.outer() - QSize(32, 133))
        << "outer " << w.outer().width() << " x " << w.outer().height();
}

// The score grid is the window's outer size less 50 x 100 (outer: menu bar included).
class ScoreGridOuterSize : public OuterSize, public ::testing::WithParamInterface<const char *> {};

TEST_P(ScoreGridOuterSize, GridFillsTheWindowFromTheStart) {
    const desktop::Window w = open(GetParam());
    // The grid's frame, found from below in its left column (16): the first pixel that is not the
    // window's background.
    const QRgb background = shot.pixel(16, shot.height() - 2);
    std::optional<int> bottom;
    for (int y = shot.height() - 2; y > 0 && !bottom; --y)
        if (shot.pixel(16, y) != background)
            bottom = y;
    ASSERT_TRUE(bottom);
    const QRect grid = framed(shot, QPoint(16, *bottom));
    EXPECT_EQ(grid.size(), w.outer() - QSize(50, 100))
        << "outer " << w.outer().width() << " x " << w.outer().height();
}

INSTANTIATE_TEST_SUITE_P(Programs, ScoreGridOuterSize, ::testing::Values("oxbrind", "dallowen"),
                         [](const auto &info) { return std::string(info.param); });

} // namespace
