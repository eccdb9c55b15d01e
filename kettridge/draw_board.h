#pragma once
// The rate diagram at a given size: its geometry, the anchor of each state on the lower half circle,
// where every label stands, and its painting on a recording canvas that the window replays on its
// bitmap (canvas/canvas.h). Also the notes area's two places. No Qt here.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "canvas/canvas.h"
#include "kettridge/rates.h"

namespace kettridge {

using canvas::Point;
using canvas::Rect;

// The half circle hangs from the horizontal through (cx, cy) with radius R; a1, b1, a2, b2 set the
// anchors of states 1, 2, 4 and 5. All rounded half to even.
struct Geometry {
    int R = 0, cx = 0, cy = 0, a1 = 0, b1 = 0, a2 = 0, b2 = 0;
};
Geometry geometry(int W, int H);

// The state labels, each a named control on the diagram.
enum StateLabel {
    lbl_hike,
    lbl_imminentHike,
    lbl_positiveCooling,
    lbl_positiveCooling2,
    lbl_cut,
    lbl_imminentCut,
    lbl_negativeCooling,
    lbl_negativeCooling2,
    kStateLabelCount
};
struct StateLabelInfo {
    const char *caption;
    bool hikeSide; // green on the hike side, maroon on the cut side
};
const std::array<StateLabelInfo, kStateLabelCount> &state_labels();

// What the diagram says of a state, its labels' captions read as one ("Negative cooling off period
// hike"); "Neutral" for state 3, which has no label. For a screen reader.
std::string state_caption(int state);

// The program title set over the three title labels, one consecutive part each.
const std::array<const char *, 3> &title_parts();

// Where draw_board put the diagram's parts and labels for one size and one set of states.
struct Layout {
    int W = 0, H = 0;
    Geometry g;
    // Each state's place on the arc (where its first currency label stands) and how many currencies
    // stand on it.
    std::array<std::int32_t, kStateCount> posX{}, posY{}, posCount{};
    std::array<Point, kStateLabelCount> stateLabels{};
    std::array<Point, kCurrencyCount> currencyLabels{}; // in the currency table's order
    std::array<Point, 3> titleLabels{};
};

// Paints the diagram for a W x H bitmap (the window's outer size) with these states (each 0..6) on
// canvas (a new one: default pen black, width 1) and returns where its labels went.
Layout draw_board(canvas::Canvas &canvas, int W, int H, const States &states);

// The background column colours alone (one per x), as the painting builds them.
std::vector<canvas::Rgb> gradient_columns(int W);

// The notes memo's place: collapsed at the bottom, or expanded over most of the diagram.
Rect memo_rect(int W, int H, bool expanded);
// The three notes buttons beside the memo: expand, save, close.
std::array<Point, 3> memo_button_places(const Rect &memo);

} // namespace kettridge
