// The recording canvas: what each call records, and the bevelled rows.
#include <gtest/gtest.h>

#include "canvas/canvas.h"

namespace canvas {
namespace {

// Builds the whole expected Op. The fields not set here keep their defaults, so a comparison with
// it also fails when a recorded line carries a stray rect, text or style.
Op line_op(Point a, Point b, Rgb colour = black, int width = 1) {
    Op op;
    op.kind = Op::Kind::Line;
    op.colour = colour;
    op.width = width;
    op.points = {a, b};
    return op;
}

// The channels are 0x12, 0xBA and 0x5B, three different bytes, so a swapped pair or a wrong shift
// shows up.
TEST(Canvas, ColoursPackAsRgb) {
    EXPECT_EQ(rgb(18, 186, 91), 0x12BA5Bu);
    EXPECT_EQ(red(rgb(18, 186, 91)), 18);
    EXPECT_EQ(green(rgb(18, 186, 91)), 186);
    EXPECT_EQ(blue(rgb(18, 186, 91)), 91);
}

// As with a classic pen, a width below one draws one pixel wide.
TEST(Canvas, APenIsAtLeastOnePixelWide) {
    Canvas c;
    for (int width : {0, -3}) {
        c.setPen(rgb(1, 2, 3), width);
        EXPECT_EQ(c.penWidth(), 1) << width;
        c.line(0, 0, 5, 0);
        // Each line holds its own copy of the width, so the clamped value has to arrive there as
        // well as in penWidth().
        EXPECT_EQ(c.ops().back().width, 1) << width;
    }
}

TEST(Canvas, LinesCarryThePenInForceAndMoveThePosition) {
    Canvas c;
    c.line(0, 5, 100, 5);
    c.setPen(rgb(255, 0, 0), 2);
    // No moveTo comes first: the start (100, 5) is where the line before setPen ended, which shows
    // that changing the pen keeps the position.
    c.lineTo(100, 50);
    ASSERT_EQ(c.ops().size(), 3u);
    // The defaults of line_op are the pen of a new canvas, black and 1 wide; the later setPen must
    // not reach back into this line.
    EXPECT_EQ(c.ops()[0], line_op({0, 5}, {100, 5}));
    EXPECT_EQ(c.ops()[1].kind, Op::Kind::Pen);
    EXPECT_EQ(c.ops()[1].colour, rgb(255, 0, 0));
    EXPECT_EQ(c.ops()[1].width, 2);
    EXPECT_EQ(c.ops()[2], line_op({100, 5}, {100, 50}, rgb(255, 0, 0), 2));
    EXPECT_EQ(c.penPos(), (Point{100, 50}));
}

TEST(Canvas, FillRowsDrawsEachRowBetweenItsInsets) {
    Canvas c;
    c.setPen(rgb(155, 193, 74));
    // Drops the Pen operation just recorded, so that the list taken below holds the three rows
    // alone.
    c.take();
    c.fillRows(10, 20, 80, {8, 0, 8});
    const Ops ops = c.take();
    ASSERT_EQ(ops.size(), 3u);
    // Left end 10 + 8 = 18, right end 10 + 80 - 8 = 82; the middle row, with inset 0, runs the
    // full 10 to 90.
    EXPECT_EQ(ops[0], line_op({18, 20}, {82, 20}, rgb(155, 193, 74)));
    EXPECT_EQ(ops[1], line_op({10, 21}, {90, 21}, rgb(155, 193, 74)));
    EXPECT_EQ(ops[2], line_op({18, 22}, {82, 22}, rgb(155, 193, 74)));
    EXPECT_TRUE(c.ops().empty());
    EXPECT_EQ(c.penColour(), rgb(155, 193, 74)); // the pen outlives take()
}

TEST(Canvas, BevelInsetsMirrorTheCornerAtTheBottom) {
    const std::vector<int> insets = bevel_insets(29, {8, 6, 4, 2});
    ASSERT_EQ(insets.size(), 29u);
    // Five rows from each end take in the four corner values and the first 0 next to them, so a
    // corner that reaches one row too far is caught; row 14 is the exact middle of 29.
    const std::vector<int> top(insets.begin(), insets.begin() + 5), bottom(insets.end() - 5, insets.end());
    EXPECT_EQ(top, (std::vector<int>{8, 6, 4, 2, 0}));
    EXPECT_EQ(bottom, (std::vector<int>{0, 2, 4, 6, 8}));
    EXPECT_EQ(insets[14], 0);
    // With no rows the corner value has nowhere to go, and the result is empty rather than a write
    // out of range.
    EXPECT_TRUE(bevel_insets(0, {8}).empty());
}

TEST(Canvas, ShapesRecordTheirBoxAndPoints) {
    Canvas c;
    c.setPen(rgb(128, 128, 128));
    // Start and end are the same point, the case that stands for a whole turn, so both must be
    // stored and not merged into one.
    c.arc({10, 10, 50, 50}, {30, 10}, {30, 10});
    c.ellipse({0, 0, 20, 10});
    c.polyline({{1, 1}, {5, 1}, {5, 5}});
    c.fillRect({2, 3, 4, 5}, white);
    const Ops &ops = c.ops();
    // The Pen operation from setPen is at index 0, so the four shapes are at 1 to 4.
    ASSERT_EQ(ops.size(), 5u);
    EXPECT_EQ(ops[1].kind, Op::Kind::Arc);
    EXPECT_EQ(ops[1].rect, (Rect{10, 10, 50, 50}));
    EXPECT_EQ(ops[1].points, (std::vector<Point>{{30, 10}, {30, 10}}));
    EXPECT_EQ(ops[1].colour, rgb(128, 128, 128));
    EXPECT_EQ(ops[2].kind, Op::Kind::Ellipse);
    EXPECT_EQ(ops[3].kind, Op::Kind::Polyline);
    EXPECT_EQ(ops[3].points.size(), 3u);
    EXPECT_EQ(c.penPos(), (Point{0, 0})); // a polyline leaves the current position as it was
    EXPECT_EQ(ops[4].kind, Op::Kind::FillRect);
    EXPECT_EQ(ops[4].colour, white);
}

// The text operations: fill colour, font colour and style, a rectangle in the fill colour, a text.
TEST(Canvas, TextsRecordTheirRectangleAfterTheColoursAndStyleInForce) {
    Canvas c;
    EXPECT_EQ(c.fillColour(), white); // a new bitmap's ground
    c.setFill(rgb(241, 234, 141));
    c.fillRect({0, 0, 45, 20});
    c.setFontColour(rgb(170, 0, 0));
    c.setFontStyle(true, true);
    // The inset gives left 0 + 8, top 0 + 3, right 45 - 8 = 37 and bottom 20 - 3 = 17, as checked
    // in ops[4].
    c.textRect(inset({0, 0, 45, 20}, 8, 3), "EUR");
    c.fillRect({1, 2, 3, 4}, black); // a colour of its own leaves the fill colour alone
    c.textRect({5, 5, 5, 5}, "");    // recorded as given
    const Ops &ops = c.ops();
    // One operation for each of the seven calls from setFill on: even the empty text in an empty
    // rectangle is recorded, and leaving it undrawn is up to whoever replays the list.
    ASSERT_EQ(ops.size(), 7u);
    EXPECT_EQ(ops[0].kind, Op::Kind::Fill);
    EXPECT_EQ(ops[0].colour, rgb(241, 234, 141));
    EXPECT_EQ(ops[1].kind, Op::Kind::FillRect);
    // The one-argument fillRect has resolved the fill colour into the operation itself, so
    // replaying it needs no earlier Fill.
    EXPECT_EQ(ops[1].colour, rgb(241, 234, 141));
    EXPECT_EQ(ops[1].rect, (Rect{0, 0, 45, 20}));
    EXPECT_EQ(ops[2].kind, Op::Kind::FontColour);
    EXPECT_EQ(ops[2].colour, rgb(170, 0, 0));
    EXPECT_EQ(ops[3].kind, Op::Kind::FontStyle);
    EXPECT_TRUE(ops[3].bold);
    EXPECT_TRUE(ops[3].italic);
    EXPECT_EQ(ops[4].kind, Op::Kind::Text);
    EXPECT_EQ(ops[4].rect, (Rect{8, 3, 37, 17}));
    EXPECT_EQ(ops[4].text, "EUR");
    EXPECT_EQ(ops[5].colour, black);
    EXPECT_EQ(c.fillColour(), rgb(241, 234, 141));
    EXPECT_EQ(ops[6].kind, Op::Kind::Text);
    EXPECT_EQ(ops[6].text, "");
    EXPECT_EQ(c.penColour(), black); // texts leave the pen alone
}

TEST(Canvas, InsetMovesEachEdgeIn) {
    EXPECT_EQ(inset({100, 50, 145, 70}, 8, 3), (Rect{108, 53, 137, 67}));
    // Edges are not clamped to each other: left 6 and right 4 make width() -2, so code that uses
    // an inset rectangle must cope with a negative size.
    EXPECT_EQ(inset({0, 0, 10, 10}, 6, 0), (Rect{6, 0, 4, 10})); // too far in: inverted, draws nothing
}

} // namespace
} // namespace canvas
