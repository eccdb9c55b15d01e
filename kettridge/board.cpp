/*
 * Keeps the selected currency, its two shift buttons and the notes area in step with the last
 * layout. draw_board stores that layout, and label_click and shift read label places from it, so a
 * drawing must come first. A shift writes through states_ into the caller's own states.
 */
#include "kettridge/board.h"

namespace kettridge {

const Layout &Board::draw_board(canvas::Canvas &canvas, int W, int H) {
    layout_ = kettridge::draw_board(canvas, W, H, states_);
    return layout_;
}

void Board::place_buttons(int currency) {
    const Point label = layout_.currencyLabels[std::size_t(currency)];
    const std::int32_t state = states_[std::size_t(currency)];
    buttons.left = {label.x - 40, label.y - 5};
    // With the label at x = 100, the 30-pixel left button spans 60 to 90 and the right one starts
    // at 132.
    buttons.right = {label.x + 32, label.y - 5};
    buttons.leftVisible = state > kLowestState;
    buttons.rightVisible = state < kHighestState;
}

void Board::label_click(int currency) {
    const std::string_view code = currencies()[std::size_t(currency)].code;
    if (selectedCurrency == code) {
        selectedCurrency = "nil";
        buttons.leftVisible = buttons.rightVisible = false;
        return;
    }
    selectedCurrency = std::string(code);
    place_buttons(currency);
}

void Board::shift(int step) {
    const std::optional<int> currency = selected();
    if (!currency)
        return;
    std::int32_t &state = states_[std::size_t(*currency)];
    // Widened to 64 bits so the sum cannot overflow before the clamp: from 6, a step of +1 gives 7
    // and comes back as 6.
    state = clamp_state(std::int64_t(state) + step);
    canvas::Canvas unseen; // the places only; the window paints the diagram anew
    draw_board(unseen, layout_.W, layout_.H);
    place_buttons(*currency);
}

void NotesArea::place(int W, int H) {
    memo = memo_rect(W, H, memoExpanded);
    buttons = memo_button_places(memo);
}

void NotesArea::collapse(int W, int H) {
    memoExpanded = false;
    place(W, H);
}

void NotesArea::toggle(int W, int H) {
    memoExpanded = !memoExpanded;
    place(W, H);
}

std::string notes_file(std::string_view code) {
    return "data/" + std::string(code) + ".ktg";
}

std::string notes_saved_message(std::string_view code) {
    return "Data for " + std::string(code) + " saved.\r\nFile: ../data/" + std::string(code) + ".ktg";
}

} // namespace kettridge
