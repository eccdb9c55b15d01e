/*
 * Computes where everything on the rate diagram stands and paints its background, half circle and
 * tick marks. draw_board takes the radius, centre and offsets from geometry, derives anchor points
 * for states 0 to 6 from left to right, and places captions and currency labels around them.
 * Labels are not painted here; the caller moves them to the places in the returned Layout.
 */
#include "kettridge/draw_board.h"

#include "textfile/textfile.h"

namespace kettridge {

namespace {
using canvas::Rgb;
using textfile::round_even;
} // namespace

// The a and b offsets give points close to the circle: (R - a1, b1) is about (0.86R, 0.5R),
// roughly R from the centre. With H = 350, R is 128 and cy is 50.
Geometry geometry(int W, int H) {
    Geometry g;
    g.R = round_even(H * 1.1 / 3);
    g.cx = round_even(W / 2.0);
    g.cy = round_even(H / 7.0);
    g.a1 = round_even(g.R * 0.95 / 7);
    g.b1 = round_even(g.R / 2.0);
    g.a2 = round_even(g.R * 3.37 / 7);
    g.b2 = round_even(g.R * 1.7 / 2);
    return g;
}

// Indexed by StateLabel, so the rows must keep that enumeration's order.
const std::array<StateLabelInfo, kStateLabelCount> &state_labels() {
    static const std::array<StateLabelInfo, kStateLabelCount> table = {{
        {"Hike", true},
        {"Imminent hike", true},
        {"Positive cooling off", true},
        {"period hike", true},
        {"Cut", false},
        {"Imminent cut", false},
        {"Negative cooling off", false},
        {"period hike", false},
    }};
    return table;
}

std::string state_caption(int state) {
    const auto caption = [](StateLabel l) { return std::string(state_labels()[std::size_t(l)].caption); };
    switch (state) {
    case 0:
        return caption(lbl_cut);
    case 1:
        return caption(lbl_imminentCut);
    case 2:
        return caption(lbl_negativeCooling) + " " + caption(lbl_negativeCooling2);
    case 4:
        return caption(lbl_positiveCooling) + " " + caption(lbl_positiveCooling2);
    case 5:
        return caption(lbl_imminentHike);
    case 6:
        return caption(lbl_hike);
    // State 3, and also a number outside 0 to 6.
    default:
        return "Neutral";
    }
}

const std::array<const char *, 3> &title_parts() {
    static const std::array<const char *, 3> parts = {"Ket", "trid", "ge"};
    return parts;
}

std::vector<Rgb> gradient_columns(int W) {
    std::vector<Rgb> columns;
    if (W <= 0)
        return columns;
    columns.reserve(std::size_t(W));
    double g = 0, r = 255;
    // Green climbs first, then red falls. With W = 505, s is 1: green reaches 254 at column 253
    // and the other 251 columns take red down to 4. At W = 1 neither test passes and the column
    // stays at red 255, green 0.
    const double s = 505.0 / W;
    for (int x = 0; x < W; ++x) {
        if (g + s < 255)
            g += s;
        else if (r - s > 0)
            r -= s;
        columns.push_back(canvas::rgb(round_even(r), round_even(g), 90));
    }
    return columns;
}

Layout draw_board(canvas::Canvas &canvas, int W, int H, const States &states) {
    Layout L;
    L.W = W;
    L.H = H;
    const Geometry g = L.g = geometry(W, H);
    const int R = g.R, cx = g.cx, cy = g.cy;

    // Background: one vertical line per column from the top to the bottom edge; neighbouring columns
    // of one colour are filled together, which colours the same pixels.
    const std::vector<Rgb> columns = gradient_columns(W);
    for (int x = 0; x < W;) {
        int end = x + 1;
        while (end < W && columns[std::size_t(end)] == columns[std::size_t(x)])
            ++end;
        canvas.fillRect({x, 0, end, H}, columns[std::size_t(x)]);
        x = end;
    }

    // The lower half circle, from its left end (cx - R, cy) down through its bottom (cx, cy + R) to its
    // right end (cx + R, cy). The canvas's box leaves out its right and bottom edges, so it ends one
    // past cx + R and cy + R for the circle to reach them.
    canvas.setPen(canvas::black, 1);
    canvas.arc({cx - R, cy - R, cx + R + 1, cy + R + 1}, {cx - R, cy}, {cx + R, cy});

    auto &px = L.posX, &py = L.posY;
    // Index 3 is the bottom of the circle, and 6 - i mirrors i about cx.
    px = {cx - R - 20,        cx - R - 20 + g.a1, cx - R - 20 + g.a2, cx,
          cx + R + 20 - g.a2, cx + R + 20 - g.a1, cx + R + 20};
    py = {cy + 5, cy + 5 + g.b1, cy + 25 + g.b2, cy + R + 30, cy + 25 + g.b2, cy + 5 + g.b1, cy + 5};
    auto line = [&](int x1, int y1, int x2, int y2) { canvas.line(x1, y1, x2, y2); };
    line(cx - R - 10, cy, cx - R + 10, cy);
    // The ticks take the anchors' margins off again: px[1] + 20 is cx - R + a1 and py[1] - 5 is cy
    // + b1, so this one is centred on that point of the circle.
    line(px[1] + 10, py[1] - 5, px[1] + 30, py[1] - 5);
    line(px[2] + 10, py[2] - 25, px[2] + 30, py[2] - 25);
    line(cx, cy + R - 8, cx, cy + R + 8);
    line(px[4] - 30, py[4] - 25, px[4] - 10, py[4] - 25);
    line(px[5] - 30, py[5] - 5, px[5] - 10, py[5] - 5);
    line(cx + R - 10, cy, cx + R + 10, cy);

    auto &sl = L.stateLabels;
    sl[lbl_hike] = {px[6], py[6] - 15};
    sl[lbl_imminentHike] = {px[5], py[5] - 15};
    sl[lbl_positiveCooling] = {px[4] + 2, py[4] - 37};
    sl[lbl_positiveCooling2] = {px[4] + 8, py[4] - 20};
    sl[lbl_cut] = {px[0] - 28, py[0] - 15};
    sl[lbl_imminentCut] = {px[1] - 109, py[1] - 15};
    sl[lbl_negativeCooling] = {px[2] - 165, py[2] - 37};
    sl[lbl_negativeCooling2] = {px[2] - 100, py[2] - 20};

    L.posCount.fill(0);
    for (int i : placement_order()) {
        // Clamped first, because s indexes posCount, px and py.
        const int s = clamp_state(states[std::size_t(i)]);
        const int n = L.posCount[std::size_t(s)]++;
        // Labels sharing a state stand 30 pixels apart, away from the first: the third one (n = 2)
        // is at cx + 50 in state 3, but at px[2] - 70 in state 2.
        const int left = s >= 3 ? px[std::size_t(s)] - 10 + 30 * n : px[std::size_t(s)] - 10 - 30 * n;
        L.currencyLabels[std::size_t(i)] = {left, py[std::size_t(s)]};
    }

    L.titleLabels = {Point{cx - 60, cy - 40}, Point{cx - 35, cy - 18}, Point{cx - 25, cy + 2}};
    return L;
}

Rect memo_rect(int W, int H, bool expanded) {
    const int right = W - 35;
    // At 641 x 333 the collapsed area runs from y = 153 to 268. With H below 75 the expanded
    // bottom lies above its top, so callers must cope with a negative height.
    return expanded ? Rect{35, 10, right, H - 65} : Rect{35, H - 180, right, H - 65};
}

std::array<Point, 3> memo_button_places(const Rect &memo) {
    const int x = memo.left - 32;
    return {Point{x, memo.top}, Point{x, memo.top + 30}, Point{x, memo.top + 60}};
}

} // namespace kettridge
