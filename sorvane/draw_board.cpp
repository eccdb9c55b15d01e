/*
 * Turns an outer width and height into the painted board and the places of its labels.
 * Geometry::of derives the centre, radius and row offsets, spot_at applies them to the table
 * entries, and draw_board paints background, bands, circle, bars and blocks in that order, later
 * shapes covering earlier ones. The places it records in Board then feed frame_anchor, whose
 * result draw_frame outlines, so the board must be drawn before its frame.
 */
#include "sorvane/draw_board.h"

#include <cmath>

#include "textfile/textfile.h"

namespace sorvane {

using canvas::Canvas;
using canvas::rgb;

// Kept in number order, as stage() indexes by number - 1. The last value evens out label offsets
// that differ from bar to bar, so that the frame still surrounds the bar.
const std::array<Stage, 12> stages = {{
    {1, "lbl_risingInterestRates", "RISING INTEREST RATES", false, 0},
    {2, "lbl_fallingSharePrices", "FALLING SHARE PRICES", false, 0},
    {3, "lbl_fallingCommodityPrices", "FALLING COMMODITY PRICES", true, 0},
    {4, "lbl_fallingOverseasMarket", "FALLING OVERSEAS MARKET", false, 0},
    {5, "lbl_tighterMoney", "TIGHTER MONEY", true, -30},
    {6, "lbl_fallingRealEstate", "FALLING REAL ESTATE", true, -20},
    {7, "lbl_fallingInterestRates", "FALLING INTEREST RATES", true, -10},
    {8, "lbl_risingSharePrices", "RISING SHARE PRICES", false, -15},
    {9, "lbl_risingCommodityPrices", "RISING COMMODITY PRICES", false, 0},
    {10, "lbl_risingOverseasMarket", "RISING OVERSEAS MARKET", false, 0},
    {11, "lbl_easierMoney", "EASIER MONEY", false, -40},
    {12, "lbl_risingRealEstate", "RISING REAL ESTATE", true, -20},
}};

// A number of 0 or 13 makes at() throw std::out_of_range instead of reading beside the table.
const Stage &stage(int number) {
    return stages.at(std::size_t(number - 1));
}

const std::array<PhaseLabel, 4> phases = {{
    {Phase::Boom, "lbl_boom", "BOOM", true},
    {Phase::Recession, "lbl_recession", "RECESSION", true},
    {Phase::Contraction, "lbl_contraction", "CONTRACTION", false},
    {Phase::Recovery, "lbl_recovery", "RECOVERY", false},
}};

// barSpots follows this order entry by entry and draw_board pairs the two by index, so a change to
// one needs the same change in the other.
const std::array<int, 12> Board::barOrder = {12, 6, 3, 9, 2, 10, 1, 11, 4, 8, 5, 7};

namespace {

using textfile::round_even;

// A place written as cx + xR * R + xk, cy + yR * R + ySign * d + yk, d one of the row offsets.
enum class Row { None, D1, D2, D3, D4 };
struct Spot {
    int xR, xk;
    int yR;
    Row row;
    int ySign, yk;
    Rgb colour;
    int dx;
};

// For a 774 x 480 window, stage 1 (xR 1, xk -10, row D2, ySign -1, yk -10) gives x = 387 + 120 -
// 10 = 497 and y = 220 - 100 - 10 = 110.
Point spot_at(const Spot &s, const Geometry &g) {
    int d = 0;
    switch (s.row) {
    case Row::None:
        break;
    case Row::D1:
        d = g.d1;
        break;
    case Row::D2:
        d = g.d2;
        break;
    case Row::D3:
        d = g.d3;
        break;
    case Row::D4:
        d = g.d4;
        break;
    }
    return {g.cx + s.xR * g.R + s.xk, g.cy + s.yR * g.R + s.ySign * d + s.yk};
}

// The bars in painting order (Board::barOrder).
const std::array<Spot, 12> barSpots = {{
    {0, -80, -1, Row::None, 0, -35, rgb(18, 186, 91), 30},   // 12
    {0, -80, 1, Row::None, 0, 15, rgb(198, 12, 13), 26},     // 6
    {1, 20, 0, Row::None, 0, -10, rgb(242, 114, 23), 8},     // 3
    {-1, -180, 0, Row::None, 0, -10, rgb(205, 193, 29), 10}, // 9
    {1, 10, 0, Row::D1, -1, -10, rgb(205, 193, 29), 18},     // 2
    {-1, -170, 0, Row::D1, -1, -10, rgb(246, 233, 58), 15},  // 10
    {1, -10, 0, Row::D2, -1, -10, rgb(155, 216, 89), 18},    // 1
    {-1, -150, 0, Row::D2, -1, -10, rgb(155, 216, 89), 42},  // 11
    {1, 10, 0, Row::D1, 1, -10, rgb(244, 113, 23), 12},      // 4
    {-1, -170, 0, Row::D1, 1, -10, rgb(244, 113, 23), 24},   // 8
    {1, -10, 0, Row::D2, 1, -10, rgb(160, 80, 21), 42},      // 5
    {-1, -150, 0, Row::D2, 1, -10, rgb(156, 65, 64), 16},    // 7
}};

// The phase blocks, in painting order (Phase order).
const std::array<Spot, 4> blockSpots = {{
    {0, -40, 0, Row::D3, -1, -10, rgb(155, 193, 74), 26},  // BOOM
    {0, -40, 0, Row::D4, 1, -10, rgb(195, 65, 65), 13},    // RECESSION
    {1, -90, 0, Row::None, 0, -10, rgb(253, 139, 50), 4},  // CONTRACTION
    {-1, 10, 0, Row::None, 0, -10, rgb(207, 193, 32), 15}, // RECOVERY
}};

constexpr int barWidth = 160, barHeight = 21;
constexpr int blockWidth = 80, blockHeight = 29;

} // namespace

// The radius and row offsets depend on the height alone; the width only moves the centre. 774 x
// 480 gives cx 387, cy 240 - 20 = 220, R 120, d1 50, d2 100, d3 86 and d4 79.
Geometry Geometry::of(int W, int H) {
    Geometry g;
    g.W = W;
    g.H = H;
    g.cx = round_even(W / 2.0);
    g.cy = round_even(H / 2.0) - 20;
    g.R = round_even(H / 4.0);
    g.d1 = round_even(g.R / 2.4);
    g.d2 = round_even(g.R / 1.2);
    g.d3 = round_even(g.R / 1.4);
    g.d4 = round_even(g.R / 1.52);
    return g;
}

Board draw_board(Canvas &canvas, int W, int H) {
    Board board;
    const Geometry g = board.geometry = Geometry::of(W, H);
    auto row = [&](Rgb c, int x0, int x1, int y) {
        canvas.setPen(c);
        canvas.hline(x0, x1, y);
    };

    // Background: light green at the top through light yellow to light rose at the bottom.
    double r = 189, gr = 255;
    // Red climbs 66 steps from 189 to 255, then green falls 85 from 255 to about 170: 151 in all,
    // spread over the H rows. The test avoids a division by a zero height.
    const double s = H > 0 ? 151.0 / H : 0;
    for (int y = 0; y < H; ++y) {
        if (r < 255)
            r += s;
        else
            gr -= s;
        row(rgb(round_even(r), round_even(gr), 170), 0, W, y);
    }
    // Dark green band at the top, dark red band at the bottom (its last row lies below the bitmap).
    double o = 170;
    // 36 rows at 20/9 each take 80 off, so green runs from 168 in the first row to 90 in the last.
    for (int y = 0; y <= 35; ++y) {
        o -= 20.0 / 9;
        row(rgb(0, round_even(o), 0), 0, W, y);
    }
    double v = 170;
    // Row H - 1 is the 72nd of the band and has lost 160, which leaves red at 10.
    for (int y = H - 72; y <= H; ++y) {
        v -= 20.0 / 9;
        row(rgb(round_even(v), 0, 0), 0, W, y);
    }

    canvas.setPen(rgb(128, 128, 128));
    canvas.ellipse({g.cx - g.R, g.cy - g.R, g.cx + g.R, g.cy + g.R});

    static const std::vector<int> solid(barHeight, 0);
    for (std::size_t i = 0; i < barSpots.size(); ++i) {
        const Spot &sp = barSpots[i];
        const Point at = spot_at(sp, g);
        // The loop runs in painting order but results are stored by stage number: i = 0 is stage
        // 12 and fills index 11.
        const int number = Board::barOrder[i];
        canvas.setPen(sp.colour);
        canvas.fillRows(at.x, at.y, barWidth, solid);
        const Point label{at.x + sp.dx, at.y + 4};
        board.bars[std::size_t(number - 1)] = {at.x, at.y, sp.colour, label};
        board.stageLabels[std::size_t(number - 1)] = label;
    }

    static const std::vector<int> bevelled = canvas::bevel_insets(blockHeight, {8, 6, 4, 2});
    for (std::size_t i = 0; i < blockSpots.size(); ++i) {
        const Spot &sp = blockSpots[i];
        const Point at = spot_at(sp, g);
        canvas.setPen(sp.colour);
        canvas.fillRows(at.x, at.y, blockWidth, bevelled);
        const Point label{at.x + sp.dx, at.y + 7};
        board.phaseBlocks[i] = {at.x, at.y, sp.colour, label};
        // No mapping is needed here, since blockSpots is in Phase order and i equals the Phase
        // value.
        board.phaseLabels[i] = label;
    }
    return board;
}

// Runs the full painting on a throwaway canvas, so the places cannot drift from those of a real
// paint.
Board board_layout(int W, int H) {
    Canvas scratch;
    return draw_board(scratch, W, H);
}

Point frame_anchor(std::int32_t ramcekActive, const Board &board, Point current) {
    if (!is_stage(ramcekActive))
        return current;
    const Point label = board.stageLabels[std::size_t(ramcekActive - 1)];
    // At 774 x 480 the bar of stage 5 starts at x 497 and its label at 539; -30 puts the anchor at
    // 509, and the frame runs from 479 to 689, around the bar's 497 to 657.
    return {label.x + stage(ramcekActive).frameDx, label.y};
}

void draw_frame(Canvas &canvas, Point a) {
    canvas.setPen(rgb(255, 0, 0), 2);
    // The fifth point repeats the first, which closes the outline.
    canvas.polyline({{a.x - 30, a.y - 10},
                     {a.x + 180, a.y - 10},
                     {a.x + 180, a.y + 25},
                     {a.x - 30, a.y + 25},
                     {a.x - 30, a.y - 10}});
}

// bottomTop falls 7 rows below the start of the dark red band at H - 72, so the bottom heading
// stands on it.
EdgeLabels edge_labels(int W, int H) {
    const int half = round_even(W / 2.0);
    return {half - 50, half - 75, H - 65, W - 150};
}

} // namespace sorvane
