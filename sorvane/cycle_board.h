#pragma once
// The economic-cycle board without a window: the twelve stages, the board's geometry for a window
// size, the painting of the board and of the red frame as a list of canvas operations, and where
// every stage and phase label goes. The window replays the operations on its bitmap and moves its
// labels; tests read both directly.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace sorvane {

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb &) const = default;
};

struct Point {
    int x = 0, y = 0;
    bool operator==(const Point &) const = default;
};

// One stage of the cycle, by its number (1 to 12, clockwise from just right of the top).
struct Stage {
    int number;
    const char *label;     // the label control's name
    const char *caption;
    bool whiteText;        // white caption, else black
    int frameDx;           // added to the label's left for the frame's anchor
};
extern const std::array<Stage, 12> stages;
// The stage with this number; number must be 1 to 12.
const Stage &stage(int number);
inline bool is_stage(std::int32_t number) { return number >= 1 && number <= 12; }

// The four phase labels inside the circle.
enum class Phase { Boom, Recession, Contraction, Recovery };
struct PhaseLabel {
    Phase phase;
    const char *label;
    const char *caption;
    bool whiteText;
};
extern const std::array<PhaseLabel, 4> phases;

// cx, cy, R and the row offsets d1 to d4 for a window whose outer size is W x H.
struct Geometry {
    int W = 0, H = 0;
    int cx = 0, cy = 0, R = 0, d1 = 0, d2 = 0, d3 = 0, d4 = 0;
    static Geometry of(int W, int H);
};

// The window's smallest outer size; a smaller one snaps back to it.
inline constexpr int minWidth = 655;
inline constexpr int minHeight = 363;

// A canvas operation, as a classic bitmap canvas does it.
struct PaintOp {
    enum class Kind {
        Pen,      // colour, width: the pen for later outlines and lines
        Line,     // from (x1, y1) to (x2, y2), the end point itself not drawn
        Ellipse,  // outline inside the box (x1, y1) - (x2, y2), right and bottom edges exclusive
        Polyline, // points joined in order
    };
    Kind kind = Kind::Pen;
    Rgb colour;
    int width = 1;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::vector<Point> points;
    bool operator==(const PaintOp &) const = default;

    static PaintOp pen(Rgb c, int w = 1) {
        PaintOp op;
        op.colour = c;
        op.width = w;
        return op;
    }
    static PaintOp line(int x1, int y1, int x2, int y2) { return shape(Kind::Line, x1, y1, x2, y2); }
    static PaintOp ellipse(int l, int t, int r, int b) { return shape(Kind::Ellipse, l, t, r, b); }
    static PaintOp polyline(std::vector<Point> pts) {
        PaintOp op;
        op.kind = Kind::Polyline;
        op.points = std::move(pts);
        return op;
    }

  private:
    static PaintOp shape(Kind k, int x1, int y1, int x2, int y2) {
        PaintOp op;
        op.kind = k;
        op.x1 = x1, op.y1 = y1, op.x2 = x2, op.y2 = y2;
        return op;
    }
};

// A solid bar or bevelled block and the label moved after it.
struct Block {
    int x = 0, y = 0;
    Rgb colour;
    Point label;
};

// What draw_board produces: the operations on a new W x H bitmap (default pen black, width 1)
// and the places of the labels.
struct Board {
    Geometry geometry;
    std::vector<PaintOp> ops;
    std::array<Block, 12> bars;          // by stage number - 1
    std::array<Block, 4> phaseBlocks;    // by Phase
    std::array<Point, 12> stageLabels;   // by stage number - 1
    std::array<Point, 4> phaseLabels;    // by Phase
    // Stage numbers in the order their bars are painted.
    static const std::array<int, 12> barOrder;
};
Board draw_board(int W, int H);

// The frame's anchor after draw_board: for an active stage 1 to 12 its label's place with that
// stage's x adjustment, otherwise the anchor as it was.
Point frame_anchor(std::int32_t ramcekActive, const Board &board, Point current);
// The red two-pixel outline around the anchor, 210 x 35.
std::vector<PaintOp> frame_ops(Point anchor);

// The fixed labels that move with the window's size.
struct EdgeLabels {
    int topLeft, bottomLeft, bottomTop, currencyLeft;
};
EdgeLabels edge_labels(int W, int H);

} // namespace sorvane
