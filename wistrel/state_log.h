#pragma once
// The market-state log without its window: the records (a symbol and a state each, in two lists of
// equal length), "state.dta" read and written, the two record operations, the row colour of each
// state and the list's size for a window size. Symbols compare exactly; duplicates that come from
// the file are kept, and every operation acts on the first match. Texts are UTF-8. No Qt here.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "canvas/canvas.h"
#include "textfile/encodings.h"

namespace wistrel {

// The records file, in the current directory.
inline constexpr const char *stateFileName = "state.dta";

// The state box's list, in its order.
inline constexpr std::array<std::string_view, 6> stateNames = {
    "Up trend - strong, steady", "Down trend - strong, steady", "Up trend - volatile",
    "Down trend - volatile",     "Sideways - volatile",         "Sideways - dead"};

// Entry k of both lists is record k, in file order, new records at the end.
struct States {
    std::vector<std::string> symbolList;
    std::vector<std::string> stateList;

    std::size_t size() const { return symbolList.size(); }
    // The first record whose symbol is exactly `symbol`.
    std::optional<std::size_t> find(std::string_view symbol) const;
    // "Add / update": the first match takes the new state, otherwise a record is appended.
    void add_or_update(const std::string &symbol, const std::string &state);
    // "Delete": the first match goes, the later records move up; false when there was none.
    bool remove(std::string_view symbol);

    bool operator==(const States &) const = default;
};

// A line split at its first comma: the symbol before it, the state all after it. A line without
// a comma gives an empty symbol and the whole line as state.
void split_record(std::string_view line, std::string &symbol, std::string &state);

// The smallest change that turns the rows a list shows into the records: from row `first` on,
// `removed` rows give way to `inserted` records (the records from `first` on). Rows before and after
// that stretch are the same on both sides.
struct ListChange {
    std::size_t first = 0, removed = 0, inserted = 0;
    bool operator==(const ListChange &) const = default;
};
ListChange list_change(const States &shown, const States &records);

// A fingerprint of each record, its symbol and state together: a list that shows the records
// themselves keeps these of the rows it shows, to find the change without a copy of the records.
std::vector<std::uint64_t> record_fingerprints(const States &states);
// list_change between the fingerprints of the rows shown and of the records.
ListChange list_change(const std::vector<std::uint64_t> &shown, const std::vector<std::uint64_t> &records);

// Lines as records ("symbol,state").
States states_from_lines(const std::vector<std::string> &lines);
// The lines of a text (CR LF or LF) as records.
States states_from_text(std::string_view text);

// The file's bytes as records (textfile::decode_text: UTF-16 by its BOM, UTF-8 kept, anything else
// read as Windows-1252; CR LF or LF).
States parse_states(std::string_view bytes);
// One line per record ("symbol,state"), ended by CR LF, in the given encoding (see
// textfile::encode_lines).
std::string states_bytes(const States &states, textfile::Encoding encoding = textfile::Encoding::Utf8);

// The records file with the encoding it was read in, so that a save keeps it (a file from the
// Windows version stays Windows-1252). Throws textfile::FileError.
struct StatesFile {
    States states;
    textfile::Encoding encoding = textfile::Encoding::Utf8;
};
StatesFile read_states(const std::string &path);
// Saved safely: a failed write leaves the old file whole. Throws textfile::FileError.
void write_states(const std::string &path, const States &states,
                  textfile::Encoding encoding = textfile::Encoding::Utf8);

// A symbol with a comma would come back split at it, and a line break in either text would make
// two records of one: such a record is refused with a textfile::Error saying what to change.
void check_record(std::string_view symbol, std::string_view state);

// The row's text colour when "Colors" is ticked; nothing for a state that is not one of the six.
std::optional<canvas::Rgb> state_color(std::string_view state);

// The list's size and its two column widths for the window's outer size: W - 32 by H - 133, the
// columns a third and two thirds less 5, rounded halves to even. Nothing goes below 0.
struct ListLayout {
    int width, height, symbolColumn, stateColumn;
    bool operator==(const ListLayout &) const = default;
};
ListLayout list_layout(int outerWidth, int outerHeight);

} // namespace wistrel
