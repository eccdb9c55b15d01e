// kettridge's diagram laid out at a window size: geometry, label places, the gradient and the painting.
#include "kettridge/draw_board.h"

#include <gtest/gtest.h>

#include <vector>

#include "support.h"

namespace kettridge {
namespace {

using canvas::Rgb;
using namespace kettridge::testing;

// draw_board's places, its painting left unread.
Layout placed(int W, int H, const States &states) {
    // draw_board lays out and paints in one pass, so a canvas is needed even where the places
    // alone matter.
    canvas::Canvas unread;
    return draw_board(unread, W, H, states);
}

// ---- Geometry and placement ------------------------------------------------------------------

TEST(KettridgeLayout, GeometryAndAnchorsAt700x400) {
    const Layout L = placed(700, 400, all_at(3));
    EXPECT_EQ(L.g.R, 147);
    EXPECT_EQ(L.g.cx, 350);
    EXPECT_EQ(L.g.cy, 57);
    EXPECT_EQ(L.g.b1, 74); // Round(73.5), half to even
    // The places mirror about cx 350: x values of opposite states add up to 700 (183 + 517, 203 +
    // 497, 254 + 446) and share one y.
    const std::array<std::int32_t, 7> posX = {183, 203, 254, 350, 446, 497, 517};
    const std::array<std::int32_t, 7> posY = {62, 136, 207, 234, 207, 136, 62};
    EXPECT_EQ(L.posX, posX);
    EXPECT_EQ(L.posY, posY);
}

// Rounding halves up instead would give 351 for 350.5 and 69 for 68.5. b1 is half of the R that is
// already rounded, so R 147 gives 73.5 and then 74.
TEST(KettridgeLayout, HalvesRoundToEven) {
    EXPECT_EQ(geometry(701, 400).cx, 350); // 350.5
    EXPECT_EQ(geometry(703, 400).cx, 352); // 351.5
    EXPECT_EQ(geometry(700, 400).b1, 74);  // R 147: 73.5
    EXPECT_EQ(geometry(700, 373).R, 137);  // 136.77
    EXPECT_EQ(geometry(700, 373).b1, 68);  // 68.5
}

// Each label stands 30 from the one before it, and the first stands 10 left of the state's place.
// At state 0 the row grows to the left, at states 3 and 6 to the right, away from the diagram's
// middle at the two ends.
TEST(KettridgeLayout, CurrenciesSharingAStateStandInARow) {
    States s = all_at(6);
    s[USD] = s[EUR] = 3;
    Layout L = placed(700, 400, s);
    EXPECT_EQ(L.currencyLabels[USD], (Point{340, 234}));
    EXPECT_EQ(L.currencyLabels[EUR], (Point{370, 234}));
    EXPECT_EQ(L.posCount[3], 2);
    EXPECT_EQ(L.posCount[6], 7);

    s[USD] = s[EUR] = s[GBP] = 0;
    L = placed(700, 400, s);
    EXPECT_EQ(L.currencyLabels[USD], (Point{173, 62}));
    EXPECT_EQ(L.currencyLabels[EUR], (Point{143, 62}));
    EXPECT_EQ(L.currencyLabels[GBP], (Point{113, 62}));

    // Nine at "Cut": the last placed (CNY) reaches left -67.
    L = placed(700, 400, all_at(0));
    // CNY is placed ninth, eight steps from the first label: 173 - 8 * 30 = -67. A row may
    // therefore run past the bitmap's edge; it is not squeezed to fit.
    EXPECT_EQ(L.currencyLabels[CNY], (Point{-67, 62}));
    // CHF is fourth in the table but seventh in placement order, hence six steps.
    EXPECT_EQ(L.currencyLabels[CHF], (Point{173 - 6 * 30, 62}));
    // Nine at "Hike": the row grows to the right in placement order.
    L = placed(700, 400, all_at(6));
    EXPECT_EQ(L.currencyLabels[USD], (Point{507, 62}));
    EXPECT_EQ(L.currencyLabels[CAD], (Point{507 + 5 * 30, 62}));
}

// Opposite labels share their heights (47, 121, 170, 187), but their x values do not mirror as the
// arc's places do.
TEST(KettridgeLayout, StateAndTitleLabels) {
    const Layout L = placed(700, 400, all_at(3));
    EXPECT_EQ(L.stateLabels[lbl_hike], (Point{517, 47}));
    EXPECT_EQ(L.stateLabels[lbl_imminentHike], (Point{497, 121}));
    EXPECT_EQ(L.stateLabels[lbl_positiveCooling], (Point{448, 170}));
    EXPECT_EQ(L.stateLabels[lbl_positiveCooling2], (Point{454, 187}));
    EXPECT_EQ(L.stateLabels[lbl_cut], (Point{155, 47}));
    EXPECT_EQ(L.stateLabels[lbl_imminentCut], (Point{94, 121}));
    EXPECT_EQ(L.stateLabels[lbl_negativeCooling], (Point{89, 170}));
    EXPECT_EQ(L.stateLabels[lbl_negativeCooling2], (Point{154, 187}));
    EXPECT_EQ(L.titleLabels[0], (Point{290, 17}));
    EXPECT_EQ(L.titleLabels[1], (Point{315, 39}));
    EXPECT_EQ(L.titleLabels[2], (Point{325, 59}));
    // The three parts join without a separator, so a changed title has to be split again with
    // nothing lost between the parts.
    EXPECT_EQ(std::string(title_parts()[0]) + title_parts()[1] + title_parts()[2], "Kettridge");
}

TEST(KettridgeLayout, GradientRunsFromRedThroughYellowToGreen) {
    using canvas::rgb;
    // Green climbs while red is at 255, then red falls, and blue stays at 90. The colours move in
    // whole steps, so the ends depend on the width and need not reach 0 or 255 exactly.
    const struct {
        int W;
        Rgb first, middle, last;
    } cases[] = {
        {700, rgb(255, 1, 90), rgb(255, 253, 90), rgb(5, 255, 90)},
        {1920, rgb(255, 0, 90), rgb(255, 253, 90), rgb(5, 255, 90)},
        {200, rgb(255, 3, 90), rgb(252, 253, 90), rgb(2, 253, 90)},
        {1, rgb(255, 0, 90), rgb(255, 0, 90), rgb(255, 0, 90)},
        {505, rgb(255, 1, 90), rgb(255, 253, 90), rgb(4, 254, 90)}, // a step of 1: green stops at 254
        {101, rgb(255, 5, 90), rgb(250, 250, 90), rgb(5, 250, 90)}, // a step of 5: red stops at 5
    };
    for (const auto &c : cases) {
        const std::vector<Rgb> cols = gradient_columns(c.W);
        ASSERT_EQ(int(cols.size()), c.W);
        EXPECT_EQ(cols.front(), c.first) << c.W;
        // At width 1 the index is 0, so first, middle and last are the same red column.
        EXPECT_EQ(cols[std::size_t(c.W / 2)], c.middle) << c.W;
        EXPECT_EQ(cols.back(), c.last) << c.W;
    }
    // Kept out of the table because front() and back() must not be called on an empty vector.
    EXPECT_TRUE(gradient_columns(0).empty());
}

TEST(KettridgeLayout, PaintingCoversEveryColumnOnceThenTheArcAndTheTicks) {
    using Kind = canvas::Op::Kind;
    for (int W : {700, 1920, 200, 3000}) {
        canvas::Canvas c;
        draw_board(c, W, 400, all_at(3));
        const canvas::Ops &ops = c.ops();
        const std::vector<Rgb> cols = gradient_columns(W);
        int x = 0;
        std::size_t k = 0;
        // One rectangle may cover several neighbouring columns of equal colour. Each has to start
        // where the last one ended, so there is neither a gap nor an overlap.
        for (; k < ops.size() && ops[k].kind == Kind::FillRect; ++k) {
            const auto &op = ops[k];
            ASSERT_EQ(op.rect.left, x);
            EXPECT_EQ(op.rect.top, 0);
            EXPECT_EQ(op.rect.bottom, 400);
            for (int i = x; i < op.rect.right; ++i)
                ASSERT_EQ(cols[std::size_t(i)], op.colour) << W << " column " << i;
            x = op.rect.right;
        }
        EXPECT_EQ(x, W);
        // What follows the background is one pen, one arc and seven ticks: nine operations at
        // every width tried.
        ASSERT_EQ(ops.size(), k + 9);
        EXPECT_EQ(ops[k].kind, Kind::Pen);
        EXPECT_EQ(ops[k + 1].kind, Kind::Arc);
    }

    canvas::Canvas c;
    draw_board(c, 700, 400, all_at(3));
    const canvas::Ops &ops = c.ops();
    const std::size_t first = ops.size() - 9;
    EXPECT_EQ(ops[first].colour, canvas::black);
    EXPECT_EQ(ops[first].width, 1);
    const auto &arc = ops[first + 1];
    // The box leaves out its right and bottom edges: it ends one past cx + R and cy + R.
    EXPECT_EQ(arc.rect, (canvas::Rect{203, -90, 498, 205}));
    // The arc's ends lie on the horizontal through cy 57, at 350 - 147 = 203 and 350 + 147 = 497.
    EXPECT_EQ(arc.points, (std::vector<canvas::Point>{{203, 57}, {497, 57}}));
    // Ticks are centred on the arc. Six are horizontal and 20 long; the one for state 3 is
    // vertical, from 196 to 212 around the lowest point, 57 + 147 = 204.
    const std::vector<canvas::Point> ticks[] = {
        {{193, 57}, {213, 57}},   {{213, 131}, {233, 131}}, {{264, 182}, {284, 182}},
        {{350, 196}, {350, 212}}, {{416, 182}, {436, 182}}, {{467, 131}, {487, 131}},
        {{487, 57}, {507, 57}},
    };
    for (std::size_t t = 0; t < 7; ++t) {
        const auto &op = ops[first + 2 + t];
        EXPECT_EQ(op.kind, Kind::Line);
        EXPECT_EQ(op.colour, canvas::black);
        EXPECT_EQ(op.points, ticks[t]) << "tick " << t;
    }
}

TEST(KettridgeLayout, OddSizesGiveAnInsideLayout) {
    for (auto [W, H] : {std::pair{200, 150}, std::pair{3000, 2000}, std::pair{1, 1}, std::pair{0, 0}}) {
        // States 0 and 6 hold two currencies each, 1 and 3 hold one each, which makes 6; the other
        // three stand on 2, 4 and 5. The counts must hold even at size 0 x 0.
        const Layout L = placed(W, H, {0, 1, 2, 3, 4, 5, 6, 0, 6});
        EXPECT_EQ(L.posCount[0] + L.posCount[3] + L.posCount[6] + L.posCount[1], 6);
    }
    // A state outside 0..6 never reaches the tables.
    const Layout L = placed(700, 400, {99, -4, 3, 3, 3, 3, 3, 3, 3});
    // 99 is placed as state 6 and -4 as state 0, each as the first label of its row.
    EXPECT_EQ(L.currencyLabels[USD], (Point{507, 62}));
    EXPECT_EQ(L.currencyLabels[EUR], (Point{173, 62}));
}

} // namespace
} // namespace kettridge
