#include "sorvane/draw_board.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "canvas/canvas.h"

namespace sorvane {
namespace {

using namespace canvas;

Board painted(int W, int H, Ops *ops = nullptr) {
    Canvas c;
    Board b = draw_board(c, W, H);
    if (ops)
        *ops = c.ops();
    return b;
}

TEST(SorvaneGeometry, AtTheSmallestWindow) {
    const Geometry g = Geometry::of(655, 363);
    EXPECT_EQ(g.cx, 328); // 327.5 rounds to the even 328
    EXPECT_EQ(g.cy, 162); // 181.5 rounds to 182
    EXPECT_EQ(g.R, 91);
    EXPECT_EQ(g.d1, 38);
    EXPECT_EQ(g.d2, 76);
    EXPECT_EQ(g.d3, 65);
    EXPECT_EQ(g.d4, 60);
}

TEST(SorvaneGeometry, HalvesGoToTheEvenNeighbour) {
    struct Case {
        int W, H, cx, cy, R;
    } cases[] = {
        {777, 363, 388, 162, 91}, // 388.5 -> 388
        {655, 370, 328, 165, 92}, // H / 4 = 92.5 -> 92
        {655, 374, 328, 167, 94}, // 93.5 -> 94
        {1920, 1080, 960, 520, 270},
    };
    for (const Case &c : cases) {
        const Geometry g = Geometry::of(c.W, c.H);
        EXPECT_EQ(g.cx, c.cx) << c.W;
        EXPECT_EQ(g.cy, c.cy) << c.H;
        EXPECT_EQ(g.R, c.R) << c.H;
    }
}

TEST(SorvaneBoard, BarsAndLabelsAtTheSmallestWindow) {
    const Board b = painted(655, 363);
    EXPECT_EQ(b.bars[11].x, 248);
    EXPECT_EQ(b.bars[11].y, 36);
    EXPECT_EQ(b.stageLabels[11], (Point{278, 40}));
    EXPECT_EQ(b.bars[0].x, 409);
    EXPECT_EQ(b.bars[0].y, 76);
    EXPECT_EQ(b.stageLabels[0], (Point{427, 80}));
    EXPECT_EQ(b.bars[11].colour, rgb(18, 186, 91));
}

// Each right bar starting at cx + R + k has its left twin ending at cx - R - k.
TEST(SorvaneBoard, LeftAndRightColumnsMirrorAboutTheCentre) {
    for (auto [W, H] : {std::pair{655, 363}, std::pair{1920, 1080}, std::pair{801, 555}}) {
        const Board b = painted(W, H);
        const int cx = b.geometry.cx;
        const std::pair<int, int> twins[] = {{3, 9}, {2, 10}, {1, 11}, {4, 8}, {5, 7}};
        for (auto [right, left] : twins) {
            EXPECT_EQ(b.bars[right - 1].x - cx, cx - (b.bars[left - 1].x + 160)) << right;
            EXPECT_EQ(b.bars[right - 1].y, b.bars[left - 1].y) << right;
        }
    }
}

TEST(SorvaneBoard, PhaseBlocksAndTheirLabels) {
    const Board b = painted(655, 363);
    // cx 328, cy 162, R 91, d3 65, d4 60
    EXPECT_EQ(b.phaseBlocks[int(Phase::Boom)].x, 288);
    EXPECT_EQ(b.phaseBlocks[int(Phase::Boom)].y, 87);
    EXPECT_EQ(b.phaseLabels[int(Phase::Boom)], (Point{314, 94}));
    EXPECT_EQ(b.phaseLabels[int(Phase::Recession)], (Point{301, 219}));
    EXPECT_EQ(b.phaseLabels[int(Phase::Contraction)], (Point{333, 159}));
    EXPECT_EQ(b.phaseLabels[int(Phase::Recovery)], (Point{262, 159}));
}

// The painting as a sequence of rows: (colour, x0, x1 exclusive, y) for every line.
struct Row {
    Rgb c;
    int x0, x1, y;
};
std::vector<Row> rows_of(const Ops &ops) {
    std::vector<Row> out;
    Rgb pen = black;
    for (const Op &op : ops) {
        if (op.kind == Op::Kind::Pen)
            pen = op.colour;
        else if (op.kind == Op::Kind::Line) {
            EXPECT_EQ(op.points[0].y, op.points[1].y);
            out.push_back({pen, op.points[0].x, op.points[1].x, op.points[0].y});
        }
    }
    return out;
}
std::vector<Row> rows_of(int W, int H) {
    Ops ops;
    painted(W, H, &ops);
    return rows_of(ops);
}

TEST(SorvaneBoard, BackgroundRowsAndBands) {
    const int W = 655, H = 363;
    const auto rows = rows_of(W, H);
    // The gradient first: one full-width row per pixel row.
    ASSERT_GE(rows.size(), std::size_t(H));
    EXPECT_EQ(rows[0].c, rgb(189, 255, 170)); // 189 + 151/363 = 189.42
    EXPECT_EQ(rows[0].x0, 0);
    EXPECT_EQ(rows[0].x1, W);
    EXPECT_EQ(rows[H - 1].y, H - 1);
    // Red climbs to 255 (after 158 rows), then green falls.
    EXPECT_EQ(red(rows[157].c), 255);
    EXPECT_EQ(green(rows[157].c), 255);
    EXPECT_LT(green(rows[H - 1].c), 255);
    EXPECT_EQ(blue(rows[H - 1].c), 170);
    // Top band: 36 rows from 168 down to 90.
    EXPECT_EQ(rows[H].c, rgb(0, 168, 0));
    EXPECT_EQ(rows[H].y, 0);
    EXPECT_EQ(rows[H + 35].c, rgb(0, 90, 0));
    EXPECT_EQ(rows[H + 35].y, 35);
    // Bottom band: 73 rows from H - 72 to H, 168 down to 8.
    EXPECT_EQ(rows[H + 36].y, H - 72);
    EXPECT_EQ(rows[H + 36].c, rgb(168, 0, 0));
    EXPECT_EQ(rows[H + 36 + 72].y, H);
    EXPECT_EQ(rows[H + 36 + 72].c, rgb(8, 0, 0));
}

TEST(SorvaneBoard, GradientHeldToTheByteRange) {
    for (int H : {363, 364, 500, 1080, 4000}) {
        const auto rows = rows_of(800, H);
        for (int y = 0; y < H; ++y) {
            // Red climbs from 189 and stops at 255; a value past 255 would wrap to a small one.
            ASSERT_GE(red(rows[std::size_t(y)].c), 189) << H << " " << y;
            ASSERT_GE(green(rows[std::size_t(y)].c), 150) << H << " " << y;
        }
    }
}

TEST(SorvaneBoard, CircleBarsAndBevelledBlocks) {
    Ops ops;
    painted(655, 363, &ops);
    auto circle =
        std::find_if(ops.begin(), ops.end(), [](const Op &op) { return op.kind == Op::Kind::Ellipse; });
    ASSERT_NE(circle, ops.end());
    EXPECT_EQ((circle - 1)->kind, Op::Kind::Pen);
    EXPECT_EQ((circle - 1)->colour, rgb(128, 128, 128));
    EXPECT_EQ(circle->rect, (Rect{237, 71, 419, 253}));

    const auto rows = rows_of(ops);
    const std::size_t first = 363 + 36 + 73;
    ASSERT_EQ(rows.size(), first + 12 * 21 + 4 * 29);
    // The first bar is stage 12's: 21 rows of 160 px.
    for (int k = 0; k < 21; ++k) {
        const Row &r = rows[first + std::size_t(k)];
        EXPECT_EQ(r.x0, 248);
        EXPECT_EQ(r.x1, 408);
        EXPECT_EQ(r.y, 36 + k);
        EXPECT_EQ(r.c, rgb(18, 186, 91));
    }
    // The BOOM block (the first block) narrows by 2 px per row over its four corner rows.
    const std::size_t boom = first + 12 * 21;
    const int insets[] = {8, 6, 4, 2, 0, 0};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(rows[boom + std::size_t(k)].x0, 288 + insets[k]) << k;
        EXPECT_EQ(rows[boom + std::size_t(k)].x1, 288 + 80 - insets[k]) << k;
        EXPECT_EQ(rows[boom + 28 - std::size_t(k)].x0, 288 + insets[k]) << k;
    }
    EXPECT_EQ(rows[boom + 28].y, 87 + 28);
}

TEST(SorvaneBoard, LayoutAlonePlacesAsThePainting) {
    const Board a = painted(1234, 777), b = board_layout(1234, 777);
    EXPECT_EQ(a.stageLabels, b.stageLabels);
    EXPECT_EQ(a.phaseLabels, b.phaseLabels);
}

TEST(SorvaneBoard, BarOrderCoversEveryStageOnce) {
    std::set<int> seen(Board::barOrder.begin(), Board::barOrder.end());
    EXPECT_EQ(seen.size(), 12u);
    EXPECT_EQ(*seen.begin(), 1);
    EXPECT_EQ(*seen.rbegin(), 12);
    for (int n = 1; n <= 12; ++n)
        EXPECT_EQ(stage(n).number, n);
}

TEST(SorvaneFrame, AnchorRule) {
    const Board b = painted(655, 363);
    // An active stage: its label with the stage's adjustment.
    EXPECT_EQ(frame_anchor(12, b, {0, 0}), (Point{258, 40}));
    EXPECT_EQ(frame_anchor(1, b, {5, 5}), (Point{427, 80}));
    EXPECT_EQ(frame_anchor(11, b, {0, 0}), (Point{b.stageLabels[10].x - 40, b.stageLabels[10].y}));
    // Anything else keeps the anchor as it was.
    for (std::int32_t none : {0, -5, 13, INT32_MAX, INT32_MIN})
        EXPECT_EQ(frame_anchor(none, b, {17, 23}), (Point{17, 23})) << none;
}

TEST(SorvaneFrame, OutlineAroundTheAnchor) {
    const Board b = painted(655, 363);
    Canvas c;
    draw_frame(c, frame_anchor(12, b, {0, 0}));
    ASSERT_EQ(c.ops().size(), 2u);
    EXPECT_EQ(c.ops()[0].kind, Op::Kind::Pen);
    EXPECT_EQ(c.ops()[0].colour, rgb(255, 0, 0));
    EXPECT_EQ(c.ops()[0].width, 2);
    EXPECT_EQ(c.ops()[1].kind, Op::Kind::Polyline);
    EXPECT_EQ(c.ops()[1].points, (std::vector<Point>{{228, 30}, {438, 30}, {438, 65}, {228, 65}, {228, 30}}));
    // Before any currency or click: around the top-left corner.
    Canvas start;
    draw_frame(start, {0, 0});
    EXPECT_EQ(start.ops()[1].points.front(), (Point{-30, -10}));
    EXPECT_EQ(start.ops()[1].points[2], (Point{180, 25}));
}

TEST(SorvaneBoard, EdgeLabels) {
    const EdgeLabels e = edge_labels(655, 363);
    EXPECT_EQ(e.topLeft, 278);
    EXPECT_EQ(e.bottomLeft, 253);
    EXPECT_EQ(e.bottomTop, 298);
    EXPECT_EQ(e.currencyLeft, 505);
}

// Sizes no window has (an image not laid out yet): one gradient row per pixel row, none for an empty
// or negative height, then the bands, the circle, the bars and blocks as at any size.
TEST(SorvaneBoard, DegenerateSizesPaintNothingWrong) {
    for (auto [W, H] :
         {std::pair{0, 0}, std::pair{1, 1}, std::pair{-5, -5}, std::pair{655, 0}, std::pair{0, 363}}) {
        const auto rows = rows_of(W, H);
        const std::size_t gradient = std::size_t(std::max(H, 0));
        ASSERT_EQ(rows.size(), gradient + 36 + 73 + 12 * 21 + 4 * 29) << W << " x " << H;
        for (std::size_t y = 0; y < gradient; ++y) {
            EXPECT_EQ(rows[y].y, int(y));
            EXPECT_EQ(rows[y].x1, W);
        }
        EXPECT_EQ(rows[gradient].y, 0) << "the top band";
        EXPECT_EQ(rows[gradient].x1, W);
        EXPECT_EQ(rows[gradient + 36].y, H - 72) << "the bottom band";
    }
}

} // namespace
} // namespace sorvane
