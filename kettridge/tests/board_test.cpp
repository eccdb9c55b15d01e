// kettridge's board without the window: selecting a currency, the shift buttons, moves, the notes area.
#include "kettridge/board.h"

#include <gtest/gtest.h>

#include "support.h"

namespace kettridge {
namespace {

using namespace kettridge::testing;

// Expanding raises the memo's top to 10 and leaves its other three edges in place. The buttons
// hang from that top, 30 apart: the third stands at 220 + 60 = 280 collapsed and at 10 + 60 = 70
// expanded.
TEST(KettridgeNotes, CollapsedAndExpandedPlaces) {
    NotesArea n;
    n.collapse(700, 400);
    EXPECT_EQ(n.memo, (Rect{35, 220, 665, 335}));
    EXPECT_EQ(n.buttons[0], (Point{3, 220}));
    EXPECT_EQ(n.buttons[1], (Point{3, 250}));
    EXPECT_EQ(n.buttons[2], (Point{3, 280}));
    n.toggle(700, 400);
    EXPECT_TRUE(n.memoExpanded);
    EXPECT_EQ(n.memo, (Rect{35, 10, 665, 335}));
    EXPECT_EQ(n.buttons[2], (Point{3, 70}));
    // collapse also clears the expanded flag, so an expanded memo comes back collapsed at the new
    // size.
    n.collapse(800, 500); // a resize
    EXPECT_FALSE(n.memoExpanded);
    EXPECT_EQ(n.memo, (Rect{35, 320, 765, 435}));
    n.toggle(800, 500);
    EXPECT_TRUE(n.memoExpanded);
    EXPECT_EQ(notes_file("USD"), "data/USD.ktg");
    EXPECT_EQ(notes_saved_message("USD"), "Data for USD saved.\r\nFile: ../data/USD.ktg");
}

// ---- Moving ----------------------------------------------------------------------------------

class Moving : public ::testing::Test {
  protected:
    // Board works on this array itself: the tests set states here and redraw, and read the moves
    // back from it. It is declared before board so that it exists when board is constructed.
    States states = all_at(3);
    Board board{states};
    canvas::Canvas unread; // the painting is the window's
    // Gives the board a layout before the first click, since the buttons are placed from the label
    // positions.
    void SetUp() override { board.draw_board(unread, 700, 400); }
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
        board.draw_board(unread, 700, 400);
        // Without this the second round would click a label that is already selected and so
        // deselect it.
        board.selectedCurrency = "";
        board.label_click(EUR);
        EXPECT_EQ(board.selectedCurrency, "EUR");
        EXPECT_EQ(board.buttons.leftVisible, c.left) << c.state;
        EXPECT_EQ(board.buttons.rightVisible, c.right) << c.state;
        // The places are set even when a button is hidden: 40 left and 32 right of the label, 5
        // above its top.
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
    // "nil" is not a code in the currency table, so it stands for no selection.
    EXPECT_EQ(board.selected(), std::nullopt);
    board.btn_shiftLeftClick(); // nothing selected: nothing moves, nothing shows
    EXPECT_EQ(states, all_at(3));
    EXPECT_FALSE(board.buttons.leftVisible);
    board.label_click(JPY);
    board.label_click(GBP); // another label selects that one instead
    EXPECT_EQ(board.selectedCurrency, "GBP");
    EXPECT_TRUE(board.buttons.leftVisible);
}

TEST_F(Moving, StepsStopAtTheBoundsAndTheSelectionSurvives) {
    states[NZD] = 2;
    board.draw_board(unread, 700, 400);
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
    // State 0 has its place at x 183 and the first label stands 10 to its left, hence 173.
    EXPECT_EQ(label(NZD), (Point{173, 62}));
    board.btn_shiftLeftClick(); // a click the hidden button cannot take changes nothing
    EXPECT_EQ(states[NZD], 0);
    // Six clicks take the currency from 0 to 6; the other four must leave it there.
    for (int i = 0; i < 10; ++i)
        board.btn_shiftRightClick();
    EXPECT_EQ(states[NZD], 6);
    EXPECT_TRUE(board.buttons.leftVisible);
    EXPECT_FALSE(board.buttons.rightVisible);
    EXPECT_EQ(board.layout().W, 700); // redrawn at the same size
    EXPECT_EQ(label(NZD), (Point{507, 62}));
}

// Placement order, not order of arrival, decides the row. GBP is placed third and AUD fourth, so
// GBP takes 466 and pushes AUD on by 30 to 496.
TEST_F(Moving, GbpJoiningEurAndAudStandsBetweenThem) {
    states[EUR] = states[AUD] = 4;
    board.draw_board(unread, 700, 400);
    EXPECT_EQ(label(EUR), (Point{436, 207}));
    EXPECT_EQ(label(AUD), (Point{466, 207}));
    board.label_click(GBP);
    board.btn_shiftRightClick();
    EXPECT_EQ(label(EUR), (Point{436, 207}));
    EXPECT_EQ(label(GBP), (Point{466, 207}));
    EXPECT_EQ(label(AUD), (Point{496, 207}));
    // The buttons follow the moved label: 466 - 40 = 426, 466 + 32 = 498 and 207 - 5 = 202.
    EXPECT_EQ(board.buttons.left, (Point{426, 202}));
    EXPECT_EQ(board.buttons.right, (Point{498, 202}));
}

} // namespace
} // namespace kettridge
