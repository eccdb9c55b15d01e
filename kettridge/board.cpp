#include "kettridge/board.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace kettridge {

const Layout &Board::draw_board(int W, int H) {
    layout_ = kettridge::draw_board(W, H, states_);
    return layout_;
}

void Board::place_buttons(int currency) {
    const Point label = layout_.currencyLabels[std::size_t(currency)];
    const std::int32_t state = states_[std::size_t(currency)];
    buttons.left = {label.x - 40, label.y - 5};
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
    state = clamp_state(std::int64_t(state) + step);
    draw_board(layout_.W, layout_.H);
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

std::string notes_file(std::string_view code) { return "data/" + std::string(code) + ".ktg"; }

namespace {

std::string file_message(std::string_view verb, const textfile::FileError &error) {
    if (error.what() != textfile::file_error_message(error.code(), error.path()))
        return error.what();
    return std::string(verb) + " file \"" + error.path() + "\". " + textfile::file_error_text(error.code()) + ".";
}

} // namespace

std::string cannot_open_message(const textfile::FileError &error) { return file_message("Cannot open", error); }

std::string cannot_create_message(const textfile::FileError &error) {
    namespace fs = std::filesystem;
    if (error.code() == ENOENT || error.code() == ENOTDIR) {
        const fs::path folder = fs::path(error.path()).parent_path();
        std::error_code ec;
        if (!folder.empty() && !fs::is_directory(folder, ec) &&
            error.what() == textfile::file_error_message(error.code(), error.path()))
            return "Cannot create file \"" + error.path() + "\". The folder \"" + folder.string() + "\" does not exist.";
    }
    return file_message("Cannot create", error);
}

std::string notes_saved_message(std::string_view code) {
    return "Data for " + std::string(code) + " saved.\r\nFile: ../data/" + std::string(code) + ".ktg";
}

} // namespace kettridge
