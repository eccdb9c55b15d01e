#pragma once
// The economic-cycle board without a window: the twelve stages, the board's geometry for a window
// size, the painting of the board and of the red frame on a recording canvas, and where every stage
// and phase label goes. The window replays the canvas on its bitmap and moves its labels; tests read
// both directly.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "canvas/canvas.h"

namespace sorvane {

using canvas::Point;
using canvas::Rgb;

// One stage of the cycle, by its number (1 to 12, clockwise from just right of the top).
struct Stage {
    int number;
    const char *label; // the label control's name
    const char *caption;
    bool whiteText; // white caption, else black
    int frameDx;    // added to the label's left for the frame's anchor
};
extern const std::array<Stage, 12> stages;
// The stage with this number; number must be 1 to 12.
const Stage &stage(int number);
inline bool is_stage(std::int32_t number) {
    return number >= 1 && number <= 12;
}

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

// A solid bar or bevelled block and the label moved after it.
struct Block {
    int x = 0, y = 0;
    Rgb colour = 0;
    Point label;
};

// Where draw_board put the bars, blocks and labels.
struct Board {
    Geometry geometry;
    std::array<Block, 12> bars;        // by stage number - 1
    std::array<Block, 4> phaseBlocks;  // by Phase
    std::array<Point, 12> stageLabels; // by stage number - 1
    std::array<Point, 4> phaseLabels;  // by Phase
    // Stage numbers in the order their bars are painted.
    static const std::array<int, 12> barOrder;
};
// Paints the board for a W x H bitmap on canvas (a new one: default pen black, width 1) and returns
// where its parts and labels went.
Board draw_board(canvas::Canvas &canvas, int W, int H);
// The places alone.
Board board_layout(int W, int H);

// The frame's anchor after draw_board: for an active stage 1 to 12 its label's place with that
// stage's x adjustment, otherwise the anchor as it was.
Point frame_anchor(std::int32_t ramcekActive, const Board &board, Point current);
// The red two-pixel outline around the anchor, 210 x 35.
void draw_frame(canvas::Canvas &canvas, Point anchor);

// The fixed labels that move with the window's size.
struct EdgeLabels {
    int topLeft, bottomLeft, bottomTop, currencyLeft;
};
EdgeLabels edge_labels(int W, int H);

} // namespace sorvane
