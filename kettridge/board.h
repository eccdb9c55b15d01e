#pragma once
// What the rate board's window does, without the window: the diagram laid out at the window's size,
// the selection of a currency with the two shift buttons beside its label, the move rule, and the
// notes area's place and currency. One label click and one right-click serve all nine currencies,
// named by their index in the currency table. No Qt here; the window shows what this decides.
#include <optional>
#include <string>

#include "kettridge/draw_board.h"
#include "kettridge/rates.h"

namespace kettridge {

struct ShiftButtons {
    bool leftVisible = false, rightVisible = false;
    Point left, right; // top-left corners; each button is 30 x 24
};

class Board {
  public:
    explicit Board(States &states) : states_(states) {}

    // draw_board on canvas at the window's outer size; later moves lay out again at the same size.
    const Layout &draw_board(canvas::Canvas &canvas, int W, int H);
    const Layout &layout() const { return layout_; }

    // A left click on a currency's label: selects it (buttons beside it, hidden at the bounds), or
    // deselects it when it was selected ("nil", both buttons hidden).
    void label_click(int currency);
    // One state towards "Cut" (-1) or "Hike" (+1) for the selected currency, never past 0 or 6, then
    // the places again and the buttons beside the label's new place; the window paints anew.
    // Nothing happens with nothing selected.
    void shift(int step);
    void btn_shiftLeftClick() { shift(-1); }
    void btn_shiftRightClick() { shift(+1); }

    std::optional<int> selected() const { return currency_index(selectedCurrency); }

    std::string selectedCurrency; // a code, "" at start, "nil" after a deselection
    ShiftButtons buttons;

  private:
    void place_buttons(int currency);

    States &states_;
    Layout layout_;
};

// The notes area at the bottom of the window: which currency's notes it shows and whether it is expanded.
struct NotesArea {
    std::string notesCurrency;
    bool memoExpanded = false;
    Rect memo;
    std::array<Point, 3> buttons{}; // expand, save, close

    // Back to the collapsed place (every resize, closing the notes).
    void collapse(int W, int H);
    // btn_expandMemoClick: expanded <-> collapsed.
    void toggle(int W, int H);

  private:
    void place(int W, int H);
};

// "data/USD.ktg" for "USD".
std::string notes_file(std::string_view code);
// "Data for USD saved." CR LF "File: ../data/USD.ktg"
std::string notes_saved_message(std::string_view code);

} // namespace kettridge
