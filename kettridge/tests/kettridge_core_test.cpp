/*
 * Checks the rate board's logic with no window involved. Text goes through read_data into a
 * RateData, whose nine states feed draw_board or a Board; the resulting Layout is compared with
 * exact pixel positions. A Board changes the same States array that a Session later compares with
 * its last loaded or saved data and writes to disk, so the moving and file tests meet in that
 * array. The session tests run with relative paths in a temporary current directory, and need a
 * data folder there before a save can succeed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kettridge/board.h"
#include "kettridge/layout.h"
#include "kettridge/rates.h"
#include "kettridge/session.h"
#include "testing/files.h"
#include "textfile/textfile.h"

namespace kettridge {
namespace {

namespace fs = std::filesystem;
using forms::canvas::Rgb;
using ninefold::testing::crlf;
using ninefold::testing::read_file;
using ninefold::testing::write_file;

enum : int { USD, EUR, GBP, CHF, AUD, NZD, JPY, CNY, CAD };

States all_at(int state) {
    States s;
    s.fill(state);
    return s;
}

// ---- Currencies ------------------------------------------------------------------------------

TEST(KettridgeCurrencies, FileLinesAndPlacementOrder) {
    const char *fileOrder[] = {"USD", "EUR", "GBP", "CHF", "AUD", "NZD", "JPY", "CNY", "CAD"};
    for (int i = 0; i < kCurrencyCount; ++i) {
        EXPECT_EQ(currencies()[std::size_t(i)].code, fileOrder[i]);
        EXPECT_EQ(currencies()[std::size_t(i)].fileLine, i + 3);
        EXPECT_EQ(currency_index(fileOrder[i]), i);
    }
    // Placement order decides who stands nearer the start of a row when currencies share a state.
    // CAD comes before CHF here although it is last in the file; the file order must not be used
    // for layout.
    const char *placed[] = {"USD", "EUR", "GBP", "AUD", "NZD", "CAD", "CHF", "JPY", "CNY"};
    for (int k = 0; k < kCurrencyCount; ++k)
        EXPECT_EQ(currencies()[std::size_t(placement_order()[std::size_t(k)])].code, placed[k]);
    // A board's selection text is "nil" after deselecting and empty before the first click.
    // Neither may resolve to a currency, or the arrow buttons would move one that nobody selected.
    EXPECT_EQ(currency_index("nil"), std::nullopt);
    EXPECT_EQ(currency_index(""), std::nullopt);
    EXPECT_EQ(currency_index("usd"), std::nullopt);
}

// ---- Data file -------------------------------------------------------------------------------

const std::string kNineStates = crlf({"x", "TRUE", "0", "1", "2", "3", "4", "5", "6", "0", "6"});

// The nine states cover the whole scale, and the ends occur twice: USD and CNY are at 0, JPY and
// CAD at 6. An index mix-up between file order and placement order would therefore show in CHF,
// which must be 3.
TEST(KettridgeDataFile, RoundTripKeepsLineOneAndPutsEachCurrencyOnItsState) {
    RateData d;
    read_data(kNineStates, d);
    EXPECT_EQ(d.reserved, "x");
    EXPECT_TRUE(d.checkUpdates);
    const States expected = {0, 1, 2, 3, 4, 5, 6, 0, 6};
    EXPECT_EQ(d.states, expected);
    EXPECT_EQ(d.states[USD], 0);
    EXPECT_EQ(d.states[CHF], 3);
    EXPECT_EQ(d.states[CNY], 0);
    EXPECT_EQ(d.states[CAD], 6);
    EXPECT_EQ(write_data(d), kNineStates);
}

// The BOM literal is split before "abc" because a hex escape would otherwise swallow those letters
// as digits. The string with the NUL needs its length of 3, or it would end after the first
// letter. Just one state is given, so the other eight are written back as 0.
TEST(KettridgeDataFile, LineOneIsKeptByteForByte) {
    // Windows-1252, a BOM, a NUL: not interpreted, written back as they came.
    for (const std::string &line1 : {std::string("caf\xE9"), std::string("\xEF\xBB\xBF" "abc"), std::string("a\0b", 3),
                                    std::string("  spaced  "), std::string()}) {
        RateData d;
        const std::string bytes = line1 + "\r\nFALSE\r\n1\r\n";
        read_data(bytes, d);
        EXPECT_EQ(d.reserved, line1);
        EXPECT_EQ(write_data(d), line1 + "\r\nFALSE\r\n1\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n");
    }
}

TEST(KettridgeDataFile, UpdatePreferenceInAnyCaseOrAsANumber) {
    const struct {
        const char *line2;
        bool value;
    } cases[] = {{"TRUE", true}, {"true", true}, {"tRuE", true}, {"FALSE", false}, {"false", false},
                 {"0", false},   {"1", true},    {"-3", true},   {"2.5", true}};
    for (const auto &c : cases) {
        RateData d;
        // Start from the opposite value, so the check passes only if read_data really assigns the
        // preference.
        d.checkUpdates = !c.value;
        read_data(std::string("\r\n") + c.line2 + "\r\n", d);
        EXPECT_EQ(d.checkUpdates, c.value) << c.line2;
    }
}

TEST(KettridgeDataFile, BadInputGivesTheMessageAndKeepsWhatWasReadBefore) {
    const struct {
        std::string bytes;
        std::string message;
        States states; // what stands after the read, from all at 0
    } cases[] = {
        {"", "'' is not a valid boolean value", {}},
        {"x\r\n", "'' is not a valid boolean value", {}},
        {crlf({"", "maybe", "3", "3"}), "'maybe' is not a valid boolean value", {}},
        {crlf({"", "TRUE", "1", "2", "3", "4x", "5"}), "Invalid numeric input", {1, 2, 3, 0, 0, 0, 0, 0, 0}},
        {crlf({"", "TRUE", "1", "1.5"}), "Invalid numeric input", {1, 0, 0, 0, 0, 0, 0, 0, 0}},
        {crlf({"", "TRUE", "99999999999"}), "Invalid numeric input", {}},
        {std::string("\x00\x01\xFF\r\n\x89PNG\x00\r\n", 11), "'\xE2\x80\xB0PNG\\x00' is not a valid boolean value", {}},
    };
    for (const auto &c : cases) {
        RateData d;
        try {
            read_data(c.bytes, d);
            // Reached only when read_data did not throw; without it, input that is wrongly
            // accepted could pass unnoticed where the states happen to match.
            ADD_FAILURE() << "no error for " << c.bytes;
        } catch (const textfile::Error &e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        EXPECT_EQ(d.states, c.states) << c.bytes;
    }
}

// Line structure matters for the first two lines only; after them any run of blanks or line ends
// separates states, so one line may hold two of them. Bare LF is accepted as well as CRLF, and the
// last line needs no ending.
TEST(KettridgeDataFile, StatesAreTokensThatSkipBlanksAndEmptyLines) {
    const struct {
        std::string bytes;
        States states;
    } cases[] = {
        {crlf({"", "TRUE", "  1", "", "", "2", "\t3   4", "5"}), {1, 2, 3, 4, 5, 0, 0, 0, 0}},
        {"\nTRUE\n6\n5\n4\n3\n2\n1\n0\n1\n2\n", {6, 5, 4, 3, 2, 1, 0, 1, 2}},
        // A file that ends early leaves the rest at 0.
        {crlf({"", "TRUE", "4", "5", "6"}), {4, 5, 6, 0, 0, 0, 0, 0, 0}},
        {"\r\nTRUE", {}},
        {"\r\nTRUE\r\n+2\r\n-0", {2, 0, 0, 0, 0, 0, 0, 0, 0}},
        // States outside 0..6 are brought to the nearer end.
        {crlf({"", "TRUE", "99", "-4", "7", "-1", "2147483647", "-2147483648"}), {6, 0, 6, 0, 6, 0, 0, 0, 0}},
    };
    for (const auto &c : cases) {
        RateData d;
        // Preset to 3 so that the zeros expected for absent states prove that read_data resets
        // them and does not leave the old values standing.
        d.states = all_at(3);
        read_data(c.bytes, d);
        EXPECT_EQ(d.states, c.states) << c.bytes;
    }
}

// ---- Geometry and placement ------------------------------------------------------------------

TEST(KettridgeLayout, GeometryAndAnchorsAt700x400) {
    const Layout L = draw_board(700, 400, all_at(3));
    EXPECT_EQ(L.g.R, 147);
    EXPECT_EQ(L.g.cx, 350);
    EXPECT_EQ(L.g.cy, 57);
    EXPECT_EQ(L.g.b1, 74); // Round(73.5), half to even
    // Both tables are indexed by state. The x values mirror around cx: 350 - 167 = 183 and 350 +
    // 167 = 517. The y values read the same from both ends, with the neutral state lowest at 234.
    const std::array<std::int32_t, 7> posX = {183, 203, 254, 350, 446, 497, 517};
    const std::array<std::int32_t, 7> posY = {62, 136, 207, 234, 207, 136, 62};
    EXPECT_EQ(L.posX, posX);
    EXPECT_EQ(L.posY, posY);
}

// Halves go to the even neighbour, so 350.5 falls to 350 while 351.5 rises to 352. Ordinary
// rounding up would give 351 for the first and move the labels by a pixel at some sizes.
TEST(KettridgeLayout, HalvesRoundToEven) {
    EXPECT_EQ(geometry(701, 400).cx, 350); // 350.5
    EXPECT_EQ(geometry(703, 400).cx, 352); // 351.5
    EXPECT_EQ(geometry(700, 400).b1, 74);  // R 147: 73.5
    EXPECT_EQ(geometry(700, 373).R, 137);  // 136.77
    EXPECT_EQ(geometry(700, 373).b1, 68);  // 68.5
}

// A label starts 10 left of its state's anchor, and each further currency in the row is 30 along.
// Neutral has its anchor at 350, so USD is at 340 and EUR at 370. At state 0 the row grows to the
// left instead, away from the circle: 173, 143, 113.
TEST(KettridgeLayout, CurrenciesSharingAStateStandInARow) {
    States s = all_at(6);
    s[USD] = s[EUR] = 3;
    Layout L = draw_board(700, 400, s);
    EXPECT_EQ(L.currencyLabels[USD], (Point{340, 234}));
    EXPECT_EQ(L.currencyLabels[EUR], (Point{370, 234}));
    EXPECT_EQ(L.posCount[3], 2);
    EXPECT_EQ(L.posCount[6], 7);

    s[USD] = s[EUR] = s[GBP] = 0;
    L = draw_board(700, 400, s);
    EXPECT_EQ(L.currencyLabels[USD], (Point{173, 62}));
    EXPECT_EQ(L.currencyLabels[EUR], (Point{143, 62}));
    EXPECT_EQ(L.currencyLabels[GBP], (Point{113, 62}));

    // Nine at "Cut": the last placed (CNY) reaches left -67.
    L = draw_board(700, 400, all_at(0));
    // CNY is ninth in placement order, eight steps from the first: 173 - 8 * 30 = -67. The row is
    // not clamped to the board, so labels may lie outside it.
    EXPECT_EQ(L.currencyLabels[CNY], (Point{-67, 62}));
    EXPECT_EQ(L.currencyLabels[CHF], (Point{173 - 6 * 30, 62}));
    // Nine at "Hike": the row grows to the right in placement order.
    L = draw_board(700, 400, all_at(6));
    EXPECT_EQ(L.currencyLabels[USD], (Point{507, 62}));
    EXPECT_EQ(L.currencyLabels[CAD], (Point{507 + 5 * 30, 62}));
}

// State labels keep fixed offsets from the anchors. The labels of states 6 and 5 start at the
// anchor's x and 15 above its y, as 62 - 15 = 47 and 136 - 15 = 121; those on the left are set
// further out, so that their text ends before the circle.
TEST(KettridgeLayout, StateAndTitleLabels) {
    const Layout L = draw_board(700, 400, all_at(3));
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
    EXPECT_EQ(std::string(title_parts()[0]) + title_parts()[1] + title_parts()[2], "Kettridge");
}

// Blue stays at 90 while green climbs and then red falls. The step per column depends on the
// width: at 101 columns it is 5, so the first column already has green 5. The width of 1 is an
// edge case that keeps pure red.
TEST(KettridgeLayout, GradientRunsFromRedThroughYellowToGreen) {
    using forms::canvas::rgb;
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
        // A fatal check, since front, back and the middle index below are valid only when the
        // vector has the expected, nonzero size.
        ASSERT_EQ(int(cols.size()), c.W);
        EXPECT_EQ(cols.front(), c.first) << c.W;
        EXPECT_EQ(cols[std::size_t(c.W / 2)], c.middle) << c.W;
        EXPECT_EQ(cols.back(), c.last) << c.W;
    }
    EXPECT_TRUE(gradient_columns(0).empty());
}

// Adjacent columns of one colour may share a rectangle, so the test does not fix how many there
// are. It walks x from edge to edge instead: each rectangle must start where the previous one
// ended, which rules out gaps and overlaps, and must match the gradient in every column it covers.
TEST(KettridgeLayout, PaintingCoversEveryColumnOnceThenTheArcAndTheTicks) {
    using Kind = forms::canvas::Op::Kind;
    for (int W : {700, 1920, 200, 3000}) {
        const Layout L = draw_board(W, 400, all_at(3));
        const std::vector<Rgb> cols = gradient_columns(W);
        int x = 0;
        std::size_t k = 0;
        for (; k < L.ops.size() && L.ops[k].kind == Kind::FillRect; ++k) {
            const auto &op = L.ops[k];
            ASSERT_EQ(op.rect.left, x);
            EXPECT_EQ(op.rect.top, 0);
            EXPECT_EQ(op.rect.bottom, 400);
            for (int i = x; i < op.rect.right; ++i)
                ASSERT_EQ(cols[std::size_t(i)], op.colour) << W << " column " << i;
            x = op.rect.right;
        }
        EXPECT_EQ(x, W);
        // After the rectangles come exactly one pen, one arc and seven ticks. The check is fatal
        // because the next lines index past k.
        ASSERT_EQ(L.ops.size(), k + 9);
        EXPECT_EQ(L.ops[k].kind, Kind::Pen);
        EXPECT_EQ(L.ops[k + 1].kind, Kind::Arc);
    }

    const Layout L = draw_board(700, 400, all_at(3));
    const std::size_t first = L.ops.size() - 9;
    EXPECT_EQ(L.ops[first].colour, forms::canvas::black);
    EXPECT_EQ(L.ops[first].width, 1);
    const auto &arc = L.ops[first + 1];
    // This Rect holds edges, not a size: 350 - 147, 57 - 147, 350 + 147, 57 + 147. Its top is
    // above the board, which does no harm as just the lower half is drawn, between the two end
    // points given.
    EXPECT_EQ(arc.rect, (forms::canvas::Rect{203, -90, 497, 204}));
    EXPECT_EQ(arc.points, (std::vector<forms::canvas::Point>{{203, 57}, {497, 57}}));
    // One tick per state from 0 to 6, centred on the circle. Six are horizontal and 20 long, such
    // as 193 to 213 around 203; the neutral one is vertical and 16 long, 196 to 212 around the
    // bottom at 204.
    const std::vector<forms::canvas::Point> ticks[] = {
        {{193, 57}, {213, 57}},   {{213, 131}, {233, 131}}, {{264, 182}, {284, 182}}, {{350, 196}, {350, 212}},
        {{416, 182}, {436, 182}}, {{467, 131}, {487, 131}}, {{487, 57}, {507, 57}},
    };
    for (std::size_t t = 0; t < 7; ++t) {
        const auto &op = L.ops[first + 2 + t];
        EXPECT_EQ(op.kind, Kind::Line);
        EXPECT_EQ(op.colour, forms::canvas::black);
        EXPECT_EQ(op.points, ticks[t]) << "tick " << t;
    }
}

TEST(KettridgeLayout, OddSizesGiveAnInsideLayout) {
    for (auto [W, H] : {std::pair{200, 150}, std::pair{3000, 2000}, std::pair{1, 1}, std::pair{0, 0}}) {
        const Layout L = draw_board(W, H, {0, 1, 2, 3, 4, 5, 6, 0, 6});
        // States 0 and 6 hold two currencies each, 3 and 1 hold one each, which makes 6. The
        // counts depend on the states alone, so they must hold even for a board of 0 by 0.
        EXPECT_EQ(L.posCount[0] + L.posCount[3] + L.posCount[6] + L.posCount[1], 6);
    }
    // A state outside 0..6 never reaches the tables.
    const Layout L = draw_board(700, 400, {99, -4, 3, 3, 3, 3, 3, 3, 3});
    // draw_board limits the states itself and does not rely on read_data having done so: 99 is
    // drawn at state 6 and -4 at state 0.
    EXPECT_EQ(L.currencyLabels[USD], (Point{507, 62}));
    EXPECT_EQ(L.currencyLabels[EUR], (Point{173, 62}));
}

// Here Rect is x, y, width and height. The memo's bottom edge stays 65 above the board's in both
// forms: 220 + 115 and 10 + 325 are both 335. The three buttons follow the memo's top at steps of
// 30. collapse also clears memoExpanded, which is why the toggle after a resize expands again.
TEST(KettridgeNotes, CollapsedAndExpandedPlaces) {
    NotesArea n;
    n.collapse(700, 400);
    EXPECT_EQ(n.memo, (Rect{35, 220, 630, 115}));
    EXPECT_EQ(n.buttons[0], (Point{3, 220}));
    EXPECT_EQ(n.buttons[1], (Point{3, 250}));
    EXPECT_EQ(n.buttons[2], (Point{3, 280}));
    n.toggle(700, 400);
    EXPECT_TRUE(n.memoExpanded);
    EXPECT_EQ(n.memo, (Rect{35, 10, 630, 325}));
    EXPECT_EQ(n.buttons[2], (Point{3, 70}));
    n.collapse(800, 500); // a resize
    EXPECT_FALSE(n.memoExpanded);
    EXPECT_EQ(n.memo, (Rect{35, 320, 730, 115}));
    n.toggle(800, 500);
    EXPECT_TRUE(n.memoExpanded);
    EXPECT_EQ(notes_file("USD"), "data/USD.ktg");
    EXPECT_EQ(notes_saved_message("USD"), "Data for USD saved.\r\nFile: ../data/USD.ktg");
}

// ---- Moving ----------------------------------------------------------------------------------

class Moving : public ::testing::Test {
  protected:
    // The board works on this very array and keeps no copy, so tests may set a state directly and
    // the board's moves show up here. It is declared before the board because the board is built
    // from it.
    States states = all_at(3);
    Board board{states};
    // Clicking a label places the arrow buttons from the current layout, so a layout has to exist
    // before the first click.
    void SetUp() override { board.draw_board(700, 400); }
    Point label(int c) const { return board.layout().currencyLabels[std::size_t(c)]; }
};

TEST_F(Moving, SelectionShowsTheButtonsBesideTheLabelExceptAtTheBounds) {
    const struct {
        int state;
        bool left, right;
    } cases[] = {{0, false, true}, {1, true, true}, {3, true, true}, {5, true, true}, {6, true, false}};
    for (const auto &c : cases) {
        states[EUR] = c.state;
        states[USD] = 6; // another currency's state does not count
        board.draw_board(700, 400);
        // Clear the selection between cases; a second click on EUR while it is still selected
        // would deselect it.
        board.selectedCurrency = "";
        board.label_click(EUR);
        EXPECT_EQ(board.selectedCurrency, "EUR");
        EXPECT_EQ(board.buttons.leftVisible, c.left) << c.state;
        EXPECT_EQ(board.buttons.rightVisible, c.right) << c.state;
        EXPECT_EQ(board.buttons.left, (Point{label(EUR).x - 40, label(EUR).y - 5}));
        EXPECT_EQ(board.buttons.right, (Point{label(EUR).x + 32, label(EUR).y - 5}));
    }
}

TEST_F(Moving, ClickingTheSelectedLabelAgainDeselects) {
    board.label_click(GBP);
    board.label_click(GBP);
    EXPECT_EQ(board.selectedCurrency, "nil");
    EXPECT_FALSE(board.buttons.leftVisible);
    EXPECT_FALSE(board.buttons.rightVisible);
    EXPECT_EQ(board.selected(), std::nullopt);
    board.btn_shiftLeftClick(); // nothing selected: nothing moves, nothing shows
    EXPECT_EQ(states, all_at(3));
    EXPECT_FALSE(board.buttons.leftVisible);
    board.label_click(JPY);
    board.label_click(GBP); // another label selects that one instead
    EXPECT_EQ(board.selectedCurrency, "GBP");
    EXPECT_TRUE(board.buttons.leftVisible);
}

// NZD goes 2, 1, 0 and then stays. Ten clicks to the right are more than the six needed, so the
// upper bound is met as well. The buttons are placed anew after a move, because the label they
// stand beside has moved.
TEST_F(Moving, StepsStopAtTheBoundsAndTheSelectionSurvives) {
    states[NZD] = 2;
    board.draw_board(700, 400);
    board.label_click(NZD);
    board.btn_shiftLeftClick();
    EXPECT_EQ(states[NZD], 1);
    EXPECT_TRUE(board.buttons.leftVisible);
    board.btn_shiftLeftClick();
    EXPECT_EQ(states[NZD], 0);
    EXPECT_FALSE(board.buttons.leftVisible); // hidden at once
    EXPECT_TRUE(board.buttons.rightVisible);
    EXPECT_EQ(board.selectedCurrency, "NZD");
    EXPECT_EQ(board.buttons.left, (Point{label(NZD).x - 40, label(NZD).y - 5}));
    EXPECT_EQ(label(NZD), (Point{173, 62}));
    board.btn_shiftLeftClick(); // a click the hidden button cannot take changes nothing
    EXPECT_EQ(states[NZD], 0);
    for (int i = 0; i < 10; ++i)
        board.btn_shiftRightClick();
    EXPECT_EQ(states[NZD], 6);
    EXPECT_TRUE(board.buttons.leftVisible);
    EXPECT_FALSE(board.buttons.rightVisible);
    EXPECT_EQ(board.layout().W, 700); // redrawn at the same size
    EXPECT_EQ(label(NZD), (Point{507, 62}));
}

// GBP lies between EUR and AUD in placement order, so its arrival at state 4 pushes AUD from 466
// to 496. Its buttons follow it: 466 - 40 = 426 and 466 + 32 = 498, at 207 - 5 = 202.
TEST_F(Moving, GbpJoiningEurAndAudStandsBetweenThem) {
    states[EUR] = states[AUD] = 4;
    board.draw_board(700, 400);
    EXPECT_EQ(label(EUR), (Point{436, 207}));
    EXPECT_EQ(label(AUD), (Point{466, 207}));
    board.label_click(GBP);
    board.btn_shiftRightClick();
    EXPECT_EQ(label(EUR), (Point{436, 207}));
    EXPECT_EQ(label(GBP), (Point{466, 207}));
    EXPECT_EQ(label(AUD), (Point{496, 207}));
    EXPECT_EQ(board.buttons.left, (Point{426, 202}));
    EXPECT_EQ(board.buttons.right, (Point{498, 202}));
}

// ---- Session: the data file on disk -----------------------------------------------------------

class DataFile : public ::testing::Test {
  protected:
    // Declared before the session so that the temporary directory is already current when the
    // session is built, and outlives it.
    ninefold::testing::CurrentTempDir dir;
    Session session;
    void SetUp() override { fs::create_directory("data"); }
};

TEST_F(DataFile, LoadThenSaveWritesTheSameElevenLines) {
    write_file(kDataFile, kNineStates);
    EXPECT_TRUE(session.load_data().ok);
    EXPECT_FALSE(session.unsaved());
    session.set_ver();
    EXPECT_EQ(session.caption(), "Kettridge, 1.02");
    // With the old file gone, the bytes compared below can only come from save_data. The load was
    // complete, so there is nothing to keep as .bak.
    fs::remove(kDataFile);
    EXPECT_EQ(session.save_data().note, "");
    EXPECT_EQ(read_file(kDataFile), kNineStates);
    EXPECT_FALSE(fs::exists("data/data.ktg.bak"));
}

// unsaved compares the data with what was last loaded or saved; it is no flag set by a move. GBP
// from 2 to 3 counts as unsaved, and back at 2 it does not.
TEST_F(DataFile, MovesAndThePreferenceCountAsUnsavedUntilSaved) {
    write_file(kDataFile, kNineStates);
    session.load_data();
    Board board(session.data.states);
    board.draw_board(700, 400);
    board.label_click(GBP);
    board.btn_shiftRightClick();
    EXPECT_TRUE(session.unsaved());
    board.btn_shiftLeftClick();
    EXPECT_FALSE(session.unsaved()); // back where it was
    board.btn_shiftLeftClick();
    EXPECT_TRUE(session.unsaved());
    EXPECT_EQ(read_file(kDataFile), kNineStates); // moving writes nothing
    session.save_data();
    EXPECT_FALSE(session.unsaved());
    EXPECT_EQ(read_file(kDataFile), crlf({"x", "TRUE", "0", "1", "1", "3", "4", "5", "6", "0", "6"}));
    session.data.checkUpdates = false;
    EXPECT_TRUE(session.unsaved());
    session.save_data();
    EXPECT_EQ(read_file(kDataFile), crlf({"x", "FALSE", "0", "1", "1", "3", "4", "5", "6", "0", "6"}));
}

// A failed load leaves the defaults: an empty first line, FALSE and nine zeros. They do not count
// as unsaved, and with no old file there is no .bak to report.
TEST_F(DataFile, MissingFileIsReportedAndTheFirstSaveCreatesIt) {
    const LoadResult r = session.load_data();
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("data/data.ktg"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("The specified file was not found"), std::string::npos) << r.error;
    EXPECT_FALSE(session.unsaved());
    EXPECT_EQ(session.save_data().note, "");
    EXPECT_EQ(read_file(kDataFile), crlf({"", "FALSE", "0", "0", "0", "0", "0", "0", "0", "0", "0"}));
}

TEST_F(DataFile, AFileReadOnlyPartWayIsKeptAsBakBeforeTheFirstSave) {
    const std::string old = crlf({"note", "TRUE", "1", "2", "3", "oops", "5", "6", "0", "1", "2"});
    write_file(kDataFile, old);
    const LoadResult r = session.load_data();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "Invalid numeric input");
    const States partial = {1, 2, 3, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(session.data.states, partial);
    EXPECT_FALSE(session.unsaved()); // nothing changed: closing asks nothing

    const SaveResult saved = session.save_data();
    EXPECT_NE(saved.note.find("data/data.ktg.bak"), std::string::npos) << saved.note;
    EXPECT_EQ(read_file("data/data.ktg.bak"), old);
    // The fourth token failed, so the states behind it are lost in the new file: 5, 6, 0, 1, 2
    // became zeros. That loss is why the old bytes are copied first.
    EXPECT_EQ(read_file(kDataFile), crlf({"note", "TRUE", "1", "2", "3", "0", "0", "0", "0", "0", "0"}));

    // Only the first save keeps the old bytes: the file now holds what the program wrote.
    session.data.states[USD] = 4;
    EXPECT_EQ(session.save_data().note, "");
    EXPECT_EQ(read_file("data/data.ktg.bak"), old);
}

// The copy is made before the data file is replaced, so it exists even when the replacement is
// refused. The note belongs to the first save that succeeds: the failed attempt must not use it
// up.
TEST_F(DataFile, TheBakIsToldOfByTheSaveThatFirstReplacesTheFile) {
    const std::string old = crlf({"", "TRUE", "1", "bad"});
    write_file(kDataFile, old);
    session.load_data();
    fs::permissions(kDataFile, fs::perms::owner_read | fs::perms::group_read);
    EXPECT_THROW(session.save_data(), textfile::Error);
    EXPECT_EQ(read_file(kDataFile), old);
    EXPECT_EQ(read_file("data/data.ktg.bak"), old);

    fs::permissions(kDataFile, fs::perms::owner_read | fs::perms::owner_write);
    const SaveResult saved = session.save_data();
    EXPECT_NE(saved.note.find("data/data.ktg.bak"), std::string::npos) << saved.note;
    EXPECT_EQ(session.save_data().note, ""); // told once
}

TEST_F(DataFile, ABadPreferenceLineIsKeptToo) {
    const std::string old = crlf({"", "maybe", "1", "2"});
    write_file(kDataFile, old);
    EXPECT_EQ(session.load_data().error, "'maybe' is not a valid boolean value");
    EXPECT_NE(session.save_data().note, "");
    EXPECT_EQ(read_file("data/data.ktg.bak"), old);
}

TEST_F(DataFile, SavingWithoutADataFolderFailsWithTheMessageAndWritesNothing) {
    // This removal works because the folder is still empty. The save must not create the folder by
    // itself, and the change must remain unsaved so that it can be tried again.
    fs::remove("data");
    session.load_data();
    session.data.states[USD] = 5;
    try {
        session.save_data();
        ADD_FAILURE() << "saved without a data folder";
    } catch (const textfile::Error &e) {
        EXPECT_STRNE(e.what(), "");
    }
    EXPECT_TRUE(session.unsaved());
    EXPECT_FALSE(fs::exists("data"));
}

// The data file's own write permission counts, even though its folder would let the file be
// replaced. The state set to 5 stays in memory and remains unsaved.
TEST_F(DataFile, ReadOnlyDataFileRefusesTheSaveAndStaysAsItWas) {
    write_file(kDataFile, kNineStates);
    session.load_data();
    fs::permissions(kDataFile, fs::perms::owner_read | fs::perms::group_read);
    session.data.states[USD] = 5;
    EXPECT_THROW(session.save_data(), textfile::Error);
    EXPECT_TRUE(session.unsaved());
    EXPECT_EQ(read_file(kDataFile), kNineStates);
}

// The file may be written, its folder may not. Saved by a user the folder's rights hold for (as root,
// the user nobody).
TEST_F(DataFile, ReadOnlyDataFolderRefusesTheSaveAndKeepsTheFile) {
    write_file(kDataFile, kNineStates);
    session.load_data();
    fs::permissions(kDataFile, fs::perms(0666));
    fs::permissions("data", fs::perms(0555));
    // The other user must be able to pass through the temporary directory to reach the data
    // folder; otherwise the save would fail for the wrong reason.
    fs::permissions(".", fs::perms(0755));
    session.data.states[USD] = 5;
    // The result is brought back as text: the error's message, or "(saved)" when nothing was
    // thrown, which then fails the check for the message below.
    const std::string outcome = ninefold::testing::as_user(ninefold::testing::plain_user(), [&] {
        try {
            session.save_data();
        } catch (const textfile::Error &e) {
            return std::string(e.what());
        }
        return std::string("(saved)");
    });
    EXPECT_NE(outcome.find("File access denied"), std::string::npos) << outcome;
    EXPECT_EQ(read_file(kDataFile), kNineStates);
    // The data file must be the folder's one entry.
    EXPECT_EQ(std::distance(fs::directory_iterator("data"), fs::directory_iterator()), 1) << "no temporary left";
}

// The installed default starts with all currencies in the middle, unlike the built-in defaults of
// a failed load, which are 0 and FALSE.
TEST(KettridgeShipped, DefaultDataFileHasAllNineAtTheNeutralState) {
    const std::string bytes = read_file(fs::path(KETTRIDGE_DIST_DIR) / "data" / "data.ktg");
    EXPECT_EQ(bytes, crlf({"", "TRUE", "3", "3", "3", "3", "3", "3", "3", "3", "3"}));
    RateData d;
    read_data(bytes, d);
    EXPECT_TRUE(d.checkUpdates);
    EXPECT_EQ(d.states, all_at(3));
}

} // namespace
} // namespace kettridge
